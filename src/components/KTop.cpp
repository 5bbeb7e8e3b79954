#include "components/KTop.h"

#include <QWidget>

namespace zelbar {

TKTop::TKTop(QObject *owner) : QObject(owner)
{
    auto *widget = qobject_cast<QWidget *>(owner);
    if (widget && widget->isWindow()) {
        m_window = widget;
        // A window in destruction tells its children before it deletes them; from then
        // on it is no longer there to be switched.
        connect(widget, &QObject::destroyed, this, [this] { m_window = nullptr; });
    }
    SetKTop(true);
}

TKTop::~TKTop()
{
    if (m_window)
        SetKTop(false);
}

void TKTop::SetKTop(bool value)
{
    m_kTop = value;
    QWidget *window = m_window.data();
    if (!window)
        return;
    const bool visible = window->isVisible();
    // Changing a window flag hides the window; it is shown again, without taking the
    // activation, where it stood.
    const bool withoutActivating = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowFlag(Qt::WindowStaysOnTopHint, value);
    if (visible) {
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, withoutActivating);
    }
}

} // namespace zelbar
