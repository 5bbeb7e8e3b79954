// Fuzz target of the profile-file line model. An input is: three names (section,
// key, value), each one length byte and that many bytes of UTF-8, then the bytes of
// the file. The file is split and indexed; the value is written under the section
// and key, which must then read back, also after the lines went to bytes and back;
// then the key and the section are deleted and must be gone. The integer rule runs
// over the value and over numbers made from the input.
#include "platform/IniFile.h"
#include "platform/IniText.h"
#include "platform/text/LocalText.h"

#include <cstdint>
#include <cstdlib>

using namespace zelbar;

namespace {

QString takeName(const std::uint8_t *&data, std::size_t &size)
{
    if (size == 0)
        return QString();
    std::size_t length = data[0];
    ++data;
    --size;
    if (length > size)
        length = size;
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data),
                                           static_cast<qsizetype>(length));
    data += length;
    size -= length;
    return name;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A name that a file can carry as it is: no blanks at its ends (they are trimmed),
// no line breaks, and for keys no "=" and no start that makes the line a section or
// a comment.
bool storable(const QString &name, bool isKey)
{
    if (name.isEmpty() || ini::trimmedBlanks(name).size() != name.size())
        return false;
    if (name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        return false;
    if (isKey)
        return !name.contains(QLatin1Char('=')) && !name.startsWith(QLatin1Char('[')) &&
               !name.startsWith(QLatin1Char(';'));
    return !name.contains(QLatin1Char(']'));
}

QString expectedValue(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return ini::trimmedBlanks(value).toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString section = takeName(data, size);
    const QString key = takeName(data, size);
    const QString value = takeName(data, size);
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    // Bytes read as text come back as they were, whatever they are, and so does a
    // file whose lines are read and written again unchanged, line ends and all.
    check(toLocalBytes(fromLocalBytes(file)) == file);
    bool byteOrderMark = false;
    ini::Lines lines = ini::splitLines(file, &byteOrderMark);
    ini::Index index = ini::indexLines(lines);
    check(ini::joinLines(lines, byteOrderMark) == file);
    check(index.size() == lines.size());
    for (qsizetype l = 0; l < static_cast<qsizetype>(lines.size()); ++l) {
        check(!lines[l].text.contains(QLatin1Char('\n')) && !lines[l].text.contains(QLatin1Char('\r')));
        if (index[l].kind == ini::LineInfo::Key) {
            const QStringView name = ini::nameOf(lines, index, l);
            check(!name.isEmpty() && ini::trimmedBlanks(name).size() == name.size());
        }
    }
    (void)ini::sectionNames(lines, index);
    (void)ini::keyNames(lines, index, section);
    const qsizetype found = ini::findKey(lines, index, section, key);
    if (found >= 0)
        (void)IniFile::parseInteger(ini::valueOf(lines, index, found).toString(), 0);
    (void)IniFile::parseInteger(value, -7);

    if (storable(section, false) && storable(key, true)) {
        ini::setValue(lines, index, section, key, value);
        check(index == ini::indexLines(lines)); // the index kept in step with the edit
        qsizetype at = ini::findKey(lines, index, section, key);
        check(at >= 0 && ini::valueOf(lines, index, at) == expectedValue(value));

        ini::Lines again = ini::splitLines(ini::joinLines(lines));
        ini::Index againIndex = ini::indexLines(again);
        at = ini::findKey(again, againIndex, section, key);
        check(at >= 0 && ini::valueOf(again, againIndex, at) == expectedValue(value));

        ini::removeKey(lines, index, section, key);
        check(ini::findKey(lines, index, section, key) < 0);
        ini::removeSection(lines, index, section);
        check(ini::findSection(lines, index, section) < 0);
        check(index == ini::indexLines(lines));
    }

    // Every 32-bit number reads back from its decimal and its hexadecimal forms.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < size && i < 4; ++i)
        bits = bits << 8 | data[i];
    const int number = static_cast<int>(bits);
    check(IniFile::parseInteger(QString::number(number), 0) == number);
    check(IniFile::parseInteger(QStringLiteral("$") + QString::number(bits, 16), 0) == number);
    check(IniFile::parseInteger(QStringLiteral("0x") + QString::number(bits, 16).toUpper(), 0) == number);
    return 0;
}
