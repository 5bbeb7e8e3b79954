#pragma once
// What the X server holds for the outline of a widget's native window, read through
// the toolkit's own connection: for tests that check the outline a window carries.
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace fixtures {

// The rectangles the server holds for the bounding shape of the native window the
// widget has now; 0 when the window stands whole, -1 when the server gives no answer.
inline int serverShapeRectangles(QWidget *window)
{
    xcb_connection_t *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const auto id = static_cast<xcb_window_t>(window->windowHandle()->winId());
    xcb_shape_query_extents_reply_t *extents =
        xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, id), nullptr);
    const bool shaped = extents && extents->bounding_shaped;
    std::free(extents);
    if (!shaped)
        return 0;
    xcb_shape_get_rectangles_reply_t *reply =
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, id, XCB_SHAPE_SK_BOUNDING), nullptr);
    const int count = reply ? xcb_shape_get_rectangles_rectangles_length(reply) : -1;
    std::free(reply);
    return count;
}

} // namespace fixtures
