#pragma once
// Small helpers that every player window shares: the primary screen's size, the
// placing of a window in its middle, and the names of files dropped from the shell.
#include <QStringList>

class QMimeData;
class QWidget;

namespace zelbar {

int ScreenWidth();
int ScreenHeight();
// Moves the window so that it stands in the middle of the primary screen.
void centreOnScreen(QWidget *window);
// The local file names of a drop from a file manager, in the order of the drop.
QStringList droppedFileNames(const QMimeData *data);

} // namespace zelbar
