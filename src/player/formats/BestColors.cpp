// BestColors: reading, adding to and removing from "ZBColors.mnu".
#include "player/formats/BestColors.h"

#include "platform/AtomicFile.h"
#include "platform/DataFile.h"
#include "platform/IniFile.h"
#include "platform/text/LocalText.h"

#include <QFile>

namespace zelbar {

namespace {

// Reads, appends to and removes entries from a colour-pair file of three lines per entry. Reading
// goes through readColorFile, which yields bytes only for a file that was read, and
// BestColorLines, which splits them into lines. Names come from every third line and colours from
// the two lines after. Appending and removing rebuild the whole content and hand it to
// replaceFileContent, and they give up when the file is there but was not read.
constexpr char LineEnd[] = "\r\n";

// The file's bytes when it is a regular file that can be read; nothing otherwise,
// `status` then saying why.
std::optional<QByteArray> readColorFile(const QString &path, DataFileStatus *status = nullptr)
{
    DataFileContent content = readDataFile(path, ProfileFileLimit);
    if (status)
        *status = content.status;
    if (content.status != DataFileStatus::Read)
        return std::nullopt;
    return std::move(content.bytes);
}

// Each CR and each LF becomes its own blank, so "a\r\nb" gives "a  b" with two blanks and the name
// stays one line.
QByteArray oneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return toLocalBytes(line);
}

} // namespace

QList<QByteArray> BestColorLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    while (from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        if (end < 0)
            end = bytes.size();
        qsizetype length = end - from;
        // A CR is dropped only when an LF follows it: "ab\r\n" gives "ab", but a final "ab\r" with
        // no LF keeps its CR.
        if (length > 0 && end < bytes.size() && bytes[end - 1] == '\r')
            --length;
        lines.append(bytes.mid(from, length));
        from = next;
    }
    return lines;
}

std::optional<QStringList> ReadBestColorNames(const QString &path)
{
    DataFileStatus status = DataFileStatus::Missing;
    const std::optional<QByteArray> bytes = readColorFile(path, &status);
    if (!bytes) {
        // A folder of that name is no file of names; a file that is there but cannot
        // be read empties the list.
        if (status == DataFileStatus::Missing || status == DataFileStatus::NotRegular)
            return std::nullopt;
        return QStringList();
    }
    const QList<QByteArray> lines = BestColorLines(*bytes);
    QStringList names;
    for (qsizetype i = 0; i < lines.size(); i += 3)
        names.append(fromLocalBytes(lines[i]));
    return names;
}

BestColorPair ReadBestColorPair(const QString &path, int index)
{
    QList<QByteArray> lines;
    if (const std::optional<QByteArray> bytes = readColorFile(path))
        lines = BestColorLines(*bytes);
    const qsizetype first = 3 * qsizetype(index) + 1;
    auto line = [&](qsizetype at) {
        return at >= 0 && at < lines.size() ? fromLocalBytes(lines[at]) : QString();
    };
    BestColorPair pair;
    pair.color1 = IniFile::parseInteger(line(first), BestColorDefault1);
    pair.color2 = IniFile::parseInteger(line(first + 1), BestColorDefault2);
    return pair;
}

QString DefaultBestColorName(int entries)
{
    return QStringLiteral("Zelbar Color ") + QString::number(entries + 1);
}

bool AppendBestColor(const QString &path, const QString &name, std::int32_t color1,
                     std::int32_t color2)
{
    DataFileStatus status = DataFileStatus::Missing;
    const std::optional<QByteArray> bytes = readColorFile(path, &status);
    // Only a missing file goes on, starting from empty content; every other failed read leaves the
    // file untouched.
    if (!bytes && status != DataFileStatus::Missing)
        return false;
    QByteArray content = bytes.value_or(QByteArray());
    // "x\r\n1" becomes "x\r\n1\r\n" before the new entry, so the new name starts its own line.
    if (!content.isEmpty() && !content.endsWith('\n'))
        content += LineEnd;
    content += oneLine(name) + LineEnd;
    content += QByteArray::number(color1) + LineEnd;
    content += QByteArray::number(color2) + LineEnd;
    return replaceFileContent(path, content);
}

bool RemoveBestColor(const QString &path, int index)
{
    const std::optional<QByteArray> bytes = readColorFile(path);
    if (!bytes || index < 0)
        return false;
    QList<QByteArray> lines = BestColorLines(*bytes);
    const qsizetype first = 3 * qsizetype(index);
    if (first >= lines.size())
        return false;
    // With five lines, index 1 gives first 3 and removes only the two lines that are left.
    lines.remove(first, qMin<qsizetype>(3, lines.size() - first));
    if (lines.isEmpty())
        return QFile::remove(path);
    QByteArray content;
    // Every kept line is written back ending in CR LF, whatever end it had before.
    for (const QByteArray &line : lines)
        content += line + LineEnd;
    return replaceFileContent(path, content);
}

} // namespace zelbar
