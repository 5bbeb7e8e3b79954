// The gradient routines: band colour arithmetic, palettes, rendered bands and circles,
// and the hint fonts.
#include "ComponentTestApp.h"
#include "components/DrawHelpers.h"
#include "platform/Registry.h"

#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace zelbar;

namespace {

// The image is filled with magenta before drawing, and the painter is ended before the image is
// returned, so every pixel is final when the caller reads it.
QImage render(TColor from, TColor to, TFountainStyle style, int steps, int w, int h,
              bool onScreen = true, const TGradientPalette *palette = nullptr)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::magenta); // never a band colour, so unpainted pixels show
    QPainter painter(&image);
    TCanvas canvas(painter);
    // DrawGradient takes onScreen and the palette before the size, while FillGradient takes the
    // palette before the size and has no onScreen.
    DrawGradient(canvas, from, to, onScreen, palette, w, h, style, steps);
    painter.end();
    return image;
}

QRgb px(TColor c) { return toQColor(c).rgb(); }

// MulDiv computes a*b/c with halves rounded away from zero. For example 3*1/2 = 1.5 gives 2,
// 5*-1/2 = -2.5 gives -3, and 7*3/-2 = -10.5 gives -11. A zero divisor or a result too big for int
// gives -1, yet max*max/max gives max, so the product itself may exceed int.
TEST(MulDiv, RoundsHalvesAwayFromZeroAndRefusesWhatDoesNotFit)
{
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {1, 1, 2, 1},   {3, 1, 2, 2},     {-1, 1, 2, -1}, {5, -1, 2, -3},  {7, 3, -2, -11},
        {1, 1, 3, 0},   {2, 1, 3, 1},     {10, 100, 20, 50}, {0, 5, 7, 0}, {1, 1, 0, -1},
        {std::numeric_limits<int>::max(), 2, 1, -1},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
         std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
    };
    for (const Case &k : cases)
        EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << "*" << k.b << "/" << k.c;
}

// Band 0 is the first colour and band steps-1 the last, and each channel moves by (to - from) *
// index / (steps - 1) in between. For Aqua to Black in 20 bands, band 1 moves 255/19 = 13.42 down
// from 255, which gives 242.
TEST(GradientColor, EachChannelRunsFromTheFirstToTheLastColour)
{
    struct Case {
        TColor from, to;
        int steps, index;
        TColor expected;
    } cases[] = {
        {cl::Aqua, cl::Black, 20, 0, cl::Aqua},
        {cl::Aqua, cl::Black, 20, 19, cl::Black},
        {cl::Aqua, cl::Black, 20, 1, 0xF2F200},  // 255 - 13.42 rounds to 242
        {cl::Aqua, cl::Black, 20, 10, 0x797900}, // 255 - 134.21 rounds to 121
        {cl::Black, cl::White, 3, 1, 0x808080},  // 127.5 rounds up
        {cl::White, cl::Black, 3, 1, 0x7F7F7F},  // 255 - 127.5: the half goes away from zero
        {cl::Red, cl::Blue, 2, 0, cl::Red},
        {cl::Red, cl::Blue, 5, 2, 0x80007F},     // red 255 - 127.5 to 127, blue 127.5 to 128
        {0x102030, 0x102030 + 0x040404, 5, 3, 0x132333},
    };
    for (const Case &k : cases)
        EXPECT_EQ(GradientColor(k.from, k.to, k.steps, k.index), k.expected)
            << std::hex << k.from << "->" << k.to << " band " << std::dec << k.index;
}

TEST(GradientPalette, HoldsTheBandColoursOrNothingForOneColour)
{
    componenttest::app();
    const TPalettePtr palette = CreateGradientPalette(cl::Aqua, cl::Black, 20);
    ASSERT_TRUE(palette);
    // Entry i holds the colour of band i, so a palette of N bands has exactly N entries.
    ASSERT_EQ(palette->Entries().size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(palette->Entries()[i], GradientColor(cl::Aqua, cl::Black, 20, i));

    // A single band, or two equal colours, gives no palette at all.
    EXPECT_FALSE(CreateGradientPalette(cl::Aqua, cl::Black, 1));
    EXPECT_FALSE(CreateGradientPalette(cl::Red, cl::Red, 20));
    // A system colour counts by its current value.
    EXPECT_FALSE(CreateGradientPalette(cl::BtnFace, ColorToRGB(cl::BtnFace), 20));
    // The system colour is resolved before the bands are made.
    const TPalettePtr system = CreateGradientPalette(cl::BtnFace, cl::Black, 2);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->Entries().front(), ColorToRGB(cl::BtnFace));
}

