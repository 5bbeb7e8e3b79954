// TMPEGAudio::FormatText: filling a template with the facts of the current file.
#include "mpeginfo/FormatText.h"

#include "mpeginfo/MPEGAudio.h"
#include "mpeginfo/Text.h"

#include <clocale>
#include <cstdio>
#include <langinfo.h>

namespace zelbar {

namespace {

// Appended in place of everything from an unmatched '%' to the end of the template; FormatText
// stops there, so the text after that '%' never appears in the result.
constexpr std::string_view ErrorText = "<<<ERROR!!! No end of item definition!>>>";
// Widths above this are taken as this: a template cannot ask for gigabytes of fill.
constexpr long MaxWidth = 65535;

// Indexed by the version number DecodeFrameHeader stores: 1 for MPEG 1, 2 for MPEG 2, 3 for MPEG
// 2.5, and 0 for the reserved bit pattern.
constexpr std::string_view VersionNames[4] = {"Unknown", "1.0", "2.0", "2.5"};
constexpr std::string_view LayerNames[4] = {"Unknown", "I", "II", "III"};
// Indexed by the two mode bits of the header; the STEREO keyword counts only index 3 as mono.
constexpr std::string_view ModeNames[4] = {"Stereo", "Joint-Stereo", "Dual-Channel",
                                           "Single-Channel"};

// An index of 4 or more falls back to entry 0, which for ModeNames is "Stereo" rather than an
// unknown name.
std::string_view nameOf(const std::string_view (&names)[4], unsigned index)
{
    return index < 4 ? names[index] : names[0];
}

// The field with the given index (from 0) when the text is split at any of the
// separators; empty when the text has fewer fields.
std::string_view field(std::string_view s, std::size_t index, std::string_view separators)
{
    std::size_t start = 0;
    // Skips index fields: each pass moves start past the next separator. For "T,R:30" with
    // separators ",:" and index 2, start goes 0, 2, 4, and the result is "30". Two separators in a
    // row give an empty field.
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t end = s.find_first_of(separators, start);
        if (end == std::string_view::npos)
            return {};
        start = end + 1;
    }
    const std::size_t end = s.find_first_of(separators, start);
    return s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// Only ASCII letters change; the bytes of multibyte UTF-8 characters pass through untouched.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// A signed decimal number of 32 bits, leading blanks allowed; false for anything else.
bool toInteger(std::string_view s, long &value)
{
    // Only leading blanks are skipped; a trailing blank fails the digit test below.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return false;
    long long magnitude = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        magnitude = magnitude * 10 + (c - '0');
        // Stops at 2^31 so the magnitude cannot overflow, while still letting "-2147483648"
        // through; the sign check below rejects "2147483648" once it stays positive.
        if (magnitude > 2147483648LL)
            return false;
    }
    if (negative)
        magnitude = -magnitude;
    if (magnitude > 2147483647LL)
        return false;
    // value is written only on success; both callers reset their variable when this returns false.
    value = static_cast<long>(magnitude);
    return true;
}

bool isNumeric(std::string_view s)
{
    // Dots count as numeric, so a name such as "1.5" takes the character-code path but fails
    // toInteger there.
    return !s.empty() && s.find_first_not_of("0123456789.") == std::string_view::npos;
}

std::string repeat(std::string_view fill, std::size_t n)
{
    // fill is one character, possibly several UTF-8 bytes; a one-byte fill takes the direct
    // constructor.
    if (fill.size() == 1)
        return std::string(n, fill[0]);
    std::string out;
    out.reserve(fill.size() * n);
    for (std::size_t i = 0; i < n; ++i)
        out += fill;
    return out;
}

std::string twoDigits(int n)
{
    char digits[16];
    // "%02d" only pads: 5 gives "05", 100 stays "100".
    std::snprintf(digits, sizeof digits, "%02d", n);
    return digits;
}

// n / d rounded to the nearest whole number, halves away from zero.
long long roundedQuotient(long long n, long long d)
{
    // C++ division truncates toward zero, so the remainder decides the rounding; d must be
    // positive (callers pass 1024, 1048576 and 100). For 1536/1024, q is 1 and r is 512, and 2 *
    // 512 >= 1024 gives 2; for -1536 it gives -2.
    const long long q = n / d;
    const long long r = n % d;
    if (2 * (r < 0 ? -r : r) >= d)
        return n < 0 ? q - 1 : q + 1;
    return q;
}

std::string groupedNumber(long long value, const TFormatSettings &settings)
{
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that starts a group of three counted from the right:
        // for 1234567 (seven digits) that is at i = 1 and i = 4, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += settings.ThousandSeparator;
        out += digits[i];
    }
    return out;
}

