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
constexpr TColor ScrollBar = SystemBase + 0, Background = SystemBase + 1,
                 ActiveCaption = SystemBase + 2, InactiveCaption = SystemBase + 3,
                 Menu = SystemBase + 4, MenuText = SystemBase + 7, CaptionText = SystemBase + 9,
                 ActiveBorder = SystemBase + 10, InactiveBorder = SystemBase + 11,
                 AppWorkSpace = SystemBase + 12, InactiveCaptionText = SystemBase + 19,
                 DkShadow3D = SystemBase + 21, Light3D = SystemBase + 22,
                 HotLight = SystemBase + 26, GradientActiveCaption = SystemBase + 27,
                 GradientInactiveCaption = SystemBase + 28, MenuHighlight = SystemBase + 29,
                 MenuBar = SystemBase + 30;
constexpr TColor MoneyGreen = 0xC0DCC0, SkyBlue = 0xF0CAA6, Cream = 0xF0FBFF,
                 MedGray = 0xA4A0A0, LtGray = 0xC0C0C0, DkGray = 0x808080;
// "No colour" and "the control's default colour"; neither is a colour of its own.
constexpr TColor None = 0x1FFFFFFF, Default = 0x20000000;
} // namespace cl

// The colour as pixels (system colours resolved through the palette). Any negative
// value counts as a system colour, of the index in its lowest byte; an index the
// system does not know gives black.
QColor toQColor(TColor color);
// A plain colour value from pixels (alpha dropped).
TColor fromQColor(const QColor &color);
// Red, green and blue of a colour value, system colours resolved ("ColorToRGB").
TColor ColorToRGB(TColor color);

} // namespace zelbar
