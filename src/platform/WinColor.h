#pragma once
// WinColor: Windows colour values kept as 32-bit integers in every file and property.
// A plain colour is $00BBGGRR (red in the lowest byte); a system colour is $80000000
// plus the index of the system colour, replaced by its current red, green and blue
// (taken from the application's palette) wherever it is turned into pixels. The clXXX
// constants of the class library are here under their names.
#include <QColor>
#include <cstdint>

namespace zelbar {

using TColor = std::int32_t;

namespace cl {
constexpr TColor Black = 0x000000, Maroon = 0x000080, Green = 0x008000, Olive = 0x008080,
                 Navy = 0x800000, Purple = 0x800080, Teal = 0x808000, Gray = 0x808080,
                 Silver = 0xC0C0C0, Red = 0x0000FF, Lime = 0x00FF00, Yellow = 0x00FFFF,
                 Blue = 0xFF0000, Fuchsia = 0xFF00FF, Aqua = 0xFFFF00, White = 0xFFFFFF;
constexpr TColor SystemBase = static_cast<TColor>(0x80000000u);
constexpr TColor BtnFace = SystemBase + 15, BtnShadow = SystemBase + 16,
                 BtnText = SystemBase + 18, BtnHighlight = SystemBase + 20,
                 Window = SystemBase + 5, WindowText = SystemBase + 8,
                 Highlight = SystemBase + 13, HighlightText = SystemBase + 14,
                 InfoBk = SystemBase + 24, InfoText = SystemBase + 23,
                 GrayText = SystemBase + 17, WindowFrame = SystemBase + 6;
} // namespace cl

// The colour as pixels (system colours resolved through the palette).
QColor toQColor(TColor color);
// A plain colour value from pixels (alpha dropped).
TColor fromQColor(const QColor &color);
// Red, green and blue of a colour value, system colours resolved ("ColorToRGB").
TColor ColorToRGB(TColor color);

} // namespace zelbar
