#pragma once
// TFormShaper and TMaskedPicture: a window cut to the outline of a picture.
//
// TMaskedPicture is a picture with a mask colour; its outline is the union of the
// horizontal runs of pixels, row by row, whose colour differs from the mask colour.
//
// TFormShaper dresses one window with it. Whenever the picture or the mask colour
// changes it copies the picture into its Background label (if one is set), sizes the
// window to the picture and, while Active, cuts the window to the outline again.
// Switching it off gives the window back its rectangle. While Active the window is
// cut again at every showing; at the window's very first showing the shaper switches
// itself on and cuts it, even when it was off until then. With MoveMode fmFullMove a
// drag with the left button on the window or its background (not on another
// control) moves the whole window.
#include "platform/WinColor.h"

#include <QImage>
#include <QObject>
#include <QRegion>

class QLabel;
class QWidget;

namespace zelbar {

class TMaskedPicture {
public:
    TMaskedPicture() = default;
    TMaskedPicture(const QImage &picture, TColor maskColor)
        : m_picture(picture), m_maskColor(maskColor)
    {
    }

    const QImage &Picture() const { return m_picture; }
    void setPicture(const QImage &picture) { m_picture = picture; }
    TColor MaskColor() const { return m_maskColor; }
    void setMaskColor(TColor color) { m_maskColor = color; }

    // The pixels that differ from the mask colour (its red, green and blue; system
    // colours resolved), as a region of the picture's coordinates.
    QRegion Outline() const;

private:
    QImage m_picture;
    TColor m_maskColor = cl::Black;
};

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
    QRegion AppliedOutline() const { return m_applied; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pictureChanged();
    void cut();

    QWidget *m_form;
    TMaskedPicture m_picture;
    bool m_active = false;
    bool m_shownOnce = false;
    QLabel *m_background = nullptr;
    TShaperMoveMode m_moveMode = fmFullMove;
    QRegion m_applied;
    bool m_dragging = false;
    QPoint m_grab;
};

} // namespace zelbar
