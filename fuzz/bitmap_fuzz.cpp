// Fuzz target of the bitmap reader of masks and of the outline a window is cut to. An
// input is the bytes of a picture file. The reader either refuses it with the picture
// error or gives a picture within its size limits; it never reads past the file nor
// takes more memory than such a picture. The outline of what it gives, against the
// colour of its top-left pixel, lies within the picture, holds the same pixels as a
// region and as a bitmap, and packs into rows of the size the X server expects.
#include "FuzzSupport.h"
#include "platform/ClassLibError.h"
#include "widgets/BitmapFile.h"
#include "widgets/MaskedPicture.h"
#include "widgets/WindowShape.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdint>

using namespace zelbar;
using fuzz::check;

namespace {

// The outline is computed on at most this many pixels of the picture (its top rows),
// so that a small file that decodes to a huge picture keeps a run short.
constexpr qint64 OutlinePixels = 1 << 18;

void checkOutline(const QImage &image)
{
    const int width = std::min(image.width(), 4096);
    const int rows = static_cast<int>(std::clamp<qint64>(OutlinePixels / width, 1, image.height()));
    const QImage part = width == image.width() && rows == image.height() ? image : image.copy(0, 0, width, rows);
    const TMaskedPicture picture(part, fromQColor(part.pixelColor(0, 0)));
    const QRegion outline = picture.Outline();
    const QImage bitmap = picture.OutlineBitmap();
    check(QRect(QPoint(0, 0), part.size()).contains(outline.boundingRect()) || outline.isEmpty(),
          "an outline outside the picture");
    check(bitmap.isNull() == outline.isEmpty(), "a bitmap and a region that disagree on emptiness");
    check(!outline.contains(QPoint(0, 0)), "the mask colour's own pixel in the outline");
    if (bitmap.isNull())
        return;
    check(bitmap.size() == part.size(), "a bitmap of another size than the picture");
    QImage drawn(part.size(), QImage::Format_MonoLSB);
    drawn.fill(0);
    for (const QRect &r : outline)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                drawn.setPixel(x, y, 1);
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            check(bitmap.pixelIndex(x, y) == drawn.pixelIndex(x, y), "a bitmap and a region that disagree on a pixel");
    const XBitmapFormat formats[] = {{true, true, 32, 32}, {false, false, 32, 32}, {true, false, 32, 32},
                                     {false, true, 16, 16}, {true, true, 8, 8}};
    for (const XBitmapFormat &format : formats) {
        const int rowBytes = xBitmapRowBytes(bitmap.width(), format);
        check(rowBytes * 8 >= bitmap.width(), "a row too short for the picture");
        const int strip = std::max(1, xBitmapRowsPerRequest(rowBytes, 65535 * 4));
        for (int top = 0; top < bitmap.height(); top += strip) {
            const int count = std::min(strip, bitmap.height() - top);
            check(packXBitmapRows(bitmap, top, count, format).size() == qsizetype(rowBytes) * count,
                  "a strip of another size than its rows");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string &dir = fuzz::scratchFolder("bitmap_fuzz");
    const std::string input = dir + "/input.bmp";
    fuzz::writeNewFile(input, data, size);
    try {
        const QImage image = ReadBitmapFile(QFile::decodeName(input.c_str()));
        check(!image.isNull(), "a picture read without pixels");
        check(image.width() <= BitmapSideLimit && image.height() <= BitmapSideLimit,
              "a picture larger than the limit");
        checkOutline(image);
    } catch (const ClassLibError &e) {
        check(e.message() == QStringLiteral("Bitmap image is not valid"), "another error than the picture error");
    }
    return 0;
}
