// The outline of a masked picture, and the form shaper that cuts a window to it.
#include "widgets/FormShaper.h"

#include "WidgetTestApp.h"
#include "platform/ClassLibError.h"
#include "widgets/WindowShape.h"

#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zelbar;

namespace {

// A 6 x 3 picture: lime is the mask colour; the rest forms the outline.
//   row 0: L X X L L X
//   row 1: X X X X X X
//   row 2: L L L L L L
QImage sample()
{
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(QColor(0, 255, 0));
    for (int x : {1, 2, 5})
        image.setPixelColor(x, 0, Qt::black);
    for (int x = 0; x < 6; ++x)
        image.setPixelColor(x, 1, QColor(0, 128, 128));
    return image;
}

TEST(MaskedPicture, OutlineIsThePixelsThatDifferFromTheMaskColour)
{
    widgettest::app();
    const TMaskedPicture picture(sample(), cl::Lime);
    const QRegion outline = picture.Outline();
    QRegion expected;
    expected += QRect(1, 0, 2, 1);
    expected += QRect(5, 0, 1, 1);
    expected += QRect(0, 1, 6, 1);
    EXPECT_EQ(outline, expected);

    // Olive ($008080, red in the lowest byte) as the mask colour cuts row 1 instead.
    const TMaskedPicture olive(sample(), 0x808000);
    QRegion oliveExpected;
    oliveExpected += QRect(0, 0, 6, 1);
    oliveExpected += QRect(0, 2, 6, 1);
    EXPECT_EQ(olive.Outline(), oliveExpected);
    EXPECT_TRUE(TMaskedPicture().Outline().isEmpty());
}

// The bitmap form of the outline holds the same pixels as its region, for pictures of
// every row width (whole bytes or not), of other formats than 32-bit pixels and taller
// than one strip of conversion; a picture without outline pixels has no bitmap.
TEST(MaskedPicture, BitmapAndRegionHoldTheSamePixels)
{
    widgettest::app();
    QImage noise(37, 150, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.bounded(3) == 0 ? qRgb(0, 255, 0) : qRgb(0, 0, 200));
    QImage runs(64, 3, QImage::Format_RGB32);
    runs.fill(QColor(0, 255, 0));
    QPainter(&runs).fillRect(QRect(3, 0, 50, 2), Qt::black); // bytes whole and partial
    const struct {
        const char *name;
        QImage picture;
    } cases[] = {
        {"sample", sample()},
        {"noise", noise},
        {"noise in a palette", noise.convertToFormat(QImage::Format_Indexed8)},
        {"noise with alpha", noise.convertToFormat(QImage::Format_ARGB32)},
        {"long runs", runs},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TMaskedPicture picture(c.picture, cl::Lime);
        const QRegion outline = picture.Outline();
        const QImage bitmap = picture.OutlineBitmap();
        ASSERT_EQ(bitmap.size(), c.picture.size());
        ASSERT_EQ(bitmap.format(), QImage::Format_MonoLSB);
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                ASSERT_EQ(bitmap.pixelIndex(x, y) == 1, outline.contains(QPoint(x, y))) << x << "," << y;
    }
    QImage lime(9, 4, QImage::Format_RGB32);
    lime.fill(QColor(0, 255, 0));
    EXPECT_TRUE(TMaskedPicture(lime, cl::Lime).OutlineBitmap().isNull());
    EXPECT_TRUE(TMaskedPicture().OutlineBitmap().isNull());
}

// The rows of a shape bitmap as X servers of each layout take them: bit order, byte
// order within a unit and row padding; bits past the right edge stay clear.
TEST(WindowShapeBitmap, RowsArePackedInTheServersLayout)
{
    // 10 pixels wide: pixels 0, 1 and 9 set, and a stray bit past the edge.
    QImage bitmap(10, 1, QImage::Format_MonoLSB);
    bitmap.fill(0);
    bitmap.scanLine(0)[0] = 0x03;
    bitmap.scanLine(0)[1] = 0x02 | 0x80;
    const auto bytes = [](std::initializer_list<int> list) {
        QByteArray out;
        for (int b : list)
            out.append(char(b));
        return out;
    };
    const struct {
        const char *name;
        XBitmapFormat format;
        QByteArray expected;
    } cases[] = {
        {"LSB bits and bytes, 32-bit units", {true, true, 32, 32}, bytes({0x03, 0x02, 0, 0})},
        {"MSB bits and bytes, 32-bit units", {false, false, 32, 32}, bytes({0xC0, 0x40, 0, 0})},
        {"LSB bits in MSB-first 32-bit units", {true, false, 32, 32}, bytes({0, 0, 0x02, 0x03})},
        {"MSB bits in LSB-first 16-bit units", {false, true, 16, 32}, bytes({0x40, 0xC0, 0, 0})},
        {"rows padded to 16 bits", {true, true, 8, 16}, bytes({0x03, 0x02})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xBitmapRowBytes(10, c.format), c.expected.size());
        EXPECT_EQ(packXBitmapRows(bitmap, 0, 1, c.format), c.expected);
    }
}

// A bitmap is cut into strips that fit a request; a row that fits none is refused.
TEST(WindowShapeBitmap, StripsFitTheRequestLimit)
{
    const struct {
        int rowBytes;
        qint64 maxRequest;
        int rows;
    } cases[] = {
        {256, 262140, (262140 - 28) / 256},
        {2048, 16777212, (16777212 - 28) / 2048},
        {4, 32, 1},
        {8, 32, 0},
        {0, 1000, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(xBitmapRowsPerRequest(c.rowBytes, c.maxRequest), c.rows) << c.rowBytes << " " << c.maxRequest;
        if (c.rows > 0) {
            EXPECT_LE(28 + qint64(c.rowBytes) * c.rows, c.maxRequest);
        }
    }
}

// A picture whose top left `side` x `side` pixels alternate lime (the mask colour) and
// black pixel by pixel, row against row as on a chessboard; the rest is black.
QImage checkerboard(QSize size, int side)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < std::min(side, size.height()); ++y)
        for (int x = 0; x < std::min(side, size.width()); ++x)
            if ((x + y) % 2 == 0)
                image.setPixel(x, y, qRgb(0, 255, 0));
    return image;
}

