#pragma once
// TCoolColorPickBtn: a push button that shows a colour instead of a caption. Its face
// is a raised (or pressed) button face with a swatch of SelectedColor in the middle,
// outlined in black, and the dotted focus rectangle around the swatch while it is the
// active button of its window. Clicking it, with the mouse or the keyboard, runs the
// colour dialog, which starts on SelectedColor; a confirmed colour becomes
// SelectedColor and the button repaints, even when it is the same colour.
//
// The button raises no click of its own: the clicked() signal never fires. A mouse
// click runs the dialog while the release is handled and before OnMouseUp, so an
// OnMouseUp handler sees the colour chosen; a colour chosen from the keyboard changes
// SelectedColor without that event.
#include "platform/WinColor.h"
#include "widgets/ControlEvents.h"

#include <QPushButton>

class QPainter;
class QRect;

namespace zelbar {

class TCoolColorPickBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TCoolColorPickBtn(QWidget *parent = nullptr);
    ~TCoolColorPickBtn() override;

    // The colour shown and chosen, a Windows colour value (default 0, black). Writing
    // a different value stores it and repaints at once; the same value does nothing.
    TColor SelectedColor() const { return m_selectedColor; }
    void SetSelectedColor(TColor color);

    // The button's click operation: runs the colour dialog.
    void Click();

    // True while the button is its window's active button: it has the focus, or it
    // is the default button while the focus is on a control that is no button.
    bool Active() const { return m_active; }

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void updateActive();

    TColor m_selectedColor = 0;
    bool m_active = false;
};

// Draws a Windows button face over a rectangle: the face colour, then the two light
// and two dark edges of one pixel, raised or pressed.
void DrawButtonFace(QPainter &painter, const QRect &rect, bool pressed);

} // namespace zelbar
