#pragma once
// Text helpers of the MPEG information module. Texts are UTF-8; "characters" are code
// points, and a byte that starts no well-formed sequence counts as one character, so
// that a file name in another encoding is still cut and aligned sensibly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zelbar::text {

// Number of bytes of the character that starts at pos (1 to 4).
std::size_t charBytes(std::string_view s, std::size_t pos);
std::size_t charCount(std::string_view s);
// The first n characters.
std::string_view leftChars(std::string_view s, std::size_t n);
// Latin-1 bytes as UTF-8.
std::string fromLatin1(std::string_view bytes);
// The character of a code point below 256, as UTF-8.
std::string fromCode(unsigned code);
// Cut at the first zero byte, then drop trailing blanks and zero bytes; leading blanks
// stay (the cleaning of tag fields).
std::string_view trimTrailing(std::string_view s);
// trimTrailing, then drop leading blanks.
std::string_view trimBoth(std::string_view s);
// The last path component (after the last "/").
std::string_view fileNamePart(std::string_view path);
// Everything up to and including the last "/".
std::string_view folderPart(std::string_view path);

} // namespace zelbar::text
