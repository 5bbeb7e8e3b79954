// TFormShaper: cutting a window to the outline of a picture.
#include "widgets/FormShaper.h"

#include "platform/Application.h"
#include "platform/ClassLibError.h"
#include "widgets/WindowShape.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace zelbar {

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
    if (active)
        cut();
    else
        uncut();
}

void TFormShaper::pictureChanged()
{
    m_bitmapStale = true;
    m_shapeCurrent = false;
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
    updateBitmap();
    if (m_tooManyRects) {
        // Counted before anything reaches the window system: the window stays whole,
        // and the error is raised once for the outline, not again at each showing.
        uncut();
        if (!m_refusalRaised) {
            m_refusalRaised = true;
            throw ClassLibError::invalidBitmap();
        }
        return;
    }
    if (!nativeWindowShapes()) {
        if (m_cut)
            m_form->setMask(m_picture.Outline());
        else
            m_form->clearMask();
        return;
    }
    applyNativeShape();
}

void TFormShaper::updateBitmap()
{
    if (m_bitmapStale) {
        m_bitmap = m_picture.OutlineBitmap();
        m_tooManyRects = shapeRectangleCount(m_bitmap) > ShapeRectangleLimit;
        m_refusalRaised = false;
        m_bitmapStale = false;
        m_shapeCurrent = false;
    }
    // A picture with no pixel left would make the window vanish for good; it keeps its
    // rectangle instead, as it does for an outline of too many rectangles.
    m_cut = !m_bitmap.isNull() && !m_tooManyRects;
}

void TFormShaper::uncut()
{
    m_cut = false;
    if (nativeWindowShapes())
        applyNativeShape();
    else
        m_form->clearMask();
}

void TFormShaper::applyNativeShape()
{
    // A window not made yet is shaped when it is made. The id is the one of the native
    // window now: the toolkit makes a window anew at some showings (a change of its
    // stacking flags), which the widget's own cached id does not always follow.
    const QWindow *native = m_form->windowHandle();
    const WId window = native && native->handle() ? native->winId() : 0;
    if (!window)
        return;
    if (!m_cut) {
        if (m_shapedWindow == window)
            clearNativeWindowShape(window);
        m_shapedWindow = 0;
        return;
    }
    if (m_shapedWindow == window && m_shapeCurrent)
        return;
    try {
        setNativeWindowShape(window, m_bitmap);
    } catch (const ClassLibError &) {
        // The window stands whole until the picture or its mask colour changes, and
        // the error is not raised again at each showing.
        m_cut = false;
        m_bitmap = QImage();
        m_refusalRaised = true;
        m_shapedWindow = 0;
        throw;
    }
    m_shapedWindow = window;
    m_shapeCurrent = true;
}

void TFormShaper::cutAtShowing()
{
    try {
        cut();
    } catch (const ClassLibError &error) {
        // Raised inside the window system's showing of the window, the error would
        // cut that short; the window shows whole and the error box follows.
        const QString message = error.message();
        QTimer::singleShot(0, qApp, [message] { ZelbarApplication::showError(message); });
    }
}

void TFormShaper::followNativeWindow()
{
    QWindow *native = m_form->windowHandle();
    if (native == m_native)
        return;
    if (m_native)
        m_native->removeEventFilter(this);
    m_native = native;
    if (native)
        native->installEventFilter(this);
}

bool TFormShaper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form && event->type() == QEvent::WinIdChange && nativeWindowShapes()) {
        // A native window made anew (or none) holds no shape of ours, even when it
        // has the id of the window it replaces.
        m_shapedWindow = 0;
        followNativeWindow();
        if (m_cut)
            cutAtShowing();
    }
    if (watched == m_form && event->type() == QEvent::Show) {
        if (!m_shownOnce) {
            m_shownOnce = true;
            m_active = true;
        }
        followNativeWindow();
        if (m_active) {
            cutAtShowing();
            // The toolkit makes the native window anew, when it does, after this event:
            // the window it shows is cut as soon as the showing is done.
            if (nativeWindowShapes())
                QTimer::singleShot(0, this, [this] {
                    if (m_active && m_form->isVisible()) {
                        followNativeWindow();
                        cutAtShowing();
                    }
                });
        }
    }
    // Whatever window the toolkit made, the one that shows carries the outline.
    if (watched == m_native && event->type() == QEvent::Expose && m_active && m_native->isExposed() &&
        nativeWindowShapes())
        cutAtShowing();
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
