// Bytes as text and back, keeping every byte that is not UTF-8.
#include "LocalText.h"

namespace zelbar {

namespace {

// Adding a byte 0x80..0xFF to this base gives U+DC80..U+DCFF: 0xE9 becomes U+DCE9, and subtracting
// the base gives 0xE9 again.
constexpr char16_t KeptByteBase = 0xDC00; // U+DC80..U+DCFF hold the bytes 0x80..0xFF

// Bytes below 0x80 are the same characters in Latin-1 and UTF-8, so such input can take the direct
// Latin-1 path.
bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool isKeptByte(char16_t unit)
{
    return unit >= 0xDC80 && unit <= 0xDCFF;
}

// The length of the well-formed UTF-8 sequence at `at` (its code point in `cp`), or 0.
int sequenceAt(const unsigned char *data, qsizetype size, qsizetype at, char32_t &cp)
{
    const unsigned char lead = data[at];
    int length = 0;
    char32_t min = 0;
    // 0xC0 and 0xC1 are left out because they only start overlong two-byte forms, and leads above
    // 0xF4 would give values past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the bytes is rejected, so its lead byte is kept on its
    // own.
    if (at + length > size)
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char c = data[at + i];
        if ((c & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, which
        // is at least 0x800, so the length is 3.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (cp < min || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

QString fromLocalBytes(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    // fromUtf8 drops a byte order mark at the start, which is text of its own here.
    if (bytes.isValidUtf8() && !bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    // A rejected byte consumes only itself, so the bytes after it are tried again as starts of
    // sequences: "Caf\xE9" gives "Caf" and then U+DCE9.
    for (qsizetype at = 0; at < size;) {
        const unsigned char c = data[at];
        if (c < 0x80) {
            text.append(QChar(c));
            ++at;
            continue;
        }
        char32_t cp = 0;
        const int length = sequenceAt(data, size, at, cp);
        if (length == 0) {
            text.append(QChar(char16_t(KeptByteBase + c)));
            ++at;
            continue;
        }
        // A code point above U+FFFF becomes a surrogate pair: U+1F600 leaves 0xF600, giving 0xD800
        // + 0x3D = U+D83D and 0xDC00 + 0x200 = U+DE00.
        if (cp >= 0x10000) {
            const char32_t rest = cp - 0x10000;
            text.append(QChar(char16_t(0xD800 + (rest >> 10))));
            text.append(QChar(char16_t(0xDC00 + (rest & 0x3FF))));
        } else {
            text.append(QChar(char16_t(cp)));
        }
        at += length;
    }
    return text;
}

QByteArray toLocalBytes(QStringView text)
{
    // Text without any surrogate holds no kept bytes, so plain UTF-8 encoding gives its bytes.
    bool plain = true;
    for (const QChar c : text) {
        if (c.isSurrogate()) {
            plain = false;
            break;
        }
    }
    if (plain)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size() * 3);
    // Encodes one code point as UTF-8 in one to four bytes, by the range it falls in.
    const auto put = [&out](char32_t cp) {
        if (cp < 0x80) {
            out.append(char(cp));
        } else if (cp < 0x800) {
            out.append(char(0xC0 | (cp >> 6)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.append(char(0xE0 | (cp >> 12)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        } else {
            out.append(char(0xF0 | (cp >> 18)));
            out.append(char(0x80 | ((cp >> 12) & 0x3F)));
            out.append(char(0x80 | ((cp >> 6) & 0x3F)));
            out.append(char(0x80 | (cp & 0x3F)));
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Whole pairs are taken first, so a low surrogate that completes a pair is never read as a
        // kept byte.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            put(QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (isKeptByte(unit)) {
            out.append(char(unit - KeptByteBase));
        } else if (QChar::isSurrogate(unit)) {
            put(0xFFFD);
        } else {
            put(unit);
        }
    }
    return out;
}

QStringList fromLocalArguments(int argc, char **argv)
{
    QStringList arguments;
    // Counting from 1 skips the program's name, and the loop also ends at a null entry before
    // argc.
    for (int i = 1; i < argc && argv[i]; ++i)
        arguments << fromLocalBytes(QByteArrayView(argv[i]));
    return arguments;
}

} // namespace zelbar
