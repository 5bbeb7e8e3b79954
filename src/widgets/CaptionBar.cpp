// TPGCaptionBar: painting the caption strip and its roll-up button.
#include "widgets/CaptionBar.h"

#include <QEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace zelbar {

namespace {
// The strip's fixed height, which is also the height its window is shrunk to when rolled up.
constexpr int BarHeight = 18;
constexpr int ButtonSize = 14;
} // namespace

TPGCaptionBar::TPGCaptionBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(BarHeight);
    // Watching the parent's events lets eventFilter refit the strip to the parent's width on every
    // resize.
    if (parent)
        parent->installEventFilter(this);
    fitToWindow();
}

void TPGCaptionBar::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TPGCaptionBar::setStartColor(TColor color)
{
    m_start = color;
    update();
}

void TPGCaptionBar::setEndColor(TColor color)
{
    m_end = color;
    update();
}

void TPGCaptionBar::fitToWindow()
{
    if (QWidget *owner = parentWidget())
        setGeometry(0, 0, owner->width(), BarHeight);
}

void TPGCaptionBar::setRolledUp(bool rolledUp)
{
    QWidget *owner = window();
    // A repeated state returns early, so m_unrolledHeight is not overwritten with the rolled
    // height. A bar that is its own window has nothing to roll.
    if (rolledUp == m_rolledUp || owner == this)
        return;
    m_rolledUp = rolledUp;
    if (rolledUp) {
        // The full height is kept here, so unrolling restores it.
        m_unrolledHeight = owner->height();
        owner->resize(owner->width(), BarHeight);
    } else {
        owner->resize(owner->width(), m_unrolledHeight);
    }
    update();
}

void TPGCaptionBar::CloseClick()
{
    if (QWidget *owner = window(); owner != this)
        owner->close();
}

QRect TPGCaptionBar::CloseButtonRect() const
{
    // For a bar 200 wide: x = 200 - 14 - 2 = 184, y = (18 - 14) / 2 = 2. The roll-up button is
    // shifted 16 left, to x = 168.
    return {width() - ButtonSize - 2, (BarHeight - ButtonSize) / 2, ButtonSize, ButtonSize};
}

QRect TPGCaptionBar::RollUpButtonRect() const
{
    return CloseButtonRect().translated(-ButtonSize - 2, 0);
}

void TPGCaptionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, toQColor(m_start));
    gradient.setColorAt(1, toQColor(m_end));
    painter.fillRect(rect(), gradient);
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    // The right inset of 2 * (14 + 4) = 36 px keeps the caption clear of both buttons.
    painter.drawText(rect().adjusted(4, 0, -2 * (ButtonSize + 4), 0),
                     Qt::AlignVCenter | Qt::AlignLeft, m_caption);
    for (const QRect &button : {RollUpButtonRect(), CloseButtonRect()}) {
        painter.fillRect(button, QColor(212, 208, 200));
        painter.setPen(Qt::black);
        painter.drawRect(button.adjusted(0, 0, -1, -1));
    }
    const QRect close = CloseButtonRect().adjusted(4, 4, -5, -5);
    painter.drawLine(close.topLeft(), close.bottomRight());
    painter.drawLine(close.topRight(), close.bottomLeft());
    const QRect roll = RollUpButtonRect().adjusted(3, 4, -4, -5);
    // The roll-up glyph is a line at the bottom while rolled up and at the top otherwise.
    if (m_rolledUp)
        painter.drawLine(roll.bottomLeft(), roll.bottomRight());
    else
        painter.drawLine(roll.topLeft(), roll.topRight());
}

void TPGCaptionBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // The buttons are tested before a drag can start, so a press on either never moves the window.
    if (CloseButtonRect().contains(pos)) {
        CloseClick();
        return;
    }
    if (RollUpButtonRect().contains(pos)) {
        RollUpClick();
        return;
    }
    m_dragging = true;
    // This is the cursor's offset from the window's top-left corner; mouseMoveEvent subtracts it,
    // so the window keeps the same point under the cursor.
    m_grab = event->globalPosition().toPoint() - window()->pos();
}

void TPGCaptionBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        window()->move(event->globalPosition().toPoint() - m_grab);
}

void TPGCaptionBar::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

bool TPGCaptionBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fitToWindow();
    // The event is passed on rather than consumed, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace zelbar
