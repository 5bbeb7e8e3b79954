// TTransparentButton: painting the glyph over its parent's picture and the click.
#include "widgets/TransparentButton.h"

#include "platform/ClassLibError.h"
#include "widgets/BitmapFile.h"
#include "platform/LocalFiles.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zelbar {

namespace {
constexpr int MaxIconSide = 256;
}

TTransparentButton::TTransparentButton(QWidget *parent) : QWidget(parent)
{
    resize(25, 25);
}

void TTransparentButton::setCaption(const QString &caption)
{
    if (caption != m_caption) {
        m_caption = caption;
        update();
    }
}

void TTransparentButton::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    m_images = {};
    update();
}

bool TTransparentButton::LoadGlyph(const QString &path)
{
    if (!isFile(path))
        return false;
    setGlyph(QPixmap::fromImage(ReadBitmapFile(path)));
    return true;
}

void TTransparentButton::setGlyphIcon(const QIcon &icon)
{
    m_glyphIcon = icon;
    update();
}

void TTransparentButton::setNumGlyphs(int count)
{
    m_numGlyphs = std::clamp(count, 1, 4);
    m_images = {};
    update();
}

void TTransparentButton::setDown(bool down)
{
    if (down != m_down) {
        m_down = down;
        update();
    }
}

void TTransparentButton::setFrame(TButtonFrame frame)
{
    if (frame != m_frame) {
        m_frame = frame;
        update();
    }
}

void TTransparentButton::setFontColor(TColor color)
{
    if (color != m_fontColor) {
        m_fontColor = color;
        update();
    }
}

void TTransparentButton::Click()
{
    if (isEnabled())
        fire(OnClick);
}

QPixmap TTransparentButton::glyphImage(int index) const
{
    if (m_glyph.isNull())
        return {};
    if (index >= m_numGlyphs)
        index = 0;
    QPixmap &drawn = m_images[static_cast<std::size_t>(index)];
    if (drawn.isNull()) {
        const int width = m_glyph.width() / m_numGlyphs;
        QImage image = m_glyph.copy(index * width, 0, width, m_glyph.height())
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            return {};
        // Each image has its own background: the colour of its bottom-left pixel.
        const QRgb background = image.pixel(0, image.height() - 1);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            std::replace(line, line + image.width(), background, QRgb(0));
        }
        drawn = QPixmap::fromImage(image);
        drawn.setDevicePixelRatio(m_glyph.devicePixelRatio());
    }
    return drawn;
}

void TTransparentButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool sunken = m_down || m_pressed;
    const QRect box = rect().adjusted(0, 0, -1, -1);
    switch (m_frame) {
    case frNone:
        break;
    case frRegular:
        painter.setPen(sunken ? QColor(64, 64, 64) : QColor(Qt::white));
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(sunken ? QColor(Qt::white) : QColor(64, 64, 64));
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
        break;
    case frLight:
        painter.setPen(sunken ? QColor(128, 128, 128) : QColor(224, 224, 224));
        painter.drawRect(box);
        break;
    case frMono:
        painter.setPen(Qt::black);
        painter.drawRect(box);
        break;
    }

    // Glyph order: up, disabled, pressed, down.
    int index = 0;
    if (!isEnabled())
        index = 1;
    else if (m_pressed)
        index = 2;
    else if (m_down)
        index = 3;
    const QPixmap glyph = glyphImage(index);
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
    if (!glyph.isNull()) {
        const QSize size = glyph.deviceIndependentSize().toSize();
        painter.drawPixmap((width() - size.width()) / 2 + shift.x(),
                           (height() - size.height()) / 2 + shift.y(), glyph);
        return;
    }
    if (!m_glyphIcon.isNull()) {
        static constexpr QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active,
                                                QIcon::Normal};
        QRect inside = m_frame == frNone ? rect() : rect().adjusted(1, 1, -1, -1);
        // The icon draws a picture of the size it is given; a button made huge (by a
        // mask) shows it no larger than a picture a button needs.
        if (inside.width() > MaxIconSide || inside.height() > MaxIconSide) {
            const QSize size(std::min(inside.width(), MaxIconSide), std::min(inside.height(), MaxIconSide));
            inside = QRect(QPoint(0, 0), size).translated(inside.center() - QPoint(size.width() / 2, size.height() / 2));
        }
        m_glyphIcon.paint(&painter, inside, Qt::AlignCenter, modes[index],
                          index == 3 ? QIcon::On : QIcon::Off);
        return;
    }
    if (!m_caption.isEmpty()) {
        painter.setFont(font());
        painter.setPen(isEnabled() ? toQColor(m_fontColor) : QColor(128, 128, 128));
        painter.drawText(rect().translated(shift), Qt::AlignCenter, m_caption);
    }
}

void TTransparentButton::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_grab = mapToParent(pos);
        update();
    }
    fire(OnMouseDown, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TTransparentButton::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_movable && (event->buttons() & Qt::LeftButton)) {
        const QPoint now = mapToParent(pos);
        move(this->pos() + (now - m_grab));
        m_grab = now;
    }
    fire(OnMouseMove, event->modifiers(), pos.x(), pos.y());
}

void TTransparentButton::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool click = event->button() == Qt::LeftButton && m_pressed && rect().contains(pos);
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        update();
    }
    // The click comes before the mouse-up event, as the class library delivers them.
    if (click)
        Click();
    fire(OnMouseUp, event->button(), event->modifiers(), pos.x(), pos.y());
}

void TTransparentButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace zelbar
