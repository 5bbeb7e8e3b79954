#include "widgets/TovikButton.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace zelbar {

TTovikButton1::TTovikButton1(QWidget *parent) : QWidget(parent)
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

void TTovikButton1::Click()
{
    if (isEnabled())
        fire(OnClick);
}

void TTovikButton1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor face = toQColor(m_color);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_pressed ? face.darker(130) : face.lighter(140));
    gradient.setColorAt(1, m_pressed ? face.lighter(120) : face.darker(130));
    painter.fillRect(rect(), gradient);
    const QRect box = rect().adjusted(0, 0, -1, -1);
    painter.setPen(m_pressed ? face.darker(200) : face.lighter(180));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(m_pressed ? face.lighter(180) : face.darker(200));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());

    QRect area = rect().translated(m_pressed ? QPoint(1, 1) : QPoint(0, 0));
    if (!m_glyph.isNull()) {
        painter.drawPixmap(area.left() + 4, area.top() + (height() - m_glyph.height()) / 2, m_glyph);
        area.setLeft(area.left() + m_glyph.width() + 6);
    }
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(isEnabled() ? toQColor(m_fontColor) : face.darker(160));
    painter.drawText(area, Qt::AlignCenter, m_caption);
}

void TTovikButton1::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        update();
    }
}

void TTovikButton1::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        Click();
}

void TTovikButton1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        m_pressed = false;
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace zelbar