// tenths / 10 with one decimal, as "%.1f" writes it.
std::string oneDecimal(long long tenths, const TFormatSettings &settings)
{
    // For LENGTHMB with 5000000 bytes the tenths are 48, which gives "4" + "." + "8".
    const long long whole = (tenths < 0 ? -tenths : tenths) / 10;
    const long long decimal = (tenths < 0 ? -tenths : tenths) % 10;
    return (tenths < 0 ? "-" : "") + std::to_string(whole) + settings.DecimalSeparator +
           std::to_string(decimal);
}

std::string yesNo(bool value) { return value ? "Yes" : "No"; }
// A blank, not an empty string, so star columns keep their width.
std::string star(bool value) { return value ? "*" : " "; }

using Value = std::string (*)(const TMPEGAudio &);

// One template keyword. value computes the text from the object. align and width are the defaults
// FormatItem uses when an item gives no valid alignment letter.
struct Keyword {
    std::string_view longName;
    std::string_view shortName;
    Value value;
    char align;
    long width;
};

std::string trimmed(const std::string &s) { return std::string(text::trimBoth(s)); }

// Tested in this order.
const Keyword Keywords[] = {
    {"NEWLINE", "NL", [](const TMPEGAudio &) -> std::string { return "\r\n"; }, 'L', 2},
    {"SOFTNEWLINE", "#", [](const TMPEGAudio &) { return std::string(); }, 'L', 0},
    {"TAB", "TB", [](const TMPEGAudio &) -> std::string { return "\t"; }, 'L', 1},
    {"FILENAME", "FN",
     [](const TMPEGAudio &m) { return std::string(text::fileNamePart(m.FileName())); }, 'L', 40},
    {"FILEPATH", "FP",
     [](const TMPEGAudio &m) { return std::string(text::folderPart(m.FileName())); }, 'L', 40},
    {"VOLUMELABEL", "VL",
     [](const TMPEGAudio &m) {
         const std::string &label = m.VolumeLabel();
         const auto cut = label.find_last_of("\\:");
         // Keeps only what follows the last backslash or colon of the label.
         return cut == std::string::npos ? label : label.substr(cut + 1);
     },
     'L', 11},
    {"TITLE", "T", [](const TMPEGAudio &m) { return trimmed(m.Title()); }, 'L', 30},
    {"ARTIST", "A", [](const TMPEGAudio &m) { return trimmed(m.Artist()); }, 'L', 30},
    {"ALBUM", "ALB", [](const TMPEGAudio &m) { return trimmed(m.Album()); }, 'L', 35},
    {"YEAR", "Y", [](const TMPEGAudio &m) { return trimmed(m.Year()); }, 'L', 4},
    {"COMMENT", "CMNT", [](const TMPEGAudio &m) { return trimmed(m.Comment()); }, 'L', 30},
    {"GENRE", "G", [](const TMPEGAudio &m) { return m.GenreName(); }, 'L', 25},
    {"GENRENR", "GNR", [](const TMPEGAudio &m) { return std::to_string(m.Genre()); }, 'R', 3},
    {"TRACK", "TR", [](const TMPEGAudio &m) { return std::to_string(m.Track()); }, 'R', 3},
    {"DURATION", "D", [](const TMPEGAudio &m) { return std::to_string(m.Duration()); }, 'R', 4},
    {"DURATIONCOMMA", "DC",
     [](const TMPEGAudio &m) { return groupedNumber(m.Duration(), m.FormatSettings); }, 'R', 5},
    {"DURATIONFORM", "DF",
     [](const TMPEGAudio &m) {
         // As a time of day without the hours.
         const int seconds = m.Duration();
         // Minutes are taken modulo 60, so hours are dropped: 3725 seconds gives 62 % 60 = 2
         // minutes and 5 seconds, "02:05".
         return twoDigits(seconds / 60 % 60) + m.FormatSettings.TimeSeparator +
                twoDigits(seconds % 60);
     },
     'R', 5},
    {"LENGTH", "L", [](const TMPEGAudio &m) { return std::to_string(m.FileLength()); }, 'R', 9},
    {"FILEDATE", "FD",
     [](const TMPEGAudio &m) {
         const FileDateTime &d = m.FileDate();
         char year[16];
         std::snprintf(year, sizeof year, "%04d", d.Year);
         // Day, month and year are joined with fixed dots, not with a locale separator.
         return twoDigits(d.Day) + "." + twoDigits(d.Month) + "." + year;
     },
     'L', 10},
    {"FILETIME", "FT",
     [](const TMPEGAudio &m) {
         const FileDateTime &d = m.FileDate();
         const std::string &sep = m.FormatSettings.TimeSeparator;
         // Unlike FILEDATE, the time parts use the locale's separator from FormatSettings.
         return twoDigits(d.Hour) + sep + twoDigits(d.Minute) + sep + twoDigits(d.Second);
     },
     'L', 8},
    {"LENGTHCOMMA", "LC",
     [](const TMPEGAudio &m) { return groupedNumber(m.FileLength(), m.FormatSettings); }, 'R', 12},
    {"LENGTHKB", "LK", [](const TMPEGAudio &m) { return std::to_string(m.FileLength() / 1024); },
     'R', 6},
    {"LENGTHKBCOMMA", "LKC",
     [](const TMPEGAudio &m) {
         // LENGTHKB truncates while this rounds: 1536 bytes shows as "1" under LK but "2" here.
         return groupedNumber(roundedQuotient(m.FileLength(), 1024), m.FormatSettings);
     },
     'R', 8},
    {"LENGTHMB", "LM",
     [](const TMPEGAudio &m) {
         // Scaled by ten first to keep one decimal: 5000000 * 10 / 1048576 is about 47.68, which
         // rounds to 48 tenths and shows as "4.8".
         return oneDecimal(roundedQuotient(10LL * m.FileLength(), 1048576), m.FormatSettings);
     },
     'R', 5},
    {"VERSION", "V", [](const TMPEGAudio &m) { return std::string(nameOf(VersionNames, m.Version())); },
     'L', 3},
    {"LAYER", "LY", [](const TMPEGAudio &m) { return std::string(nameOf(LayerNames, m.Layer())); },
     'L', 3},
    {"LAYERNR", "LYN", [](const TMPEGAudio &m) { return std::to_string(m.Layer()); }, 'L', 1},
    {"SAMPLERATE", "SR", [](const TMPEGAudio &m) { return std::to_string(m.SampleRate()); }, 'R', 5},
    {"SAMPLERATEKB", "SRK",
     [](const TMPEGAudio &m) {
         // Hundreds of hertz are tenths of a kilohertz: 44100 gives "44.1", and 22050 (q 220, r
         // 50) rounds up to "22.1".
         return oneDecimal(roundedQuotient(m.SampleRate(), 100), m.FormatSettings);
     },
     'R', 4},
    {"ERRORPROT", "EP", [](const TMPEGAudio &m) { return yesNo(m.ErrorProt()); }, 'L', 3},
    {"ERRORPROT*", "EP*", [](const TMPEGAudio &m) { return star(m.ErrorProt()); }, 'L', 1},
    {"COPYRIGHT", "C", [](const TMPEGAudio &m) { return yesNo(m.Copyright()); }, 'L', 3},
    {"COPYRIGHT*", "C*", [](const TMPEGAudio &m) { return star(m.Copyright()); }, 'L', 1},
    {"ORIGINAL", "O", [](const TMPEGAudio &m) { return yesNo(m.Original()); }, 'L', 3},
    {"ORIGINAL*", "O*", [](const TMPEGAudio &m) { return star(m.Original()); }, 'L', 1},
    {"MODE", "M", [](const TMPEGAudio &m) { return std::string(nameOf(ModeNames, m.Mode())); }, 'L',
     12},
    {"STEREO", "S", [](const TMPEGAudio &m) { return std::string(m.Mode() != 3 ? "Stereo" : "Mono"); },
     'L', 6},
    {"BITRATE", "BR", [](const TMPEGAudio &m) { return std::to_string(m.BitRate()); }, 'R', 3},
    {"FRAMELENGTH", "FL", [](const TMPEGAudio &m) { return std::to_string(m.FrameLength()); }, 'R',
     4},
    {"SELECTEDNR", "SLN", [](const TMPEGAudio &m) { return std::to_string(m.Selected()); }, 'R', 3},
    {"SELECTED", "SL", [](const TMPEGAudio &m) { return yesNo(m.Selected() != 0); }, 'L', 3},
    {"SELECTED*", "SL*", [](const TMPEGAudio &m) { return star(m.Selected() != 0); }, 'L', 3},
    {"VALID", "VD", [](const TMPEGAudio &m) { return yesNo(m.IsValid()); }, 'L', 3},
    {"VALID*", "VD*", [](const TMPEGAudio &m) { return star(m.IsValid()); }, 'L', 3},
};

