// TAS, the message box's silent clip player: reading the AVI clip and playing its frames.
#include "components/AS.h"

#include "platform/Application.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zelbar {

namespace {

// Bounds that keep a damaged or hostile file from taking the memory: animation clips
// are small.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
// MaxSide caps each frame dimension; MaxTotalPixels caps the pixels of all decoded frames
// together, so 32 x 32 frames allow up to 16384 of them.
constexpr int MaxSide = 4096;
constexpr qint64 MaxTotalPixels = 16 * 1024 * 1024;

// These are the values of the bitmap header's compression field: plain RGB and 8-bit run-length
// encoding.
constexpr quint32 BiRgb = 0;
constexpr quint32 BiRle8 = 1;

// Little-endian fields; every caller has checked that the bytes are there.
quint32 u32(const QByteArray &d, qsizetype at)
{
    // The low byte comes first, so the bytes 01 00 00 00 give 1.
    const auto *p = reinterpret_cast<const unsigned char *>(d.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
quint16 u16(const QByteArray &d, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(d.constData() + at);
    return static_cast<quint16>(p[0] | p[1] << 8);
}
bool isId(const QByteArray &d, qsizetype at, const char *id)
{
    // The four bytes must exist before they are compared, so a short buffer gives false instead of
    // a read past the end.
    return d.size() >= at + 4 && std::equal(id, id + 4, d.constData() + at);
}

// A RIFF chunk is a four-character id, then a 32-bit size, then the data; `data` points just past
// that 8-byte header.
struct Chunk {
    QByteArray id;
    qsizetype data = 0; // offset of the data
    qsizetype size = 0;
};

// The chunks between begin and end; false when one runs past the end.
bool chunks(const QByteArray &d, qsizetype begin, qsizetype end, QList<Chunk> &out)
{
    qsizetype at = begin;
    // The loop stops once fewer than 8 bytes remain for a chunk header, so a shorter tail is
    // ignored.
    while (at + 8 <= end) {
        Chunk c;
        c.id = d.mid(at, 4);
        c.size = u32(d, at + 4);
        c.data = at + 8;
        // A chunk that claims more bytes than are left before `end` fails the whole list, not just
        // that chunk.
        if (c.size > end - c.data)
            return false;
        out.append(c);
        // Chunks are padded to an even length: size 5 with data at 20 puts the next header at 26.
        at = c.data + c.size + (c.size & 1);
    }
    return true;
}

struct VideoFormat {
    int width = 0;
    int height = 0; // negative for rows stored top-down
    int bitCount = 0;
    quint32 compression = 0;
    QList<QRgb> palette;
};

// The reason is stored only when the caller asked for one; the result is always false, so callers
// can return it directly.
bool fail(QString *reason, const char *text)
{
    if (reason)
        *reason = QString::fromLatin1(text);
    return false;
}

// Decodes one RLE8 frame into the index buffer (rows from the bottom up), on top of
// the previous frame: the skips of the encoding leave pixels as they were.
void decodeRle8(const QByteArray &d, qsizetype begin, qsizetype size, int width, int height,
                QByteArray &pixels)
{
    // `pixels` must hold width * height bytes; put drops anything outside the frame, so deltas and
    // long runs cannot write out of bounds.
    const auto *p = reinterpret_cast<const unsigned char *>(d.constData() + begin);
    qsizetype pos = 0;
    int x = 0, y = 0;
    auto put = [&](unsigned char index) {
        if (x >= 0 && x < width && y >= 0 && y < height)
            pixels[y * width + x] = static_cast<char>(index);
        ++x;
    };
    // Each step reads a byte pair. A nonzero first byte is a run of that many copies of the second
    // byte. A zero first byte is an escape: 0 ends the line, 1 ends the frame, 2 reads two more
    // bytes as a delta, and any other value is the length of a literal run.
    while (pos + 1 < size) {
        const int count = p[pos], code = p[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int k = 0; k < count; ++k)
                put(static_cast<unsigned char>(code));
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            break;
        } else if (code == 2) {
            if (pos + 1 >= size)
                break;
            x += p[pos];
            y += p[pos + 1];
            pos += 2;
        } else {
            // A literal run cut off by the chunk's end stops decoding; pixels it does not reach
            // keep the previous frame's values.
            if (pos + code > size)
                break;
            for (int k = 0; k < code; ++k)
                put(p[pos + k]);
            // Literal runs are padded to an even length, so 3 literals consume 4 bytes.
            pos += code + (code & 1);
        }
    }
}

QImage indexedToImage(const QByteArray &pixels, int width, int height, const QList<QRgb> &palette)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        // Index row 0 is the bottom row, so it is written to the image's last scan line.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(height - 1 - row));
        const auto *src = reinterpret_cast<const unsigned char *>(pixels.constData()) + row * width;
        for (int x = 0; x < width; ++x)
            line[x] = palette.value(src[x], qRgb(0, 0, 0));
    }
    return image;
}

