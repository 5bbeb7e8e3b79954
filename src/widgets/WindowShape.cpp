// Window shapes on X11: the bitmap put into a pixmap in strips, then set as the
// window's bounding shape, every request checked.
#include "widgets/WindowShape.h"

#include "platform/ClassLibError.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xcb.h>

namespace zelbar {

namespace {

// Each strip stays within the length every X server takes, big requests or not, so
// that one strip never holds the server up for long.
constexpr qint64 StripRequestBytes = qint64(65535) * 4;

// Null unless Qt runs on the xcb platform with an X11 connection; every function here then returns
// early or reports false.
xcb_connection_t *connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool shapeExtension(xcb_connection_t *c)
{
    // A missing or absent shape extension makes both shape functions leave the window unchanged.
    const xcb_query_extension_reply_t *shape = xcb_get_extension_data(c, &xcb_shape_id);
    return shape && shape->present;
}

XBitmapFormat bitmapFormat(xcb_connection_t *c)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    XBitmapFormat format;
    // The server's setup fixes how bitmap rows must be laid out; packXBitmapRows and
    // xBitmapRowBytes use these fields so the bytes match what the server expects.
    format.lsbBitFirst = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST;
    format.lsbByteFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    format.scanlineUnit = setup->bitmap_format_scanline_unit;
    format.scanlinePad = setup->bitmap_format_scanline_pad;
    return format;
}

// Whether the server refused any of the requests (one round trip for all of them).
bool anyRefused(xcb_connection_t *c, const std::vector<xcb_void_cookie_t> &cookies)
{
    bool refused = false;
    for (const xcb_void_cookie_t cookie : cookies) {
        // Each check waits for that request's outcome; an error comes back allocated by xcb and
        // must be freed with free.
        if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    return refused;
}

} // namespace

bool nativeWindowShapes()
{
    return connection() != nullptr;
}

void clearNativeWindowShape(WId window)
{
    xcb_connection_t *c = connection();
    if (!c || !window || !shapeExtension(c))
        return;
    // Setting no pixmap as the bounding mask removes the shape; the flush sends the request now,
    // since nothing waits for a reply.
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, static_cast<xcb_window_t>(window), 0, 0,
                   XCB_PIXMAP_NONE);
    xcb_flush(c);
}

void setNativeWindowShape(WId window, const QImage &bitmap)
{
    xcb_connection_t *c = connection();
    if (!c || !window || bitmap.isNull() || !shapeExtension(c))
        return;
    const auto target = static_cast<xcb_window_t>(window);
    const XBitmapFormat format = bitmapFormat(c);
    const int rowBytes = xBitmapRowBytes(bitmap.width(), format);
    // xcb gives the maximum request length in 4-byte units; with big requests it can exceed the
    // fixed cap, and then the cap of 262140 bytes decides the strip size.
    const qint64 maxRequest =
        std::min(qint64(xcb_get_maximum_request_length(c)) * 4, StripRequestBytes);
    const int stripRows = xBitmapRowsPerRequest(rowBytes, maxRequest);
    // X positions are signed 16-bit, so a side over 32767 cannot be sent, nor a row longer than
    // one request; the window is made whole and the picture error raised.
    if (stripRows < 1 || bitmap.width() > 32767 || bitmap.height() > 32767) {
        clearNativeWindowShape(window);
        throw ClassLibError::invalidBitmap();
    }

    std::vector<xcb_void_cookie_t> cookies;
    // A depth-1 pixmap the size of the whole bitmap, on the target window's screen; the GC is made
    // with default values.
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    cookies.push_back(xcb_create_pixmap_checked(c, 1, pixmap, target, static_cast<uint16_t>(bitmap.width()),
                                                static_cast<uint16_t>(bitmap.height())));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    cookies.push_back(xcb_create_gc_checked(c, gc, pixmap, 0, nullptr));
    // Strips go from the top down, the last carrying only the rows left: 100 rows at 40 per strip
    // give 40, 40 and 20.
    for (int top = 0; top < bitmap.height(); top += stripRows) {
        const int rows = std::min(stripRows, bitmap.height() - top);
        const QByteArray strip = packXBitmapRows(bitmap, top, rows, format);
        cookies.push_back(xcb_put_image_checked(
            c, XCB_IMAGE_FORMAT_XY_PIXMAP, pixmap, gc, static_cast<uint16_t>(bitmap.width()),
            static_cast<uint16_t>(rows), 0, static_cast<int16_t>(top), 0, 1,
            static_cast<uint32_t>(strip.size()), reinterpret_cast<const uint8_t *>(strip.constData())));
    }
    // The mask is set only after every strip is in the pixmap, then the GC and pixmap are freed.
    cookies.push_back(xcb_shape_mask_checked(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, target, 0, 0, pixmap));
    cookies.push_back(xcb_free_gc_checked(c, gc));
    cookies.push_back(xcb_free_pixmap_checked(c, pixmap));
    // On any refusal the window is made whole before the throw, so no partial shape is left on it.
    if (anyRefused(c, cookies)) {
        clearNativeWindowShape(window);
        throw ClassLibError::invalidBitmap();
    }
}

} // namespace zelbar
