// TTransparentButton: painting the glyph over its parent's picture and the click.
#include "widgets/TransparentButton.h"

#include "platform/ClassLibError.h"
#include "widgets/BitmapFile.h"
#include "platform/LocalFiles.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <optional>

namespace zelbar {

namespace {
constexpr int MaxIconSide = 256;
// The smallest face a caption is made to fit in; below it a text is no longer read.
constexpr int SmallestCaptionPixels = 7;

// The font, made smaller a pixel at a time down to SmallestCaptionPixels, in which the
// one-line text fits the room; nothing when even the smallest is too wide. At the
// smallest size a text as wide as the room counts as fitting, however high.
std::optional<QFont> fittingFont(const QFont &font, const QString &text, QSize room)
{
    QFont face = font;
    for (int pixels = QFontInfo(font).pixelSize();; face.setPixelSize(--pixels)) {
        const QFontMetrics metrics(face);
        const bool wide = metrics.horizontalAdvance(text) <= room.width();
        if (wide && metrics.height() <= room.height())
            return face;
        if (pixels <= SmallestCaptionPixels)
            return wide ? std::optional<QFont>(face) : std::nullopt;
    }
}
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

    // Glyph order: up, disabled, pressed; held down shows pressed too.
    int index = 0;
    if (!isEnabled())
        index = 1;
    else if (sunken)
        index = 2;
    const QPixmap glyph = glyphImage(index);
    const QPoint shift = sunken ? QPoint(1, 1) : QPoint(0, 0);
    if (!glyph.isNull()) {
        const QSize size = glyph.deviceIndependentSize().toSize();
        painter.drawPixmap((width() - size.width()) / 2 + shift.x(),
                           (height() - size.height()) / 2 + shift.y(), glyph);
        return;
    }
    if (!m_glyphIcon.isNull()) {
        static constexpr QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active};
        QRect inside = m_frame == frNone ? rect() : rect().adjusted(1, 1, -1, -1);
        // The icon draws a picture of the size it is given; a button made huge (by a
        // mask) shows it no larger than a picture a button needs.
        if (inside.width() > MaxIconSide || inside.height() > MaxIconSide) {
            const QSize size(std::min(inside.width(), MaxIconSide), std::min(inside.height(), MaxIconSide));
            inside = QRect(QPoint(0, 0), size).translated(inside.center() - QPoint(size.width() / 2, size.height() / 2));
        }
        m_glyphIcon.paint(&painter, inside, Qt::AlignCenter, modes[index],
                          m_down ? QIcon::On : QIcon::Off);
        return;
    }
    if (!m_caption.isEmpty()) {
        painter.setPen(isEnabled() ? toQColor(m_fontColor) : QColor(128, 128, 128));
        paintCaption(painter, shift);
    }
}

void TTransparentButton::paintCaption(QPainter &painter, QPoint shift) const
{
    // A caption that does not fit is made smaller; on a button much taller than wide
    // (a vertical meter or slider) it is turned to run up the button; when neither
    // fits, it shows as much of itself as fits from its start, which names the object
    // better than its cut middle would.
    // The room within the frame, so that no letter runs into it.
    const int inset = m_frame == frNone ? 0 : 1;
    const QRect room = rect().adjusted(inset, inset, -inset, -inset);
    if (const std::optional<QFont> face = fittingFont(font(), m_caption, room.size())) {
        painter.setFont(*face);
        const QFontMetrics metrics(*face);
        if (metrics.height() <= room.height()) {
            painter.drawText(rect().translated(shift), Qt::AlignCenter, m_caption);
            return;
        }
        // A line higher than the room: its letters, not the line, stand in the middle.
        const QRect ink = metrics.tightBoundingRect(m_caption);
        const QPoint baseline(room.left() + (room.width() - metrics.horizontalAdvance(m_caption)) / 2,
                              room.top() + (room.height() - ink.height()) / 2 - ink.top());
        painter.drawText(baseline + shift, m_caption);
        return;
    }
    if (height() > width()) {
        if (const std::optional<QFont> face = fittingFont(font(), m_caption, room.size().transposed())) {
            painter.setFont(*face);
            painter.translate(shift.x(), height() + shift.y());
            painter.rotate(-90);
            painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, m_caption);
            return;
        }
    }
    QFont smallest = font();
    smallest.setPixelSize(std::min(SmallestCaptionPixels, QFontInfo(font()).pixelSize()));
    painter.setFont(smallest);
    painter.drawText(room.translated(shift), Qt::AlignLeft | Qt::AlignVCenter, m_caption);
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