// An uncompressed frame of 8, 24 or 32 bits a pixel; a null image when it is short.
QImage uncompressedFrame(const QByteArray &d, qsizetype begin, qsizetype size,
                         const VideoFormat &f)
{
    const int width = f.width, height = std::abs(f.height);
    // Each row is padded to a multiple of 4 bytes: width 3 at 24 bits is 72 bits, (72 + 31) / 32 =
    // 3 words, so the stride is 12 bytes.
    const qsizetype stride = ((qsizetype(width) * f.bitCount + 31) / 32) * 4;
    if (size < stride * height)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    const auto *base = reinterpret_cast<const unsigned char *>(d.constData() + begin);
    for (int row = 0; row < height; ++row) {
        const unsigned char *src = base + row * stride;
        // A positive height means rows are stored bottom-up, so the first stored row becomes the
        // last scan line; a negative height is already top-down.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(f.height > 0 ? height - 1 - row : row));
        for (int x = 0; x < width; ++x) {
            // Bytes are stored blue, green, red; the 32-bit case skips the fourth byte. An 8-bit
            // index beyond the palette draws black.
            switch (f.bitCount) {
            case 8: line[x] = f.palette.value(src[x], qRgb(0, 0, 0)); break;
            case 24: line[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            default: line[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]); break;
            }
        }
    }
    return image;
}

QString openFailure(const QString &name)
{
    // The "\n" are a backslash and the letter n, shown as written.
    return QStringLiteral("Could not open AVI ") + name +
           QStringLiteral("\\n\\nIt must be a silent AVI file/resource.");
}

} // namespace

