// TSecretPanel: scrolling its lines upwards through the panel.
#include "widgets/SecretPanel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace zelbar {

TSecretPanel::TSecretPanel(QWidget *parent) : QWidget(parent), m_timer(new QTimer(this))
{
    // Each tick moves the text one pixel, so the default 30 ms gives about 33 pixels a second.
    m_timer->setInterval(30);
    connect(m_timer, &QTimer::timeout, this, &TSecretPanel::Step);
    // Every paint fills the whole panel: nothing behind it is drawn first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSecretPanel::setLines(const QStringList &lines)
{
    m_lines = lines;
    update();
}

void TSecretPanel::AddLine(const QString &line)
{
    m_lines << line;
    update();
}

void TSecretPanel::setActive(bool active)
{
    // Setting the same state again does nothing, so an active panel is not sent back to the
    // bottom.
    if (active == m_active)
        return;
    m_active = active;
    if (active) {
        // Scrolling starts with the text coming in from below.
        m_offset = height();
        // A hidden panel gets no timer here; showEvent starts it once the panel is shown.
        if (isVisible())
            m_timer->start();
    } else {
        // Turning scrolling off puts the text back at the panel's top.
        m_timer->stop();
        m_offset = 0;
    }
    update();
}

int TSecretPanel::Interval() const
{
    return m_timer->interval();
}

void TSecretPanel::setInterval(int ms)
{
    m_timer->setInterval(ms);
}

void TSecretPanel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TSecretPanel::setTextStyle(TPanelTextStyle style)
{
    m_style = style;
    update();
}

void TSecretPanel::setColor(TColor color)
{
    m_color = color;
    update();
}

void TSecretPanel::setFontColor(TColor color)
{
    m_fontColor = color;
    update();
}

int TSecretPanel::textHeight() const
{
    // With no lines this is 0, so a scroll then lasts just the panel's height in steps.
    return QFontMetrics(font()).height() * static_cast<int>(m_lines.size());
}

void TSecretPanel::Step()
{
    // Step can be called directly; it does nothing while the panel is inactive.
    if (!m_active)
        return;
    --m_offset;
    // The text has left the top once its bottom reaches 0: in a 100 pixel panel with 3 lines of 15
    // pixels, the offset runs from 100 down to -45 in 145 steps.
    if (m_offset + textHeight() <= 0) {
        if (m_cycled) {
            m_offset = height();
        } else {
            // setActive(false) stops the timer, resets the offset and repaints, so nothing is left
            // to do here.
            setActive(false);
            return;
        }
    }
    update();
}

void TSecretPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole panel is filled every time, which the opaque paint attribute relies on.
    painter.fillRect(rect(), toQColor(m_color));
    painter.setFont(font());
    const int lineHeight = QFontMetrics(font()).height();
    int top = m_offset;
    for (const QString &line : m_lines) {
        const QRect box(2, top, width() - 4, lineHeight);
        // Only lines that overlap the panel are drawn; the rest just advance the top.
        if (box.bottom() >= 0 && box.top() < height()) {
            // Only the horizontal part of Alignment is used; each line is always centred
            // vertically in its own box.
            const int flags = int(m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
            if (m_style != bvNone) {
                // The edge is the line drawn one pixel up and left, white when raised and dark
                // grey when lowered, with the real line painted over it.
                painter.setPen(m_style == bvRaised ? QColor(Qt::white) : QColor(64, 64, 64));
                painter.drawText(box.translated(-1, -1), flags, line);
            }
            painter.setPen(toQColor(m_fontColor));
            painter.drawText(box, flags, line);
        }
        top += lineHeight;
    }
}

// The text scrolls only while it can be seen: a hidden panel costs no timer ticks and
// takes up again where it stood when shown.
void TSecretPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_active)
        m_timer->start();
}

void TSecretPanel::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

void TSecretPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Any left release inside the panel counts as a click; no matching press is needed.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        fire(OnClick);
}

} // namespace zelbar
