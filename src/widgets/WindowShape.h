#pragma once
// Window shapes on X11, sent by the program itself.
//
// Qt's QWidget::setMask sends a shape as one request that lists every rectangle of the
// region; a picture with a few million runs makes that request larger than any X
// server takes, and the refusal ends the program's connection to the display. Here
// the shape goes to the server as a bitmap of one bit a pixel instead (its size follows
// the window, not the number of runs), put into a pixmap in strips that each fit a
// request, and then set as the window's bounding shape in one step. Every request is
// checked: a shape the server refuses leaves the window whole and raises the picture
// error (ClassLibError "Bitmap image is not valid").
//
// nativeWindowShapes() tells whether the program shapes its windows this way (the X11
// platform with a display); elsewhere (offscreen, Wayland) windows keep
// QWidget::setMask.
#include <QByteArray>
#include <QImage>
#include <QtGui/qwindowdefs.h>

namespace zelbar {

bool nativeWindowShapes();

// The most rectangles a window's shape may have. An X server keeps a shape as a list of
// rectangles, and when a window manager copies the shape onto its frame the server's
// work grows with the square of their number: measured on Xvfb under openbox, 8,000
// rectangles cost it a third of a second, 32,000 five seconds in which it answers no
// one, and the two million of a checkerboard ended it. An outline of more is refused
// (the picture error) and the window stays whole. Drawn and anti-aliased outlines have
// some hundreds of rectangles, a round picture of the largest size a few thousand.
constexpr qint64 ShapeRectangleLimit = 8192;

// How many rectangles an X server holds for the set bits of a
// QImage::Format_MonoLSB bitmap: each row's runs of set bits are rectangles, and rows
// that follow each other with the same runs make one band of rectangles together.
qint64 shapeRectangleCount(const QImage &bitmap);

// Sets the bounding shape of the native window to the bits of `bitmap` (a
// QImage::Format_MonoLSB picture of the window's size, set bits inside). Throws the
// picture error, with the window made whole again, when the server refuses it. A
// server without the shape extension leaves the window whole, as Qt does.
void setNativeWindowShape(WId window, const QImage &bitmap);
// Makes the native window whole again.
void clearNativeWindowShape(WId window);

// How an X server lays out the rows of a bitmap: the order of bits within a unit, the
// order of bytes within a unit, the unit and the row padding in bits.
struct XBitmapFormat {
    bool lsbBitFirst = true;
    bool lsbByteFirst = true;
    int scanlineUnit = 32;
    int scanlinePad = 32;
};

// The bytes of one row of a bitmap `width` pixels wide.
int xBitmapRowBytes(int width, const XBitmapFormat &format);
// How many such rows one image request may carry when the server takes requests of
// at most `maxRequestBytes`; 0 when not even one row fits.
int xBitmapRowsPerRequest(int rowBytes, qint64 maxRequestBytes);
// Rows [top, top + rows) of a Format_MonoLSB bitmap, packed for the server.
QByteArray packXBitmapRows(const QImage &bitmap, int top, int rows, const XBitmapFormat &format);

} // namespace zelbar
