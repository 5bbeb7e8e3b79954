/*
 * Paints a bevelled button face whose gradient, border and content offset swap between raised and
 * sunken with PressButton's pressed() state. Each setter stores its value and calls update(), so
 * the change shows on the next paint. A glyph, when set, sits at the left and the bold caption is
 * centred in the room left beside it.
 */
#include "widgets/TovikButton.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

namespace zelbar {

TTovikButton1::TTovikButton1(QWidget *parent) : PressButton(parent)
{
    resize(75, 41);
}

void TTovikButton1::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TTovikButton1::setFontColor(TColor color)
{
    m_fontColor = color;
    update();
}

void TTovikButton1::setColor(TColor color)
{
    m_color = color;
    update();
}

void TTovikButton1::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    update();
}

void TTovikButton1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor face = toQColor(m_color);
    QLinearGradient gradient(0, 0, 0, height());
    // Pressed, the gradient runs from dark to light instead of light to dark, which reads as a
    // sunken face.
    gradient.setColorAt(0, pressed() ? face.darker(130) : face.lighter(140));
    gradient.setColorAt(1, pressed() ? face.lighter(120) : face.darker(130));
    painter.fillRect(rect(), gradient);
    // The box is one pixel smaller at the right and bottom so the border lines fall inside the
    // widget; at 75x41 it spans 0..74 by 0..40.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    painter.setPen(pressed() ? face.darker(200) : face.lighter(180));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(pressed() ? face.lighter(180) : face.darker(200));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());

    // While pressed, the glyph and caption move one pixel right and down.
    QRect area = rect().translated(pressed() ? QPoint(1, 1) : QPoint(0, 0));
    if (!m_glyph.isNull()) {
        painter.drawPixmap(area.left() + 4, area.top() + (height() - m_glyph.height()) / 2, m_glyph);
        // The caption area starts 6 pixels past the glyph's width: the glyph sits 4 in, leaving a
        // 2-pixel gap.
        area.setLeft(area.left() + m_glyph.width() + 6);
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(isEnabled() ? toQColor(m_fontColor) : face.darker(160));
    painter.drawText(area, Qt::AlignCenter, m_caption);
}

void TTovikButton1::changeEvent(QEvent *event)
{
    // A change of enabled state calls cancelPress before the base class handles the event.
    if (event->type() == QEvent::EnabledChange)
        cancelPress();
    PressButton::changeEvent(event);
}

} // namespace zelbar
