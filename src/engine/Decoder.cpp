// Decoder: opening, feeding, reading, seeking and equalizing one libmpg123 handle.
#include "engine/Decoder.h"

#include "engine/XaudioPlayer.h"
#include "platform/text/LocalText.h"

#include <QFile>

#include <mpg123.h>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelbar::engine {

namespace {
// Garbage in the middle of a file is skipped up to this many bytes before the
// decoder gives up on the rest.
constexpr long ResyncLimit = 256 * 1024;
}

// The level is taken as 0.15 dB steps and turned into an amplitude factor, 10^(dB/20). For
// example, level 20 is 3 dB and gives 10^0.15 ≈ 1.41, level 0 gives 1.0, and level -20 gives ≈
// 0.71.
double equalizerFactor(int level)
{
    return std::pow(10.0, level * 0.15 / 20.0);
}

void Decoder::HandleDeleter::operator()(mpg123_handle_struct *h) const
{
    mpg123_close(h);
    mpg123_delete(h);
}

Decoder::Decoder() = default;

// The handle goes first, then the descriptor it reads from.
Decoder::~Decoder()
{
    m_handle.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

// A new handle replaces any earlier one. It starts with no equalizer, so the stored table is
// applied again at the end.
bool Decoder::create()
{
    int err = MPG123_OK;
    mpg123_handle *h = mpg123_new(nullptr, &err);
    if (!h)
        return false;
    m_handle.reset(h);
    // FORCE_STEREO decodes single-channel streams onto both channels.
    mpg123_param2(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0.0);
    mpg123_param2(h, MPG123_RESYNC_LIMIT, ResyncLimit, 0.0);
    // All output formats are cleared, then stereo signed 16-bit is allowed at every rate the
    // library knows, so output is always in that one layout.
    mpg123_format_none(h);
    const long *rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format2(h, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    setEqualizer(m_equalizer);
    return true;
}

int Decoder::openFile(const QString &path)
{
    const QByteArray name = toLocalBytes(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    // A missing file or path component gives ErrorFileNotFound; any other open failure gives
    // ErrorFileUnreadable.
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? TXaudioPlayer::ErrorFileNotFound
                                                   : TXaudioPlayer::ErrorFileUnreadable;
    struct stat st {};
    // Only regular files are accepted, because the size is needed for length, seeking and the
    // average bit rate.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return TXaudioPlayer::ErrorFileUnreadable;
    }
    // From here the descriptor belongs to the decoder, which closes it in the destructor even if a
    // later step fails.
    m_fd = fd;
    // A size of zero or more marks file input; fed streams keep -1, and lengthFrames and
    // seekFrames then refuse.
    m_fileBytes = st.st_size;
    if (!create())
        return TXaudioPlayer::ErrorInternal;
    if (mpg123_open_fd(m_handle.get(), fd) != MPG123_OK)
        return TXaudioPlayer::ErrorFileUnreadable;
    return takeFormat() ? 0 : TXaudioPlayer::ErrorNotMpegStream;
}

int Decoder::openFeed()
{
    if (!create())
        return TXaudioPlayer::ErrorInternal;
    if (mpg123_open_feed(m_handle.get()) != MPG123_OK)
        return TXaudioPlayer::ErrorInternal;
    return 0;
}

bool Decoder::feed(const unsigned char *data, std::size_t bytes)
{
    return m_handle && mpg123_feed(m_handle.get(), data, bytes) == MPG123_OK;
}

Decoder::Read Decoder::probe()
{
    if (!m_handle)
        return Read::Failed;
    long rate = 0;
    int channels = 0, encoding = 0;
    const int rc = mpg123_getformat(m_handle.get(), &rate, &channels, &encoding);
    if (rc == MPG123_NEED_MORE)
        return Read::NeedMore;
    // Given the formats set in create, anything other than stereo 16-bit at a positive rate means
    // the data is unusable.
    if (rc != MPG123_OK || channels != 2 || encoding != MPG123_ENC_SIGNED_16 || rate <= 0)
        return Read::Failed;
    m_rate = rate;
    return Read::NewFormat;
}

bool Decoder::takeFormat()
{
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(m_handle.get(), &rate, &channels, &encoding) != MPG123_OK)
        return false;
    if (channels != 2 || encoding != MPG123_ENC_SIGNED_16 || rate <= 0)
        return false;
    m_rate = rate;
    return true;
}

Decoder::Read Decoder::read(std::int16_t *dst, std::size_t maxFrames, std::size_t &frames)
{
    frames = 0;
    if (!m_handle)
        return Read::Failed;
    size_t done = 0;
    // The byte count is maxFrames × 2 channels × 2 bytes; for example, 1152 frames is 4608 bytes.
    const int rc = mpg123_read(m_handle.get(), reinterpret_cast<unsigned char *>(dst),
                               maxFrames * 2 * sizeof(std::int16_t), &done);
    frames = done / (2 * sizeof(std::int16_t));
    switch (rc) {
    case MPG123_OK:
        return Read::Data;
    case MPG123_NEW_FORMAT:
        if (!takeFormat())
            return Read::Failed;
        // Samples already decoded are reported as Data, so they are not lost behind the status
        // code.
        return frames ? Read::Data : Read::NewFormat;
    case MPG123_NEED_MORE:
        return frames ? Read::Data : Read::NeedMore;
    case MPG123_DONE:
        return frames ? Read::Data : Read::Done;
    default:
        // A damaged stream that the decoder could not resynchronise: what was decoded
        // so far has been delivered; the rest is lost.
        return frames ? Read::Data : Read::Failed;
    }
}

StreamFacts Decoder::facts() const
{
    StreamFacts f;
    mpg123_frameinfo2 info {};
    if (!m_handle || mpg123_info2(m_handle.get(), &info) != MPG123_OK)
        return f;
    // MPEG 1 gives 1; MPEG 2 and 2.5 both give 2.
    f.level = info.version == MPG123_1_0 ? 1 : 2;
    f.layer = info.layer;
    f.rate = info.rate;
    f.mode = info.mode;
    f.bitrate = info.bitrate;
    // The average is file bits × rate / sample frames / 1000. For example, 4,000,000 bytes at
    // 44100 Hz over 10,584,000 frames gives 32e6 × 44100 / 10,584,000 / 1000 ≈ 133 kbit/s. Any tag
    // bytes in the file count towards it.
    if (info.vbr != MPG123_CBR && m_fileBytes > 0 && m_rate > 0) {
        // For a variable bit rate file the first frame says little; its average does.
        const std::int64_t frames = lengthFrames();
        if (frames > 0)
            f.bitrate = static_cast<int>(std::llround(double(m_fileBytes) * 8.0 * double(m_rate)
                                                      / double(frames) / 1000.0));
    }
    return f;
}

std::int64_t Decoder::lengthFrames() const
{
    if (!m_handle || m_fileBytes < 0)
        return -1;
    const off_t length = mpg123_length(m_handle.get());
    return length < 0 ? -1 : static_cast<std::int64_t>(length);
}

std::int64_t Decoder::tellFrames() const
{
    if (!m_handle)
        return 0;
    const off_t pos = mpg123_tell(m_handle.get());
    // An error from mpg123_tell is reported as position 0.
    return pos < 0 ? 0 : static_cast<std::int64_t>(pos);
}

bool Decoder::seekFrames(std::int64_t frame)
{
    if (!m_handle || m_fileBytes < 0)
        return false;
    // The position is in sample frames; mpg123_seek returns the new offset, or a negative error
    // code.
    return mpg123_seek(m_handle.get(), static_cast<off_t>(frame), SEEK_SET) >= 0;
}

void Decoder::setEqualizer(const std::optional<EqualizerTable> &table)
{
    m_equalizer = table;
    if (!m_handle)
        return;
    // Reset first, so bands from an earlier table do not remain. With no table, the equalizer
    // stays flat.
    mpg123_reset_eq(m_handle.get());
    if (!table)
        return;
    // The first 32 entries are the left channel's bands; entries 32 to 63 are the right channel's.
    for (int band = 0; band < 32; ++band) {
        mpg123_eq2(m_handle.get(), MPG123_LEFT, band, equalizerFactor((*table)[band]));
        mpg123_eq2(m_handle.get(), MPG123_RIGHT, band, equalizerFactor((*table)[band + 32]));
    }
}

} // namespace zelbar::engine
