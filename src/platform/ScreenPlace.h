#pragma once
// Where windows stand on the screens: the area they take their places in, the screen
// a rectangle stands on, and the places that keep a window inside an area. Every
// window of both programs is placed through these, so that a window larger than a
// screen, or a place left by a screen that is gone, is handled one way.
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace zelbar {

// The part of the primary screen that the windows take their places in: its
// available geometry (the screen less the panels along its edges), in the
// coordinates of the whole desktop, where another screen may stand left of it.
QRect ScreenArea();
int ScreenWidth();
int ScreenHeight();
// The screen whose whole geometry holds the greater part of the rectangle, or null
// when it lies on none.
const QScreen *ScreenHolding(const QRect &rect);
// The available area of the screen that holds the greater part of the rectangle, or
// the primary screen's when the rectangle lies in none of them.
QRect AreaAround(const QRect &rect);
// The place nearest to `place` at which a window of `size` stands wholly inside the
// area; a window larger than the area keeps its top-left corner inside it.
QPoint PlaceInside(const QRect &area, QPoint place, QSize size);
// Moves the window to the middle of the primary screen's available area; a window
// larger than the area keeps its top-left corner inside it, so that it can still be
// dragged.
void centreOnScreen(QWidget *window);

} // namespace zelbar
