// The gradient frame of the borderless add-files, statistics and equalizer windows.
#include "player/windows/GradientFrame.h"

#include "components/FountainFill.h"

#include <QEvent>
#include <QWidget>

namespace zelbar {

// The four strips are children of the window, and the frame itself is a child object of it, so all
// of them go when the window goes. The frame listens to the window's events through an event
// filter on it.
GradientFrame::GradientFrame(QWidget *window, TColor outer)
    : QObject(window), m_window(window), m_top(new TFountainFill(window)), m_left(new TFountainFill(window)),
      m_bottom(new TFountainFill(window)), m_right(new TFountainFill(window))
{
    // The white ground is what shows inside the frame, where the strips' gradients end.
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, Qt::white);
    window->setPalette(pal);
    m_top->SetStyle(fsHorizontal);
    m_bottom->SetStyle(fsHorizontal);
    m_left->SetStyle(fsVertical);
    m_right->SetStyle(fsVertical);
    for (TFountainFill *strip : {m_top, m_left, m_bottom, m_right})
        strip->SetSteps(20);
    // The colours are set before the first place() so the strips show their gradient from the
    // start. SetOuterColor can be called again later without touching the geometry.
    SetOuterColor(outer);
    place();
    window->installEventFilter(this);
}

void GradientFrame::SetOuterColor(TColor outer)
{
    for (TFountainFill *strip : {m_top, m_left}) {
        strip->SetFromColor(outer);
        strip->SetToColor(cl::White);
    }
    for (TFountainFill *strip : {m_bottom, m_right}) {
        strip->SetFromColor(cl::White);
        strip->SetToColor(outer);
    }
}

void GradientFrame::place()
{
    const int w = m_window->width();
    const int h = m_window->height();
    // The side strips fill the height between the top and bottom strips: a window 200 pixels high
    // gives 200 - 20 - 8 = 172.
    const int side = h - GradientFrameTitle - GradientFrameWidth;
    m_top->setGeometry(0, 0, w, GradientFrameTitle);
    m_left->setGeometry(0, GradientFrameTitle, GradientFrameWidth, side);
    m_bottom->setGeometry(0, h - GradientFrameWidth, w, GradientFrameWidth);
    m_right->setGeometry(w - GradientFrameWidth, GradientFrameTitle, GradientFrameWidth, side);
}

bool GradientFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        place();
    // Returning false lets the resize still reach the window itself.
    return false;
}

} // namespace zelbar
