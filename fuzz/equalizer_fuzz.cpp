// Fuzz target of the equalizer file form. An input is the bytes of a preset file.
// Every line of plain decimal digits reads, as the low byte of its number as a signed
// byte, whatever the other lines hold; a file is complete exactly when all 24 lines
// read. Writing back what was read leaves the file's bytes as they are. A complete
// preset is written to another file and read again, and must give the same 24
// values, and the band table must carry each slider's value, unchanged, into every
// band of that slider's group. Then 24 numbers of any size, taken from the input, are
// written and read back as their low bytes.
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

// The first 24 lines of the file, each ended by CR LF, LF or a lone CR.
QList<QByteArray> firstLines(const QByteArray &file)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    while (lines.size() < 24 && from < file.size()) {
        qsizetype end = from;
        while (end < file.size() && file[end] != '\n' && file[end] != '\r')
            ++end;
        lines.append(file.mid(from, end - from));
        from = end + (end + 1 < file.size() && file[end] == '\r' && file[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

// Writes the preset and reads it back; neither may fail on a file of the private folder.
EqualizerPreset writtenAndRead(const QString &path, const EqualizerPreset &preset)
{
    try {
        WriteEqualizerPreset(path, preset);
    } catch (const ClassLibError &) {
        check(false, "a preset cannot be written");
    }
    const EqualizerPresetRead read = ReadEqualizerPreset(path);
    check(read.complete(), "a written preset cannot be read back");
    return read.preset;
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

    const QString inputPath = QFile::decodeName(input.c_str());
    const EqualizerPresetRead read = ReadEqualizerPreset(inputPath);
    check(!allPlain || read.complete(), "a file of 24 decimal lines does not read");
    check(!read.complete() || lines.size() == 24, "a file of fewer than 24 lines reads");
    for (int line = 0; line < 24; ++line) {
        const int value = valueAt(read.preset, line);
        check(value >= -128 && value <= 127, "a value is out of the signed byte range");
        if (line < lines.size()) {
            if (const std::optional<int> expected = plainDecimal(lines[line])) {
                check(read.lineRead[std::size_t(line)], "a decimal line next to a bad one does not read");
                check(value == *expected, "a decimal line reads as another value");
            }
        }
    }
    bool everyLine = true;
    for (const bool lineRead : read.lineRead)
        everyLine = everyLine && lineRead;
    check(read.complete() == everyLine, "a file is complete otherwise than when every line reads");
    if (read.complete()) {
        checkBands(read.preset);
        // Saving what was loaded changes no byte of the file.
        try {
            WriteEqualizerPreset(inputPath, read.preset);
        } catch (const ClassLibError &) {
            check(false, "a preset cannot be written over the file it came from");
        }
        QFile back(inputPath);
        check(back.open(QIODevice::ReadOnly) && back.readAll() == file, "saving what was loaded changed the file");

        const EqualizerPreset again = writtenAndRead(copy, read.preset);
        check(again == read.preset, "a written preset reads back otherwise");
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
