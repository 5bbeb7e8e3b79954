#pragma once
// Small helpers that every player window shares: the primary screen's size, the
// placing of a window in its middle, and the names of files dropped from the shell.
#include <QRect>
#include <QStringList>

class QEvent;
class QMimeData;
class QObject;
class QWidget;

namespace zelbar {

// The part of the primary screen that the windows take their places in: its
// available geometry (the screen less the panels along its edges), in the
// coordinates of the whole desktop, where another screen may stand left of it.
QRect ScreenArea();
int ScreenWidth();
int ScreenHeight();
// Moves the window so that it stands in the middle of the primary screen.
void centreOnScreen(QWidget *window);
// The available area of the screen that holds the greater part of the rectangle, or
// the primary screen's when the rectangle lies in none of them.
QRect AreaAround(const QRect &rect);
// Whether some part of the rectangle lies in the available area of a screen.
bool OnSomeScreen(const QRect &rect);
// The place nearest to `place` at which a window of `size` stands wholly inside the
// area; a window larger than the area keeps its top-left corner inside it.
QPoint PlaceInside(const QRect &area, QPoint place, QSize size);
// The local file names of a drop from a file manager, in the order of the drop.
QStringList droppedFileNames(const QMimeData *data);
// The key preview of a window, for the application event filter it installs: the
// virtual-key number of a key pressed or released in the window, counted once, at
// its first receiver (the focus widget, or the window itself), not again at the
// parents the key is passed on to. Auto-repeats and every other event give 0.
int previewedKey(QWidget *window, QObject *watched, QEvent *event);

} // namespace zelbar
