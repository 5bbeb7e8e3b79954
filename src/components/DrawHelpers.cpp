// The gradient painting that the gradient fill and the balloon hint share.
#include "components/DrawHelpers.h"

#include "platform/Registry.h"

#include <QImage>
#include <QtEndian>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zelbar {

namespace {

// The channels follow the Windows colour layout: red in the low byte, then green, then blue.
int red(TColor c) { return c & 0xFF; }
int green(TColor c) { return (c >> 8) & 0xFF; }
int blue(TColor c) { return (c >> 16) & 0xFF; }
TColor rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Fills a rectangle given by its corners, right and bottom exclusive.
void fillCorners(QPainter &p, int left, int top, int right, int bottom, const QColor &color)
{
    // Empty or inverted rectangles draw nothing. Because the ends are exclusive, bands from
    // MulDiv(i) to MulDiv(i + 1) meet without gap or overlap.
    if (right > left && bottom > top)
        p.fillRect(QRect(left, top, right - left, bottom - top), color);
}

} // namespace

// The 64-bit product cannot overflow, and C++ division truncates toward zero; a remainder of at
// least half the denominator moves the quotient one step away from zero. MulDiv(1, 255, 2) is 127
// remainder 1, and 2 >= 2 makes it 128; MulDiv(-1, 255, 2) gives -128.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    long long quotient = product / denominator;
    const long long remainder = product % denominator;
    if (2 * std::llabs(remainder) >= std::llabs(static_cast<long long>(denominator)))
        quotient += ((product < 0) != (denominator < 0)) ? -1 : 1;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min())
        return -1;
    return static_cast<int>(quotient);
}

// n is steps - 1, so index n lands exactly on C2. For red from 0 to 255 in 3 steps, index 1 adds
// MulDiv(1, 255, 2) = 128.
TColor GradientColor(TColor c1, TColor c2, int steps, int index)
{
    const int n = steps - 1;
    return rgb(red(c1) + MulDiv(index, red(c2) - red(c1), n),
               green(c1) + MulDiv(index, green(c2) - green(c1), n),
               blue(c1) + MulDiv(index, blue(c2) - blue(c1), n));
}

QRect GradientCircle(int width, int height, int steps, int index)
{
    // For 100 x 100 the diagonal 141.42 plus 0.5 rounds to 142. With 4 steps the sizes are 142,
    // 107, 71 and 36, each centred using integer halves.
    const int diameter = static_cast<int>(
        std::nearbyint(std::sqrt(double(width) * width + double(height) * height) + 0.5));
    const int size = MulDiv(steps - index, diameter, steps);
    return QRect(width / 2 - size / 2, height / 2 - size / 2, size, size);
}

TColor TGradientPalette::Match(TColor color) const
{
    // The search starts from the colour itself, so an empty palette returns it unchanged; the
    // strict < keeps the first of equally near entries.
    TColor best = color;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (TColor entry : m_entries) {
        const long long dr = red(entry) - red(color), dg = green(entry) - green(color),
                        db = blue(entry) - blue(color);
        const long long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = entry;
        }
    }
    return best;
}

TPalettePtr CreateGradientPalette(TColor fromColor, TColor toColor, int steps)
{
    // System colours are resolved before the comparison, so a system colour equal to the other
    // colour gives no palette. Each entry is exactly a band colour, which Match then finds at
    // distance 0.
    const TColor from = ColorToRGB(fromColor), to = ColorToRGB(toColor);
    if (steps < 2 || from == to)
        return nullptr;
    std::vector<TColor> entries;
    entries.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i)
        entries.push_back(GradientColor(from, to, steps, i));
    return std::make_unique<TGradientPalette>(std::move(entries));
}

QColor TCanvas::resolve(TColor color) const
{
    const quint32 bits = static_cast<quint32>(color);
    // Only a top byte exactly equal to the flag counts as palette-relative. Its low 24 bits are
    // matched against the selected palette, or used as they are when none is selected; any other
    // value goes to toQColor unchanged.
    if ((bits & 0xFF000000u) == static_cast<quint32>(PaletteRelative)) {
        const TColor plain = color & 0xFFFFFF;
        return toQColor(palette ? palette->Match(plain) : plain);
    }
    return toQColor(color);
}

