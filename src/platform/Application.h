#pragma once
// ZelbarApplication: the application object of both programs. It is the
// "application's default error box": an exception that a handler lets out
// (ClassLibError or any std::exception) ends that handler and is shown in an error
// box with the application title as caption; the program goes on. The box goes
// through the dialog hook (kind "ErrorBox"). It also places every modal dialog on the
// screen (DialogPlacement.h).
#include <QApplication>
#include <QFont>

#include <functional>

namespace zelbar {

class ZelbarApplication : public QApplication {
    Q_OBJECT
public:
    ZelbarApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the default error box for a message (also usable outside event handling).
    static void showError(const QString &message);
    // Runs a handler that the toolkit calls from inside its own delivery of an event
    // (an application-wide event filter) and shows an error it raises as notify()
    // does. Such an exception must not reach notify(): the toolkit's frames that it
    // would cross are built without the clean-ups that release what they hold.
    static void runHandler(const std::function<void()> &handler);
};

// The window fonts. The windows name the Windows faces "Arial" and "MS Sans Serif"
// with sizes in points at 96 dots per inch. installWindowsFonts maps those names onto
// installed faces of fitting metrics (it runs at the start of both programs, before
// any window is made). formFont and formPixelFont make a window font as the forms
// store it, as a pixel height (8 points are 11 pixels at 96 dots per inch), so that
// it comes out the same size whatever dots per inch the display reports; a face
// that stands in for "MS Sans Serif" is made a little smaller, since that bitmap
// face is narrower than Arial at the same height and the controls are sized for it.
void installWindowsFonts();
QFont formFont(const QString &face, int points, bool bold = false);
// A font size in points as the window system turns it into pixels at 96 dots per
// inch, rounded to the nearest pixel: 8 points are 11 pixels.
int pointsToPixels(int points);
QFont formPixelFont(const QString &face, int pixels, bool bold = false);

// A write past the process's file size limit (ulimit -f) raises SIGXFSZ, which ends
// the program by default and loses the session's unsaved files. Ignored, the write
// fails with EFBIG instead, and every writer reports that as it reports a full disk.
// Both programs call it first thing.
void ignoreFileSizeLimitSignal();

// Prefers the X11 platform when a display is there and the user chose none: docking
// at the screen edge needs the global cursor, which Wayland does not give. Call
// before the application object is made.
void preferX11Platform();

} // namespace zelbar
