#pragma once
// Masks made by the tests: a mask file written through the mask module, and its
// bitmaps beside it.
#include "skineditor/MaskFile.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <gtest/gtest.h>

namespace maskfixtures {

// Writes a bitmap file of the size in one colour, with a block of another colour in
// it when `hole` is not empty.
inline QString writeBitmap(const QString &dir, const QString &name, QSize size, QColor fill,
                           QRect hole = {}, QColor holeColour = QColor(255, 0, 255))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    if (!hole.isEmpty()) {
        QPainter p(&image);
        p.fillRect(hole, holeColour);
    }
    const QString path = QDir(dir).filePath(name);
    EXPECT_TRUE(image.save(path, "BMP")) << path.toStdString();
    return path;
}

// A glyph bitmap: four images side by side, each in its own shade.
inline QString writeGlyph(const QString &dir, const QString &name, QSize one, int shade)
{
    QImage image(one.width() * 4, one.height(), QImage::Format_RGB32);
    for (int i = 0; i < 4; ++i) {
        QPainter p(&image);
        p.fillRect(QRect(i * one.width(), 0, one.width(), one.height()), QColor(shade, 40 * i, 0));
    }
    const QString path = QDir(dir).filePath(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

inline QString writeMask(const QString &dir, const QString &name, const zelbar::MaskRecord &mask)
{
    const QString path = QDir(dir).filePath(name);
    zelbar::WriteMask(path, mask);
    return path;
}

// A record whose 20 objects all have a place inside a 200 x 100 window.
inline zelbar::MaskRecord placedMask()
{
    zelbar::MaskRecord mask;
    for (int i = 0; i < zelbar::MaskObjectCount; ++i)
        mask.Objects[static_cast<std::size_t>(i)] = {10 + i, 5 + i, 2 * i, 3 * i};
    return mask;
}

} // namespace maskfixtures
