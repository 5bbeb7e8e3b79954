#pragma once
// Byte-built MPEG audio files for the tests of the MPEG information module: frames
// that hold only their four header bytes, ID3v1 tags field by field, ID3v2 blocks.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>

namespace mpegbytes {

// MPEG 1 Layer III, 128 kbit/s, 44100 Hz, joint stereo, no CRC, original: 417 bytes.
constexpr std::uint32_t Mpeg1L3_128 = 0xFFFB9064;
// The same at 192 kbit/s: 626 bytes.
constexpr std::uint32_t Mpeg1L3_192 = 0xFFFBB064;
// MPEG 1 Layer III, 32 kbit/s, 48000 Hz: 96 bytes, the shortest frame there is.
constexpr std::uint32_t Mpeg1L3_32_48k = 0xFFFB1464;

inline void putHeader(QByteArray &bytes, qsizetype at, std::uint32_t header)
{
    bytes[at] = char(header >> 24);
    bytes[at + 1] = char(header >> 16);
    bytes[at + 2] = char(header >> 8);
    bytes[at + 3] = char(header);
}

inline QByteArray word(std::uint32_t header)
{
    QByteArray bytes(4, '\0');
    putHeader(bytes, 0, header);
    return bytes;
}

// count frames of the given length, each starting with the header, the rest zeros.
inline QByteArray frames(std::uint32_t header, int length, int count)
{
    QByteArray bytes(qsizetype(length) * count, '\0');
    for (int i = 0; i < count; ++i)
        putHeader(bytes, qsizetype(i) * length, header);
    return bytes;
}

// Raw ID3v1 fields; each is placed as given and the rest of its width is zeros.
struct Tag {
    QByteArray marker = "TAG";
    QByteArray title, artist, album, year, comment;
    int genre = 255;
    int track = -1;  // when set, byte 125 becomes 0 and byte 126 the track
};

inline QByteArray tagBytes(const Tag &tag)
{
    QByteArray bytes(128, '\0');
    const auto place = [&bytes](int at, int width, const QByteArray &field) {
        for (int i = 0; i < width && i < field.size(); ++i)
            bytes[at + i] = field[i];
    };
    place(0, 3, tag.marker);
    place(3, 30, tag.title);
    place(33, 30, tag.artist);
    place(63, 30, tag.album);
    place(93, 4, tag.year);
    place(97, 30, tag.comment);
    if (tag.track >= 0) {
        bytes[125] = '\0';
        bytes[126] = char(tag.track);
    }
    bytes[127] = char(tag.genre);
    return bytes;
}

// The ten bytes of an ID3v2 tag header: "ID3", the major version and revision, the
// flags and the four bytes of the size as given (a well-formed size is syncsafe: seven
// bits a byte, see syncsafe).
inline QByteArray id3v2Header(int version, int revision, int flags, std::uint32_t sizeBytes)
{
    QByteArray bytes = "ID3";
    bytes += char(version);
    bytes += char(revision);
    bytes += char(flags);
    bytes += word(sizeBytes);
    return bytes;
}

// A tag size as the four syncsafe bytes of the header.
constexpr std::uint32_t syncsafe(int size)
{
    const auto s = std::uint32_t(size);
    return (s >> 21 & 0x7F) << 24 | (s >> 14 & 0x7F) << 16 | (s >> 7 & 0x7F) << 8 | (s & 0x7F);
}

// Bytes from a fixed pseudo-random sequence (as compressed picture data looks).
inline QByteArray noise(int size, std::uint32_t seed)
{
    QByteArray bytes(size, '\0');
    std::uint32_t x = seed;
    for (char &c : bytes) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    return bytes;
}

// An ID3v2.3 tag of exactly total bytes: a header and one picture frame of noise.
inline QByteArray id3v2(int total, std::uint32_t seed = 12345)
{
    const int body = total - 10;
    const int frameBody = body - 10;
    const QByteArray frameHeader = "APIC" + word(std::uint32_t(frameBody)) + QByteArray(2, '\0');
    return id3v2Header(3, 0, 0, syncsafe(body)) + frameHeader + noise(frameBody, seed);
}

inline std::string path(const QString &p) { return p.toStdString(); }

} // namespace mpegbytes
