#pragma once
// The separators that TMPEGAudio's template formatter (TMPEGAudio::FormatText) puts
// into numbers and times: the thousands separator of "1,234", the decimal separator
// of "3.5" and the separator of "04:05" in times. An object takes them from the
// program's locale when it is made (the C library's current locale, which the
// application object sets from the user's environment); a caller may change them.
#include <string>

namespace zelbar {

struct TFormatSettings {
    std::string ThousandSeparator = ",";
    std::string DecimalSeparator = ".";
    std::string TimeSeparator = ":";
};

// The separators of the C library's current locale. The "C" locale has no thousands
// separator; its decimal separator is "." and its time separator ":".
TFormatSettings localeFormatSettings();

} // namespace zelbar
