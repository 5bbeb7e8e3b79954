// The helpers that every player window shares: the screen, centring and dropped file
// names.
#include "player/windows/FormSupport.h"

#include "platform/LocalFiles.h"

#include "platform/VirtualKey.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace zelbar {

QRect ScreenArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

int ScreenWidth()
{
    return ScreenArea().width();
}

int ScreenHeight()
{
    return ScreenArea().height();
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || !window)
        return;
    const QRect area = screen->availableGeometry();
    window->move(area.x() + (area.width() - window->width()) / 2,
                 area.y() + (area.height() - window->height()) / 2);
}

QRect AreaAround(const QRect &rect)
{
    QRect best = ScreenArea();
    qint64 bestOverlap = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect overlap = screen->availableGeometry().intersected(rect);
        const qint64 size = qint64(overlap.width()) * overlap.height();
        if (!overlap.isEmpty() && size > bestOverlap) {
            bestOverlap = size;
            best = screen->availableGeometry();
        }
    }
    return best;
}

bool OnSomeScreen(const QRect &rect)
{
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(rect))
            return true;
    return false;
}

QPoint PlaceInside(const QRect &area, QPoint place, QSize size)
{
    if (area.isEmpty())
        return place;
    // The right and bottom edges first, so that a window larger than the area keeps
    // its left and top edges inside it.
    const int x = std::max(area.left(), std::min(place.x(), area.left() + area.width() - size.width()));
    const int y = std::max(area.top(), std::min(place.y(), area.top() + area.height() - size.height()));
    return {x, y};
}

QStringList droppedFileNames(const QMimeData *data)
{
    return localFilesOf(data->urls());
}

int previewedKey(QWidget *window, QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return 0;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != window)
        return 0;
    QWidget *first = window->focusWidget() ? window->focusWidget() : window;
    auto *key = static_cast<QKeyEvent *>(event);
    if (widget != first || key->isAutoRepeat())
        return 0;
    return virtualKey(*key);
}

} // namespace zelbar
