#pragma once
// TFormShaper: a window cut to the outline of a picture (TMaskedPicture).
//
// TFormShaper dresses one window with it. Whenever the picture or the mask colour
// changes it copies the picture into its Background label (if one is set), sizes the
// window to the picture and, while Active, cuts the window to the outline again.
// Switching it off gives the window back its rectangle. While Active the window is
// cut again at every showing; at the window's very first showing the shaper switches
// itself on and cuts it, even when it was off until then. With MoveMode fmFullMove a
// drag with the left button on the window or its background (not on another
// control) moves the whole window.
//
// On X11 the outline goes to the native window as a bitmap (WindowShape.h), and the
// widget itself carries no mask, so that Qt never sends the outline as rectangles of
// its own; elsewhere the widget's mask is the outline. The toolkit may make the native
// window anew as it shows the widget (after a change of its stacking flags), after the
// widget has been told of the showing: the shaper follows the window the widget has
// once it is shown and exposed, so every showing carries the outline.
//
// An outline of more rectangles than a window system takes (ShapeRectangleLimit),
// counted before anything is sent, or one the X server refuses, leaves the window
// whole and raises the picture error: from the call that cut the window, or, when the
// cut happens as the window is shown or made, in the default error box right after.
#include "widgets/MaskedPicture.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QtGui/qwindowdefs.h>

class QLabel;
class QWidget;
class QWindow;

namespace zelbar {

enum TShaperMoveMode { fmNone, fmFullMove };

class TFormShaper : public QObject {
    Q_OBJECT
public:
    explicit TFormShaper(QWidget *form);

    const TMaskedPicture &MaskedPicture() const { return m_picture; }
    void setPicture(const QImage &picture);
    TColor MaskColor() const { return m_picture.MaskColor(); }
    void setMaskColor(TColor color);

    bool Active() const { return m_active; }
    void setActive(bool active);
    QLabel *Background() const { return m_background; }
    void setBackground(QLabel *background);
    TShaperMoveMode MoveMode() const { return m_moveMode; }
    void setMoveMode(TShaperMoveMode mode) { m_moveMode = mode; }

    // The outline the window is cut to now (empty while it stands as a rectangle).
    QRegion AppliedOutline() const { return m_cut ? m_picture.Outline() : QRegion(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pictureChanged();
    void cut();
    void uncut();
    void updateBitmap();
    // Cuts the window as it is shown or made anew, the picture error posted.
    void cutAtShowing();
    // Brings the native window's shape in line with the outline (X11).
    void applyNativeShape();
    // Watches the widget's present native window for its exposure.
    void followNativeWindow();

    QWidget *m_form;
    TMaskedPicture m_picture;
    bool m_active = false;
    bool m_shownOnce = false;
    QLabel *m_background = nullptr;
    TShaperMoveMode m_moveMode = fmFullMove;
    bool m_cut = false;           // the window stands cut to the outline
    QImage m_bitmap;              // the outline as a bitmap, when not stale
    bool m_bitmapStale = true;
    bool m_tooManyRects = false;  // ...and it has more rectangles than a shape may have
    bool m_refusalRaised = false; // the picture error was raised for this outline
    QPointer<QWindow> m_native;   // the widget's window whose exposure is watched
    WId m_shapedWindow = 0;       // the native window that holds a shape of ours
    bool m_shapeCurrent = false;  // ...and that shape is m_bitmap
    bool m_dragging = false;
    QPoint m_grab;
};

} // namespace zelbar
