// blank_window: the toolkit's floor for the start-up, close and memory benchmarks. A
// plain Qt 6 window of the bar's size, shown at once; it ends when the window
// manager (or the probe, as one) closes it, or on SIGTERM after the same graceful
// close, the way the player ends.
#include <QApplication>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int signalPipe[2];
void onSignal(int)
{
    const char c = 1;
    (void)::write(signalPipe[1], &c, 1);
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("blank");
    window.resize(60, 600);
    window.show();

    // SIGTERM closes the window through the event loop, as the player's handler does.
    ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe);
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &window, [&] {
        char c;
        (void)::read(signalPipe[0], &c, 1);
        window.close();
    });
    std::signal(SIGTERM, onSignal);
    return app.exec();
}
