// Where windows stand on the screens.
#include "platform/ScreenPlace.h"

#include <QGuiApplication>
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

// The screen with the largest overlap wins. On a tie the first in the screen list stays, because
// the comparison is strict. A rectangle touching no screen gives null.
const QScreen *ScreenHolding(const QRect &rect)
{
    const QScreen *best = nullptr;
    qint64 most = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(rect);
        // The area is computed in 64 bits, so multiplying two int sides cannot overflow.
        const qint64 size = common.isEmpty() ? 0 : qint64(common.width()) * common.height();
        if (size > most) {
            most = size;
            best = screen;
        }
    }
    return best;
}

QRect AreaAround(const QRect &rect)
{
    const QScreen *screen = ScreenHolding(rect);
    return screen ? screen->availableGeometry() : ScreenArea();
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

void centreOnScreen(QWidget *window)
{
    const QRect area = ScreenArea();
    // With no primary screen, the area is empty and nothing moves.
    if (!window || area.isEmpty())
        return;
    // A window larger than the area gives a negative offset here, which PlaceInside pulls back to
    // the area's edge.
    const QPoint middle(area.x() + (area.width() - window->width()) / 2,
                        area.y() + (area.height() - window->height()) / 2);
    window->move(PlaceInside(area, middle, window->size()));
}

} // namespace zelbar
