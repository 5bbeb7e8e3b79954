// EqualizerPreset: reading and writing "Equalizer.cfg" and the presets of the folder
// "Equalizer".
#include "player/formats/EqualizerPreset.h"

#include "platform/AtomicFile.h"
#include "platform/ClassLibError.h"
#include "platform/DataFile.h"
#include "platform/text/LocalText.h"

#include <QList>
#include <QStringList>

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

EqualizerPreset ReadEqualizerPreset(const QString &path)
{
    const DataFileContent content = readDataFile(path, ProfileFileLimit);
    if (content.status != DataFileStatus::Read && content.status != DataFileStatus::Missing)
        throw ClassLibError::openFailed(path, content.error);
    // Lines end at LF; the CR of a CR LF and any further line ends are cut off.
    QStringList lines;
    const QByteArray &bytes = content.bytes;
    qsizetype pos = 0;
    while (lines.size() < 24 && pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', pos);
        end = end < 0 ? bytes.size() : end + 1;
        QByteArray line = bytes.mid(pos, end - pos);
        pos = end;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        lines.append(fromLocalBytes(line));
    }
    while (lines.size() < 24)
        lines.append(QString());
    EqualizerPreset preset;
    for (int i = 0; i < 12; ++i)
        preset.left[i] = lowByte(strToInt(lines[i]));
    for (int i = 0; i < 12; ++i)
        preset.right[i] = lowByte(strToInt(lines[12 + i]));
    return preset;
}

void WriteEqualizerPreset(const QString &path, const EqualizerPreset &preset)
{
    // The file there now, line by line with each line's own end.
    QList<QByteArray> old;
    const DataFileContent content = readDataFile(path, ProfileFileLimit);
    if (content.status == DataFileStatus::Read) {
        const QByteArray &bytes = content.bytes;
        for (qsizetype pos = 0; pos < bytes.size();) {
            qsizetype end = bytes.indexOf('\n', pos);
            end = end < 0 ? bytes.size() : end + 1;
            old.append(bytes.mid(pos, end - pos));
            pos = end;
        }
    }
    // The value a line reads as, or nothing for a line that reads as none.
    const auto lineValue = [](const QByteArray &line) -> std::optional<int> {
        QByteArray text = line;
        while (text.endsWith('\n') || text.endsWith('\r'))
            text.chop(1);
        try {
            return lowByte(strToInt(fromLocalBytes(text)));
        } catch (const ClassLibError &) {
            return std::nullopt;
        }
    };
    std::array<int, 24> values{};
    std::copy(preset.left.begin(), preset.left.end(), values.begin());
    std::copy(preset.right.begin(), preset.right.end(), values.begin() + 12);
    // A line that already reads as the value stays as it is written, and the
    // lines after the 24th stay too: saving what was loaded changes no byte.
    QByteArray text;
    for (qsizetype i = 0; i < 24; ++i) {
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += "\r\n";
        if (i < old.size() && lineValue(old[i]) == values[std::size_t(i)])
            text += old[i];
        else
            text += QByteArray::number(values[std::size_t(i)]) + "\r\n";
    }
    if (old.size() > 24) {
        if (!text.endsWith('\n'))
            text += "\r\n";
        for (qsizetype i = 24; i < old.size(); ++i)
            text += old[i];
    }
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