TEST(FillGradient, HorizontalBandsOfFivePixelRows)
{
    componenttest::app();
    for (bool onScreen : {true, false}) {
        // 100 rows over 20 bands is exactly 5 rows per band. The loop requires the same rows on
        // screen and off screen and checks both edge columns.
        const QImage image = render(cl::Aqua, cl::Black, fsHorizontal, 20, 30, 100, onScreen);
        for (int band = 0; band < 20; ++band)
            for (int row = 5 * band; row <= 5 * band + 4; ++row)
                for (int x : {0, 29})
                    ASSERT_EQ(image.pixel(x, row), px(GradientColor(cl::Aqua, cl::Black, 20, band)))
                        << "row " << row << (onScreen ? " on screen" : " off screen");
        EXPECT_EQ(image.pixel(0, 0), px(cl::Aqua));
        EXPECT_EQ(image.pixel(0, 99), px(cl::Black));
    }
}

TEST(FillGradient, VerticalBandsRunLeftToRight)
{
    componenttest::app();
    // 40 columns over 4 bands gives 10 columns per band, with band 0 (red) at the left. Rows 0 and
    // 6 are the top and bottom edges of the 7-row image.
    const QImage image = render(cl::Red, cl::Blue, fsVertical, 4, 40, 7);
    const int firstColumn[] = {0, 10, 20, 30};
    for (int band = 0; band < 4; ++band)
        for (int x = firstColumn[band]; x < firstColumn[band] + 10; ++x)
            for (int y : {0, 6})
                ASSERT_EQ(image.pixel(x, y), px(GradientColor(cl::Red, cl::Blue, 4, band))) << x;
}

// With more bands than rows (or columns) some bands are empty, yet every row gets the
// colour of the last band that covers it, and no pixel is left unpainted.
TEST(FillGradient, MoreStepsThanPixelsLeavesNoGap)
{
    componenttest::app();
    struct Case {
        TFountainStyle style;
        int w, h, steps;
    } cases[] = {{fsHorizontal, 6, 10, 40}, {fsVertical, 7, 3, 255}, {fsHorizontal, 3, 1, 2}};
    for (const Case &k : cases) {
        const QImage image = render(cl::White, cl::Navy, k.style, k.steps, k.w, k.h);
        const int length = k.style == fsHorizontal ? k.h : k.w;
        // The expected band is the last i whose rounded span holds the row. For 10 rows and 40
        // bands, band 1 spans [MulDiv(1,10,40), MulDiv(2,10,40)) = [0, 1) and band 5 spans [1, 2),
        // while bands 2 to 4 are empty, so row 0 expects band 1 and row 1 expects band 5.
        for (int at = 0; at < length; ++at) {
            // The band whose span [I*len/N, (I+1)*len/N) holds this row or column.
            int band = 0;
            for (int i = 0; i < k.steps; ++i)
                if (MulDiv(i, length, k.steps) <= at && at < MulDiv(i + 1, length, k.steps))
                    band = i;
            const QRgb expected = px(GradientColor(cl::White, cl::Navy, k.steps, band));
            // Only the last column (or row) across the bands is probed.
            const QPoint p = k.style == fsHorizontal ? QPoint(k.w - 1, at) : QPoint(at, k.h - 1);
            ASSERT_EQ(image.pixel(p), expected) << "at " << at << " of " << k.steps << " bands";
        }
    }
}

TEST(FillGradient, OneStepOrOneColourIsASolidFillOfTheFirstColour)
{
    componenttest::app();
    struct Case {
        TColor from, to;
        int steps;
        TFountainStyle style;
    } cases[] = {{cl::Teal, cl::White, 1, fsHorizontal},
                 {cl::Olive, cl::Olive, 50, fsCircular},
                 {cl::BtnFace, ColorToRGB(cl::BtnFace), 20, fsVertical}};
    for (const Case &k : cases) {
        // The probes are the four corners' worth of extremes and the centre of a 13 x 9 area;
        // every one must hold the first colour.
        const QImage image = render(k.from, k.to, k.style, k.steps, 13, 9);
        for (QPoint p : {QPoint(0, 0), QPoint(12, 8), QPoint(6, 4), QPoint(12, 0)})
            EXPECT_EQ(image.pixel(p), px(k.from)) << std::hex << k.from;
    }
}

