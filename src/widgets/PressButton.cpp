// The press handling shared by TExplorerButton and TTovikButton1.
#include "widgets/PressButton.h"

#include <QMouseEvent>

namespace zelbar {

// Pressing and releasing are tracked here; the subclasses paint the button themselves.
PressButton::PressButton(QWidget *parent) : QWidget(parent) {}

void PressButton::Click()
{
    // The enabled check also covers direct calls, so a disabled button never runs OnClick.
    if (isEnabled())
        fire(OnClick);
}

void PressButton::cancelPress()
{
    m_pressed = false;
    update();
}

void PressButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void PressButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release is ignored if it is of another button or no left press armed the button.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    // The pressed look is cleared first; a release outside the button drops the press without a
    // click.
    if (rect().contains(event->position().toPoint()))
        Click();
}

} // namespace zelbar
