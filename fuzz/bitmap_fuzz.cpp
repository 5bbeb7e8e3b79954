// Fuzz target of the bitmap reader of masks. An input is the bytes of a picture file.
// The reader either refuses it with the picture error or gives a picture within its
// size limits; it never reads past the file nor takes more memory than such a picture.
#include "FuzzSupport.h"
#include "platform/ClassLibError.h"
#include "widgets/BitmapFile.h"

#include <QFile>
#include <QImage>

#include <cstdint>

using namespace zelbar;
using fuzz::check;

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
    } catch (const ClassLibError &e) {
        check(e.message() == QStringLiteral("Bitmap image is not valid"), "another error than the picture error");
    }
    return 0;
}