// The comments on these cases show the circle squares rounding halves to the even number, unlike
// MulDiv, which rounds them away from zero.
TEST(GradientCircle, BoundingSquares)
{
    struct Case {
        int w, h, steps, index;
        QRect expected; // left, top, size, size
    } cases[] = {
        {3, 4, 20, 0, QRect(-2, -1, 6, 6)},    // 5.5 rounds to the even 6
        {3, 4, 2, 1, QRect(0, 1, 3, 3)},
        {100, 100, 2, 0, QRect(-21, -21, 142, 142)}, // 141.92 rounds to 142
        {100, 100, 2, 1, QRect(15, 15, 71, 71)},
        {10, 0, 4, 3, QRect(4, -1, 3, 3)},     // 10.5 rounds to the even 10
    };
    for (const Case &k : cases)
        EXPECT_EQ(GradientCircle(k.w, k.h, k.steps, k.index), k.expected)
            << k.w << "x" << k.h << " circle " << k.index;
}

TEST(FillGradient, CirclesReachTheCornersAndEndInTheLastColourAtTheCentre)
{
    componenttest::app();
    // The gradient is drawn off screen with 2 bands, so the outer circle holds white and the inner
    // one black.
    const QImage image = render(cl::White, cl::Black, fsCircular, 2, 100, 100, false);
    for (QPoint corner : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 99), QPoint(99, 99)})
        EXPECT_EQ(image.pixel(corner), px(cl::White));
    EXPECT_EQ(image.pixel(50, 50), px(cl::Black));
    EXPECT_EQ(image.pixel(50, 20), px(cl::Black)); // inside the inner circle of radius 35
    EXPECT_EQ(image.pixel(20, 20), px(cl::White)); // inside its square, outside the circle
}

// The off-screen image of a circular gradient has no pixel the circles left out:
// the first circle reaches past the corners of every area, thin ones included. Each
// image is made where one of another colour lay just before, so that a pixel left
// unpainted shows that colour (or whatever else the memory held).
TEST(GradientImage, CirclesLeaveNoPixelUnpaintedInSmallAreas)
{
    componenttest::app();
    const std::pair<TColor, TColor> pairs[] = {{cl::Red, cl::Yellow}, {cl::Blue, cl::Aqua}};
    int pair = 0;
    // There are 40 x 40 sizes times 3 band counts, which makes 4800 images, each checked pixel by
    // pixel.
    for (int w = 1; w <= 40; ++w)
        for (int h = 1; h <= 40; ++h)
            for (int steps : {2, 7, 64}) {
                // The colour pairs alternate, so each image follows one of different colours.
                const auto [from, to] = pairs[pair];
                pair = 1 - pair;
                {
                    QImage before(w, h, QImage::Format_RGB32);
                    before.fill(Qt::magenta);
                }
                // With no palette the result must be exactly w x h.
                const QImage image = GradientImage(from, to, nullptr, w, h, fsCircular, steps);
                ASSERT_EQ(image.size(), QSize(w, h));
                QSet<QRgb> bands;
                // Every pixel must equal one of the band colours. Magenta, the other pair's
                // colours or leftover memory would all fail.
                for (int i = 0; i < steps; ++i)
                    bands.insert(px(GradientColor(from, to, steps, i)));
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_TRUE(bands.contains(image.pixel(x, y)))
                            << w << "x" << h << ", " << steps << " steps: pixel " << x << "," << y
                            << " is " << std::hex << image.pixel(x, y);
            }
}