// The count of rectangles is the one an X server holds for the outline: the runs of a
// row, rows of the same runs banded together, an empty row parting bands, whatever the
// width and the bits past a row's right edge. (The X server's own count for noise and
// anti-aliased edges is compared in the shaper's X11 test.)
TEST(WindowShapeBitmap, RectangleCountBandsRowsAsTheServerDoes)
{
    widgettest::app();
    QImage parted(16, 9, QImage::Format_RGB32);
    parted.fill(Qt::black);
    QPainter(&parted).fillRect(QRect(0, 4, 16, 1), QColor(0, 255, 0));
    QImage stripes(64, 40, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 ? qRgb(0, 255, 0) : qRgb(9, 9, 9));
    QImage steps(13, 6, QImage::Format_RGB32); // one run a row, each row longer
    steps.fill(QColor(0, 255, 0));
    for (int y = 0; y < steps.height(); ++y)
        QPainter(&steps).fillRect(QRect(0, y, 2 * y + 1, 1), Qt::black);
    const struct {
        const char *name;
        QImage picture;
        qint64 count;
    } cases[] = {
        {"sample", sample(), 3},
        // 19 rows of 18 runs and 18 rows of 19.
        {"checkerboard of 37 x 37", checkerboard({37, 37}, 37), 19 * 18 + 18 * 19},
        {"vertical stripes, rows alike", stripes, 32},
        {"two bands parted by an empty row", parted, 2},
        {"a staircase", steps, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapeRectangleCount(TMaskedPicture(c.picture, cl::Lime).OutlineBitmap()), c.count);
    }

    // Bits past the right edge count for nothing.
    QImage bits(10, 2, QImage::Format_MonoLSB);
    bits.fill(0);
    bits.scanLine(0)[0] = 0x01;
    bits.scanLine(0)[1] = 0xFC;
    bits.scanLine(1)[0] = 0x01;
    bits.scanLine(1)[1] = 0x04;
    EXPECT_EQ(shapeRectangleCount(bits), 1);
    EXPECT_EQ(shapeRectangleCount(QImage()), 0);
}

// Outlines of real skins stand far inside the limit: the largest picture a mask may
// have with an anti-aliased round outline and a hole, and a dithered picture (its body
// dithered to a palette, the mask colour around it).
TEST(WindowShapeBitmap, RealSkinsStayFarInsideTheLimit)
{
    widgettest::app();
    const QColor mask(255, 0, 255);
    QImage round(2048, 2048, QImage::Format_RGB32);
    round.fill(mask);
    {
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(40, 60, 90), 300));
        painter.drawEllipse(QRect(200, 200, 1648, 1648));
    }
    QImage body(640, 400, QImage::Format_RGB32);
    body.fill(mask);
    {
        QPainter painter(&body);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient shade(0, 0, 640, 400);
        shade.setColorAt(0, QColor(250, 10, 240));
        shade.setColorAt(1, QColor(20, 200, 60));
        painter.setBrush(shade);
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRect(10, 10, 620, 380), 60, 60);
    }
    const QImage dithered = body.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    const struct {
        const char *name;
        QImage picture;
    } cases[] = {{"round, 2048 x 2048", round}, {"dithered, 640 x 400", dithered}};
    for (const auto &c : cases) {
        const qint64 count = shapeRectangleCount(TMaskedPicture(c.picture, 0xFF00FF).OutlineBitmap());
        EXPECT_LE(count, ShapeRectangleLimit / 2) << c.name;
    }
}

