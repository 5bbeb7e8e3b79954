#pragma once
// Small helpers that every player window shares: the names of files dropped from the
// shell, the key preview and the random picks; the screen helpers come with them.
#include "platform/ScreenPlace.h"

#include <QStringList>

class QEvent;
class QMimeData;
class QObject;
class QWidget;

namespace zelbar {

// The local file names of a drop from a file manager, in the order of the drop.
QStringList droppedFileNames(const QMimeData *data);
// The key preview of a window, for the application event filter it installs: the
// virtual-key number of a key pressed or released in the window, counted once, at
// its first receiver (the focus widget, or the window itself), not again at the
// parents the key is passed on to. Auto-repeats and every other event give 0.
int previewedKey(QWidget *window, QObject *watched, QEvent *event);
// A uniform index below n (n > 0) from a generator reseeded at each use from the
// clock mixed with the system's entropy: the clock alone, in milliseconds, gives
// every pick made within one millisecond the same index.
int randomIndex(int n);

} // namespace zelbar
