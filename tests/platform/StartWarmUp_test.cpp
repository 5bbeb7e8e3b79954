// The font configuration read and the font database filled on a thread of their own:
// text measured on the GUI thread while the database is being filled measures as it
// does afterwards, and a picture asked for is drawn on that thread.
#include "platform/StartWarmUp.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

using zelbar::StartWarmUp;

namespace {

// An application of the test's own (offscreen unless a platform is set).
std::unique_ptr<QApplication> makeApplication()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "platform_StartWarmUp_test";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

TEST(StartWarmUp, TextMeasuredWhileTheDatabaseFillsMeasuresAsAfterwards)
{
    const auto app = makeApplication();

    const QString text = QStringLiteral("Zelbar [00:00] Preferences");
    std::vector<QFont> faces;
    for (const char *family : {"Arial", "MS Sans Serif", "DejaVu Sans"})
        for (bool bold : {false, true}) {
            QFont face(QString::fromLatin1(family));
            face.setPixelSize(11);
            face.setBold(bold);
            faces.push_back(face);
        }

    std::vector<int> during;
    {
        StartWarmUp fonts({QFont(QStringLiteral("Arial")), QFont(QStringLiteral("MS Sans Serif"))});
        EXPECT_TRUE(fonts.picture().isNull()) << "a picture where none was asked for";
        // The GUI thread does not wait for the warm-up: it measures at once, on the
        // same database.
        for (const QFont &face : faces)
            during.push_back(QFontMetrics(face).horizontalAdvance(text) * 1000 + QFontMetrics(face).height());
        fonts.wait();
    }
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    for (std::size_t i = 0; i < faces.size(); ++i) {
        QFont again = faces[i];
        again.setLetterSpacing(QFont::AbsoluteSpacing, 0); // a font of its own, measured afresh
        EXPECT_EQ(QFontMetrics(again).horizontalAdvance(text) * 1000 + QFontMetrics(again).height(), during[i])
            << faces[i].family().toStdString() << (faces[i].bold() ? " bold" : "");
        EXPECT_GT(during[i], 0);
    }
}

// A picture given to the warm-up is drawn on the font thread, not on the GUI thread
// that asks for it, and handed over once.
TEST(StartWarmUp, APictureIsDrawnOnTheThreadAndHandedOverOnce)
{
    const auto app = makeApplication();

    std::thread::id drawnOn;
    StartWarmUp fonts({QApplication::font()}, [&drawnOn] {
        drawnOn = std::this_thread::get_id();
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    });
    const QImage picture = fonts.picture();
    ASSERT_EQ(picture.size(), QSize(4, 3));
    EXPECT_EQ(picture.pixel(3, 2), qRgb(255, 0, 0));
    EXPECT_NE(drawnOn, std::this_thread::get_id());
    EXPECT_TRUE(fonts.picture().isNull()) << "handed over twice";
    fonts.wait();
}

} // namespace
