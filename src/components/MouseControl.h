#pragma once
// TMouseControl: the mouse and drop events that the program's own painted controls
// share. A left press and release both inside the control is a click (OnClick before
// OnMouseUp); a double click runs OnDblClick, then OnMouseDown; every press and
// release runs OnMouseDown and OnMouseUp, every move OnMouseMove, with the pointer in
// the control's coordinates. Drops are accepted only while OnDragOver is set and
// says so; an accepted drop runs OnDragDrop. Unset events are skipped.
#include "widgets/ControlEvents.h"

#include <QWidget>

namespace zelbar {

class TMouseControl : public QWidget {
    Q_OBJECT
public:
    explicit TMouseControl(QWidget *parent = nullptr);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    // Drops are accepted only while OnDragOver is set.
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool m_leftDown = false;
};

} // namespace zelbar
