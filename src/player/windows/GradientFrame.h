#pragma once
// The gradient frame of the borderless add-files, statistics and equalizer windows:
// a top strip 20 pixels high and left, bottom and right strips 8 pixels wide, each
// running from the frame's outer colour at the window's edge to white at the inner
// edge. A gradient always runs top to bottom or left to right, so the top and left
// strips go from the outer colour to white and the bottom and right strips from
// white to the outer colour. The theme colours later replace the outer colour.
#include "platform/WinColor.h"

#include <QSize>

namespace zelbar {

class TFountainFill;

inline constexpr int GradientFrameTitle = 20;
inline constexpr int GradientFrameWidth = 8;

struct GradientFrame {
    TFountainFill *top;
    TFountainFill *left;
    TFountainFill *bottom;
    TFountainFill *right;
};

// Colours, styles and steps (20) of the four strips.
void dressGradientFrame(const GradientFrame &frame, TColor outer);
// Places the strips along the edges of a window of the given size.
void placeGradientFrame(const GradientFrame &frame, QSize window);

} // namespace zelbar
