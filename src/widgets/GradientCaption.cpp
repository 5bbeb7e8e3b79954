// TRxGradientCaption: painting the gradient title strip.
#include "widgets/GradientCaption.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zelbar {

TRxGradientCaption::TRxGradientCaption(QWidget *parent) : QWidget(parent)
{
    // The strip has a fixed height. With a parent it starts at the parent's top-left at the
    // parent's width, and eventFilter keeps that width on every resize.
    setFixedHeight(22);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(0, 0, parent->width(), height());
    }
}

void TRxGradientCaption::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TRxGradientCaption::setStartColor(TColor color)
{
    m_start = color;
    update();
}

void TRxGradientCaption::setEndColor(TColor color)
{
    m_end = color;
    update();
}

void TRxGradientCaption::setGradientSteps(int steps)
{
    // At least one band, so the divisions in paintEvent never divide by zero.
    m_steps = std::max(1, steps);
    update();
}

void TRxGradientCaption::setFontColor(TColor color)
{
    m_fontColor = color;
    update();
}

void TRxGradientCaption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor from = toQColor(m_start);
    const QColor to = toQColor(m_end);
    for (int band = 0; band < m_steps; ++band) {
        // Band edges come from integer division of the whole width, so bands differ by at most a
        // pixel and the last one ends exactly at width(). With width 100 and 3 steps the bands are
        // 0–33, 33–66 and 66–100.
        const int left = width() * band / m_steps;
        const int right = width() * (band + 1) / m_steps;
        // t runs from 0 to 1 across the bands, so the first band is exactly StartColor and the
        // last exactly EndColor; a single band is StartColor.
        const double t = m_steps == 1 ? 0.0 : double(band) / (m_steps - 1);
        const QColor colour(qRound(from.red() + (to.red() - from.red()) * t),
                            qRound(from.green() + (to.green() - from.green()) * t),
                            qRound(from.blue() + (to.blue() - from.blue()) * t));
        painter.fillRect(QRect(left, 0, right - left, height()), colour);
    }
    painter.setFont(font());
    painter.setPen(toQColor(m_fontColor));
    painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, m_caption);
}

void TRxGradientCaption::mousePressEvent(QMouseEvent *event)
{
    if (m_movesWindow && event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Keeping the pointer's offset from the window's corner lets the move follow the pointer
        // without the window jumping to put its corner under it.
        m_grab = event->globalPosition().toPoint() - window()->pos();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void TRxGradientCaption::mouseMoveEvent(QMouseEvent *event)
{
    // Moves count only while the left button is still held.
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        window()->move(event->globalPosition().toPoint() - m_grab);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TRxGradientCaption::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

bool TRxGradientCaption::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(0, 0, parentWidget()->width(), height());
    // The base filter's result is passed on, so the parent's resize is still handled as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace zelbar
