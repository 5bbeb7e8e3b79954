#pragma once
// The place of a window as the X server has it. The toolkit learns where a top-level
// window stands from the events the server sends about it: a ConfigureNotify that the
// server made (not one a window manager sent) carries a place inside the window
// manager's frame, so the toolkit asks the server for the window's place on the
// screen when it handles one. An event about a size changed while the window was
// hidden can be handled only once a window manager has taken the shown window again,
// into a new frame that it has not yet moved to the window's place: the toolkit then
// takes the new frame's first place, the screen's top-left corner, for the window's,
// and no later event corrects it. Every place the program reads, saves or moves the
// window from (a popup menu's, a drag's) is then wrong.
//
// The size named in such an event, or in the one a window manager sends to answer a
// move, is the size the window had when the event was made. The toolkit takes it as
// it comes: an event made before the program resized the window (a mask load while a
// slow window manager still answers the drag before it) gives the toolkit the old
// size back, and the next move of the window (a drag, the correction below) gives the
// window that size on the screen for good.
//
// followServerPlace is for a window whose size only the program sets (a skinned
// window, as large as its picture). It makes the window ask the server again after
// each such event, as soon as the window shows on the screen (by then the window
// manager has put its frame in place), and take the place the server gives when the
// toolkit holds another one; the window does not move on the screen. The size stays
// the one the program gave the window: every event about the window's place and size
// names that size before the toolkit reads it. Without an X server (offscreen,
// Wayland) nothing is done.
class QWidget;

namespace zelbar {

void followServerPlace(QWidget *window);

} // namespace zelbar
