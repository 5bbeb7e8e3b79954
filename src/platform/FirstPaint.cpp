// waitUntilPainted: the first window on the screen before the rest of the start-up.
#include "platform/FirstPaint.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace zelbar {

namespace {

// Ends the loop once the window's exposure has been handled: the toolkit paints an
// exposed window while it handles the event, so the loop ends after that.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWindow *window, QEventLoop *loop) : m_window(window), m_loop(loop)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose)
            QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        return false;
    }

private:
    QWindow *m_window;
    QEventLoop *m_loop;
};

// Sends what the toolkit has queued for the X server, which would otherwise get it
// only when the event loop next waits.
void flushToServer()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t *connection = x11 ? x11->connection() : nullptr)
        xcb_flush(connection);
}

} // namespace

void waitUntilPainted(QWidget *window, int limitMs)
{
    QWindow *native = window->windowHandle();
    if (!native || !window->isVisible() || native->isExposed())
        return;
    // The request to map the window leaves now: the loop handles the events and
    // timers already due before it next waits.
    flushToServer();
    QEventLoop loop;
    const ExposeWatch watch(native, &loop);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The picture is on its way.
    flushToServer();
}

} // namespace zelbar
