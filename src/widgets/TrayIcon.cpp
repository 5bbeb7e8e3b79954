// TRxTrayIcon: the notification-area icon, its hint and its clicks.
#include "widgets/TrayIcon.h"

#include <QAbstractEventDispatcher>
#include <QMenu>
#include <QTimer>

namespace zelbar {

TRxTrayIcon::TRxTrayIcon(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(200);
    connect(m_timer, &QTimer::timeout, this, &TRxTrayIcon::NextFrame);
    // Whether the desktop has a notification area is a question to the session bus
    // and the display server, which the windows being made need not wait for: the
    // icon in the area is made when the program first waits for events.
    if (auto *events = QAbstractEventDispatcher::instance())
        connect(events, &QAbstractEventDispatcher::aboutToBlock, this, &TRxTrayIcon::makeAreaIcon,
                Qt::SingleShotConnection);
    else
        makeAreaIcon();
}

void TRxTrayIcon::makeAreaIcon()
{
    if (m_tray || !Available())
        return;
    m_tray = new QSystemTrayIcon(this);
    connect(m_tray, &QSystemTrayIcon::activated, this, &TRxTrayIcon::activated);
    m_tray->setToolTip(m_hint);
    if (m_menu)
        m_tray->setContextMenu(m_menu);
    if (m_active)
        showCurrent();
}

TRxTrayIcon::~TRxTrayIcon()
{
    if (m_tray)
        m_tray->hide();
}

bool TRxTrayIcon::Available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TRxTrayIcon::setHint(const QString &hint)
{
    m_hint = hint;
    if (m_tray)
        m_tray->setToolTip(hint);
}

void TRxTrayIcon::setIcon(const QIcon &icon)
{
    m_icon = icon;
    showCurrent();
}

void TRxTrayIcon::setIcons(const QList<QIcon> &icons)
{
    m_icons = icons;
    if (m_frame >= m_icons.size())
        m_frame = m_icons.isEmpty() ? -1 : 0;
    showCurrent();
}

void TRxTrayIcon::setPopupMenu(QMenu *menu)
{
    m_menu = menu;
    if (m_tray)
        m_tray->setContextMenu(menu);
}

void TRxTrayIcon::setActive(bool active)
{
    m_active = active;
    if (!m_tray)
        return;
    if (active) {
        m_tray->setToolTip(m_hint);
        showCurrent();
    } else {
        m_tray->hide();
    }
}

void TRxTrayIcon::setAnimated(bool animated)
{
    if (animated == m_animated)
        return;
    m_animated = animated;
    if (animated && !m_icons.isEmpty()) {
        m_frame = 0;
        m_timer->start();
    } else {
        m_timer->stop();
        m_frame = -1;
    }
    showCurrent();
}

int TRxTrayIcon::Interval() const
{
    return m_timer->interval();
}

void TRxTrayIcon::setInterval(int ms)
{
    m_timer->setInterval(ms);
}

void TRxTrayIcon::NextFrame()
{
    if (!m_animated || m_icons.isEmpty())
        return;
    m_frame = (m_frame + 1) % static_cast<int>(m_icons.size());
    showCurrent();
}

void TRxTrayIcon::showCurrent()
{
    if (!m_tray)
        return;
    const QIcon &picture = m_frame >= 0 && m_frame < m_icons.size() ? m_icons[m_frame] : m_icon;
    m_tray->setIcon(picture);
    // An icon without a picture would be an empty place in the notification area:
    // an active icon shows from the moment it has one.
    if (m_active && !picture.isNull() && !m_tray->isVisible())
        m_tray->show();
}

void TRxTrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Trigger)
        fire(OnClick);
    else if (reason == QSystemTrayIcon::DoubleClick)
        fire(OnDblClick);
}

} // namespace zelbar
