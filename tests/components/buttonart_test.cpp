// The button pictures: every picture shows something in every state, its states look
// different where a user must tell them apart, straight edges stay sharp at 1x and 2x,
// and the glyph buttons draw the picture of their state (a mask's glyph bitmap wins).
#include "ComponentTestApp.h"

#include "components/ButtonArt.h"
#include "widgets/ExplorerButton.h"
#include "widgets/TransparentButton.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelbar;

namespace {

const ButtonArt Symbols[] = {ButtonArt::Open,     ButtonArt::Play, ButtonArt::Pause,
                             ButtonArt::Stop,     ButtonArt::Previous, ButtonArt::Next,
                             ButtonArt::Preferences, ButtonArt::About};
const ArtState States[] = {ArtState::Up, ArtState::Disabled, ArtState::Pressed};

QImage render(ButtonArt art, ArtState state, QSize size, qreal scale, ArtTone tone = ArtTone::Dark,
              const QString &letter = QString())
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paintButtonArt(painter, QRectF(QPointF(0, 0), QSizeF(size)), art, state, tone, letter,
                   QFont(QStringLiteral("Liberation Sans"), 8, QFont::Bold));
    return image;
}

int opaquePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) > 0;
    return n;
}

// The mean brightness of the drawn pixels, 0 to 255.
double brightness(const QImage &image)
{
    double sum = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) == 255) {
                sum += qGray(p);
                ++n;
            }
        }
    return n ? sum / n : 0;
}

// The pixels that are clearly green: the lit look.
int greenPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60;
        }
    return n;
}

class ButtonArtTest : public ::testing::Test {
protected:
    componenttest::AppFirst first;
};

TEST_F(ButtonArtTest, EveryPictureShowsInEveryStateToneAndScale)
{
    for (ButtonArt art : Symbols)
        for (ArtState state : States)
            for (ArtTone tone : {ArtTone::Dark, ArtTone::Light})
                for (qreal scale : {1.0, 2.0}) {
                    const QImage image = render(art, state, QSize(16, 14), scale, tone);
                    const int drawn = opaquePixels(image);
                    // Something shows, and not a filled square: a symbol.
                    EXPECT_GT(drawn, image.width() * image.height() / 8)
                        << int(art) << " state " << int(state) << " scale " << scale;
                    EXPECT_LT(drawn, image.width() * image.height())
                        << int(art) << " state " << int(state) << " scale " << scale;
                }
}

// Up, disabled and pressed are three looks of each picture.
TEST_F(ButtonArtTest, StatesOfAPictureDiffer)
{
    for (ButtonArt art : Symbols) {
        const QImage up = render(art, ArtState::Up, QSize(16, 14), 1);
        EXPECT_NE(up, render(art, ArtState::Disabled, QSize(16, 14), 1)) << int(art);
        EXPECT_NE(up, render(art, ArtState::Pressed, QSize(16, 14), 1)) << int(art);
        EXPECT_NE(render(art, ArtState::Disabled, QSize(16, 14), 1),
                  render(art, ArtState::Pressed, QSize(16, 14), 1))
            << int(art);
    }
}

// A lit lamp (Loop or Random on, which shows the pressed picture) is far brighter
// than an unlit one, and both carry their letter.
TEST_F(ButtonArtTest, LitLampStandsApartFromUnlit)
{
    for (ArtTone tone : {ArtTone::Dark, ArtTone::Light}) {
        const QImage off = render(ButtonArt::Lamp, ArtState::Up, QSize(14, 15), 1, tone, QStringLiteral("L"));
        const QImage on = render(ButtonArt::Lamp, ArtState::Pressed, QSize(14, 15), 1, tone, QStringLiteral("L"));
        EXPECT_GT(brightness(on) - brightness(off), 100.0);
        const QImage bare = render(ButtonArt::Lamp, ArtState::Up, QSize(14, 15), 1, tone);
        EXPECT_NE(off, bare) << "the letter is drawn";
    }
}

