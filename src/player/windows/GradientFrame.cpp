// The gradient frame strips of the borderless add-files, statistics and equalizer
// windows.
#include "player/windows/GradientFrame.h"

#include "components/FountainFill.h"

namespace zelbar {

void dressGradientFrame(const GradientFrame &frame, TColor outer)
{
    auto dress = [](TFountainFill *strip, TColor from, TColor to, TFountainStyle style) {
        strip->SetFromColor(from);
        strip->SetToColor(to);
        strip->SetStyle(style);
        strip->SetSteps(20);
    };
    dress(frame.top, outer, cl::White, fsHorizontal);
    dress(frame.left, outer, cl::White, fsVertical);
    dress(frame.bottom, cl::White, outer, fsHorizontal);
    dress(frame.right, cl::White, outer, fsVertical);
}

void placeGradientFrame(const GradientFrame &frame, QSize window)
{
    const int w = window.width();
    const int h = window.height();
    const int side = h - GradientFrameTitle - GradientFrameWidth;
    frame.top->setGeometry(0, 0, w, GradientFrameTitle);
    frame.left->setGeometry(0, GradientFrameTitle, GradientFrameWidth, side);
    frame.bottom->setGeometry(0, h - GradientFrameWidth, w, GradientFrameWidth);
    frame.right->setGeometry(w - GradientFrameWidth, GradientFrameTitle, GradientFrameWidth, side);
}

} // namespace zelbar
