// A glyph button over a picture, on a real X server of the test's own (Xvfb), its
// pixels read back from the server: within each image of the glyph the colour of
// that image's bottom-left pixel is drawn transparent, so the picture behind the
// button shows around the drawing, and a colour that is another image's background
// still shows where this image draws it. Skipped without Xvfb.
#include "X11TestApp.h"
#include "support/Eventually.h"
#include "widgets/TransparentButton.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace zelbar;

namespace {

auto *const environment = widgettest::privateX11Display("glyph_x11_test");

const QColor Green(0, 160, 0);
const QColor Magenta(255, 0, 255);
const QColor Cyan(0, 255, 255);
const QColor Yellow(255, 255, 0);

// Four 20 x 20 images: up is a white square on magenta, disabled a magenta square
// on cyan, pressed and down white squares on yellow.
QPixmap glyph()
{
    QImage image(80, 20, QImage::Format_RGB32);
    QPainter p(&image);
    const QColor backs[] = {Magenta, Cyan, Yellow, Yellow};
    const QColor squares[] = {Qt::white, Magenta, Qt::white, Qt::white};
    for (int i = 0; i < 4; ++i) {
        p.fillRect(QRect(i * 20, 0, 20, 20), backs[i]);
        p.fillRect(QRect(i * 20 + 6, 6, 8, 8), squares[i]);
    }
    p.end();
    return QPixmap::fromImage(image);
}

// How many pixels of the colour the area holds.
int count(const QImage &image, QRect area, QColor colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb();
    return n;
}

TEST(GlyphOnX11, EachImagesBottomLeftColourIsDrawnTransparent)
{
    if (!environment->ready())
        GTEST_SKIP() << "needs Xvfb";
    QWidget form(nullptr, Qt::FramelessWindowHint);
    form.setGeometry(100, 100, 120, 60);
    QPixmap backPicture(120, 60);
    backPicture.fill(Green);
    auto *back = new QLabel(&form);
    back->setPixmap(backPicture);
    back->setGeometry(0, 0, 120, 60);
    auto *button = new TTransparentButton(&form);
    button->setGeometry(30, 10, 40, 40);
    button->setFrame(frNone);
    button->setNumGlyphs(4);
    button->setGlyph(glyph());
    form.show();
    ASSERT_EVENTUALLY(form.windowHandle() && form.windowHandle()->isExposed(), 5000);

    // The glyph's image stands centred: its square at 46,26, 8 x 8.
    const QRect image(40, 20, 20, 20);
    const QRect square(46, 26, 8, 8);
    const auto grab = [&] {
        QTest::qWait(200);
        return form.screen()->grabWindow(form.winId()).toImage();
    };
    QImage shown = grab();
    ASSERT_EQ(shown.size(), QSize(120, 60));
    EXPECT_EQ(count(shown, button->geometry(), Magenta), 0);
    EXPECT_EQ(count(shown, square, Qt::white), 64);
    EXPECT_EQ(count(shown, button->geometry(), Green), 40 * 40 - 64);

    // Disabled: cyan, the disabled image's own background, goes; its magenta square
    // stays, though magenta is the first image's background.
    button->setEnabled(false);
    shown = grab();
    EXPECT_EQ(count(shown, image, Cyan), 0);
    EXPECT_EQ(count(shown, square, Magenta), 64);
    EXPECT_EQ(count(shown, button->geometry(), Green), 40 * 40 - 64);
}

} // namespace
