// TShakeBtn: the jiggle of the button while the pointer rests on it.
#include "widgets/ShakeBtn.h"

#include <QTimer>

namespace zelbar {

TShakeBtn::TShakeBtn(QWidget *parent) : TShakeBtn(QString(), parent) {}

TShakeBtn::TShakeBtn(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent), m_timer(new QTimer(this))
{
    m_timer->setInterval(60);
    connect(m_timer, &QTimer::timeout, this, &TShakeBtn::shake);
    connect(this, &QPushButton::clicked, this, [this] { fire(OnClick); });
}

bool TShakeBtn::Shaking() const
{
    return m_timer->isActive();
}

void TShakeBtn::shake()
{
    // Right, back, left, back: the button never strays more than a pixel.
    static constexpr int offsets[] = {1, 0, -1, 0};
    m_phase = (m_phase + 1) % 4;
    move(m_home + QPoint(offsets[m_phase], 0));
}

void TShakeBtn::stopShaking()
{
    if (!m_timer->isActive())
        return;
    m_timer->stop();
    m_phase = 0;
    move(m_home);
}

void TShakeBtn::enterEvent(QEnterEvent *event)
{
    if (isEnabled() && !m_timer->isActive()) {
        m_home = pos();
        m_phase = 0;
        m_timer->start();
    }
    QPushButton::enterEvent(event);
}

void TShakeBtn::leaveEvent(QEvent *event)
{
    stopShaking();
    QPushButton::leaveEvent(event);
}

void TShakeBtn::hideEvent(QHideEvent *event)
{
    stopShaking();
    QPushButton::hideEvent(event);
}

} // namespace zelbar
