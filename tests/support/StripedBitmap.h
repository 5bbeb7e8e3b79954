#pragma once
// A back picture of the most runs a picture can have: every row alternates two
// colours pixel by pixel (the first pixel of each row in `first`), written as a 4-bit
// run-length-coded Windows bitmap. At 2048 x 2048 the file is about 41 KB and its
// outline against either colour is over two million runs, in 1024 rectangles (all
// rows alike). checkeredRle4Bitmap starts every other row with `second`, as on a
// chessboard: no two rows are alike, and the outline has over two million rectangles.
#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QtEndian>

#include <algorithm>

namespace testsupport {

// A Windows bitmap file around the given pixel bytes: the file and information headers
// (rows bottom up), then the colour table, `colours` (blue, green, red each) padded
// with black to `tableSize` entries, which is also the count of colours it names.
inline QByteArray bitmapFile(int width, int height, int bits, quint32 compression, const QList<QRgb> &colours,
                             int tableSize, const QByteArray &pixels)
{
    const auto le32 = [](QByteArray &out, quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    };
    const auto le16 = [](QByteArray &out, quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        out.append(bytes, 2);
    };
    const quint32 pixelsAt = 14 + 40 + 4 * quint32(tableSize);
    QByteArray file("BM");
    le32(file, pixelsAt + quint32(pixels.size()));
    le32(file, 0);
    le32(file, pixelsAt);
    le32(file, 40);                           // information header
    le32(file, quint32(width));
    le32(file, quint32(height));              // rows bottom up
    le16(file, 1);                            // planes
    le16(file, quint16(bits));                // bits a pixel
    le32(file, compression);
    le32(file, quint32(pixels.size()));
    le32(file, 2835);
    le32(file, 2835);
    le32(file, quint32(tableSize));           // colours used
    le32(file, 0);
    for (const QRgb colour : colours)
        file.append(char(qBlue(colour))).append(char(qGreen(colour))).append(char(qRed(colour))).append('\0');
    file.append(QByteArray(4 * (tableSize - int(colours.size())), '\0'));
    return file + pixels;
}

inline QByteArray rle4Bitmap(int width, int height, QRgb first, QRgb second, bool checkered)
{
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom up; the top row starts on `first`.
        const char pair = checkered && (height - 1 - y) % 2 ? char(0x10) : char(0x01);
        // Encoded runs of up to 254 pixels (even, so that every run starts on `first`)
        // that alternate the palette's entries 0 and 1, then an end of line.
        for (int left = width; left > 0;) {
            const int run = std::min(254, left);
            rows.append(char(run));
            rows.append(pair);
            left -= run;
        }
        rows.append('\0').append('\0');
    }
    rows.append('\0').append('\1'); // end of the bitmap
    constexpr quint32 BI_RLE4 = 2;
    return bitmapFile(width, height, 4, BI_RLE4, {first, second}, 16, rows);
}

inline QByteArray stripedRle4Bitmap(int width, int height, QRgb first, QRgb second)
{
    return rle4Bitmap(width, height, first, second, false);
}

inline QByteArray checkeredRle4Bitmap(int width, int height, QRgb first, QRgb second)
{
    return rle4Bitmap(width, height, first, second, true);
}

} // namespace testsupport
