#pragma once
// The windows that take their own places: the bar and the docked playlist, which
// slide off the screen's edge when they hide. Window managers frame such windows,
// move them and keep them on the screen; on X11 a dock window therefore bypasses the
// window manager (an override-redirect window, placed and stacked by the program
// alone). Such a window gets no activation from a window manager either: a press of
// a mouse button in it activates it, so that its keys reach it. On other window
// systems (offscreen, Wayland) only the mark is kept.
class QWidget;

namespace zelbar {

// Marks the window as a dock, or as a normal window again. A shown window is hidden
// and shown again for the change, since a window's kind is fixed while it shows.
void setDockWindow(QWidget *window, bool dock);
bool isDockWindow(const QWidget *window);

} // namespace zelbar
