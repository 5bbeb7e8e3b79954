#pragma once
// Writing and removing the ID3v1 tag of an audio file in place.
//
// A tag is the last 128 bytes of a file: "TAG", title 30, artist 30, album 30, year 4,
// comment 30 (all 30 bytes are comment; no track number is written) and the genre
// number. The texts are given as UTF-8 and stored as Latin-1, as the format defines:
// a character that Latin-1 lacks, and every byte of a malformed UTF-8 sequence, is
// stored as "?". Each field is padded at its end with blanks, or cut, to its width.
//
// Safety of the audio: only the tag's own bytes are ever changed. Writing puts the
// 128 bytes in one pwrite either over the tag the file ends with or behind its last
// byte, flushes them to the disk and reads them back; an append that fails on the way
// (a full disk, a short write, a failed flush or read-back) cuts the file back to the
// size it had, so a failed write never leaves a half tag behind the audio. Removing
// only shortens a file that ends with "TAG" 128 bytes from its end, by exactly those
// 128 bytes. Only regular files are opened for writing (never created): a folder, a
// pipe or a device is refused before a byte is touched, and opening never blocks.
//
// Failures throw TagWriteError, whose what() is the system's reason; opened() tells
// whether the file had been opened (a failure to open leaves it untouched for sure).
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zelbar {

inline constexpr std::size_t Id3v1TagSize = 128;
// The genre number written for "no genre".
inline constexpr std::uint8_t Id3v1NoGenre = 126;

using Id3v1Bytes = std::array<unsigned char, Id3v1TagSize>;

struct Id3v1Fields {
    std::string Title;   // UTF-8
    std::string Artist;
    std::string Album;
    std::string Year;
    std::string Comment;
    std::uint8_t Genre = Id3v1NoGenre;
};

class TagWriteError : public std::runtime_error {
public:
    TagWriteError(const std::string &reason, bool opened)
        : std::runtime_error(reason), m_opened(opened)
    {
    }
    bool opened() const { return m_opened; }

private:
    bool m_opened;
};

// The index 0 to 125 of the first entry of GenreNames equal to the name (letter case
// included), else 126.
std::uint8_t GenreIndexOf(std::string_view name);

// UTF-8 text as Latin-1 bytes, "?" for what Latin-1 cannot hold.
std::string Id3v1Latin1(std::string_view utf8);

// The 128 bytes of the tag for the fields.
Id3v1Bytes BuildId3v1Tag(const Id3v1Fields &fields);

enum class TagPlace { Appended, Replaced };

// Writes the tag over the one the file ends with, or appends it when the file has
// none (a file shorter than 128 bytes included). Returns where it went.
TagPlace WriteId3v1Tag(const std::string &path, const Id3v1Bytes &tag);

// Cuts the tag off the end of the file; true when there was one, false (the file
// unchanged) when there was none.
bool RemoveId3v1Tag(const std::string &path);

} // namespace zelbar
