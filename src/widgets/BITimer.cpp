// TBI_Timer: the timer that runs its event on the GUI thread.
#include "widgets/BITimer.h"

#include <QTimer>

namespace zelbar {

TBI_Timer::TBI_Timer(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(1000);
    // A precise timer keeps the interval to the millisecond rather than letting it drift.
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this] { fire(OnTimer); });
}

int TBI_Timer::Interval() const
{
    return m_timer->interval();
}

void TBI_Timer::setInterval(int ms)
{
    m_timer->setInterval(ms);
    // Restarting a running timer makes the new interval count from now; a stopped timer stays
    // stopped.
    if (m_timer->isActive())
        m_timer->start();
}

bool TBI_Timer::Enabled() const
{
    return m_timer->isActive();
}

void TBI_Timer::setEnabled(bool enabled)
{
    if (enabled)
        m_timer->start();
    else
        m_timer->stop();
}

} // namespace zelbar