void FillGradient(TCanvas &canvas, TColor fromColor, TColor toColor,
                  const TGradientPalette *palette, int width, int height,
                  TFountainStyle style, int steps)
{
    QPainter &p = canvas.painter;
    // save and restore bring back the caller's pen, brush and render hints. The solid fill
    // resolves the FromColor that was passed in, not its RGB value.
    p.save();
    const TColor from = ColorToRGB(fromColor), to = ColorToRGB(toColor);
    if (steps < 2 || from == to) {
        fillCorners(p, 0, 0, width, height, canvas.resolve(fromColor));
        p.restore();
        return;
    }
    p.setPen(Qt::NoPen);
    // With antialiasing off, band and circle edges fall on whole pixels without blended edge
    // colours.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < steps; ++i) {
        TColor band = GradientColor(from, to, steps, i);
        if (palette)
            band |= PaletteRelative;
        const QColor color = canvas.resolve(band);
        switch (style) {
        case fsHorizontal:
            // Band i spans MulDiv(i, h, steps) to MulDiv(i + 1, h, steps). Height 10 in 4 steps
            // gives rows 0, 3, 5, 8 and 10, so the bands are 3, 2, 3 and 2 rows.
            fillCorners(p, 0, MulDiv(i, height, steps), width, MulDiv(i + 1, height, steps), color);
            break;
        case fsVertical:
            fillCorners(p, MulDiv(i, width, steps), 0, MulDiv(i + 1, width, steps), height, color);
            break;
        case fsCircular:
            // The first circle covers the whole area, corners included; the rasterized
            // ellipse alone can leave corner pixels of a thin area out, so the area is
            // filled in its colour as well.
            if (i == 0)
                fillCorners(p, 0, 0, width, height, color);
            // Each circle is smaller than the one before and painted over it, so the centre ends
            // in C2.
            p.setBrush(color);
            p.drawEllipse(GradientCircle(width, height, steps, i));
            break;
        }
    }
    p.restore();
}

const TGradientPalette *SelectCanvasPalette(TCanvas &canvas, const TGradientPalette *palette)
{
    // A null palette leaves the current selection in place and returns null rather than the
    // selected palette. The canvas keeps only the pointer, so the palette must outlive its use
    // there.
    if (!palette)
        return nullptr;
    const TGradientPalette *previous = canvas.palette;
    canvas.palette = palette;
    return previous;
}

void DrawGradient(TCanvas &canvas, TColor fromColor, TColor toColor, bool drawOnScreen,
                  const TGradientPalette *palette, int width, int height,
                  TFountainStyle style, int steps)
{
    // The previous palette is not restored, so the caller's canvas keeps this one selected. On the
    // off-screen path an empty size returns before anything is selected or drawn.
    if (drawOnScreen) {
        SelectCanvasPalette(canvas, palette);
        FillGradient(canvas, fromColor, toColor, palette, width, height, style, steps);
        return;
    }
    const QImage image = GradientImage(fromColor, toColor, palette, width, height, style, steps);
    if (image.isNull())
        return;
    SelectCanvasPalette(canvas, palette);
    DrawGradientImage(canvas, image);
}

QImage GradientImage(TColor fromColor, TColor toColor, const TGradientPalette *palette,
                     int width, int height, TFountainStyle style, int steps)
{
    if (width <= 0 || height <= 0)
        return {};
    // RGB32 is opaque. The inner scope ends the painter before the image is returned.
    QImage image(width, height, QImage::Format_RGB32);
    {
        QPainter imagePainter(&image);
        TCanvas imageCanvas(imagePainter);
        SelectCanvasPalette(imageCanvas, palette);
        FillGradient(imageCanvas, fromColor, toColor, palette, width, height, style, steps);
    }
    return image;
}

void DrawGradientImage(TCanvas &canvas, const QImage &image)
{
    canvas.painter.save();
    // Source composition replaces the destination pixels instead of blending with them.
    canvas.painter.setCompositionMode(QPainter::CompositionMode_Source);
    canvas.painter.drawImage(0, 0, image);
    canvas.painter.restore();
}

const QFont &DefaultHintFont()
{
    static const QFont font = [] {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSize(8);
        return f;
    }();
    return font;
}

