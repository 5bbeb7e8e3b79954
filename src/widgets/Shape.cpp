// TShape: painting the rectangle or ellipse.
#include "Shape.h"

#include <QMouseEvent>
#include <QPainter>

namespace zelbar {

TShape::TShape(QWidget *parent) : QWidget(parent)
{
    // Round shapes leave their corners to the picture behind them.
    setAttribute(Qt::WA_TranslucentBackground);
}

void TShape::setShape(TShapeType shape)
{
    m_shape = shape;
    update();
}

void TShape::setBrushColor(TColor color)
{
    m_brush = color;
    update();
}

void TShape::setPenColor(TColor color)
{
    m_pen = color;
    update();
}

void TShape::setPenWidth(int width)
{
    // A negative width becomes 0, which paints no outline.
    m_penWidth = qMax(0, width);
    update();
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Only the ellipse is antialiased; a rectangle's straight edges stay sharp on the pixel grid.
    p.setRenderHint(QPainter::Antialiasing, m_shape == stEllipse);
    if (m_penWidth > 0)
        p.setPen(QPen(toQColor(m_pen), m_penWidth));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(toQColor(m_brush));
    // The pen is drawn inside the control, as wide as it is.
    const qreal inset = m_penWidth / 2.0;
    // The pen is centred on the path, so an inset of half its width keeps it inside the control:
    // with a width of 100 and a pen of 4, the path runs from 2 to 98 and the stroke covers 0 to
    // 100.
    const QRectF area = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    if (m_shape == stEllipse)
        p.drawEllipse(area);
    else
        p.drawRect(area);
}

void TShape::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The position is rounded to whole pixels before it is passed on.
    fire(OnMouseDown, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TShape::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Unless mouse tracking is switched on, Qt sends move events only while a button is held.
    fire(OnMouseMove, event->modifiers(), pos.x(), pos.y());
}

void TShape::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    fire(OnMouseUp, event->button(), event->modifiers(), pos.x(), pos.y());
}

} // namespace zelbar
