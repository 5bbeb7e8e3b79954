// TKTop: setting and clearing its owner window's stay-on-top state.
#include "components/KTop.h"

#include <QWidget>
#include <QWindow>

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

void setStaysOnTop(QWidget *window, bool onTop)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Setting the flags through the widget would destroy and make again its native
    // window; the widget takes them as they are and its window the new stacking.
    window->overrideWindowFlags(flags);
    if (QWindow *native = window->windowHandle())
        native->setFlags(flags);
}

void TKTop::SetKTop(bool value)
{
    m_kTop = value;
    if (QWidget *window = m_window.data())
        setStaysOnTop(window, value);
}

} // namespace zelbar
