// TKTop: setting and clearing its owner window's stay-on-top state.
#include "components/KTop.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <xcb/xcb.h>

namespace zelbar {

namespace {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// Asks the window manager to put the shown window into the band above all others, or
// out of it. The toolkit says so only when its own flag changes; a window manager
// may have taken the state away meanwhile (a user's choice in its window menu, a
// full-screen window), and every write of the switch puts it back.
void askWindowManager(QWidget *window, bool onTop)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->isVisible() ||
        window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_atom_t state = atom(connection, "_NET_WM_STATE");
    const xcb_atom_t above = atom(connection, "_NET_WM_STATE_ABOVE");
    if (state == XCB_ATOM_NONE || above == XCB_ATOM_NONE)
        return;
    constexpr uint32_t Remove = 0;
    constexpr uint32_t Add = 1;
    constexpr uint32_t FromApplication = 1;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = state;
    message.data.data32[0] = onTop ? Add : Remove;
    message.data.data32[1] = above;
    message.data.data32[2] = 0;
    message.data.data32[3] = FromApplication;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace

TKTop::TKTop(QObject *owner) : QObject(owner)
{
    auto *widget = qobject_cast<QWidget *>(owner);
    if (widget && widget->isWindow()) {
        m_window = widget;
        // A window in destruction tells its children before it deletes them; from then
        // on it is no longer there to be switched.
        connect(widget, &QObject::destroyed, this, [this] { m_window = nullptr; });
    }
    SetKTop(true);
}

TKTop::~TKTop()
{
    if (m_window)
        SetKTop(false);
}

void setStaysOnTop(QWidget *window, bool onTop)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Setting the flags through the widget would destroy and make again its native
    // window; the widget takes them as they are and its window the new stacking.
    window->overrideWindowFlags(flags);
    if (QWindow *native = window->windowHandle())
        native->setFlags(flags);
    askWindowManager(window, onTop);
}

void TKTop::SetKTop(bool value)
{
    m_kTop = value;
    if (QWidget *window = m_window.data())
        setStaysOnTop(window, value);
}

} // namespace zelbar
