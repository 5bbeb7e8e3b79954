#pragma once
// ZelbarApplication: the application object of both programs. It is the
// "application's default error box": an exception that a handler lets out
// (ClassLibError or any std::exception) ends that handler and is shown in an error
// box with the application title as caption; the program goes on. The box goes
// through the dialog hook (kind "ErrorBox").
#include <QApplication>

namespace zelbar {

class ZelbarApplication : public QApplication {
    Q_OBJECT
public:
    ZelbarApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the default error box for a message (also usable outside event handling).
    static void showError(const QString &message);
};

// Prefers the X11 platform when a display is there and the user chose none: docking
// at the screen edge needs the global cursor, which Wayland does not give. Call
// before the application object is made.
void preferX11Platform();

} // namespace zelbar
