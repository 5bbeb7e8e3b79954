// Taking a window's place from the X server again after the toolkit read it.
#include "WindowPlace.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <optional>

#include <xcb/xcb.h>

namespace zelbar {

namespace {

// How often, and how many times, the place is asked for while the window is not yet
// on the screen: a window manager frames a window within a few milliseconds.
constexpr int RetryMs = 25;
constexpr int Retries = 80;

template <typename Reply> struct Freed {
    Reply *reply;
    ~Freed() { std::free(reply); }
};

// Where the server has the window's client area, in root coordinates, while the
// window shows on the screen (it and every window it lies in are mapped); nothing
// while it does not.
std::optional<QPoint> placeOnScreen(xcb_connection_t *connection, xcb_window_t window)
{
    const Freed<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr)};
    if (!attributes.reply || attributes.reply->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    const Freed<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)};
    if (!geometry.reply)
        return std::nullopt;
    const Freed<xcb_translate_coordinates_reply_t> place{xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry.reply->root, 0, 0), nullptr)};
    if (!place.reply)
        return std::nullopt;
    return QPoint(place.reply->dst_x, place.reply->dst_y);
}

// Sees the server's events before the toolkit handles them. A ConfigureNotify of the
// window that the server made is the event whose handling reads the place back; once
// the toolkit has handled it, the place is read again as soon as the window shows on
// the screen. A move by the program in between settles the place instead. Every
// ConfigureNotify of the window, the server's or a window manager's, names the size
// the window had when it was made; the toolkit would take that size even when the
// program has given the window another one since, so the event names the size the
// toolkit gave the native window instead.
class ServerPlace : public QObject, public QAbstractNativeEventFilter {
public:
    ServerPlace(QWidget *window, xcb_connection_t *connection)
        : QObject(window), m_widget(window), m_connection(connection)
    {
        m_check.setSingleShot(true);
        connect(&m_check, &QTimer::timeout, this, [this] { takeServerPlace(); });
        QCoreApplication::instance()->installNativeEventFilter(this);
        window->installEventFilter(this);
    }
    ~ServerPlace() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_configure_notify_event_t *>(message);
        // A window manager's own event (a sent one) has the high bit set.
        if ((event->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY || event->window != ownWindow())
            return false;
        keepOwnSize(event);
        if (event->response_type & 0x80)
            return false;
        m_unsure = true;
        m_retriesLeft = Retries;
        // After the toolkit has handled this event and passed the place it read on.
        m_check.start(0);
        return false;
    }

protected:
    // A move by the program gives the window a place of its own that the toolkit holds
    // and asks the server for; a place read before it no longer counts, and the
    // server, which may still answer an older request, must not undo it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Move && !event->spontaneous()) {
            m_unsure = false;
            m_check.stop();
        }
        return false;
    }

private:
    // The id of the window's native window now (the toolkit makes a window anew at
    // some showings, which the widget's cached id does not follow); none before it
    // has one.
    xcb_window_t ownWindow() const
    {
        const QWindow *native = m_widget->windowHandle();
        return native && native->handle() ? static_cast<xcb_window_t>(native->winId())
                                          : xcb_window_t(XCB_WINDOW_NONE);
    }

    // The native window's size is the one the toolkit last asked the server for (a
    // window hidden and resized is asked for its new size when it is shown again), in
    // the server's pixels.
    void keepOwnSize(xcb_configure_notify_event_t *event) const
    {
        const QWindow *native = m_widget->windowHandle();
        const QSize size = native->geometry().size() * native->devicePixelRatio();
        if (size.isEmpty())
            return;
        event->width = static_cast<uint16_t>(size.width());
        event->height = static_cast<uint16_t>(size.height());
    }

    void takeServerPlace()
    {
        const xcb_window_t window = ownWindow();
        if (!m_unsure || window == XCB_WINDOW_NONE)
            return;
        const std::optional<QPoint> server = placeOnScreen(m_connection, window);
        if (!server) {
            // Not on the screen yet (or hidden again before it showed).
            if (--m_retriesLeft > 0 && m_widget->isVisible())
                m_check.start(RetryMs);
            return;
        }
        m_unsure = false;
        // The server counts device pixels; on a scaled desktop the toolkit's place may
        // be rounded by one.
        const qreal ratio = m_widget->devicePixelRatioF();
        const int slack = ratio > 1 ? 1 : 0;
        const QPoint held = m_widget->geometry().topLeft();
        const QPoint shift(qRound(server->x() / ratio) - held.x(), qRound(server->y() / ratio) - held.y());
        // Moving the window to where it stands changes nothing on the screen and gives
        // the toolkit the place back.
        if (std::abs(shift.x()) > slack || std::abs(shift.y()) > slack)
            m_widget->move(m_widget->pos() + shift);
    }

    QWidget *m_widget;
    xcb_connection_t *m_connection;
    QTimer m_check;
    bool m_unsure = false;
    int m_retriesLeft = 0;
};

} // namespace

void followServerPlace(QWidget *window)
{
    if (!window || !window->isWindow() || !qGuiApp)
        return;
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        new ServerPlace(window, x11->connection());
}

} // namespace zelbar
