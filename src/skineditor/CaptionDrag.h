#pragma once
// The editor's windows have no frame of their own: their painted title strip is the
// title bar, and dragging it with the left button moves the window.
#include <QEvent>
#include <QFrame>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

namespace zelbar::drapel {

class CaptionDrag : public QObject {
public:
    CaptionDrag(QWidget *caption, QWidget *window) : QObject(caption), m_window(window)
    {
        caption->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_dragging = true;
                m_grab = mouse->globalPosition().toPoint() - m_window->pos();
            }
        } else if (event->type() == QEvent::MouseMove && m_dragging) {
            m_window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_grab);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_dragging = false;
    QPoint m_grab;
};

// A one-pixel frame around a window without a frame of its own, below its controls.
inline void frameWindow(QWidget *window)
{
    auto *border = new QFrame(window);
    border->setFrameShape(QFrame::Box);
    border->setFrameShadow(QFrame::Plain);
    border->setGeometry(window->rect());
    border->lower();
}

} // namespace zelbar::drapel