bool readAviClip(const QByteArray &d, AviClip &clip, QString *reason)
{
    // The clip is reset first, so after any failure the caller holds an empty clip.
    clip = AviClip();
    if (d.size() < 12 || !isId(d, 0, "RIFF") || !isId(d, 8, "AVI "))
        return fail(reason, "not an AVI file");
    // The RIFF size counts from byte 8. The end is clamped to the bytes actually present, so a
    // file cut short is read as far as it goes.
    const qsizetype end = std::min<qsizetype>(d.size(), qsizetype(u32(d, 4)) + 8);

    QList<Chunk> top;
    if (!chunks(d, 12, end, top))
        return fail(reason, "damaged chunk list");

    qint64 microSecPerFrame = 0;
    int videoStream = -1;
    // Every "strl" list is counted, video or not, because frame chunk ids carry the stream's
    // position in this order.
    int streamNumber = 0;
    quint32 scale = 0, rate = 0;
    VideoFormat format;
    qsizetype moviBegin = -1, moviEnd = -1;

    for (const Chunk &c : std::as_const(top)) {
        if (c.id != "LIST" || c.size < 4)
            continue;
        if (isId(d, c.data, "movi")) {
            moviBegin = c.data + 4;
            moviEnd = c.data + c.size;
            continue;
        }
        if (!isId(d, c.data, "hdrl"))
            continue;
        QList<Chunk> header;
        if (!chunks(d, c.data + 4, c.data + c.size, header))
            return fail(reason, "damaged header");
        for (const Chunk &h : std::as_const(header)) {
            // The first field of avih is the microseconds per frame, the fallback rate when the
            // stream header gives none.
            if (h.id == "avih" && h.size >= 40) {
                microSecPerFrame = u32(d, h.data);
            } else if (h.id == "LIST" && h.size >= 4 && isId(d, h.data, "strl")) {
                QList<Chunk> stream;
                if (!chunks(d, h.data + 4, h.data + h.size, stream))
                    return fail(reason, "damaged stream header");
                QByteArray type;
                for (const Chunk &s : std::as_const(stream)) {
                    if (s.id == "strh" && s.size >= 28) {
                        type = d.mid(s.data, 4);
                        // Any audio stream refuses the whole clip, even one that comes after the
                        // video stream.
                        if (type == "auds")
                            return fail(reason, "the clip has sound");
                        // Only the first video stream is used; once videoStream is set, later
                        // video headers are skipped.
                        if (type == "vids" && videoStream < 0) {
                            // These are the stream header's scale and rate; one frame lasts scale
                            // / rate seconds.
                            scale = u32(d, s.data + 20);
                            rate = u32(d, s.data + 24);
                        }
                    } else if (s.id == "strf" && type == "vids" && videoStream < 0) {
                        if (s.size < 40)
                            return fail(reason, "damaged video format");
                        // The palette starts after the header's own declared size, as entries of
                        // blue, green, red and a reserved byte.
                        const quint32 headerSize = u32(d, s.data);
                        format.width = static_cast<qint32>(u32(d, s.data + 4));
                        format.height = static_cast<qint32>(u32(d, s.data + 8));
                        format.bitCount = u16(d, s.data + 14);
                        format.compression = u32(d, s.data + 16);
                        quint32 colours = u32(d, s.data + 32);
                        // A used-colour count of 0 means all 256 colours for 8-bit frames, and any
                        // count is capped at 256.
                        if (colours == 0 && format.bitCount == 8)
                            colours = 256;
                        colours = std::min<quint32>(colours, 256);
                        for (quint32 i = 0; i < colours; ++i) {
                            const qsizetype at = s.data + qsizetype(headerSize) + 4 * qsizetype(i);
                            // An entry past the chunk's end, or a header size larger than the
                            // chunk, ends the palette early; the missing indices later draw black.
                            if (headerSize > quint32(s.size) || at + 4 > s.data + s.size)
                                break;
                            const auto *q = reinterpret_cast<const unsigned char *>(d.constData() + at);
                            format.palette.append(qRgb(q[2], q[1], q[0]));
                        }
                        videoStream = streamNumber;
                    }
                }
                ++streamNumber;
            }
        }
    }

    if (videoStream < 0)
        return fail(reason, "no video stream");
    const int width = format.width, height = std::abs(format.height);
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return fail(reason, "frame size out of range");
    // RLE8 is accepted only for bottom-up frames, which is the row order decodeRle8 assumes.
    const bool rle = format.compression == BiRle8 && format.bitCount == 8 && format.height > 0;
    const bool plain = format.compression == BiRgb &&
                       (format.bitCount == 8 || format.bitCount == 24 || format.bitCount == 32);
    if (!rle && !plain)
        return fail(reason, "compression not supported");
    if (moviBegin < 0)
        return fail(reason, "no frames");

    // The frame chunks of the video stream, also inside "rec " lists.
    const QByteArray number = QByteArray::number(videoStream).rightJustified(2, '0');
    QList<Chunk> frames;
    QList<Chunk> pending;
    // "rec " lists are flattened one level into frames; other chunks are kept as they are and
    // filtered by id below.
    if (!chunks(d, moviBegin, moviEnd, pending))
        return fail(reason, "damaged frame list");
    for (const Chunk &c : std::as_const(pending)) {
        if (c.id == "LIST" && c.size >= 4 && isId(d, c.data, "rec ")) {
            if (!chunks(d, c.data + 4, c.data + c.size, frames))
                return fail(reason, "damaged frame list");
        } else {
            frames.append(c);
        }
    }

    QByteArray indices(qsizetype(width) * height, '\0');
    QImage previous;
    for (const Chunk &c : std::as_const(frames)) {
        // Only this stream's frames are kept: for video stream 1 the id must start with "01" and
        // end with "db" or "dc". Index chunks and other streams are skipped.
        if (!c.id.startsWith(number) || !(c.id.endsWith("db") || c.id.endsWith("dc")))
            continue;
        // This is checked before each frame is decoded: with 64 x 64 frames, the 4097th frame
        // would pass 16M pixels and fail the clip.
        if ((clip.frames.size() + 1) * qint64(width) * height > MaxTotalPixels)
            return fail(reason, "clip too large");
        QImage image;
        // A first frame of size 0 has no frame to repeat. RLE decodes it as all index 0, while an
        // uncompressed one fails as a short frame.
        if (c.size == 0 && !previous.isNull()) {
            image = previous; // a dropped frame repeats the one before
        } else if (rle) {
            // `indices` persists from frame to frame because each RLE frame draws over the
            // previous one.
            decodeRle8(d, c.data, c.size, width, height, indices);
            image = indexedToImage(indices, width, height, format.palette);
        } else {
            image = uncompressedFrame(d, c.data, c.size, format);
            if (image.isNull())
                return fail(reason, "short frame");
        }
        clip.frames.append(image);
        previous = image;
    }
    if (clip.frames.isEmpty())
        return fail(reason, "no frames");

    qint64 ms = 0;
    // For example, scale 1 and rate 15 give 66 ms.
    if (scale > 0 && rate > 0)
        ms = qint64(scale) * 1000 / rate;
    else
        ms = microSecPerFrame / 1000;
    // The time is capped at 10 seconds, and a zero result falls back to 100 ms.
    clip.frameMs = ms > 0 ? static_cast<int>(std::min<qint64>(ms, 10000)) : 100;
    return true;
}

