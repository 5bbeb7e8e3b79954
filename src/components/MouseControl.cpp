// TMouseControl: passing the mouse and drop events of painted controls to their handlers.
#include "components/MouseControl.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>

namespace zelbar {

TMouseControl::TMouseControl(QWidget *parent) : QWidget(parent)
{
    // Without this Qt delivers no drag events to the widget, so OnDragOver and OnDragDrop could
    // never run.
    setAcceptDrops(true);
}

void TMouseControl::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a click; presses of other buttons still reach OnMouseDown but never
    // lead to OnClick.
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    const QPoint at = event->position().toPoint();
    fire(OnMouseDown, event->button(), event->modifiers(), at.x(), at.y());
}

void TMouseControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    fire(OnMouseMove, event->modifiers(), at.x(), at.y());
}

void TMouseControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A click is a left press and release both inside the control.
    const bool click = event->button() == Qt::LeftButton && m_leftDown && rect().contains(at);
    // Disarmed after the test, so a later release without a fresh left press cannot count as a
    // click.
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
    if (click)
        fire(OnClick);
    fire(OnMouseUp, event->button(), event->modifiers(), at.x(), at.y());
}

void TMouseControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // The second press of a double click arrives here instead of in mousePressEvent, so it
        // arms the click again; its release then runs OnClick as well, after OnDblClick.
        m_leftDown = true;
        fire(OnDblClick);
    }
    const QPoint at = event->position().toPoint();
    fire(OnMouseDown, event->button(), event->modifiers(), at.x(), at.y());
}

void TMouseControl::dragEnterEvent(QDragEnterEvent *event)
{
    // The enter is answered like a move, so the first position of the drag already decides whether
    // it is accepted.
    dragMoveEvent(event);
}

void TMouseControl::dragMoveEvent(QDragMoveEvent *event)
{
    // Starts true only when a handler is set, and the handler refuses by clearing it; with no
    // handler every drag is ignored.
    bool accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) {
        const QPoint at = event->position().toPoint();
        OnDragOver(event->mimeData(), at.x(), at.y(), accept);
    }
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMouseControl::dropEvent(QDropEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Accepted before the handler runs, so the source sees the proposed action taken whether or
    // not OnDragDrop is set.
    event->acceptProposedAction();
    fire(OnDragDrop, event->mimeData(), at.x(), at.y());
}

} // namespace zelbar
