#pragma once
// Small helpers that every player window shares: the primary screen's size and the
// placing of a window in its middle.
class QWidget;

namespace zelbar {

int ScreenWidth();
int ScreenHeight();
// Moves the window so that it stands in the middle of the primary screen.
void centreOnScreen(QWidget *window);

} // namespace zelbar
