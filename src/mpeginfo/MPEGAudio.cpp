// TMPEGAudio: reading a file's tags and frames into the facts it reports.
#include "mpeginfo/MPEGAudio.h"

#include "mpeginfo/FileFacts.h"
#include "mpeginfo/Text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelbar {

StreamReadError::StreamReadError() : std::runtime_error("Stream read error") {}

namespace {

constexpr std::size_t TitleChars = 30;
constexpr std::size_t VolumeLabelChars = 20;
constexpr std::size_t TagSize = 128;
// The scan reads the start of a file, and the start of the audio behind its ID3v2 tags,
// in one small block, since the first header usually stands there, and larger blocks
// after that.
constexpr std::size_t FirstBlock = 4096;
constexpr std::size_t NextBlock = 65536;
constexpr std::int64_t DispatchEvery = 300;

void resetRecord(TMPEGFileInfo &info)
{
    info = TMPEGFileInfo{};
    info.TagMarker = "BAD";
    info.Title = "[notag]";
    info.Artist = "[notag]";
    info.Album = "[notag]";
    info.Year = "    ";
    info.Comment = "[notag]";
    info.Genre = 255;
}

std::string cutChars(std::string_view s, std::size_t n) { return std::string(text::leftChars(s, n)); }

// The path made absolute against the current folder, with "." and ".." resolved by
// name (as the file dialogs and playlists give paths); an empty path stays empty.
std::string expandPath(const std::string &path)
{
    if (path.empty())
        return {};
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    if (error)
        return path;
    return full.lexically_normal().string();
}

std::uint32_t bigEndian(const unsigned char *bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | std::uint32_t(bytes[3]);
}

// One open file, read only, closed when the object goes (also when a read error
// leaves). Opened without blocking, so that a named pipe does not hang the read: its
// size is 0, which ends the read at once.
class InputFile {
public:
    explicit InputFile(const std::string &path)
        : m_fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC))
    {
    }
    ~InputFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    bool stat(struct stat &st) const { return ::fstat(m_fd, &st) == 0; }

    // Reads exactly n bytes at an offset; a failure or a file that ends early is a read
    // error.
    void readAt(std::int64_t offset, unsigned char *to, std::size_t n)
    {
        while (n > 0) {
            const ssize_t got = ::pread(m_fd, to, n, offset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                throw StreamReadError();
            to += got;
            offset += got;
            n -= static_cast<std::size_t>(got);
        }
    }

private:
    int m_fd;
};

// The blocks of the scan; bytes already in the current block are served from it.
class ScanBuffer {
public:
    ScanBuffer(InputFile &file, std::int64_t size) : m_file(file), m_size(size) {}

    // The n bytes at an offset (which must lie wholly inside the file), from the current
    // block, or from a new small block that starts there. Only the forward walk over the
    // ID3v2 tags and the start of the scan ask for them.
    const unsigned char *bytesAt(std::int64_t offset, std::size_t n)
    {
        if (offset < m_start || offset + std::int64_t(n) > m_start + m_length) {
            m_start = offset;
            fill(FirstBlock);
        }
        return m_bytes.get() + (offset - m_start);
    }
    // The byte at a file offset; the scan asks for growing offsets only.
    unsigned char byteAt(std::int64_t offset)
    {
        if (offset >= m_start + m_length) {
            m_start += m_length;
            fill(NextBlock);
        }
        return m_bytes[static_cast<std::size_t>(offset - m_start)];
    }
    // The offset of the first byte of the value at or after an offset that the scan has
    // reached (the next one to read), reading on as needed; the size when none is left.
    std::int64_t find(std::int64_t from, unsigned char value)
    {
        while (from < m_size) {
            if (from >= m_start + m_length) {
                m_start += m_length;
                fill(NextBlock);
            }
            const unsigned char *begin = m_bytes.get() + (from - m_start);
            const auto *hit = static_cast<const unsigned char *>(
                std::memchr(begin, value, static_cast<std::size_t>(m_start + m_length - from)));
            if (hit)
                return m_start + (hit - m_bytes.get());
            from = m_start + m_length;
        }
        return m_size;
    }
    std::uint32_t wordAt(std::int64_t offset)
    {
        unsigned char bytes[4];
        readAt(offset, bytes, 4);
        return bigEndian(bytes);
    }
    void readAt(std::int64_t offset, unsigned char *to, std::size_t n)
    {
        if (offset >= m_start && offset + std::int64_t(n) <= m_start + m_length)
            std::memcpy(to, m_bytes.get() + (offset - m_start), n);
        else
            m_file.readAt(offset, to, n);
    }

private:
    // Reads the next block of at most the given size at m_start.
    void fill(std::size_t block)
    {
        m_length = std::min<std::int64_t>(m_size - m_start, std::int64_t(block));
        if (m_capacity < block) {
            m_bytes = std::make_unique_for_overwrite<unsigned char[]>(block);
            m_capacity = block;
        }
        m_file.readAt(m_start, m_bytes.get(), static_cast<std::size_t>(m_length));
    }

