// ReadBitmapFile: reading a Windows bitmap file, whatever its name says.
#include "widgets/BitmapFile.h"

#include "platform/ClassLibError.h"
#include "platform/LocalFiles.h"

#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace zelbar {

namespace {

// The compression kinds whose pixel rows have a fixed size.
constexpr quint32 BI_RGB = 0;
constexpr quint32 BI_BITFIELDS = 3;
constexpr quint32 BI_ALPHABITFIELDS = 6;

template <typename T> T at(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

} // namespace

QImage ReadBitmapFile(const QString &path)
{
    const int fd = openLocal(path, O_RDONLY);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        throw ClassLibError::invalidBitmap();
    }
    const qint64 fileSize = file.size();
    const QByteArray head = file.read(14 + 40);
    // The file header and at least the oldest information header (12 bytes).
    if (head.size() < 14 + 12 || head[0] != 'B' || head[1] != 'M')
        throw ClassLibError::invalidBitmap();
    const quint32 pixelsAt = at<quint32>(head, 10);
    const quint32 infoSize = at<quint32>(head, 14);
    qint64 width = 0;
    qint64 height = 0;
    quint32 bits = 0;
    quint32 compression = BI_RGB;
    if (infoSize == 12) {
        width = at<quint16>(head, 18);
        height = at<quint16>(head, 20);
        bits = at<quint16>(head, 24);
    } else if (infoSize >= 40 && head.size() >= 14 + 40) {
        width = at<qint32>(head, 18);
        height = std::abs(qint64(at<qint32>(head, 22))); // negative: rows top down
        bits = at<quint16>(head, 28);
        compression = at<quint32>(head, 30);
    } else {
        throw ClassLibError::invalidBitmap();
    }
    if (width < 1 || height < 1 || width > BitmapSideLimit || height > BitmapSideLimit ||
        width * height > BitmapPixelLimit)
        throw ClassLibError::invalidBitmap();
    if (compression == BI_RGB || compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS) {
        const qint64 rowBytes = (width * bits + 31) / 32 * 4;
        if (bits == 0 || qint64(pixelsAt) + rowBytes * height > fileSize)
            throw ClassLibError::invalidBitmap();
    }
    file.seek(0);

    QImageReader reader(&file, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw ClassLibError::invalidBitmap();
    // A file may name colours beyond its table. Asked pixel by pixel, the picture
    // gives no colour for them, while turned into 32-bit pixels, as the screen and the
    // outline take it, it gives white in a two-colour picture and black in others.
    // The table is filled up with those colours, so that each pixel has one colour
    // whichever way it is read, and looks as it did.
    const bool twoColours = image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB;
    const int entries = twoColours ? 2 : image.format() == QImage::Format_Indexed8 ? 256 : 0;
    if (image.colorCount() < entries) {
        QList<QRgb> table = image.colorTable();
        if (twoColours && table.isEmpty())
            table.append(qRgb(0, 0, 0));
        table.resize(entries, twoColours ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        image.setColorTable(table);
    }
    return image;
}

} // namespace zelbar
