#pragma once
// The first picture of a window on the screen. A window that is shown is mapped and
// painted only once the event loop runs: the request to map it goes to the display
// server when the loop next waits, and the picture when the server's answer (the
// window exposed) has been handled. A program that shows its first window and then
// builds more before it returns to the loop leaves the user without that window, or
// with an empty frame, until it is done.
//
// waitUntilPainted runs the event loop until `window` has been exposed and painted,
// or until `limitMs` have passed (a window manager that holds the window back), and
// sends the picture to the display server at once. The user's input waits meanwhile:
// it reaches the program only in the loop that runs after the start-up, when every
// window it may open is there.
class QWidget;

namespace zelbar {

void waitUntilPainted(QWidget *window, int limitMs);

} // namespace zelbar