    InputFile &m_file;
    std::int64_t m_size;
    std::int64_t m_start = 0;
    std::int64_t m_length = 0;
    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_capacity = 0;
};

// The length of the ID3v2 tag whose header the ten bytes are, footer included; 0 when
// they are no tag header or its size is damaged (a size byte with its top bit set,
// where the size is a syncsafe integer of seven bits a byte).
std::int64_t id3v2TagLength(const unsigned char *h)
{
    if (h[0] != 'I' || h[1] != 'D' || h[2] != '3' || h[3] < 2 || h[3] > 4 || h[4] == 0xFF)
        return 0;
    if ((h[6] | h[7] | h[8] | h[9]) & 0x80)
        return 0;
    const std::int64_t body = std::int64_t{h[6]} << 21 | std::int64_t{h[7]} << 14 |
                              std::int64_t{h[8]} << 7 | std::int64_t{h[9]};
    constexpr unsigned char FooterFlag = 0x10;
    const bool footer = h[3] == 4 && (h[5] & FooterFlag);
    return 10 + body + (footer ? 10 : 0);
}

// The offset where the audio starts behind the ID3v2 tags at the start of the file
// (some writers put two or more one after another); 0 when the file starts with none.
// A tag with a damaged header, or one that would end past the end of the file, is no
// tag: the scan goes through its bytes like through any others.
std::int64_t audioStart(ScanBuffer &buffer, std::int64_t size)
{
    std::int64_t start = 0;
    while (start + 10 <= size) {
        const std::int64_t length = id3v2TagLength(buffer.bytesAt(start, 10));
        if (length == 0 || length > size - start)
            break;
        start += length;
    }
    return start;
}

// The length in bytes of the frame that the record's header starts, as the frames
// really follow each other. The record's FrameLength uses one formula for every
// version and layer, which is the real length only for Layers II and III at MPEG 1
// (Layer I frames are a third of it, Layer III frames at MPEG 2 and 2.5 half of it),
// so the next header is looked for here.
std::int64_t streamFrameLength(const TMPEGFileInfo &info)
{
    const std::int64_t bits = std::int64_t{info.BitRate} * 1000;
    const std::int64_t padding = info.Padding ? 1 : 0;
    if (info.Layer == 1)
        return (12 * bits / info.SampleRate + padding) * 4;
    if (info.Layer == 3 && info.Version != 1)
        return 72 * bits / info.SampleRate + padding;
    return 144 * bits / info.SampleRate + padding;
}

