// IniFile: reading and writing profile files by the Windows rules.
#include "IniFile.h"

#include "AtomicFile.h"
#include "ClassLibError.h"
#include "DataFile.h"
#include "platform/text/LocalText.h"

#include <QFile>

#include <cstdint>
#include <sys/stat.h>

namespace zelbar {

// The file is read at once, so reads made before any write see what it held then, or nothing when
// it is missing or could not be read.
IniFile::IniFile(const QString &path) : m_path(path)
{
    load();
}

IniFile::FileStamp IniFile::stampOf(const QString &path)
{
    // A path that stat cannot reach gives this all-zero stamp with exists false, so two checks of
    // a missing file compare equal and call for no reload.
    FileStamp stamp;
    struct stat st {};
    if (::stat(toLocalBytes(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = static_cast<qint64>(st.st_dev);
    stamp.inode = static_cast<qint64>(st.st_ino);
    stamp.size = static_cast<qint64>(st.st_size);
    // Seconds and nanoseconds become one count: 5 s and 250 ns give 5000000250, so a change within
    // one second shows where the file system keeps nanoseconds.
    stamp.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

void IniFile::load()
{
    // The stamp is taken before the bytes are read, so a change that lands between the two leaves
    // the stamp older than the content and the next write reads again.
    m_stamp = stampOf(m_path);
    m_lines.clear();
    m_index.clear();
    m_bytes.clear();
    m_byteOrderMark = false;
    const DataFileContent content = readDataFile(m_path, ProfileFileLimit);
    m_readError = content.error;
    // Only a successful read fills the lines and bytes; a missing or unreadable file leaves both
    // empty, and m_readError tells those two apart.
    if (content.status == DataFileStatus::Read) {
        ini::readLines(content.bytes, m_lines, m_index, &m_byteOrderMark);
        m_bytes = content.bytes;
    }
}

bool IniFile::mustReload() const
{
    // A file that could not be read is tried again: a change of its permissions, say,
    // leaves its stamp as it was.
    return !m_readError.isEmpty() || stampOf(m_path) != m_stamp;
}

void IniFile::refuseUnreadFile() const
{
    // Writing now would replace what the file holds with what this object holds:
    // nothing of it, since it could not be read.
    if (!m_readError.isEmpty())
        throw ClassLibError::writeFailed(m_path);
}

QString IniFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    // Only the first matching key of the first matching section is looked at; a missing section or
    // key gives def as it was passed.
    const qsizetype line = ini::findKey(m_lines, m_index, section, key);
    if (line < 0)
        return def;
    QStringView value = ini::valueOf(m_lines, m_index, line);
    // The length counts UTF-16 units: a value of 1500 units is cut to 1023, or to 1022 when the
    // unit at index 1022 is a high surrogate.
    if (value.size() > MaxValueLength) {
        qsizetype length = MaxValueLength;
        // Never keep half of a character that takes two code units.
        if (value[length - 1].isHighSurrogate())
            --length;
        value = value.left(length);
    }
    return value.toString();
}

int IniFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    // A missing key reads as an empty string, which parseInteger turns into def.
    return parseInteger(ReadString(section, key, QString()), def);
}

bool IniFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    // The default goes in as 1 or 0, so a missing or unparsable value returns def itself, and any
    // other integer, -1 included, reads as true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

template <typename Edit> void IniFile::change(Edit edit)
{
    // Inside an update the edit changes memory only and marks the object dirty when it reports a
    // change; the outermost EndUpdate does the one save.
    if (m_updates > 0) {
        refuseUnreadFile();
        if (edit(m_lines, m_index))
            m_dirty = true;
        return;
    }
    // Outside an update the lines are refreshed from the disk first, so the edit lands on what
    // another writer left there.
    if (mustReload())
        load();
    refuseUnreadFile();
    // These copies are the point to go back to should the save throw.
    ini::Lines lines = m_lines;
    ini::Index index = m_index;
    // An edit that reports no change, such as removing a key that is not there, writes nothing.
    if (!edit(m_lines, m_index))
        return;
    try {
        save();
        // The new stamp records this object's own write, so the next call does not take it for a
        // change made by someone else.
        m_stamp = stampOf(m_path);
    } catch (...) {
        m_lines = std::move(lines);
        m_index = std::move(index);
        throw;
    }
}

void IniFile::BeginUpdate()
{
    // Only the outermost call reloads and takes the snapshot; inner calls only raise the count.
    if (m_updates++ > 0)
        return;
    if (mustReload())
        load();
    m_linesBeforeUpdate = m_lines;
    m_indexBeforeUpdate = m_index;
    m_dirty = false;
}

void IniFile::EndUpdate()
{
    // A call with no update open does nothing, and an inner one only lowers the count.
    if (m_updates == 0 || --m_updates > 0)
        return;
    if (!m_readError.isEmpty()) {
        // Every write of the update was refused, so the lines are as they were.
        m_dirty = false;
        m_linesBeforeUpdate.clear();
        m_indexBeforeUpdate.clear();
        refuseUnreadFile();
    }
    if (!m_dirty)
        return;
    m_dirty = false;
    try {
        save();
        m_stamp = stampOf(m_path);
    } catch (...) {
        // The object goes back to its lines at the outermost BeginUpdate, which match the file the
        // failed write left alone.
        m_lines = std::move(m_linesBeforeUpdate);
        m_index = std::move(m_indexBeforeUpdate);
        throw;
    }
    m_linesBeforeUpdate.clear();
    m_indexBeforeUpdate.clear();
}

void IniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    change([&](ini::Lines &lines, ini::Index &index) {
        ini::setValue(lines, index, section, key, value);
        return true;
    });
}

void IniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::SectionExists(const QString &section) const
{
    return ini::findSection(m_lines, m_index, section) >= 0;
}

bool IniFile::ValueExists(const QString &section, const QString &key) const
{
    return ini::findKey(m_lines, m_index, section, key) >= 0;
}

QStringList IniFile::ReadSection(const QString &section) const
{
    return ini::keyNames(m_lines, m_index, section);
}

QStringList IniFile::ReadSections() const
{
    return ini::sectionNames(m_lines, m_index);
}

void IniFile::EraseSection(const QString &section)
{
    change([&](ini::Lines &lines, ini::Index &index) {
        return ini::removeSection(lines, index, section);
    });
}

void IniFile::DeleteKey(const QString &section, const QString &key)
{
    change([&](ini::Lines &lines, ini::Index &index) {
        return ini::removeKey(lines, index, section, key);
    });
}

int IniFile::parseInteger(const QString &text, int def)
{
    // Leading blanks are skipped; any character after them that is not part of the number, a
    // trailing blank too, gives def.
    QStringView rest(text);
    qsizetype start = 0;
    while (start < rest.size() && ini::isBlank(rest[start]))
        ++start;
    rest = rest.mid(start);
    if (rest.isEmpty())
        return def;

    QStringView hex;
    bool isHex = false;
    // A hex prefix needs a digit after it: "0x" alone fails this test and then gives def in the
    // decimal path, and "$" alone gives def below.
    if (rest.size() > 2 && rest[0] == QLatin1Char('0') &&
        (rest[1] == QLatin1Char('x') || rest[1] == QLatin1Char('X'))) {
        hex = rest.mid(2);
        isHex = true;
    } else if (rest[0] == QLatin1Char('$')) {
        hex = rest.mid(1);
        isHex = true;
    }
    if (isHex) {
        // One to eight digits fill at most 32 bits, so the shifts below never lose a digit.
        if (hex.isEmpty() || hex.size() > 8)
            return def;
        std::uint32_t pattern = 0;
        for (QChar c : hex) {
            const char16_t u = c.unicode();
            int digit;
            if (u >= '0' && u <= '9')
                digit = u - '0';
            else if (u >= 'a' && u <= 'f')
                digit = u - 'a' + 10;
            else if (u >= 'A' && u <= 'F')
                digit = u - 'A' + 10;
            else
                return def;
            pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
        }
        // The cast keeps the bit pattern: "$FFFFFFFF" reads -1 and "0x80000000" reads -2147483648.
        return static_cast<int>(pattern);
    }

    bool negative = false;
    if (rest[0] == QLatin1Char('+') || rest[0] == QLatin1Char('-')) {
        negative = rest[0] == QLatin1Char('-');
        rest = rest.mid(1);
    }
    if (rest.isEmpty())
        return def;
    // The negative side reaches one further: "-2147483648" reads as the smallest int, while
    // "2147483648" passes the positive limit and gives def.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (QChar c : rest) {
        const char16_t u = c.unicode();
        if (u < '0' || u > '9')
            return def;
        magnitude = magnitude * 10 + (u - '0');
        // Checking after each digit stops the count long before it could leave the 64-bit range,
        // however many digits follow.
        if (magnitude > limit)
            return def;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void IniFile::save()
{
    // The bytes are built in full first so they can be compared with what the file last held.
    const QByteArray bytes = ini::joinLines(m_lines, m_byteOrderMark);
    // Writes that leave every byte as it stands (the values that were there already)
    // do not touch the file: its time stays, and a file on a full disk or in a folder
    // that cannot be written to is no error while nothing in it changes.
    if (m_stamp.exists && bytes == m_bytes && stampOf(m_path) == m_stamp)
        return;
    // The false return becomes the exception that change and EndUpdate catch to restore their
    // lines; m_bytes moves on only after a write that succeeded.
    if (!replaceFileContent(m_path, bytes))
        throw ClassLibError::writeFailed(m_path);
    m_bytes = bytes;
}

} // namespace zelbar
