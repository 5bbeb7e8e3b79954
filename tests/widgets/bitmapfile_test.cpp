// Reading a Windows bitmap file: a picture whose pixels name colours its table lacks.
#include "widgets/BitmapFile.h"

#include "support/StripedBitmap.h"
#include "widgets/MaskedPicture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zelbar;

namespace {

// A bitmap file of the given bits per pixel with a colour table of `colours` only and
// rows of indices given top row first.
QByteArray indexedBitmap(int bits, const QList<QRgb> &colours, const QList<QList<int>> &rows)
{
    const int width = int(rows.first().size());
    const int rowBytes = (width * bits + 31) / 32 * 4;
    QByteArray pixels;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
        QByteArray line(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            const int bit = x * bits;
            line[bit / 8] = char(uchar(line[bit / 8]) | uchar((*row)[x] << (8 - bits - bit % 8)));
        }
        pixels += line;
    }
    constexpr quint32 BI_RGB = 0;
    return testsupport::bitmapFile(width, int(rows.size()), bits, BI_RGB, colours, int(colours.size()), pixels);
}

// A file may name colours beyond its table: each such pixel has one colour whether the
// picture is asked pixel by pixel (as a colour is taken from a pixel) or turned into
// 32-bit pixels (as the screen and the window's outline take it), white in a
// two-colour picture and black in others, as it showed before; so a mask colour taken
// from such a pixel cuts that pixel away.
TEST(BitmapFile, AnIndexBeyondTheColourTableHasOneColourWhicheverWayThePictureIsRead)
{
    struct Case {
        const char *name;
        int bits;
        QList<QRgb> colours;
        QList<QList<int>> rows;
        QList<QRgb> expected; // row by row, top row first
    };
    const QRgb red = qRgb(0xC0, 0x10, 0x20);
    const QRgb green = qRgb(0x10, 0xB0, 0x30);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const Case cases[] = {
        {"1-bit, one colour", 1, {red}, {{1, 0}, {0, 1}}, {white, red, red, white}},
        {"4-bit, two colours", 4, {red, green}, {{0, 15, 1, 7}}, {red, black, green, black}},
        {"8-bit, two colours", 8, {red, green}, {{190, 0, 1, 255}}, {black, red, green, black}},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("indexed.bmp"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(indexedBitmap(c.bits, c.colours, c.rows));
        file.close();

        const QImage picture = ReadBitmapFile(path);
        const int width = int(c.rows.first().size());
        ASSERT_EQ(picture.size(), QSize(width, int(c.rows.size())));
        const QImage converted = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb expected = c.expected[y * width + x];
                EXPECT_EQ(picture.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << x << ", " << y << " asked";
                EXPECT_EQ(converted.pixel(x, y) & 0xFFFFFF, expected & 0xFFFFFF) << x << ", " << y << " converted";
            }
        const TMaskedPicture masked(picture, fromQColor(picture.pixelColor(0, 0)));
        EXPECT_FALSE(masked.Outline().contains(QPoint(0, 0))) << "the mask colour's own pixel is cut away";
    }
}

} // namespace
