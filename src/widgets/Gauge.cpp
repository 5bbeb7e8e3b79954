// TGauge: painting the level gauge in its kinds.
#include "widgets/Gauge.h"

#include <QPainter>
#include <QtMath>
#include <algorithm>

namespace zelbar {

TGauge::TGauge(QWidget *parent) : QWidget(parent)
{
    resize(100, 100);
    // paintEvent covers the whole rectangle, with the frame or the inner area reaching the edges,
    // so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::setKind(TGaugeKind kind)
{
    if (kind != m_kind) {
        m_kind = kind;
        update();
    }
}

void TGauge::setMinValue(int value)
{
    if (value == m_min)
        return;
    m_min = value;
    // Raising the minimum above the maximum drags the maximum along, so min <= max holds for
    // std::clamp; with 0..100, setMinValue(150) gives 150..150 and Progress 150.
    if (m_max < m_min)
        m_max = m_min;
    m_progress = std::clamp(m_progress, m_min, m_max);
    update();
}

void TGauge::setMaxValue(int value)
{
    if (value == m_max)
        return;
    m_max = value;
    // The mirror of setMinValue: a maximum below the minimum pulls the minimum down with it.
    if (m_min > m_max)
        m_min = m_max;
    m_progress = std::clamp(m_progress, m_min, m_max);
    update();
}

void TGauge::setProgress(int value)
{
    // The value is clamped before the comparison, so a value beyond the range that clamps to the
    // current Progress repaints nothing.
    const int clamped = std::clamp(value, m_min, m_max);
    if (clamped != m_progress) {
        const int previous = m_progress;
        m_progress = clamped;
        updateProgress(previous, clamped);
    }
}

QRect TGauge::innerArea() const
{
    return m_border == bsSingle ? rect().adjusted(1, 1, -1, -1) : rect();
}

int TGauge::filledLength(int progress, int length) const
{
    // An empty range counts as nothing filled instead of dividing by zero. For a range of 0..200,
    // progress 50 and length 98, the fraction is 0.25 and 24.5 rounds to 25 pixels.
    const double fraction = m_max == m_min ? 0.0 : double(progress - m_min) / (m_max - m_min);
    return qRound(length * fraction);
}

void TGauge::updateProgress(int from, int to)
{
    const bool vertical = m_kind == gkVerticalBar;
    // Text and the pie and needle depend on the whole of Progress, so they repaint everything;
    // only a bar without text can repaint just the changed band.
    if (m_showText || (!vertical && m_kind != gkHorizontalBar)) {
        update();
        return;
    }
    const QRect area = innerArea();
    const int length = vertical ? area.height() : area.width();
    // For example, with width 98, range 0..100 and Progress going from 40 to 45, a is 39 and b is
    // 44, so a 5-pixel band from left + 39 is repainted.
    const int a = filledLength(from, length), b = filledLength(to, length);
    const int low = std::min(a, b), high = std::max(a, b);
    // The same pixel count at both ends means nothing visible changed.
    if (low == high)
        return;
    if (vertical)
        update(QRect(area.left(), area.bottom() - high + 1, area.width(), high - low));
    else
        update(QRect(area.left() + low, area.top(), high - low, area.height()));
}

int TGauge::PercentDone() const
{
    if (m_max == m_min)
        return 0;
    // Widening to long long keeps (progress - min) * 100 from overflowing int. Division truncates,
    // so 2 of 3 gives 66.
    return static_cast<int>((static_cast<long long>(m_progress - m_min) * 100) / (m_max - m_min));
}

void TGauge::setForeColor(TColor color)
{
    if (color != m_fore) {
        m_fore = color;
        update();
    }
}

void TGauge::setBackColor(TColor color)
{
    if (color != m_back) {
        m_back = color;
        update();
    }
}

void TGauge::setColor(TColor color)
{
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void TGauge::setShowText(bool show)
{
    if (show != m_showText) {
        m_showText = show;
        update();
    }
}

void TGauge::setBorderStyle(TGaugeBorderStyle style)
{
    if (style != m_border) {
        m_border = style;
        update();
    }
}

void TGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = innerArea();
    if (m_border == bsSingle) {
        // The frame takes the outer pixel ring that innerArea leaves out; the rectangle shrinks by
        // one because a 1-pixel pen draws one pixel past width and height.
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const double fraction = m_max == m_min ? 0.0 : double(m_progress - m_min) / (m_max - m_min);
    const QColor fore = toQColor(m_fore);
    const QColor back = toQColor(m_back);
    switch (m_kind) {
    case gkText:
        painter.fillRect(area, back);
        break;
    case gkHorizontalBar: {
        painter.fillRect(area, back);
        const int filled = filledLength(m_progress, area.width());
        painter.fillRect(QRect(area.left(), area.top(), filled, area.height()), fore);
        break;
    }
    case gkVerticalBar: {
        painter.fillRect(area, back);
        const int filled = filledLength(m_progress, area.height());
        // Starting at bottom - filled + 1 makes a bar of filled pixels end exactly on the bottom
        // row; filled 0 gives an empty rectangle.
        painter.fillRect(QRect(area.left(), area.bottom() - filled + 1, area.width(), filled), fore);
        break;
    }
    case gkPie: {
        // The pie and needle fill the area with Color first, since the disc doesn't cover the
        // corners.
        painter.fillRect(area, toQColor(m_color));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        painter.setBrush(back);
        const QRect circle = area.adjusted(1, 1, -1, -1);
        painter.drawEllipse(circle);
        // Angles are in sixteenths of a degree: 90 * 16 is twelve o'clock, and a negative span
        // turns clockwise. At 25% the span is -1440, a quarter turn.
        painter.setBrush(fore);
        // A full turn starts at twelve o'clock and runs clockwise.
        painter.drawPie(circle, 90 * 16, -qRound(fraction * 360 * 16));
        break;
    }
    case gkNeedle: {
        painter.fillRect(area, toQColor(m_color));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::black);
        painter.setBrush(back);
        // A half disc standing on the bottom edge; the needle sweeps from left to right.
        const int radius = std::min(area.width() / 2, area.height()) - 1;
        const QPoint centre(area.center().x(), area.bottom());
        const QRect circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        painter.drawPie(circle, 0, 180 * 16);
        // Fraction 0 gives angle π, pointing left; 0.5 points straight up and 1 points right. The
        // y offset is negated because screen y grows downward.
        const double angle = M_PI * (1.0 - fraction);
        painter.setPen(QPen(fore, 2));
        painter.drawLine(centre, centre + QPoint(qRound(radius * std::cos(angle)),
                                                 -qRound(radius * std::sin(angle))));
        break;
    }
    }
    if (m_showText) {
        // White is used when the bar colours are equal; otherwise the palette's window text
        // colour.
        painter.setPen(fore == back ? QColor(Qt::white) : palette().color(QPalette::WindowText));
        painter.drawText(area, Qt::AlignCenter, QString::number(PercentDone()) + QLatin1Char('%'));
    }
}

} // namespace zelbar