TAS::TAS(QWidget *parent) : QWidget(parent)
{
    // This is the size until a clip opened without Center resizes the control.
    resize(32, 32);
    connect(&m_timer, &QTimer::timeout, this, &TAS::step);
}

TAS::~TAS() = default;

void TAS::SetAVIName(const QString &name)
{
    m_aviName = name;
    openAnimation();
}

void TAS::SetCenter(bool center)
{
    if (center == m_center)
        return;
    m_center = center;
    // recreate reopens the clip from m_aviName, so playback restarts under the new setting.
    recreate();
}

void TAS::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    recreate();
}

void TAS::SetAutoPlay(bool autoPlay)
{
    if (autoPlay == m_autoPlay)
        return;
    m_autoPlay = autoPlay;
    recreate();
}

void TAS::SetPlayFrom(int frame)
{
    m_playFrom = frame;
    // play acts only in tacmPlaying with a clip open; otherwise the value is just stored for the
    // next play.
    play();
}

void TAS::SetPlayTo(int frame)
{
    m_playTo = frame;
    play();
}

void TAS::SetCycles(int cycles)
{
    m_cycles = cycles;
    play();
}

void TAS::SetState(TAS_State state)
{
    m_state = state;
    // Changing State reopens the clip. tacmClosed without AutoPlay closes it, and any other state
    // opens it again from the start.
    openAnimation();
}

// A change of style makes the control anew, and a new control opens its animation.
void TAS::recreate()
{
    openAnimation();
}

void TAS::openAnimation()
{
    // A clip opens only when there is a name and either AutoPlay or a state other than closed;
    // otherwise any open clip is dropped and the control repaints empty.
    if ((m_autoPlay || m_state != tacmClosed) && !m_aviName.isEmpty()) {
        if (openClip(m_aviName))
            play();
        else
            ZelbarApplication::showError(openFailure(m_aviName));
    } else {
        closeClip();
        update();
    }
}

void TAS::OpenAVIResource(int id)
{
    // The error box comes first and play still runs afterwards; with no frames open, play returns
    // at once.
    if (!openClip(QStringLiteral(":/AVI/") + QString::number(id)))
        ZelbarApplication::showError(QStringLiteral("Could not open AVI #") + QString::number(id) +
                                     QStringLiteral("\\n\\n It must be a silent AVI file/resource."));
    play();
}

