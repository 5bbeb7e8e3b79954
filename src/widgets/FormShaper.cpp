// TFormShaper and TMaskedPicture: cutting a window to the outline of a picture.
#include "widgets/FormShaper.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <vector>

namespace zelbar {

QRegion TMaskedPicture::Outline() const
{
    if (m_picture.isNull())
        return {};
    const QImage image = m_picture.convertToFormat(QImage::Format_RGB32);
    const QRgb mask = toQColor(m_maskColor).rgb() & 0x00FFFFFF;
    std::vector<QRect> runs;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && (line[x] & 0x00FFFFFF) == mask)
                ++x;
            const int start = x;
            while (x < image.width() && (line[x] & 0x00FFFFFF) != mask)
                ++x;
            if (x > start)
                runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

TFormShaper::TFormShaper(QWidget *form) : QObject(form), m_form(form)
{
    form->installEventFilter(this);
}

void TFormShaper::setPicture(const QImage &picture)
{
    m_picture.setPicture(picture);
    pictureChanged();
}

void TFormShaper::setMaskColor(TColor color)
{
    m_picture.setMaskColor(color);
    pictureChanged();
}

void TFormShaper::setBackground(QLabel *background)
{
    if (m_background)
        m_background->removeEventFilter(this);
    m_background = background;
    if (background)
        background->installEventFilter(this);
}

void TFormShaper::setActive(bool active)
{
    m_active = active;
    if (active) {
        cut();
    } else {
        m_form->clearMask();
        m_applied = QRegion();
    }
}

void TFormShaper::pictureChanged()
{
    const QImage &picture = m_picture.Picture();
    if (!picture.isNull()) {
        if (m_background) {
            m_background->setPixmap(QPixmap::fromImage(picture));
            m_background->resize(picture.size());
        }
        m_form->resize(picture.size());
    }
    if (m_active)
        cut();
}

void TFormShaper::cut()
{
    const QRegion outline = m_picture.Outline();
    // A picture with no pixel left would make the window vanish for good; it keeps
    // its rectangle instead.
    if (outline.isEmpty()) {
        m_form->clearMask();
        m_applied = QRegion();
        return;
    }
    m_form->setMask(outline);
    m_applied = outline;
}

bool TFormShaper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::Show) {
        if (!m_shownOnce) {
            m_shownOnce = true;
            m_active = true;
        }
        if (m_active)
            cut();
    }
    if (m_moveMode == fmFullMove && (watched == m_form || watched == m_background)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_dragging = true;
                m_grab = mouse->globalPosition().toPoint() - m_form->pos();
            }
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (m_dragging && (mouse->buttons() & Qt::LeftButton))
                m_form->move(mouse->globalPosition().toPoint() - m_grab);
            break;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zelbar
