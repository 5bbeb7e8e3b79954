// The text helpers of the MPEG information module: UTF-8 character counts, trimming, and
// the file-name and folder parts of a path.
#include "mpeginfo/Text.h"

namespace zelbar::text {

namespace {
// A continuation byte has the bit pattern 10xxxxxx.
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

std::size_t charBytes(std::string_view s, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(s[pos]);
    std::size_t length = 1;
    // Only leads C2 to F4 start a multi-byte sequence; C0, C1, F5 to FF and a stray continuation
    // byte stay one byte long.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    // A sequence cut off by the end of the text counts as one byte, so callers never read past the
    // end.
    if (pos + length > s.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(s[pos + i])))
            return 1;
    return length;
}

std::size_t charCount(std::string_view s)
{
    std::size_t count = 0;
    // Each malformed byte adds one to the count, because charBytes returns 1 for it.
    for (std::size_t pos = 0; pos < s.size(); pos += charBytes(s, pos))
        ++count;
    return count;
}

std::string_view leftChars(std::string_view s, std::size_t n)
{
    std::size_t pos = 0;
    // Stops at the end of the text when n exceeds the count; for "é" (C3 A9) and n = 1, pos
    // becomes 2.
    for (std::size_t i = 0; i < n && pos < s.size(); ++i)
        pos += charBytes(s, pos);
    return s.substr(0, pos);
}

std::string fromLatin1(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out += fromCode(static_cast<unsigned char>(c));
    return out;
}

std::string fromCode(unsigned code)
{
    // Only the low byte counts; 0xE9 becomes C3 A9.
    code &= 0xFF;
    if (code < 0x80)
        return std::string(1, static_cast<char>(code));
    return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
}

std::string_view trimTrailing(std::string_view s)
{
    s = s.substr(0, s.find('\0'));
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string_view trimBoth(std::string_view s)
{
    s = trimTrailing(s);
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    return s;
}

std::string_view fileNamePart(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view folderPart(std::string_view path)
{
    const auto slash = path.rfind('/');
    // The folder keeps its trailing slash, so folderPart plus fileNamePart gives the path again.
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

} // namespace zelbar::text
