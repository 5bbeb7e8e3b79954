#pragma once
// The gradient frame of the borderless add-files, statistics and equalizer windows:
// the window's white ground, framed by a top strip 20 pixels high and left, bottom and
// right strips 8 pixels wide, each running from the frame's outer colour at the
// window's edge to white at the inner edge. A gradient always runs top to bottom or
// left to right, so the top and left strips go from the outer colour to white and the
// bottom and right strips from white to the outer colour. The strips keep to the
// window's edges when its size changes; the theme colours replace the outer colour.
// The top strip carries the window's title strip (TitleStrip.h).
#include "platform/WinColor.h"

#include <QObject>

class QWidget;

namespace zelbar {

class TFountainFill;

inline constexpr int GradientFrameTitle = 20;
inline constexpr int GradientFrameWidth = 8;

class GradientFrame : public QObject {
public:
    // Makes the four strips on the window, in 20 steps each, behind the controls made
    // after them, and gives the window its white ground.
    GradientFrame(QWidget *window, TColor outer);

    TFountainFill *Top() const { return m_top; }
    TFountainFill *Left() const { return m_left; }
    TFountainFill *Bottom() const { return m_bottom; }
    TFountainFill *Right() const { return m_right; }

    // The colour of the frame's outer edge.
    void SetOuterColor(TColor outer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_window;
    TFountainFill *m_top;
    TFountainFill *m_left;
    TFountainFill *m_bottom;
    TFountainFill *m_right;
};

} // namespace zelbar