TLogFont DecodeLogFont(const QByteArray &bytes)
{
    // Exactly 50 bytes selects the 16-bit form. Any other length is cut to 60 or padded with zero
    // bytes, so short or empty input gives zero fields and an empty face. The flag bytes follow
    // the five numbers, at 10 or 20, and the 32-byte face after them ends at 50 or 60; qstrnlen
    // keeps an unterminated face inside it.
    const bool shortForm = bytes.size() == 50;
    const int numberSize = shortForm ? 2 : 4;
    QByteArray record = bytes.left(shortForm ? 50 : 60);
    record.append(QByteArray((shortForm ? 50 : 60) - record.size(), '\0'));
    const auto *data = reinterpret_cast<const uchar *>(record.constData());
    auto number = [&](int i) {
        const uchar *at = data + i * numberSize;
        return shortForm ? int(qFromLittleEndian<qint16>(at)) : int(qFromLittleEndian<qint32>(at));
    };
    TLogFont font;
    font.height = number(0);
    font.width = number(1);
    font.escapement = number(2);
    font.orientation = number(3);
    font.weight = number(4);
    const uchar *flags = data + 5 * numberSize;
    font.italic = flags[0];
    font.underline = flags[1];
    font.strikeOut = flags[2];
    font.charSet = flags[3];
    font.outPrecision = flags[4];
    font.clipPrecision = flags[5];
    font.quality = flags[6];
    font.pitchAndFamily = flags[7];
    const char *face = reinterpret_cast<const char *>(flags + 8);
    font.faceName = QByteArray(face, static_cast<int>(qstrnlen(face, 32)));
    return font;
}

QFont FontFromLogFont(const TLogFont &record)
{
    // The face bytes are read as Latin-1. The height's magnitude becomes the pixel size whatever
    // its sign, and 0 keeps the default. A positive weight is clamped to 1 to 1000 before the
    // cast. Width, escapement, orientation, character set and the precision fields are not used.
    QFont font(QString::fromLatin1(record.faceName));
    if (record.height != 0)
        font.setPixelSize(std::abs(record.height));
    if (record.weight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(record.weight, 1, 1000)));
    font.setItalic(record.italic != 0);
    font.setUnderline(record.underline != 0);
    font.setStrikeOut(record.strikeOut != 0);
    return font;
}

namespace {

// The bytes of a value kept as hexadecimal text: pairs of digits, optionally after
// "hex:" and separated by commas or blanks.
QByteArray bytesFromHexText(QString text)
{
    // Any character other than blanks, commas and hex digits, including any non-ASCII one, gives
    // no bytes, and so does an odd number of digits. For example, "hex:0a, 1b" gives the two bytes
    // 0x0a and 0x1b.
    text = text.trimmed();
    if (text.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive))
        text = text.mid(4);
    QByteArray digits;
    digits.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (c.isSpace() || c == QLatin1Char(','))
            continue;
        if (!isxdigit(c.unicode() < 128 ? c.unicode() : 0))
            return {};
        digits += char(c.unicode());
    }
    if (digits.size() % 2 != 0)
        return {};
    return QByteArray::fromHex(digits);
}

} // namespace

void GetSystemHintFont(Registry &registry, std::optional<QFont> &font, int pixelsPerInch,
                       TColor &backColor, TColor &textColor)
{
    // The font is cleared first, so a failed lookup leaves it empty. The registry's root stays
    // switched to the current user afterwards. The key is closed right after reading.
    font.reset();
    registry.Root = RootKey::CurrentUser;
    if (registry.OpenKey(QStringLiteral("Control Panel\\Desktop\\WindowMetrics"), false)) {
        const QByteArray bytes =
            bytesFromHexText(registry.ReadString(QStringLiteral("StatusFont")));
        registry.CloseKey();
        if (!bytes.isEmpty()) {
            TLogFont record = DecodeLogFont(bytes);
            // The sign is flipped and the height scaled by pixelsPerInch / 72 with truncating
            // integer division. A stored -12 at 96 gives 16, which becomes 16 pixels.
            record.height = -record.height * pixelsPerInch / 72;
            font = FontFromLogFont(record);
        }
    }
    textColor = ColorToRGB(cl::InfoText);
    backColor = ColorToRGB(cl::InfoBk);
}

void GetSystemHintFont(std::optional<QFont> &font, int pixelsPerInch, TColor &backColor,
                       TColor &textColor)
{
    Registry registry;
    GetSystemHintFont(registry, font, pixelsPerInch, backColor, textColor);
}

} // namespace zelbar