std::string align(std::string_view value, char how, std::size_t width, std::string_view fill)
{
    // 'T' ignores the width: the value is neither cut nor padded.
    if (how == 'T')
        return std::string(value);
    const std::string_view shown = text::leftChars(value, width);
    // shown is cut to width characters, not bytes, so rest counts fill copies per missing
    // character.
    const std::size_t rest = width - text::charCount(shown);
    std::size_t before = 0;
    if (how == 'R')
        before = rest;
    else if (how == 'C')
        before = rest / 2;
    return repeat(fill, before) + std::string(shown) + repeat(fill, rest - before);
}

} // namespace

// Copies text outside percent signs unchanged and hands each %...% pair, both signs included, to
// FormatItem. So "%%" becomes a single "%", and "Track %TR,R,3,0%" becomes "Track " followed by
// the track number right-aligned in 3 places and padded with zeros.
std::string TMPEGAudio::FormatText(const std::string &formatTemplate)
{
    std::string result;
    std::size_t p = 0;
    while (p < formatTemplate.size()) {
        const std::size_t open = formatTemplate.find('%', p);
        if (open == std::string::npos) {
            result.append(formatTemplate, p);
            break;
        }
        result.append(formatTemplate, p, open - p);
        const std::size_t close = formatTemplate.find('%', open + 1);
        if (close == std::string::npos) {
            result += ErrorText;
            break;
        }
        result += FormatItem(formatTemplate.substr(open, close - open + 1));
        p = close + 1;
    }
    // Stored last: the template may be this object's own stored one.
    m_formatTemplate = formatTemplate;
    m_formattedText = std::move(result);
    // Returns the stored copy, which ReadFileInfo and ClearInfo also refresh by formatting
    // m_formatTemplate again.
    return m_formattedText;
}

