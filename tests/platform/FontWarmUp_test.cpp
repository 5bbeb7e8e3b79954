// The font configuration read and the font database filled on a thread of their own:
// a warm-up that never sees its application ends by itself, and text measured on the
// GUI thread while the database is being filled measures as it does afterwards.
#include "platform/FontWarmUp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <vector>

using zelbar::FontWarmUp;

namespace {

// Runs first: no application exists yet in this program.
TEST(FontWarmUp, WithoutItsApplicationItEndsAfterReadingTheConfiguration)
{
    QElapsedTimer clock;
    clock.start();
    {
        FontWarmUp fonts;
    }
    EXPECT_LT(clock.elapsed(), 20000);
}

TEST(FontWarmUp, TextMeasuredWhileTheDatabaseFillsMeasuresAsAfterwards)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "platform_FontWarmUp_test";
    static char *argv[] = {name, nullptr};
    QApplication app(argc, argv);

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
        FontWarmUp fonts;
        fonts.applicationReady({QFont(QStringLiteral("Arial")), QFont(QStringLiteral("MS Sans Serif"))});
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

} // namespace
