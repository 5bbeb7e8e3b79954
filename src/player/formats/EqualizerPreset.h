#pragma once
// EqualizerPreset: the file form of the equalizer state ("Equalizer.cfg") and of the
// presets in the folder "Equalizer": 24 lines, each a signed decimal integer ended by
// CR LF; lines 1 to 12 hold the lower (left channel) sliders 1 to 12, lines 13 to 24
// the upper (right channel) sliders. Also the rule that turns the 24 slider values
// into the engine's table of 64 band levels.
#include <QString>
#include <array>
#include <cstdint>

namespace zelbar {

struct EqualizerPreset {
    std::array<int, 12> left{};  // LSlider1..LSlider12
    std::array<int, 12> right{}; // RSlider1..RSlider12
    bool operator==(const EqualizerPreset &) const = default;
};

// What a preset file gave: the values of the lines that read as integers, and the
// conversion error of the first line that did not.
struct EqualizerPresetRead {
    EqualizerPreset preset; // 0 where a line gave no value
    // Lines 1..24 in file order: left[0..11], then right[0..11].
    std::array<bool, 24> lineRead{};
    // "'<text>' is not a valid integer value" for the first line that gave no value;
    // empty when all 24 did.
    QString error;
    bool complete() const { return error.isEmpty(); }
};

// Reads a preset file. Lines end at CR LF, LF or a lone CR. Each of the first 24
// lines is converted to an integer as the class library converts (blanks before the
// number, none after it; an optional sign; decimal, or "$" or "0x" and hexadecimal)
// and reduced to its low 8 bits as a signed number (200 gives -56); the sliders bound
// the result to -80..80 themselves. A line that is no integer, a missing line (a
// short file) and every line of a file that cannot be read (missing, no permission,
// not a regular file, larger than ProfileFileLimit: every line then reads as empty
// text) give no value, and the first of them gives the error. A pipe or a device is
// never opened, so it cannot hang the read.
EqualizerPresetRead ReadEqualizerPreset(const QString &path);

// Writes the 24 values, one per line. A line of the file there now that already reads
// as the value ("+5", "$10", or "200" for -56) keeps its bytes, every line keeps its
// own line end (a line added to a short file ends in CR LF), and the lines after the
// 24th stay, so saving what was loaded changes nothing in the file, and a file whose
// bytes would stay as they are is not written at all. The file is replaced through
// replaceFileContent (AtomicFile.h), replacing only a regular file and only once
// every byte is on the disk; throws ClassLibError "Unable to write to <path>" when it
// cannot be written (a full disk, a folder or a device at the path), leaving an old
// file intact.
void WriteEqualizerPreset(const QString &path, const EqualizerPreset &preset);

// The engine's band table: 32 left-channel bands, then 32 right-channel bands. Slider
// k of a row fills every band of its group: sliders 1..6 bands 0..5, 7 bands 6-9,
// 8 bands 10-14, 9 bands 15-18, 10 bands 19-22, 11 bands 23-26, 12 bands 27-31.
std::array<std::int8_t, 64> EqualizerBands(const EqualizerPreset &preset);

} // namespace zelbar
