// Packing a shape bitmap in the X server's layout, and cutting it into requests.
#include "widgets/WindowShape.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace zelbar {

namespace {

// An image request's own fields, with the longer length field of a big request.
constexpr qint64 PutImageHeaderBytes = 28;

uchar reversedBits(uchar byte)
{
    byte = uchar((byte & 0xF0) >> 4 | (byte & 0x0F) << 4);
    byte = uchar((byte & 0xCC) >> 2 | (byte & 0x33) << 2);
    return uchar((byte & 0xAA) >> 1 | (byte & 0x55) << 1);
}

// The runs of set bits in the first `width` bits of an LSB-first row.
qint64 runsInRow(const uchar *row, int width)
{
    qint64 runs = 0;
    unsigned previous = 0; // the bit left of the byte, shifted in as bit 0
    const int bytes = width / 8;
    for (int at = 0; at < bytes; ++at) {
        const unsigned byte = row[at];
        runs += std::popcount(byte & ~((byte << 1) | previous) & 0xFFu);
        previous = byte >> 7;
    }
    if (width % 8 != 0) {
        const unsigned byte = row[bytes] & ((1u << (width % 8)) - 1);
        runs += std::popcount(byte & ~((byte << 1) | previous) & 0xFFu);
    }
    return runs;
}

// Whether two LSB-first rows hold the same first `width` bits.
bool sameRow(const uchar *a, const uchar *b, int width)
{
    const int bytes = width / 8;
    if (std::memcmp(a, b, static_cast<std::size_t>(bytes)) != 0)
        return false;
    const unsigned tail = (1u << (width % 8)) - 1;
    return width % 8 == 0 || ((a[bytes] ^ b[bytes]) & tail) == 0;
}

} // namespace

qint64 shapeRectangleCount(const QImage &bitmap)
{
    if (bitmap.isNull())
        return 0;
    const QImage bits =
        bitmap.format() == QImage::Format_MonoLSB ? bitmap : bitmap.convertToFormat(QImage::Format_MonoLSB);
    const int width = bits.width();
    qint64 count = 0;
    for (int y = 0; y < bits.height(); ++y) {
        const uchar *row = bits.constScanLine(y);
        if (y == 0 || !sameRow(row, bits.constScanLine(y - 1), width))
            count += runsInRow(row, width);
    }
    return count;
}

int xBitmapRowBytes(int width, const XBitmapFormat &format)
{
    const int pad = std::max(8, format.scanlinePad);
    return static_cast<int>((qint64(width) + pad - 1) / pad * pad / 8);
}

int xBitmapRowsPerRequest(int rowBytes, qint64 maxRequestBytes)
{
    if (rowBytes <= 0)
        return 0;
    const qint64 room = maxRequestBytes - PutImageHeaderBytes;
    return room < rowBytes ? 0 : static_cast<int>(std::min<qint64>(room / rowBytes, 1 << 30));
}

QByteArray packXBitmapRows(const QImage &bitmap, int top, int rows, const XBitmapFormat &format)
{
    const int rowBytes = xBitmapRowBytes(bitmap.width(), format);
    top = std::clamp(top, 0, bitmap.height());
    rows = std::clamp(rows, 0, bitmap.height() - top);
    QByteArray packed(qsizetype(rowBytes) * rows, '\0');
    const int sourceBytes = std::min<int>(rowBytes, static_cast<int>(bitmap.bytesPerLine()));
    // A unit's bytes run the other way round when its byte order differs from its bit
    // order (units of one byte have no byte order).
    const int unitBytes = std::max(1, format.scanlineUnit / 8);
    const bool swapUnits = unitBytes > 1 && format.lsbBitFirst != format.lsbByteFirst &&
                           rowBytes % unitBytes == 0;
    for (int row = 0; row < rows; ++row) {
        auto *out = reinterpret_cast<uchar *>(packed.data()) + qsizetype(rowBytes) * row;
        std::memcpy(out, bitmap.constScanLine(top + row), static_cast<std::size_t>(sourceBytes));
        // Bits past the picture's right edge stay clear.
        const int width = bitmap.width();
        if (width % 8 != 0 && width / 8 < rowBytes)
            out[width / 8] &= uchar((1u << (width % 8)) - 1);
        std::fill(out + (width + 7) / 8, out + rowBytes, uchar(0));
        if (!format.lsbBitFirst)
            std::transform(out, out + rowBytes, out, reversedBits);
        if (swapUnits)
            for (int at = 0; at < rowBytes; at += unitBytes)
                std::reverse(out + at, out + at + unitBytes);
    }
    return packed;
}

} // namespace zelbar