struct ShaperTest : ::testing::Test {
    widgettest::AppFirst first;
    QWidget form;
    QLabel *back = new QLabel(&form);
    TFormShaper shaper{&form};
    ShaperTest()
    {
        form.setWindowFlags(Qt::FramelessWindowHint);
        form.resize(50, 50);
        shaper.setBackground(back);
        shaper.setMaskColor(cl::Lime);
    }
};

// A new picture goes into the background and sizes the window; the outline follows
// once the shaper is on.
TEST_F(ShaperTest, PictureSizesTheWindowAndCutsItWhenActive)
{
    shaper.setPicture(sample());
    EXPECT_EQ(form.size(), QSize(6, 3));
    EXPECT_EQ(back->pixmap().size(), QSize(6, 3));
    EXPECT_TRUE(form.mask().isEmpty());
    shaper.setActive(true);
    EXPECT_EQ(form.mask(), TMaskedPicture(sample(), cl::Lime).Outline());
    shaper.setMaskColor(0x808000);
    EXPECT_EQ(form.mask(), TMaskedPicture(sample(), 0x808000).Outline());
    shaper.setActive(false);
    EXPECT_TRUE(form.mask().isEmpty());
}

// At the first showing the shaper switches itself on and cuts the window, even when
// it was off; after that, off stays off at later showings.
TEST_F(ShaperTest, FirstShowingCutsTheWindow)
{
    shaper.setPicture(sample());
    EXPECT_FALSE(shaper.Active());
    form.show();
    EXPECT_TRUE(shaper.Active());
    EXPECT_FALSE(form.mask().isEmpty());
    form.hide();
    shaper.setActive(false);
    form.show();
    EXPECT_TRUE(form.mask().isEmpty());
}

// A picture all of the mask colour leaves the window as a rectangle rather than
// making it vanish.
TEST_F(ShaperTest, PictureWithoutPixelsKeepsTheRectangle)
{
    QImage lime(4, 4, QImage::Format_RGB32);
    lime.fill(QColor(0, 255, 0));
    shaper.setPicture(lime);
    shaper.setActive(true);
    EXPECT_TRUE(form.mask().isEmpty());
}

// An outline of more rectangles than a window shape may have leaves the window whole
// and raises the picture error, once for the outline, whatever its picture's format;
// one of just the most rectangles is cut.
TEST_F(ShaperTest, AnOutlineOfTooManyRectanglesLeavesTheWindowWhole)
{
    // A checkerboard of side n has n * n / 2 rectangles and a few more at its edge.
    const QImage atLimit = checkerboard({128, 128}, 128);
    ASSERT_EQ(shapeRectangleCount(TMaskedPicture(atLimit, cl::Lime).OutlineBitmap()), ShapeRectangleLimit);
    shaper.setPicture(atLimit);
    shaper.setActive(true);
    EXPECT_EQ(form.mask(), TMaskedPicture(atLimit, cl::Lime).Outline());

    const QImage over = checkerboard({130, 130}, 130);
    const struct {
        const char *name;
        QImage picture;
    } cases[] = {
        {"32-bit", over},
        {"24-bit", over.convertToFormat(QImage::Format_RGB888)},
        {"8-bit palette", over.convertToFormat(QImage::Format_Indexed8)},
        {"1-bit", over.convertToFormat(QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(0, 255, 0)})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shaper.setPicture(atLimit);
        ASSERT_FALSE(form.mask().isEmpty());
        try {
            shaper.setPicture(c.picture);
            ADD_FAILURE() << "no picture error";
        } catch (const ClassLibError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Bitmap image is not valid"));
        }
        EXPECT_TRUE(form.mask().isEmpty()) << "the window stands whole";
        EXPECT_EQ(form.size(), QSize(130, 130));
        EXPECT_TRUE(shaper.AppliedOutline().isEmpty());
        // Not raised again while the outline stays.
        EXPECT_NO_THROW(shaper.setActive(true));
        form.show();
        form.hide();
        EXPECT_TRUE(form.mask().isEmpty());
    }
}

} // namespace