// Decodes the header that should stand one frame after the valid one at headerOffset
// into the record (which then holds its values); false when it is not valid or does
// not lie wholly inside the file.
bool confirmHeader(ScanBuffer &buffer, std::int64_t size, std::int64_t headerOffset,
                   TMPEGFileInfo &info)
{
    const std::int64_t frame = streamFrameLength(info);
    if (size - headerOffset - frame + (info.ErrorProt ? 2 : 0) <= 0)
        return false;
    const std::int64_t next = headerOffset + frame;
    if (next + 4 > size)
        return false;
    unsigned char bytes[4];
    buffer.readAt(next, bytes, 4);
    return DecodeFrameHeader(bigEndian(bytes), info);
}

// The ID3v1 tag in the last 128 bytes, or the file name as title when there is none.
void readTag(ScanBuffer &buffer, std::int64_t size, TMPEGFileInfo &info)
{
    unsigned char tag[TagSize];
    buffer.readAt(size - std::int64_t(TagSize), tag, TagSize);
    const auto field = [&tag](std::size_t from, std::size_t length) {
        return std::string_view(reinterpret_cast<const char *>(tag) + from, length);
    };
    if (field(0, 3) != "TAG") {
        info.Title = cutChars(text::fileNamePart(info.FileName), TitleChars);
        return;
    }
    info.TagMarker = text::fromLatin1(text::trimTrailing(field(0, 3)));
    info.Title = text::fromLatin1(text::trimTrailing(field(3, 30)));
    info.Artist = text::fromLatin1(text::trimTrailing(field(33, 30)));
    info.Album = text::fromLatin1(text::trimTrailing(field(63, 30)));
    const std::string_view year = field(93, 4);
    info.Year = text::fromLatin1(year.substr(0, year.find('\0')));
    // The comment runs over the track byte: an ID3v1.1 tag ends its comment with a zero
    // byte and the track number, an older one fills all 30 bytes with text.
    info.Comment = text::fromLatin1(text::trimTrailing(field(97, 30)));
    info.Track = tag[126];
    info.Genre = tag[127];
}

} // namespace

struct TMPEGAudio::ReadResult {
    TMPEGFileInfo info;
    FileDateTime fileDate;
    std::int32_t headerOffset = 0;
};

TMPEGAudio::TMPEGAudio() : FormatSettings(localeFormatSettings()) {}

void TMPEGAudio::SetFileName(const std::string &path)
{
    m_info.FileName = path;
    ReadFileInfo();
}

void TMPEGAudio::ReadFileInfo()
{
    // The read works on its own copy and publishes it at the end: a nested read started
    // by a handler during the scan then cannot disturb this one (see the header).
    ReadResult result;
    result.fileDate = m_fileDate;
    result.headerOffset = m_headerOffset;
    const auto publish = [this, &result] {
        m_info = std::move(result.info);
        m_fileDate = result.fileDate;
        m_headerOffset = result.headerOffset;
        FormatText(m_formatTemplate);
    };
    // A copy: a nested read replaces the record's path while this one runs.
    const std::string keptPath = m_info.FileName;
    try {
        readInto(result, keptPath);
    } catch (...) {
        publish();
        throw;
    }
    publish();
}