std::string TMPEGAudio::FormatItem(const std::string &item) const
{
    // Strips the two percent signs; FormatText always passes at least two characters.
    const std::string_view inner =
        item.size() >= 2 ? std::string_view(item).substr(1, item.size() - 2) : std::string_view{};
    // Item syntax is name,align,width,fill. The name ends only at a comma, but align and width may
    // also be split by ':', as in "%T,L:10%".
    const std::string name = upper(text::trimBoth(field(inner, 0, ",")));
    // An empty or blank name ("%%" or "% %") is a literal percent sign.
    if (name.empty())
        return "%";

    std::string value;
    char defaultAlign = 'L';
    long defaultWidth = 1;
    const Keyword *keyword = nullptr;
    // The first entry whose long or short name matches wins, so table order settles any overlap.
    for (const Keyword &k : Keywords)
        if (name == k.longName || name == k.shortName) {
            keyword = &k;
            break;
        }
    if (keyword) {
        value = keyword->value(*this);
        defaultAlign = keyword->align;
        defaultWidth = keyword->width;
    } else if (isNumeric(name)) {
        long code = 1;
        if (!toInteger(name, code))
            code = 1;
        // Only the low byte of the number is kept, and 0 becomes 1: "321" gives 321 & 255 = 65,
        // and "1.5" or an out-of-range number gives 1.
        code &= 0xFF;
        value = text::fromCode(code == 0 ? 1 : static_cast<unsigned>(code));
    } else {
        // An unknown name is returned as written, percent signs included.
        return item;
    }

    long width = -1;
    if (!toInteger(field(inner, 2, ",:"), width))
        width = -1;
    const std::string_view alignField = field(inner, 1, ",:");
    char how = alignField.empty() ? '\0' : upper(alignField.substr(0, 1))[0];
    // A missing or unknown alignment letter discards any given width as well: "%T,X,10%" falls
    // back to the keyword's own alignment and width (30 for TITLE).
    if (how != 'C' && how != 'L' && how != 'R' && how != 'T') {
        how = defaultAlign;
        width = 0;
    }
    // Reached with a valid letter but no usable width, as in "%T,L%": the value is returned whole,
    // unpadded and uncut.
    if (width < 0)
        return value;
    if (width == 0)
        width = defaultWidth;
    if (width > MaxWidth)
        width = MaxWidth;

    // The fill field is found only after three commas, since ':' is not a separator here. Only its
    // first character is used, and an empty field means a blank.
    const std::string_view fillField = text::trimBoth(field(inner, 3, ","));
    const std::string_view fill =
        fillField.empty() ? std::string_view(" ") : fillField.substr(0, text::charBytes(fillField, 0));
    return align(value, how, static_cast<std::size_t>(width), fill);
}

