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
};

// Reads a preset file. Each line is converted to an integer and reduced to its low
// 8 bits as a signed number (200 gives -56); the sliders bound the result to
// -80..80 themselves. A line that is no integer, a missing line (a short file) or a
// missing file (every line then reads as empty text) throws ClassLibError with the
// conversion message for that line's text. The file is read by the rules of
// readDataFile with ProfileFileLimit: a file that is there but is not a regular file
// (never opened, so a named pipe or a device cannot hang the read), cannot be read or
// is larger than that throws ClassLibError "Cannot open file "<path>". <reason>".
EqualizerPreset ReadEqualizerPreset(const QString &path);

// Writes the 24 values, one per line. A line of the file there now that already reads
// as the value ("+5", "$10", or "200" for -56) keeps its bytes, and the lines after
// the 24th stay,
// so saving what was loaded changes nothing in the file. The file is replaced
// through replaceFileContent (AtomicFile.h), replacing only a
// regular file and only once every byte is on the disk; throws ClassLibError
// "Unable to write to <path>" when it cannot be written (a full disk, a folder or a
// device at the path), leaving an old file intact.
void WriteEqualizerPreset(const QString &path, const EqualizerPreset &preset);

// The engine's band table: 32 left-channel bands, then 32 right-channel bands. Slider
// k of a row fills every band of its group: sliders 1..6 bands 0..5, 7 bands 6-9,
// 8 bands 10-14, 9 bands 15-18, 10 bands 19-22, 11 bands 23-26, 12 bands 27-31.
std::array<std::int8_t, 64> EqualizerBands(const EqualizerPreset &preset);

} // namespace zelbar
