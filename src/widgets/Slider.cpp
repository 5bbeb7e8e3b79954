// TSlider: painting the ruler and thumb and following the mouse and keys.
#include "widgets/Slider.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zelbar {

namespace {
// Length of the plain thumb along the ruler; across the ruler it fills the control.
constexpr int PlainThumbLength = 11;
} // namespace

TSlider::TSlider(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    resize(150, 40);
}

void TSlider::setMinValue(int value)
{
    m_min = value;
    // Raising the minimum above the maximum pulls the maximum along. The value is then clamped
    // again, which can run OnChange: with 0..100 at 50, setMinValue(150) gives 150..150 and a
    // value of 150.
    if (m_max < m_min)
        m_max = m_min;
    setValue(m_value);
    update();
}

void TSlider::setMaxValue(int value)
{
    m_max = value;
    // In the same way, lowering the maximum below the minimum pulls the minimum down with it.
    if (m_min > m_max)
        m_min = m_max;
    setValue(m_value);
    update();
}

void TSlider::setIncrement(int value)
{
    // The increment is at least 1, so snap never divides by zero.
    m_increment = std::max(1, value);
}

void TSlider::setValue(int value)
{
    const int clamped = std::clamp(value, m_min, m_max);
    // An unchanged value is neither repainted nor reported.
    if (clamped == m_value)
        return;
    m_value = clamped;
    update();
    fire(OnChange);
}

void TSlider::setOrientation(TSliderOrientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    update();
}

void TSlider::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void TSlider::setNumThumbStates(int states)
{
    // Kept to 1 or 2, so the thumb width never divides by zero and the dragged frame exists only
    // with two states.
    m_thumbStates = std::clamp(states, 1, 2);
    update();
}

void TSlider::setThumbHorizontal(const QImage &image)
{
    m_thumbH = image;
    update();
}

void TSlider::setThumbVertical(const QImage &image)
{
    m_thumbV = image;
    update();
}

const QImage &TSlider::thumbImage() const
{
    return m_orientation == soHorizontal ? m_thumbH : m_thumbV;
}

QSize TSlider::thumbSize() const
{
    const QImage &image = thumbImage();
    // The frames sit side by side: a 22x12 picture with 2 states gives an 11x12 thumb.
    if (!image.isNull())
        return {image.width() / m_thumbStates, image.height()};
    return m_orientation == soHorizontal ? QSize(PlainThumbLength, height())
                                         : QSize(width(), PlainThumbLength);
}

int TSlider::travel() const
{
    const QSize thumb = thumbSize();
    const int length = m_orientation == soHorizontal ? width() - thumb.width()
                                                     : height() - thumb.height();
    // With a width of 150 and an 11 pixel thumb, the travel is 139; a control narrower than its
    // thumb gets 0.
    return std::max(0, length);
}

int TSlider::thumbOffset() const
{
    if (m_max == m_min)
        return m_reversed ? travel() : 0;
    // With 0..100, a value of 50 and a travel of 139, the offset is 69.5, rounded to 70; reversed,
    // it becomes 139 - 70 = 69.
    const int offset = static_cast<int>(std::lround(double(m_value - m_min) * travel() / (m_max - m_min)));
    return m_reversed ? travel() - offset : offset;
}

void TSlider::setReversed(bool reversed)
{
    if (m_reversed == reversed)
        return;
    m_reversed = reversed;
    update();
}

int TSlider::snap(int value) const
{
    // Rounds to the nearest whole step counted from the minimum, then clamps: with minimum 0 and
    // increment 5, 53 becomes 55, or 52 if the maximum is 52.
    const long long steps = std::llround(double(value - m_min) / m_increment);
    return std::clamp(static_cast<int>(m_min + steps * m_increment), m_min, m_max);
}

int TSlider::valueAt(QPoint pos) const
{
    const QSize thumb = thumbSize();
    // The pointer is taken as the thumb's centre, so half the thumb is taken off before mapping to
    // the travel.
    const int along = m_orientation == soHorizontal ? pos.x() - thumb.width() / 2
                                                    : pos.y() - thumb.height() / 2;
    const int length = travel();
    // Without any travel there is nothing to divide by, so the result is the minimum.
    if (length == 0)
        return m_min;
    double fraction = std::clamp(double(along) / length, 0.0, 1.0);
    if (m_reversed)
        fraction = 1.0 - fraction;
    // With a width of 150 and an 11 pixel thumb, x = 75 gives 70/139 ≈ 0.504 of 0..100, which is
    // 50 before snapping.
    return snap(m_min + static_cast<int>(std::lround(fraction * (m_max - m_min))));
}

void TSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_color));
    const bool horizontal = m_orientation == soHorizontal;
    const QSize thumb = thumbSize();

    // The ruler: a sunken groove along the middle.
    QRect groove = horizontal
                       ? QRect(thumb.width() / 2, height() / 2 - 2, width() - thumb.width(), 4)
                       : QRect(width() / 2 - 2, thumb.height() / 2, 4, height() - thumb.height());
    // The groove is inset by half the thumb at each end, so its ends meet the thumb's centre at
    // both extremes; the light bottom and right edges make it look sunken.
    painter.fillRect(groove, QColor(64, 64, 64));
    painter.setPen(QColor(160, 160, 160));
    painter.drawLine(groove.bottomLeft(), groove.bottomRight());
    painter.drawLine(groove.topRight(), groove.bottomRight());

    const int offset = thumbOffset();
    const QPoint at = horizontal ? QPoint(offset, (height() - thumb.height()) / 2)
                                 : QPoint((width() - thumb.width()) / 2, offset);
    const QImage &image = thumbImage();
    if (!image.isNull()) {
        // The second frame is used only while dragging, and only if the picture has two frames.
        const int state = (m_tracking && m_thumbStates > 1) ? 1 : 0;
        if (!isEnabled())
            painter.setOpacity(0.5);
        painter.drawImage(at, image, QRect(state * thumb.width(), 0, thumb.width(), thumb.height()));
        return;
    }
    QRect knob(at, thumb);
    const QColor face = isEnabled() ? (m_tracking ? QColor(200, 200, 200) : QColor(224, 224, 224))
                                    : QColor(160, 160, 160);
    // The white top and left edges and the dark bottom and right edges make the plain thumb look
    // raised.
    painter.fillRect(knob, face);
    painter.setPen(Qt::white);
    painter.drawLine(knob.topLeft(), knob.topRight());
    painter.drawLine(knob.topLeft(), knob.bottomLeft());
    painter.setPen(QColor(64, 64, 64));
    painter.drawLine(knob.bottomLeft(), knob.bottomRight());
    painter.drawLine(knob.topRight(), knob.bottomRight());
}

void TSlider::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // OnMouseDown runs for every button, before tracking starts. A second left press during
    // tracking is ignored.
    fire(OnMouseDown, event->button(), event->modifiers(), pos.x(), pos.y());
    if (event->button() != Qt::LeftButton || m_tracking)
        return;
    m_tracking = true;
    fire(OnStartTracking);
    // The repaint shows the dragged look before the value jumps to the pointer.
    update();
    setValue(valueAt(pos));
}

void TSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_tracking)
        setValue(valueAt(event->position().toPoint()));
}

void TSlider::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Only the left button ends tracking; OnMouseUp always comes after OnStopTracking.
    if (event->button() == Qt::LeftButton && m_tracking) {
        m_tracking = false;
        update();
        fire(OnStopTracking);
    }
    fire(OnMouseUp, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TSlider::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Left and Up lower the value unless the slider is reversed, so the thumb moves the way
        // the key points. Key steps are not snapped: 53 plus an increment of 5 gives 58.
        setValue(m_reversed ? m_value + m_increment : m_value - m_increment);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setValue(m_reversed ? m_value - m_increment : m_value + m_increment);
        break;
    case Qt::Key_Home:
        setValue(m_min);
        break;
    case Qt::Key_End:
        setValue(m_max);
        break;
    default:
        // Other keys go to the base class, so parent widgets can still handle them.
        QWidget::keyPressEvent(event);
    }
}

void TSlider::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering a drag uses the same accept decision as moving over the slider.
    dragMoveEvent(event);
}

void TSlider::dragMoveEvent(QDragMoveEvent *event)
{
    // The default is to accept when a handler exists, and the handler can change that through
    // accept; without a handler every drag is refused.
    bool accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) {
        const QPoint pos = event->position().toPoint();
        OnDragOver(event->mimeData(), pos.x(), pos.y(), accept);
    }
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSlider::dropEvent(QDropEvent *event)
{
    if (!OnDragOver) {
        event->ignore();
        return;
    }
    // The drop is accepted before OnDragDrop runs.
    event->acceptProposedAction();
    const QPoint pos = event->position().toPoint();
    fire(OnDragDrop, event->mimeData(), pos.x(), pos.y());
}

} // namespace zelbar
