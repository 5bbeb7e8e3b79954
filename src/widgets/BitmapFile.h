#pragma once
// ReadBitmapFile: reads a picture file as a Windows bitmap (.bmp), whatever its name
// says. The file's headers are checked before any pixel memory is taken: a file that
// is no bitmap, one whose pixels end before the size its header gives, or a picture
// wider or higher than BitmapSideLimit or larger than BitmapPixelLimit raises the
// picture error (ClassLibError "Bitmap image is not valid").
#include <QImage>
#include <QString>

namespace zelbar {

inline constexpr int BitmapSideLimit = 16384;
inline constexpr qint64 BitmapPixelLimit = qint64(8192) * 8192;

QImage ReadBitmapFile(const QString &path);

} // namespace zelbar
