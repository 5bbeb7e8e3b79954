// Writing and removing the ID3v1 tag at the end of a file, in place.
#include "mpeginfo/Id3v1Writer.h"

#include "mpeginfo/MPEGAudio.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelbar {

namespace {

std::string systemReason(int error)
{
    return std::strerror(error);
}

// The code point of the well-formed UTF-8 sequence at pos and its length; a byte that
// starts none gives -1 and the length 1.
std::pair<long, std::size_t> decodeAt(std::string_view s, std::size_t pos)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    long code = 0;
    long least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        return {-1, 1};
    }
    if (pos + length > s.size())
        return {-1, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80)
            return {-1, 1};
        code = (code << 6) | (byte(pos + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {-1, 1};
    return {code, length};
}

void putField(Id3v1Bytes &tag, std::size_t at, std::size_t width, std::string_view utf8)
{
    const std::string bytes = Id3v1Latin1(utf8);
    for (std::size_t i = 0; i < width; ++i)
        tag[at + i] = i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : ' ';
}

// An open file descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Fd(Fd &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd &operator=(Fd &&) = delete;
    int get() const { return m_fd; }
    // Closes now and reports a failure of the close (NFS reports write errors there).
    int close()
    {
        const int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

// Opens an existing regular file for reading and writing, never blocking and never
// creating; returns its descriptor and size.
Fd openRegular(const std::string &path, off_t &size)
{
    Fd fd(::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        throw TagWriteError(systemReason(errno), false);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw TagWriteError(systemReason(errno), false);
    if (!S_ISREG(st.st_mode))
        throw TagWriteError("not a regular file", false);
    size = st.st_size;
    return fd;
}

bool readFully(int fd, unsigned char *buffer, std::size_t length, off_t offset)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, buffer + done, length - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// The offset of the tag the file ends with, or -1 when it ends with none.
off_t tagOffset(int fd, off_t size)
{
    if (size < off_t(Id3v1TagSize))
        return -1;
    const off_t at = size - off_t(Id3v1TagSize);
    unsigned char marker[3];
    if (!readFully(fd, marker, sizeof marker, at))
        throw TagWriteError(systemReason(errno ? errno : EIO), true);
    return std::memcmp(marker, "TAG", 3) == 0 ? at : -1;
}

} // namespace

std::uint8_t GenreIndexOf(std::string_view name)
{
    for (std::size_t i = 0; i < GenreNames.size(); ++i)
        if (GenreNames[i] == name)
            return static_cast<std::uint8_t>(i);
    return Id3v1NoGenre;
}

std::string Id3v1Latin1(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const auto [code, length] = decodeAt(utf8, pos);
        out.push_back(code >= 0 && code < 256 ? static_cast<char>(code) : '?');
        pos += length;
    }
    return out;
}

Id3v1Bytes BuildId3v1Tag(const Id3v1Fields &fields)
{
    Id3v1Bytes tag{};
    std::memcpy(tag.data(), "TAG", 3);
    putField(tag, 3, 30, fields.Title);
    putField(tag, 33, 30, fields.Artist);
    putField(tag, 63, 30, fields.Album);
    putField(tag, 93, 4, fields.Year);
    putField(tag, 97, 30, fields.Comment);
    tag[127] = fields.Genre;
    return tag;
}

TagPlace WriteId3v1Tag(const std::string &path, const Id3v1Bytes &tag)
{
    off_t size = 0;
    Fd fd = openRegular(path, size);
    const off_t existing = tagOffset(fd.get(), size);
    const bool append = existing < 0;
    const off_t at = append ? size : existing;

    // What went wrong, with the file put back to its old length when the tag was to
    // be appended, so that the audio never ends in a part of a tag.
    const auto fail = [&](int error) {
        if (append) {
            while (::ftruncate(fd.get(), size) != 0 && errno == EINTR) {
            }
            ::fsync(fd.get());
        }
        throw TagWriteError(systemReason(error), true);
    };

    ssize_t written;
    do {
        written = ::pwrite(fd.get(), tag.data(), tag.size(), at);
    } while (written < 0 && errno == EINTR);
    if (written < 0)
        fail(errno);
    if (std::size_t(written) != tag.size())
        fail(ENOSPC); // a short write: the disk or the file size limit is full
    if (::fsync(fd.get()) != 0)
        fail(errno);
    Id3v1Bytes back{};
    if (!readFully(fd.get(), back.data(), back.size(), at) || back != tag)
        fail(EIO);
    if (fd.close() != 0)
        throw TagWriteError(systemReason(errno), true);
    return append ? TagPlace::Appended : TagPlace::Replaced;
}

bool RemoveId3v1Tag(const std::string &path)
{
    off_t size = 0;
    Fd fd = openRegular(path, size);
    const off_t at = tagOffset(fd.get(), size);
    if (at < 0)
        return false;
    int result;
    do {
        result = ::ftruncate(fd.get(), at);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
        throw TagWriteError(systemReason(errno), true);
    if (::fsync(fd.get()) != 0)
        throw TagWriteError(systemReason(errno), true);
    if (fd.close() != 0)
        throw TagWriteError(systemReason(errno), true);
    return true;
}

} // namespace zelbar
