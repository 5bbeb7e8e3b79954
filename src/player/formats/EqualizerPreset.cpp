// EqualizerPreset: reading and writing "Equalizer.cfg" and the presets of the folder
// "Equalizer".
#include "player/formats/EqualizerPreset.h"

#include "platform/AtomicFile.h"
#include "platform/ClassLibError.h"
#include "platform/DataFile.h"
#include "platform/text/LineEnds.h"
#include "platform/text/LocalText.h"

#include <algorithm>
#include <optional>

namespace zelbar {

namespace {

// The class library's string-to-integer conversion: blanks before the number,
// an optional sign, then decimal digits or "$"/"0x" and hexadecimal digits.
int strToInt(const QString &line)
{
    QString text = line;
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    bool negative = false;
    QString digits = text;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1Char('$'))) {
        base = 16;
        digits.remove(0, 1);
    } else if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    bool ok = !digits.isEmpty();
    for (const QChar c : digits)
        ok = ok && (base == 16 ? QStringLiteral("0123456789abcdefABCDEF").contains(c) : c.isDigit());
    const qlonglong value = ok ? digits.toLongLong(&ok, base) : 0;
    if (!ok || value > 0xFFFFFFFFLL)
        throw ClassLibError::invalidInteger(line);
    const qlonglong signedValue = negative ? -value : value;
    if (base == 10 && (signedValue < INT32_MIN || signedValue > INT32_MAX))
        throw ClassLibError::invalidInteger(line);
    return static_cast<int>(static_cast<std::uint32_t>(signedValue));
}

int lowByte(int value)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(value & 0xFF));
}

} // namespace

EqualizerPresetRead ReadEqualizerPreset(const QString &path)
{
    const DataFileContent content = readDataFile(path, ProfileFileLimit);
    // A file that cannot be read gives no bytes: every line reads as empty text.
    const std::vector<LineSpan> spans = splitLineSpans(content.bytes);
    EqualizerPresetRead read;
    for (std::size_t i = 0; i < 24; ++i) {
        const QString line = i < spans.size()
                                 ? fromLocalBytes(QByteArrayView(content.bytes.constData() + spans[i].from,
                                                                 spans[i].length))
                                 : QString();
        int &value = i < 12 ? read.preset.left[i] : read.preset.right[i - 12];
        try {
            value = lowByte(strToInt(line));
            read.lineRead[i] = true;
        } catch (const ClassLibError &e) {
            if (read.error.isEmpty())
                read.error = e.message();
        }
    }
    return read;
}

void WriteEqualizerPreset(const QString &path, const EqualizerPreset &preset)
{
    // The file there now, line by line with each line's own end.
    const DataFileContent content = readDataFile(path, ProfileFileLimit);
    const QByteArray &old = content.bytes;
    const std::vector<LineSpan> spans = splitLineSpans(old);
    const auto oldText = [&](std::size_t i) {
        return QByteArrayView(old.constData() + spans[i].from, spans[i].length);
    };
    // The value a line reads as, or nothing for a line that reads as none.
    const auto lineValue = [&](std::size_t i) -> std::optional<int> {
        try {
            return lowByte(strToInt(fromLocalBytes(oldText(i))));
        } catch (const ClassLibError &) {
            return std::nullopt;
        }
    };
    std::array<int, 24> values{};
    std::copy(preset.left.begin(), preset.left.end(), values.begin());
    std::copy(preset.right.begin(), preset.right.end(), values.begin() + 12);
    // A line that already reads as the value stays as it is written, every line keeps
    // its end, and the lines after the 24th stay too: saving what was loaded changes
    // no byte.
    const std::size_t count = std::max<std::size_t>(24, spans.size());
    QByteArray text;
    for (std::size_t i = 0; i < count; ++i) {
        const bool known = i < spans.size();
        if (i >= 24 || (known && lineValue(i) == values[i]))
            text += oldText(i);
        else
            text += QByteArray::number(values[i]);
        appendLineEnd(text, known ? spans[i].end : LineEnding::CrLf, i + 1 == count);
    }
    if (content.status == DataFileStatus::Read && text == old)
        return;
    if (!replaceFileContent(path, text))
        throw ClassLibError::writeFailed(path);
}

std::array<std::int8_t, 64> EqualizerBands(const EqualizerPreset &preset)
{
    // First band of each slider's group; the group runs to the next slider's first.
    static constexpr int first[13] = {0, 1, 2, 3, 4, 5, 6, 10, 15, 19, 23, 27, 32};
    std::array<std::int8_t, 64> bands{};
    for (int k = 0; k < 12; ++k) {
        for (int band = first[k]; band < first[k + 1]; ++band) {
            bands[band] = static_cast<std::int8_t>(preset.left[k]);
            bands[32 + band] = static_cast<std::int8_t>(preset.right[k]);
        }
    }
    return bands;
}

} // namespace zelbar