// Band colours through a palette are palette-relative: matched against the palette
// selected into the canvas. The gradient's own palette gives the exact bands.
TEST(FillGradient, PaletteRelativeBandsMatchTheSelectedPalette)
{
    componenttest::app();
    const TPalettePtr palette = CreateGradientPalette(cl::Aqua, cl::Black, 20);
    // Passing the gradient's own palette must produce the same pixels as passing no palette at
    // all.
    EXPECT_EQ(render(cl::Aqua, cl::Black, fsHorizontal, 20, 4, 100, false, palette.get()),
              render(cl::Aqua, cl::Black, fsHorizontal, 20, 4, 100, false, nullptr));

    const TGradientPalette twoColours({cl::Black, cl::White});
    QImage image(4, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    TCanvas canvas(painter);
    // The canvas starts with no palette, so the first selection returns nullptr.
    EXPECT_EQ(SelectCanvasPalette(canvas, &twoColours), nullptr);
    // With a palette argument, each band is matched to the nearest entry of the two-colour palette
    // selected into the canvas, not to the gradient's palette.
    FillGradient(canvas, cl::Aqua, cl::Black, palette.get(), 4, 100, fsHorizontal, 20);
    painter.end();
    EXPECT_EQ(image.pixel(0, 0), px(cl::White));  // aqua lies nearer white
    EXPECT_EQ(image.pixel(0, 99), px(cl::Black));

    // Without a palette argument the bands are plain colours, whatever is selected.
    QPainter again(&image);
    TCanvas plain(again);
    // The two-colour palette is selected here too, but with a nullptr palette argument the band
    // colours are used unmatched.
    SelectCanvasPalette(plain, &twoColours);
    FillGradient(plain, cl::Aqua, cl::Black, nullptr, 4, 100, fsHorizontal, 20);
    again.end();
    EXPECT_EQ(image.pixel(0, 0), px(cl::Aqua));
}

TEST(SelectCanvasPalette, ReturnsThePreviousAndIgnoresNone)
{
    componenttest::app();
    QImage image(2, 2, QImage::Format_RGB32);
    QPainter painter(&image);
    TCanvas canvas(painter);
    const TGradientPalette a({cl::Red}), b({cl::Blue});
    EXPECT_EQ(SelectCanvasPalette(canvas, &a), nullptr);
    EXPECT_EQ(SelectCanvasPalette(canvas, &b), &a);
    // Selecting nullptr changes nothing and returns nullptr; the canvas keeps b.
    EXPECT_EQ(SelectCanvasPalette(canvas, nullptr), nullptr);
    EXPECT_EQ(canvas.palette, &b);
}

TEST(FillGradient, LeavesThePenAndBrushAsTheyWere)
{
    componenttest::app();
    QImage image(20, 20, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 3, Qt::DashLine));
    painter.setBrush(QBrush(Qt::green, Qt::Dense4Pattern));
    TCanvas canvas(painter);
    // Both the band and the circle drawing paths are checked, and the pen and brush must still
    // match the dashed red pen and dense green brush afterwards.
    for (TFountainStyle style : {fsHorizontal, fsCircular}) {
        FillGradient(canvas, cl::Aqua, cl::Black, nullptr, 20, 20, style, 5);
        EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
        EXPECT_EQ(painter.pen().style(), Qt::DashLine);
        EXPECT_EQ(painter.brush().color(), QColor(Qt::green));
        EXPECT_EQ(painter.brush().style(), Qt::Dense4Pattern);
    }
}

