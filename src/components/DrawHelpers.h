#pragma once
// DrawHelpers: the gradient painting shared by the gradient fill and the balloon
// hints, and the fonts of hint windows.
//
// A gradient is Steps bands (or circles) whose colours run evenly from FromColor to
// ToColor, each channel interpolated with the rounding of MulDiv. Drawing can go
// through a gradient palette, a table holding exactly the band colours: the bands are
// then painted in palette-relative colours, each matched against the palette selected
// into the canvas. On a true-colour surface this gives the same pixels as plain
// colours; the palette is built once per colour set and cached by its user.
//
// All routines run on the GUI thread.
#include "platform/WinColor.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>
#include <optional>
#include <vector>

namespace zelbar {

class Registry;

enum TFountainStyle {
    fsHorizontal, // horizontal bands, the colour runs from top to bottom
    fsVertical,   // vertical bands, the colour runs from left to right
    fsCircular    // concentric circles, the colour runs from the outside to the centre
};

enum THintStyle { hsDefault, hsCustom, hsSystem };

// number * numerator / denominator through a 64-bit product, rounded to the nearest
// integer with halves away from zero; -1 when the denominator is 0 or the result
// does not fit in 32 bits (as the Windows call gives).
int MulDiv(int number, int numerator, int denominator);

// The colour of band Index of Steps from C1 to C2 (both plain colours): index 0 is C1,
// index Steps - 1 is C2. Steps is at least 2.
TColor GradientColor(TColor fromColor, TColor toColor, int steps, int index);

// The bounding square of circle Index of a circular gradient over width x height:
// the first circle's diameter is the diagonal (plus 0.5, rounded half to even), so it
// reaches the corners; each later one is smaller by the same amount, centred.
QRect GradientCircle(int width, int height, int steps, int index);

// The flag that marks a colour as palette-relative.
constexpr TColor PaletteRelative = 0x02000000;

// A logical palette: its colour entries, first to last.
class TGradientPalette {
public:
    explicit TGradientPalette(std::vector<TColor> entries) : m_entries(std::move(entries)) {}
    const std::vector<TColor> &Entries() const { return m_entries; }
    // The entry nearest to a plain colour (the first of equally near ones).
    TColor Match(TColor color) const;

private:
    std::vector<TColor> m_entries;
};

using TPalettePtr = std::unique_ptr<TGradientPalette>;

// The palette of the band colours, or none when Steps is below 2 or the two colours
// are the same once system colours are resolved.
TPalettePtr CreateGradientPalette(TColor fromColor, TColor toColor, int steps);

// A drawing surface: the painter and the palette selected into it (none by default).
// Colour values given to the canvas resolve system colours, and palette-relative
// colours against the selected palette.
struct TCanvas {
    explicit TCanvas(QPainter &p) : painter(p) {}
    QPainter &painter;
    const TGradientPalette *palette = nullptr;

    // The pixels a colour value gives on this canvas.
    QColor resolve(TColor color) const;
};

// Paints the gradient over (0, 0, width, height). With a palette the band colours are
// palette-relative. Steps below 2, or equal colours, give one solid fill in FromColor.
// The canvas's pen and brush are as before afterwards.
void FillGradient(TCanvas &canvas, TColor fromColor, TColor toColor,
                  const TGradientPalette *palette, int width, int height,
                  TFountainStyle style, int steps);

// Selects a palette into the canvas and returns the one selected before; with no
// palette it does nothing and returns none.
const TGradientPalette *SelectCanvasPalette(TCanvas &canvas, const TGradientPalette *palette);

// The off-screen bitmap of a gradient: an opaque image of width x height (none when
// either is not positive) with the gradient painted into it, the palette, when given,
// selected into its canvas.
QImage GradientImage(TColor fromColor, TColor toColor, const TGradientPalette *palette,
                     int width, int height, TFountainStyle style, int steps);

// Copies an off-screen gradient image onto the canvas at (0, 0), every pixel replaced.
void DrawGradientImage(TCanvas &canvas, const QImage &image);

// Paints the gradient straight onto the canvas (drawOnScreen) or into an off-screen
// image of width x height that is then copied onto the canvas at (0, 0), so that the
// gradient never flickers. The palette, when given, is selected into both canvases.
void DrawGradient(TCanvas &canvas, TColor fromColor, TColor toColor, bool drawOnScreen,
                  const TGradientPalette *palette, int width, int height,
                  TFountainStyle style, int steps);

// The font of hint windows of the default style: "MS Sans Serif", 8 points. Made at
// its first use, kept for the program's life and never changed.
const QFont &DefaultHintFont();

// A font record in the form the system keeps its fonts in.
struct TLogFont {
    int height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    quint8 italic = 0, underline = 0, strikeOut = 0, charSet = 0, outPrecision = 0,
           clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    QByteArray faceName;
};

// Reads a stored font record: 50 bytes are the 16-bit form (five 16-bit numbers,
// eight bytes, a 32-byte face name), anything else the 32-bit form (five 32-bit
// numbers, eight bytes, a 32-byte face name; at most 60 bytes taken, missing bytes
// read as 0). Numbers are little-endian and signed; the face ends at its first 0.
TLogFont DecodeLogFont(const QByteArray &bytes);

// A font made from a record, as the system makes it: a negative height is the
// character height in pixels, a positive one the cell height, 0 the default size.
QFont FontFromLogFont(const TLogFont &record);

// The hint font and colours of the system's look. The font is the status font of the
// user's window metrics ("Control Panel\Desktop\WindowMetrics" value "StatusFont"
// under HKEY_CURRENT_USER, its bytes kept in the store as hexadecimal text), scaled
// to pixelsPerInch; it is left empty when the key or the value is missing or holds
// no bytes. The colours are always set: the system's hint background and hint text.
void GetSystemHintFont(Registry &registry, std::optional<QFont> &font, int pixelsPerInch,
                       TColor &backColor, TColor &textColor);
// The same from the user's default registry store.
void GetSystemHintFont(std::optional<QFont> &font, int pixelsPerInch, TColor &backColor,
                       TColor &textColor);

} // namespace zelbar
