// Fuzz target of the equalizer file form. An input is the bytes of a preset file.
// A preset that reads is written to another file and read again, and must give the
// same 24 values; each value is the low byte of its line's number as a signed byte,
// which a line of plain decimal digits must show, and the band table must carry each
// slider's value, unchanged, into every band of that slider's group. Then 24 numbers
// of any size, taken from the input, are written and read back as their low bytes.
#include "FuzzSupport.h"
#include "platform/ClassLibError.h"
#include "player/formats/EqualizerPreset.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

using namespace zelbar;

namespace {

using fuzz::check;

int lowByte(std::int64_t value)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF));
}

// The first band of each slider's group (sliders 1 to 12, and the end of the last).
constexpr int GroupStart[13] = {0, 1, 2, 3, 4, 5, 6, 10, 15, 19, 23, 27, 32};

void checkBands(const EqualizerPreset &preset)
{
    const std::array<std::int8_t, 64> bands = EqualizerBands(preset);
    for (int slider = 0; slider < 12; ++slider)
        for (int band = GroupStart[slider]; band < GroupStart[slider + 1]; ++band) {
            check(bands[band] == preset.left[slider], "a left band is not its slider's value");
            check(bands[32 + band] == preset.right[slider],
                  "a right band is not its slider's value");
        }
}

int valueAt(const EqualizerPreset &preset, int line)
{
    return line < 12 ? preset.left[line] : preset.right[line - 12];
}

// The value of a line of one to nine decimal digits after an optional "-": what every
// reading of "a signed decimal integer" agrees on. Nothing for any other line.
std::optional<int> plainDecimal(const QByteArray &line)
{
    const qsizetype start = line.startsWith('-') ? 1 : 0;
    const qsizetype digits = line.size() - start;
    if (digits < 1 || digits > 9)
        return std::nullopt;
    std::int64_t value = 0;
    for (qsizetype i = start; i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9')
            return std::nullopt;
        value = value * 10 + (line[i] - '0');
    }
    return lowByte(start ? -value : value);
}

// The first 24 lines of the file as the form defines them: ended by LF, with the CRs
// (and LFs) before it dropped.
QList<QByteArray> firstLines(const QByteArray &file)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    while (lines.size() < 24 && from < file.size()) {
        qsizetype end = file.indexOf('\n', from);
        if (end < 0)
            end = file.size();
        QByteArray line = file.mid(from, end - from);
        while (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        from = end + 1;
    }
    return lines;
}

// Writes the preset and reads it back; neither may fail on a file of the private folder.
EqualizerPreset writtenAndRead(const QString &path, const EqualizerPreset &preset)
{
    try {
        WriteEqualizerPreset(path, preset);
        return ReadEqualizerPreset(path);
    } catch (const ClassLibError &) {
        check(false, "a written preset cannot be read back");
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string &dir = fuzz::scratchFolder("equalizer_fuzz");
    const std::string input = dir + "/input.cfg";
    const QString copy = QFile::decodeName((dir + "/copy.cfg").c_str());
    fuzz::writeNewFile(input, data, size);

    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QList<QByteArray> lines = firstLines(file);
    bool allPlain = lines.size() == 24;
    for (const QByteArray &line : lines)
        allPlain = allPlain && plainDecimal(line).has_value();

    std::optional<EqualizerPreset> preset;
    try {
        preset = ReadEqualizerPreset(QFile::decodeName(input.c_str()));
    } catch (const ClassLibError &) {
        check(!allPlain, "a file of 24 decimal lines does not read");
    }
    if (preset) {
        check(lines.size() == 24, "a file of fewer than 24 lines reads");
        for (int line = 0; line < 24; ++line) {
            const int value = valueAt(*preset, line);
            check(value >= -128 && value <= 127, "a value is out of the signed byte range");
            if (const std::optional<int> expected = plainDecimal(lines[line]))
                check(value == *expected, "a decimal line reads as another value");
        }
        checkBands(*preset);

        const EqualizerPreset again = writtenAndRead(copy, *preset);
        check(again.left == preset->left && again.right == preset->right,
              "a written preset reads back otherwise");
    }

    // Any numbers are written as they are and read back as their low bytes.
    EqualizerPreset wide;
    for (int line = 0; line < 24; ++line) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | (size > 0 ? data[(line * 4 + i) % size] : 0);
        (line < 12 ? wide.left[line] : wide.right[line - 12]) = static_cast<int>(bits);
    }
    const EqualizerPreset narrow = writtenAndRead(copy, wide);
    for (int line = 0; line < 24; ++line)
        check(valueAt(narrow, line) == lowByte(valueAt(wide, line)),
              "a written number does not read back as its low byte");
    checkBands(narrow);
    return 0;
}