TFormatSettings localeFormatSettings()
{
    TFormatSettings settings;
    if (const std::lconv *conv = std::localeconv()) {
        // The "C" locale gives an empty thousands separator, so numbers are not grouped there.
        settings.ThousandSeparator = conv->thousands_sep ? conv->thousands_sep : "";
        // An empty decimal point keeps the default ".".
        if (conv->decimal_point && *conv->decimal_point)
            settings.DecimalSeparator = conv->decimal_point;
    }
    // The separator is what stands between the first two fields of the locale's time
    // format, "%H:%M:%S" giving ":".
    const std::string timeFormat = nl_langinfo(T_FMT);
    const std::size_t first = timeFormat.find('%');
    // Needs at least one character after the first '%'; otherwise the default ":" stays.
    if (first != std::string::npos && first + 2 <= timeFormat.size()) {
        std::size_t start = first + 1;
        // Skips the modifier and flag characters that may stand between '%' and the field letter:
        // for "%-H.%M", start moves from 1 past '-' to the 'H'.
        while (start < timeFormat.size() && (timeFormat[start] == 'E' || timeFormat[start] == 'O' ||
                                             timeFormat[start] == '-' || timeFormat[start] == '_' ||
                                             timeFormat[start] == '0'))
            ++start;
        ++start;
        const std::size_t next = timeFormat.find('%', start);
        // If no second field follows, or it follows directly, as in a bare "%T", the default ":"
        // is kept.
        if (next != std::string::npos && next > start)
            settings.TimeSeparator = timeFormat.substr(start, next - start);
    }
    return settings;
}

} // namespace zelbar
