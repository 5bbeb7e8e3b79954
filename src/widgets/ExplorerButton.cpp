/*
 * Draws a flat toolbar-style button by hand in paintEvent, from its caption, icon, colours and two
 * states: m_hover, set by enterEvent and cleared by leaveEvent, and the press state that
 * PressButton reports through pressed(). Each setter stores its value and asks for a repaint, and
 * all drawing happens in paintEvent.
 */
#include "widgets/ExplorerButton.h"

#include <QPainter>

namespace zelbar {

TExplorerButton::TExplorerButton(QWidget *parent) : PressButton(parent)
{
    // With WA_Hover set, Qt repaints the widget as the pointer enters and leaves it.
    setAttribute(Qt::WA_Hover);
    resize(25, 25);
}

void TExplorerButton::setCaption(const QString &caption)
{
    // Most setters repaint only on a real change; setIcon always repaints, because icons are not
    // compared.
    if (caption != m_caption) {
        m_caption = caption;
        update();
    }
}

void TExplorerButton::setIcon(const QIcon &icon)
{
    m_icon = icon;
    update();
}

void TExplorerButton::setFontColor(TColor color)
{
    if (color != m_fontColor) {
        m_fontColor = color;
        update();
    }
}

void TExplorerButton::setUnselectedFontColor(TColor color)
{
    if (color != m_unselectedFontColor) {
        m_unselectedFontColor = color;
        update();
    }
}

void TExplorerButton::setColor(TColor color)
{
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void TExplorerButton::setTransparent(bool transparent)
{
    if (transparent != m_transparent) {
        m_transparent = transparent;
        update();
    }
}

void TExplorerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // When Transparent, which is the default, the parent shows through; otherwise the whole button
    // is filled with Color.
    if (!m_transparent)
        painter.fillRect(rect(), toQColor(m_color));
    // The frame box is one pixel smaller on the right and bottom: on a 25x25 button it runs from 0
    // to 23 each way.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    // Light lines on the top and left with dark ones on the bottom and right look raised; while
    // pressed the colours swap and the frame looks sunken.
    if (m_hover && isEnabled()) {
        painter.setPen(pressed() ? QColor(64, 64, 64) : QColor(Qt::white));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(pressed() ? QColor(Qt::white) : QColor(64, 64, 64));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    }
    // While pressed, the icon and caption move one pixel right and down.
    const QPoint shift = pressed() ? QPoint(1, 1) : QPoint(0, 0);
    QRect area = rect().translated(shift);
    if (!m_icon.isNull()) {
        // The icon sits 2 px inside the edges; beside a caption it is made square. On a 100x25
        // button the icon gets 21x21 at (2,2), and the caption area starts at x = 22 + 3 = 25.
        QRect place = rect().adjusted(2, 2, -2, -2);
        if (!m_caption.isEmpty())
            place.setWidth(place.height());
        const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled
                                 : m_hover    ? QIcon::Active
                                              : QIcon::Normal;
        m_icon.paint(&painter, place.translated(shift), Qt::AlignCenter, mode);
        if (!m_caption.isEmpty())
            area.setLeft(place.right() + 3);
    }
    if (!m_caption.isEmpty()) {
        painter.setFont(font());
        // A disabled button draws its caption in fixed grey, whatever the font colours are.
        painter.setPen(isEnabled() ? toQColor(CurrentFontColor()) : QColor(128, 128, 128));
        painter.drawText(area, Qt::AlignCenter, m_caption);
    }
}

void TExplorerButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QWidget::enterEvent(event);
}

void TExplorerButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    cancelPress();
    PressButton::leaveEvent(event);
}

} // namespace zelbar