TEST(HintFonts, DefaultHintFontIsMsSansSerifEightPoints)
{
    componenttest::app();
    EXPECT_EQ(DefaultHintFont().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(DefaultHintFont().pointSize(), 8);
    // Every call returns the same object, not a fresh font.
    EXPECT_EQ(&DefaultHintFont(), &DefaultHintFont());
}

// A font record as the system stores it: the 16-bit form (50 bytes) or the 32-bit one.
QByteArray fontRecord(bool shortForm, int height, int weight, quint8 italic, const char *face)
{
    // Five numbers follow: the height, three zero fields and the weight. Each is 2 bytes in the
    // short form and 4 in the long one, low byte first, so a negative height is written in two's
    // complement.
    QByteArray bytes;
    auto number = [&](int v) {
        for (int i = 0; i < (shortForm ? 2 : 4); ++i)
            bytes.append(char((v >> (8 * i)) & 0xFF));
    };
    number(height);
    number(0);
    number(0);
    number(0);
    number(weight);
    // The italic byte and seven zero bytes follow, then a 32-byte face name padded with zeros. The
    // short form is 10 + 8 + 32 = 50 bytes and the long form 20 + 8 + 32 = 60.
    bytes.append(char(italic));
    bytes.append(QByteArray(7, '\0'));
    QByteArray name(face);
    name.append(QByteArray(32 - name.size(), '\0'));
    bytes.append(name);
    return bytes;
}

class SystemHintFont : public ::testing::Test {
protected:
    void SetUp() override
    {
        componenttest::app();
        ASSERT_TRUE(dir.isValid());
    }
    // Each call opens the same ini file in the temporary directory, so a value written through one
    // Registry is read back through another.
    Registry store() { return Registry(dir.filePath(QStringLiteral("registry.ini"))); }
    void writeStatusFont(const QString &text)
    {
        Registry reg = store();
        reg.Root = RootKey::CurrentUser;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Control Panel\\Desktop\\WindowMetrics"), true));
        reg.WriteString(QStringLiteral("StatusFont"), text);
        reg.CloseKey();
    }
    QTemporaryDir dir;
};

TEST_F(SystemHintFont, ReadsBothFormsAndScalesTheHeight)
{
    struct Case {
        QByteArray record;
        int pixelsPerInch, pixelSize;
        bool bold, italic;
        const char *face;
    } cases[] = {
        {fontRecord(true, -11, 400, 0, "Tahoma"), 96, 14, false, false, "Tahoma"},
        {fontRecord(false, -12, 700, 1, "Verdana"), 120, 20, true, true, "Verdana"},
        {fontRecord(false, -9, 400, 0, "Arial"), 72, 9, false, false, "Arial"},
    };
    for (const Case &k : cases) {
        // The record is stored as comma-separated hex bytes, as toHex(',') writes them.
        writeStatusFont(QString::fromLatin1(k.record.toHex(',')));
        Registry reg = store();
        std::optional<QFont> font;
        TColor back = -1, text = -1;
        // The expected pixel sizes are height times pixels per inch over 72: 12 at 120 gives 20,
        // and 9 at 72 gives 9. The expected 14 for 11 at 96, where the exact value is 14.67, shows
        // the fraction being dropped rather than rounded.
        GetSystemHintFont(reg, font, k.pixelsPerInch, back, text);
        ASSERT_TRUE(font.has_value()) << k.face;
        EXPECT_EQ(font->pixelSize(), k.pixelSize) << k.face;
        EXPECT_EQ(font->bold(), k.bold) << k.face;
        EXPECT_EQ(font->italic(), k.italic) << k.face;
        EXPECT_EQ(font->family(), QString::fromLatin1(k.face));
        // The hint colours come from the info system colours whatever font record is read.
        EXPECT_EQ(back, ColorToRGB(cl::InfoBk));
        EXPECT_EQ(text, ColorToRGB(cl::InfoText));
    }
}

TEST_F(SystemHintFont, NoFontWithoutTheKeyOrWithAnUnreadableValueButTheColoursStill)
{
    // nullptr writes no key at all. "f5f" has an odd number of hex digits.
    for (const char *value : {static_cast<const char *>(nullptr), "", "not hex", "f5f"}) {
        if (value)
            writeStatusFont(QString::fromLatin1(value));
        Registry reg = store();
        // The font starts out set, so the check on the result shows that the call clears it rather
        // than just leaving it empty.
        std::optional<QFont> font = QFont();
        TColor back = -1, text = -1;
        GetSystemHintFont(reg, font, 96, back, text);
        EXPECT_FALSE(font.has_value()) << (value ? value : "no key");
        EXPECT_EQ(back, ColorToRGB(cl::InfoBk));
        EXPECT_EQ(text, ColorToRGB(cl::InfoText));
    }
}

TEST(DecodeLogFont, FaceEndsAtItsZeroAndShortRecordsReadAsZero)
{
    QByteArray record = fontRecord(false, -13, 600, 0, "Lib");
    // In the long form the face starts at byte 5*4 + 8 = 28, and "Lib" with its zero fills bytes
    // 28 to 31. Byte 33 therefore lies past the terminator, and the face still reads as "Lib".
    record[5 * 4 + 8 + 5] = 'X'; // after the face's terminating zero
    const TLogFont font = DecodeLogFont(record);
    EXPECT_EQ(font.height, -13);
    EXPECT_EQ(font.weight, 600);
    EXPECT_EQ(font.faceName, QByteArray("Lib"));

    // The four bytes are -13 written low byte first, and every field the bytes do not reach reads
    // as zero or empty.
    const TLogFont truncated = DecodeLogFont(QByteArray::fromHex("f3ffffff"));
    EXPECT_EQ(truncated.height, -13);
    EXPECT_EQ(truncated.weight, 0);
    EXPECT_TRUE(truncated.faceName.isEmpty());
}

} // namespace
