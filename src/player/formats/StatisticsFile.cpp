// Statistics rows and reading and writing "Statistics.INF".
#include "player/formats/StatisticsFile.h"

#include "platform/AtomicFile.h"
#include "platform/ClassLibError.h"
#include "platform/DataFile.h"
#include "platform/text/LineEnds.h"
#include "platform/text/LocalText.h"
#include "player/formats/PlaylistFiles.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zelbar {

namespace {

const QChar Tab = QLatin1Char('\t');

QString countText(const QString &row)
{
    const qsizetype first = row.indexOf(Tab);
    if (first < 0)
        return QString();
    const qsizetype second = row.indexOf(Tab, first + 1);
    return second < 0 ? row.mid(first + 1) : row.mid(first + 1, second - first - 1);
}

bool lessByName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

[[noreturn]] void writeFailed(const QString &path, const QString &reason)
{
    throw ClassLibError(ClassLibError::writeFailed(path).message() + QStringLiteral(" (") + reason +
                        QLatin1Char(')'));
}

} // namespace

QString StatRowName(const QString &row)
{
    const qsizetype first = row.indexOf(Tab);
    return first < 0 ? row : row.left(first);
}

int StatRowCount(const QString &row)
{
    const QString text = countText(row);
    bool ok = false;
    const int count = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw ClassLibError::invalidInteger(text);
    return count;
}

QString StatRowPath(const QString &row)
{
    const qsizetype first = row.indexOf(Tab);
    const qsizetype second = first < 0 ? -1 : row.indexOf(Tab, first + 1);
    return second < 0 ? QString() : row.mid(second + 1);
}

QString StatRow(const QString &name, int count, const QString &path)
{
    return name + Tab + QString::number(count) + Tab + path;
}

QString StatSongName(const QString &path)
{
    // Four characters are code points, so one outside the basic plane is never split.
    qsizetype cut = path.size();
    for (int removed = 0; removed < 4 && cut > 0; ++removed) {
        --cut;
        if (cut > 0 && path.at(cut).isLowSurrogate() && path.at(cut - 1).isHighSurrogate())
            --cut;
    }
    const QString left = path.left(cut);
    if (!IsStreamUrl(path))
        return left.mid(left.lastIndexOf(QLatin1Char('/')) + 1);
    // A URL keeps its host: only a "\" or a ":" ends the part that goes, so
    // "http://radio.example/live.mp3" is counted as "//radio.example/live" and two
    // stations whose URLs end alike keep rows of their own.
    const qsizetype separator = std::max(left.lastIndexOf(QLatin1Char('\\')), left.lastIndexOf(QLatin1Char(':')));
    return left.mid(separator + 1);
}

QString CountedStatRow(const QString &row, const QString &path)
{
    const int count = StatRowCount(row);
    return StatRow(StatRowName(row), count == INT_MAX ? count : count + 1, path);
}

void SortStatRowsByName(QStringList &rows)
{
    std::stable_sort(rows.begin(), rows.end(), lessByName);
}

void SortStatRowsByNumber(QStringList &rows)
{
    SortStatRowsByName(rows);
    // The counts are read once; a stable sort from the highest count down gives what
    // exchanging neighbours of rising counts until none are left gives.
    std::vector<std::pair<int, QString>> keyed;
    keyed.reserve(std::size_t(rows.size()));
    for (const QString &row : std::as_const(rows))
        keyed.emplace_back(StatRowCount(row), row);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i] = std::move(keyed[std::size_t(i)].second);
}

StatisticsRead ReadStatistics(const QString &path)
{
    StatisticsRead result;
    const DataFileContent content = readDataFile(path, StatisticsFileLimit);
    if (content.status == DataFileStatus::Missing)
        return result;
    if (content.status != DataFileStatus::Read) {
        result.error = content.error;
        return result;
    }
    const QByteArray &bytes = content.bytes;
    for (const LineSpan &span : splitLineSpans(bytes))
        result.rows.append(fromLocalBytes(QByteArrayView(bytes.constData() + span.from, span.length)));
    return result;
}

void WriteStatistics(const QString &path, const QStringList &rows)
{
    if (rows.isEmpty()) {
        const QByteArray name = toLocalBytes(path);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0)
            return; // nothing there: nothing to remove
        if (S_ISLNK(st.st_mode)) {
            struct stat target {};
            if (::stat(name.constData(), &target) != 0 || !S_ISREG(target.st_mode))
                writeFailed(path, QStringLiteral("not a regular file"));
        } else if (!S_ISREG(st.st_mode)) {
            writeFailed(path, QStringLiteral("not a regular file"));
        }
        if (::unlink(name.constData()) != 0)
            writeFailed(path, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // The file as it is now lends its line ends to the rows that it already holds;
    // rows that are new or changed end in CR LF.
    const DataFileContent before = readDataFile(path, StatisticsFileLimit);
    std::vector<QByteArray> lines;
    lines.reserve(std::size_t(rows.size()));
    for (const QString &row : rows) {
        if (row.contains(QLatin1Char('\n')) || row.contains(QLatin1Char('\r')))
            continue;
        lines.push_back(toLocalBytes(row));
    }
    const QByteArray bytes = joinKeepingEnds(
        lines, before.status == DataFileStatus::Read ? QByteArrayView(before.bytes) : QByteArrayView());
    // A file that would come out as it is (a run that counted nothing) is not written.
    if (before.status == DataFileStatus::Read && bytes == before.bytes)
        return;
    QString reason;
    if (!replaceFileContent(path, bytes, &reason))
        writeFailed(path, reason);
}

} // namespace zelbar