void TAS::OpenAVIResource(const QString &name)
{
    if (!openClip(QStringLiteral(":/AVI/") + name))
        ZelbarApplication::showError(openFailure(name));
    play();
}

bool TAS::openClip(const QString &path)
{
    // The old clip is dropped first, so a failed open leaves the control with no clip.
    closeClip();
    QFile file(path);
    // Files over 64 MB are refused before anything is read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileBytes) {
        update();
        return false;
    }
    AviClip clip;
    if (!readAviClip(file.readAll(), clip)) {
        update();
        return false;
    }
    m_clip = std::move(clip);
    fitToClip();
    // AutoPlay loops the whole clip endlessly. In tacmPlaying, the play call that the openers make
    // next replaces this with PlayFrom, PlayTo and Cycles.
    if (m_autoPlay)
        start(0, -1, -1);
    update();
    return true;
}

void TAS::closeClip()
{
    m_timer.stop();
    m_clip = AviClip();
    m_frame = 0;
}

void TAS::fitToClip()
{
    // With Center the control keeps its own size, and paintEvent draws the frame in its middle.
    if (!m_center && !m_clip.frames.isEmpty())
        resize(m_clip.frames.first().size());
}

void TAS::play()
{
    if (m_state != tacmPlaying || m_clip.frames.isEmpty())
        return;
    start(m_playFrom, m_playTo, m_cycles);
}

void TAS::start(int from, int to, int repeats)
{
    m_timer.stop();
    const int last = frameCount() - 1;
    if (last < 0)
        return;
    // Example: with 10 frames, from 12 and to -1 both become 9. Since from equals to, no timer
    // starts and frame 9 stays shown.
    m_from = std::clamp(from, 0, last);
    m_to = to < 0 ? last : std::clamp(to, m_from, last);
    m_frame = m_from;
    m_repeatsLeft = repeats;
    // With Cycles 0 the first frame is shown and the timer never starts.
    if (m_to > m_from && repeats != 0) {
        m_timer.setInterval(m_clip.frameMs);
        m_timer.start();
    }
    update();
}

void TAS::step()
{
    // Trace with from 0, to 2, Cycles 2: frames 1 and 2, then the count drops to 1 and playback
    // returns to 0, then frames 1 and 2 again, where the check below stops the timer. A count of
    // -1 never counts down.
    if (m_frame < m_to) {
        ++m_frame;
    } else if (m_repeatsLeft < 0 || --m_repeatsLeft > 0) {
        m_frame = m_from;
    } else {
        m_timer.stop();
        return;
    }
    // The pass that ends on this frame was the last one: stop here, on it.
    if (m_frame == m_to && m_repeatsLeft == 1)
        m_timer.stop();
    update();
}

QImage TAS::currentImage() const
{
    // With no clip, or m_frame out of range, this returns a null image.
    return m_clip.frames.value(m_frame);
}

void TAS::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), palette().window());
    if (m_clip.frames.isEmpty())
        return;
    QImage image = currentImage();
    if (m_transparent) {
        // The key comes from the first frame, not the current one, so it is the same for every
        // frame; matching pixels become fully clear in ARGB32.
        const QRgb key = m_clip.frames.first().pixel(0, 0) & 0xFFFFFF;
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
    }
    // A frame larger than the control gets a negative offset, so only its middle shows.
    const QPoint at = m_center ? QPoint((width() - image.width()) / 2, (height() - image.height()) / 2)
                               : QPoint(0, 0);
    p.drawImage(at, image);
}

void TAS::mousePressEvent(QMouseEvent *event)
{
    // Positions are in widget coordinates, rounded to whole pixels; the move event passes no
    // button.
    const QPoint at = event->position().toPoint();
    fire(OnMouseDown, event->button(), event->modifiers(), at.x(), at.y());
}

void TAS::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    fire(OnMouseMove, event->modifiers(), at.x(), at.y());
}

void TAS::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    fire(OnMouseUp, event->button(), event->modifiers(), at.x(), at.y());
}

} // namespace zelbar
