#pragma once
// TMaskedPicture: a picture with a mask colour. Its outline is the union of the
// horizontal runs of pixels, row by row, whose colour differs from the mask colour
// (red, green and blue compared; a system colour resolved). The outline comes as a
// region, or as a bitmap of the picture's size with one bit a pixel: the bitmap's size
// follows the picture alone, however many runs the outline has.
#include "platform/WinColor.h"

#include <QImage>
#include <QRegion>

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

    // The outline as a region of the picture's coordinates.
    QRegion Outline() const;
    // The outline as a QImage::Format_MonoLSB bitmap of the picture's size, a bit set
    // for each pixel of the outline; a null image when the outline is empty.
    QImage OutlineBitmap() const;

private:
    template <typename RunFn> void forEachRun(RunFn &&run) const;

    QImage m_picture;
    TColor m_maskColor = cl::Black;
};

} // namespace zelbar