// The stop square and the pause bars stand on whole pixels: at 1x and at 2x every
// pixel of them is either fully drawn or not at all, so their edges are not blurred.
TEST_F(ButtonArtTest, StraightEdgesAreSharpAtOneAndTwoTimes)
{
    for (ButtonArt art : {ButtonArt::Stop, ButtonArt::Pause})
        for (qreal scale : {1.0, 2.0})
            for (QSize size : {QSize(16, 14), QSize(14, 17), QSize(30, 28)}) {
                const QImage image = render(art, ArtState::Up, size, scale);
                int partial = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const int a = qAlpha(image.pixel(x, y));
                        partial += a != 0 && a != 255 && a != 150;
                    }
                EXPECT_EQ(partial, 0) << int(art) << " at " << scale << "x, " << size.width()
                                      << "x" << size.height();
            }
}

// The icon hands out pictures at the pixel ratio asked for, at full resolution.
TEST_F(ButtonArtTest, IconRendersAtTheDevicePixelRatio)
{
    const QIcon icon = buttonArtIcon(ButtonArt::Play);
    const QPixmap one = icon.pixmap(QSize(16, 14), 1.0);
    const QPixmap two = icon.pixmap(QSize(16, 14), 2.0);
    EXPECT_EQ(one.size(), QSize(16, 14));
    EXPECT_EQ(two.size(), QSize(32, 28));
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    EXPECT_EQ(one.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
              render(ButtonArt::Play, ArtState::Up, QSize(16, 14), 1));
    EXPECT_NE(icon.pixmap(QSize(16, 14), 1.0, QIcon::Disabled).toImage(), one.toImage());
}

QImage grabbed(QWidget &w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A glyph button draws the picture of its state: up, disabled, and pressed both while
// the left button is held on it and while it is held down (a lamp then lit).
TEST_F(ButtonArtTest, TransparentButtonDrawsThePictureOfItsState)
{
    TTransparentButton button;
    button.resize(16, 17);
    button.setFrame(frNone);
    button.setNumGlyphs(4);
    const QImage empty = grabbed(button);
    button.setGlyphIcon(buttonArtIcon(ButtonArt::Lamp, ArtTone::Dark, QStringLiteral("L")));
    const QImage up = grabbed(button);
    EXPECT_NE(up, empty);
    button.setDown(true);
    const QImage down = grabbed(button);
    EXPECT_GT(brightness(down) - brightness(up), 100.0) << "a lit lamp while down";
    button.setDown(false);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(8, 8));
    const QImage pressed = grabbed(button);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_EQ(pressed, down);
    EXPECT_EQ(grabbed(button), up);
    button.setEnabled(false);
    const QImage disabled = grabbed(button);
    EXPECT_NE(disabled, up);
    EXPECT_NE(disabled, pressed);
}

// A glyph bitmap (as a mask gives it) is drawn instead of the built-in picture.
TEST_F(ButtonArtTest, GlyphBitmapReplacesThePicture)
{
    TTransparentButton button;
    button.resize(16, 16);
    button.setFrame(frNone);
    button.setGlyphIcon(buttonArtIcon(ButtonArt::Play));
    // Red on a black bottom row, the glyph's background.
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QPainter(&red).fillRect(0, 15, 16, 1, Qt::black);
    button.setGlyph(red);
    const QImage shown = grabbed(button);
    EXPECT_EQ(shown.pixel(8, 8), QColor(Qt::red).rgb());
}

// An icon-only explorer button shows its picture, lit while the pointer is over it.
TEST_F(ButtonArtTest, ExplorerButtonShowsItsPictureLitUnderThePointer)
{
    TExplorerButton button;
    button.resize(34, 32);
    const QImage empty = grabbed(button);
    button.setIcon(buttonArtIcon(ButtonArt::Preferences));
    const QImage rest = grabbed(button);
    EXPECT_NE(rest, empty);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(greenPixels(rest), 0);
    EXPECT_GT(greenPixels(grabbed(button)), 100);
    button.setEnabled(false);
    EXPECT_NE(grabbed(button), rest);
}

} // namespace
