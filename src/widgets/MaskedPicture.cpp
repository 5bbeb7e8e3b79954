// TMaskedPicture: the runs of a picture that differ from its mask colour.
#include "widgets/MaskedPicture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zelbar {

namespace {

// Pictures of other formats are compared in strips of this many rows turned into
// 32-bit pixels, so that a large picture is never copied whole.
constexpr int StripRows = 64;

} // namespace

// Calls run(y, start, end) for each run of outline pixels [start, end) of row y, row
// by row from the top, left to right within a row.
template <typename RunFn> void TMaskedPicture::forEachRun(RunFn &&run) const
{
    if (m_picture.isNull())
        return;
    const QRgb mask = toQColor(m_maskColor).rgb() & 0x00FFFFFF;
    const int width = m_picture.width();
    const int height = m_picture.height();
    const bool direct = m_picture.format() == QImage::Format_RGB32;
    for (int top = 0; top < height; top += StripRows) {
        const int rows = std::min(StripRows, height - top);
        const QImage strip = direct ? m_picture
                                    : m_picture.copy(0, top, width, rows).convertToFormat(QImage::Format_RGB32);
        const int first = direct ? top : 0;
        for (int row = 0; row < rows; ++row) {
            const auto *line = reinterpret_cast<const QRgb *>(strip.constScanLine(first + row));
            int x = 0;
            while (x < width) {
                while (x < width && (line[x] & 0x00FFFFFF) == mask)
                    ++x;
                const int start = x;
                while (x < width && (line[x] & 0x00FFFFFF) != mask)
                    ++x;
                if (x > start)
                    run(top + row, start, x);
            }
        }
    }
}

QRegion TMaskedPicture::Outline() const
{
    std::vector<QRect> runs;
    forEachRun([&runs](int y, int start, int end) { runs.emplace_back(start, y, end - start, 1); });
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

QImage TMaskedPicture::OutlineBitmap() const
{
    if (m_picture.isNull())
        return {};
    QImage bitmap(m_picture.size(), QImage::Format_MonoLSB);
    if (bitmap.isNull())
        return {};
    bitmap.fill(0);
    bool any = false;
    forEachRun([&bitmap, &any](int y, int start, int end) {
        any = true;
        uchar *line = bitmap.scanLine(y);
        // The partial bytes at both ends bit by bit, whole bytes between them at once.
        while (start < end && start % 8 != 0) {
            line[start / 8] |= uchar(1u << (start % 8));
            ++start;
        }
        while (end > start && end % 8 != 0) {
            --end;
            line[end / 8] |= uchar(1u << (end % 8));
        }
        if (end > start)
            std::memset(line + start / 8, 0xFF, static_cast<std::size_t>((end - start) / 8));
    });
    return any ? bitmap : QImage();
}

} // namespace zelbar