void TMPEGAudio::readInto(ReadResult &result, const std::string &keptPath)
{
    TMPEGFileInfo &info = result.info;
    resetRecord(info);
    info.FileName = expandPath(keptPath);

    InputFile file(info.FileName);
    struct stat st{};
    bool exists = false;
    if (file.isOpen())
        exists = file.stat(st) && !S_ISDIR(st.st_mode);
    else
        exists = ::stat(info.FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
    if (!exists) {
        info.Title = cutChars("[not found: " + std::string(text::fileNamePart(keptPath)) + "]",
                              TitleChars);
        return;
    }
    result.headerOffset = 0;
    if (!file.isOpen())
        return;
    const std::int64_t size = st.st_size;
    if (size <= 5)
        return;

    ScanBuffer buffer(file, size);
    // The words inside an ID3v2 tag are no audio: the scan starts behind the tags (the
    // cover art they often hold is full of header-like words, some of which even find
    // a confirming word one frame further on).
    const std::int64_t start = audioStart(buffer, size);

    const std::int32_t age = filefacts::dosFileAge(st.st_mtime);
    const FileDateTime date = filefacts::dateTimeFromDos(age);
    // Files of 2 GiB or more do not fit the 32-bit length; they are read whole all the
    // same and show the largest length.
    const auto length = static_cast<std::int32_t>(std::min<std::int64_t>(size, INT32_MAX));
    info.FileAge = age;
    result.fileDate = date;
    info.VolumeLabel = cutChars(filefacts::volumeLabelOfDevice(st.st_dev), VolumeLabelChars);
    info.FileLength = length;

    // A header counts when the header one frame length further on is valid too. One
    // that is not confirmed does not end the scan: binary data in front of the audio
    // (an ID3v2 tag whose header is damaged, another kind of tag, junk behind the tag)
    // holds words that look like headers (about one in five thousand of compressed data
    // such as a picture), and stopping at the first of them would leave such files
    // without facts. The scan goes on with the next byte.
    //
    // Each pass decodes the four bytes last read, and reads one more byte when they are
    // no confirmed header; a dispatch follows every 300th byte read. The bytes of the
    // ID3v2 tags count as read: the dispatches that reading them would have made are
    // made when the scan starts behind them. Where the four bytes hold no 0xFF, the
    // passes up to the next 0xFF can only fail on the sync bits, so they are made at
    // once: the bytes are skipped and the dispatches that their reading would have made
    // are made. A pass that ends with the whole file read is the last one.
    const auto dispatchUpTo = [this](std::int64_t from, std::int64_t to) {
        // One dispatch for every multiple of the interval in (from, to].
        for (std::int64_t n = from / DispatchEvery + 1; n * DispatchEvery <= to; ++n)
            if (ProcessPendingMessages)
                ProcessPendingMessages();
    };
    const auto holdsFF = [](std::uint32_t word) {
        return (word >> 24) == 0xFF || (word >> 16 & 0xFF) == 0xFF || (word >> 8 & 0xFF) == 0xFF ||
               (word & 0xFF) == 0xFF;
    };
    std::int64_t bytesRead = std::min(start + 4, size);
    std::uint32_t header = bytesRead < size ? bigEndian(buffer.bytesAt(start, 4)) : 0;
    dispatchUpTo(4, bytesRead);
    bool confirmed = false;
    while (bytesRead < size) {
        if ((header & 0xFFE00000u) == 0xFFE00000u && DecodeFrameHeader(header, info))
            confirmed = confirmHeader(buffer, size, bytesRead - 4, info);
        if (confirmed) {
            dispatchUpTo(bytesRead - 1, bytesRead);
            break;
        }
        header = header << 8 | buffer.byteAt(bytesRead);
        ++bytesRead;
        dispatchUpTo(bytesRead - 1, bytesRead);
        if (bytesRead >= size)
            break;
        if (!holdsFF(header)) {
            const std::int64_t next = std::min(buffer.find(bytesRead, 0xFF) + 4, size);
            dispatchUpTo(bytesRead, next);
            bytesRead = next;
            if (bytesRead >= size)
                break;
            header = buffer.wordAt(bytesRead - 4);
        }
    }
    result.headerOffset = static_cast<std::int32_t>(std::min<std::int64_t>(bytesRead - 4, INT32_MAX));

    if (confirmed) {
        if (size > std::int64_t(TagSize))
            readTag(buffer, size, info);
        return;
    }
    const std::string fileName = std::move(info.FileName);
    resetRecord(info);
    info.FileName = fileName;
    info.FileAge = age;
    info.FileLength = length;
}

void TMPEGAudio::ClearInfo()
{
    resetRecord(m_info);
    FormatText(m_formatTemplate);
}

bool TMPEGAudio::IsValid() const { return IsValidInfo(m_info); }

std::string DriveVolumeLabel(const std::string &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return filefacts::volumeLabelOfDevice(st.st_dev);
}

} // namespace zelbar
