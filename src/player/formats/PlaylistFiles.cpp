// Playlist rows and the M3U and PLS playlist files: reading, writing and display names.
#include "player/formats/PlaylistFiles.h"

#include "mpeginfo/MPEGAudio.h"
#include "platform/AtomicFile.h"
#include "platform/ClassLibError.h"
#include "platform/DataFile.h"
#include "platform/LocalFiles.h"
#include "platform/text/LineEnds.h"
#include "platform/text/LocalText.h"

#include <QByteArray>
#include <QFileInfo>

#include <cstring>
#include <vector>

namespace zelbar {

namespace {

constexpr qint64 BlockSize = 64 * 1024;
constexpr char Tab = '\t';

// The folder of a playlist file as an absolute path, without a trailing "/" unless it
// is the root. A playlist named relatively lies in the current directory.
QString folderOf(const QString &playlistPath)
{
    return QFileInfo(playlistPath).absolutePath();
}

QString joinToFolder(const QString &folder, const QString &line)
{
    return folder.endsWith(u'/') ? folder + line : folder + u'/' + line;
}

// The file test of the lines of one read, which remembers the folder of the last name
// that was no file: the names after it in a folder that does not exist cost no look-up
// and no joined path. Lines of stream URLs all take this path ("http:" is no folder
// beside the playlist nor in the current directory), and a list of a hundred thousand
// of them would else cost two look-ups a line.
class FileTest {
public:
    // Whether the name joined to `base` (with an empty base, the name alone) is a
    // regular file; when it is, `path` gets the joined name.
    bool isFileName(const QString &base, const QString &name, QString &path)
    {
        const qsizetype slash = name.lastIndexOf(u'/');
        const QStringView folder = QStringView(name).first(std::max<qsizetype>(slash, 0));
        if (slash > 0 && m_folderMissing && folder == m_folder)
            return false;
        path = base.isEmpty() ? name : joinToFolder(base, name);
        if (isFile(path))
            return true;
        if (slash > 0 && folder != m_folder) {
            m_folder = folder.toString();
            m_folderMissing = !isFolder(base.isEmpty() ? m_folder : joinToFolder(base, m_folder));
        }
        return false;
    }

private:
    QString m_folder;
    bool m_folderMissing = false;
};

// The entry a line names, or nothing when it names no existing file and is no stream
// URL. The two tests keep apart the folders of the joined names and of the lines.
std::optional<QString> resolveLine(const QString &folder, const QByteArray &bytes, FileTest &joinedTest,
                                   FileTest &lineTest)
{
    // No path and no URL can hold a NUL; such a line is junk.
    if (bytes.isEmpty() || bytes.contains('\0'))
        return std::nullopt;
    const QString line = fromLocalBytes(bytes);
    const bool absolute = line.startsWith(u'/');
    QString path;
    if (!absolute && joinedTest.isFileName(folder, line, path))
        return path;
    if (lineTest.isFileName(QString(), line, path))
        return absolute ? line : QFileInfo(line).absoluteFilePath();
    if (IsStreamUrl(line))
        return line;
    return std::nullopt;
}

// Splits the file into lines ended by CR LF, LF or a lone CR and hands each to onLine,
// reading block by block so that only the current line is held; onLine returns false
// to stop the reading there. A UTF-8 byte-order mark that begins a line is dropped:
// editors put one at the start of the file, and playlists joined end to end carry
// theirs into the middle.
template <typename OnLine>
void forEachLine(const QString &path, DataFileReader &file, OnLine &&onLine)
{
    QByteArray block(BlockSize, Qt::Uninitialized);
    QByteArray line;
    bool afterCr = false;
    bool pending = false;  // bytes read since the last line end
    const auto emitLine = [&] {
        if (line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        const bool more = onLine(line);
        line.truncate(0);
        pending = false;
        return more;
    };
    for (;;) {
        const qint64 count = file.read(block.data(), BlockSize);
        if (count < 0 && file.status() == DataFileStatus::TooLarge)
            throw ClassLibError::openFailed(path, file.error());
        if (count < 0)
            throw ClassLibError(QStringLiteral("Stream read error"));
        if (count == 0)
            break;
        const char *p = block.constData();
        const char *const end = p + count;
        // The next CR and the next LF of the block (end when there is none), each found
        // by one search of the C library and searched again only once passed.
        const auto next = [end](const char *from, char c) {
            const void *found = std::memchr(from, c, std::size_t(end - from));
            return found ? static_cast<const char *>(found) : end;
        };
        const char *nextCr = next(p, '\r');
        const char *nextLf = next(p, '\n');
        while (p < end) {
            if (afterCr) {
                afterCr = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            if (nextCr < p)
                nextCr = next(p, '\r');
            if (nextLf < p)
                nextLf = next(p, '\n');
            const char *q = std::min(nextCr, nextLf);
            line.append(p, q - p);
            pending = true;
            if (q == end)
                break;
            afterCr = *q == '\r';
            if (!emitLine())
                return;
            p = q + 1;
        }
    }
    if (pending)
        emitLine();
}

// The path less its last four characters (code points, so a character outside the
// basic plane is never split), then the part after the last "/".
QString baseName(const QString &path)
{
    qsizetype cut = path.size();
    for (int removed = 0; removed < 4 && cut > 0; ++removed) {
        --cut;
        if (cut > 0 && path.at(cut).isLowSurrogate() && path.at(cut - 1).isHighSurrogate())
            --cut;
    }
    const QString left = path.left(cut);
    return left.mid(left.lastIndexOf(u'/') + 1);
}

} // namespace

QString SongBaseName(const QString &path)
{
    return baseName(path);
}

QString PlaylistRow(const QString &displayName, const QString &location)
{
    QString name = displayName;
    name.replace(QLatin1Char(Tab), QLatin1Char(' '));
    return name + QLatin1Char(Tab) + location;
}

QString RowPath(const QString &row)
{
    const qsizetype tab = row.indexOf(QLatin1Char(Tab));
    return tab < 0 ? row : row.mid(tab + 1);
}

bool IsStreamUrl(const QString &text)
{
    const qsizetype slashes = text.indexOf(QLatin1String("//"));
    const QStringView head = slashes < 0 ? QStringView(text) : QStringView(text).left(slashes);
    // Only the ASCII letters of the three schemes matter, so the comparison needs no
    // locale.
    for (const char *scheme : {"HTTP:", "FTP:", "UDP:"}) {
        const QLatin1String name(scheme);
        if (head.size() != name.size())
            continue;
        bool same = true;
        for (qsizetype i = 0; i < head.size() && same; ++i) {
            char16_t c = head.at(i).unicode();
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - u'a' + u'A');
            same = c == char16_t(name.at(i).unicode());
        }
        if (same)
            return true;
    }
    return false;
}

QString SongDisplayName(TMPEGAudio &info, const QString &path)
{
    info.SetFileName(toLocalBytes(path).toStdString());
    if (info.TagMarker() == "TAG") {
        const QString title = QString::fromStdString(info.Title());
        if (!title.isEmpty()) {
            QString artist = QString::fromStdString(info.Artist());
            if (artist.isEmpty())
                artist = QStringLiteral("No Artist");
            return artist + QStringLiteral(" - ") + title;
        }
    }
    return baseName(path);
}

std::optional<QStringList> ReadPlaylistEntries(const QString &path, PlaylistKind kind,
                                               const std::function<bool()> &keepGoing)
{
    if (path.isEmpty())
        return std::nullopt;
    DataFileReader file(path, PlaylistFileLimit);
    switch (file.status()) {
    case DataFileStatus::Read:
        break;
    case DataFileStatus::Missing:
    case DataFileStatus::NotRegular:
        return std::nullopt;
    case DataFileStatus::Unreadable:
    case DataFileStatus::TooLarge:
        throw ClassLibError::openFailed(path, file.error());
    }

    const QString folder = folderOf(path);
    QStringList entries;
    FileTest joinedTest;
    FileTest lineTest;
    bool firstLine = true;
    forEachLine(path, file, [&](const QByteArray &line) {
        if (keepGoing && !keepGoing())
            return false;
        const bool dropped = kind == PlaylistKind::PLS && firstLine;
        firstLine = false;
        if (dropped)
            return true;
        QByteArray text = line;
        if (kind == PlaylistKind::PLS) {
            const qsizetype equals = line.indexOf('=');
            if (equals >= 0)
                text = line.mid(equals + 1);
        }
        if (auto entry = resolveLine(folder, text, joinedTest, lineTest))
            entries.append(std::move(*entry));
        return true;
    });
    return entries;
}

QStringList RowsForEntries(const QStringList &entries, TMPEGAudio &info, const std::function<bool()> &keepGoing)
{
    QStringList rows;
    rows.reserve(entries.size());
    for (const QString &entry : entries) {
        if (IsStreamUrl(entry)) {
            rows.append(PlaylistRow(entry, entry));
            continue;
        }
        if (keepGoing && !keepGoing())
            break;
        rows.append(PlaylistRow(SongDisplayName(info, entry), entry));
    }
    return rows;
}

namespace {

// The line that stands for a location in an M3U file whose folder, with its "/", is
// `prefix`; nothing for a location that cannot be stored in a line.
std::optional<QByteArray> m3uLine(QStringView location, const QString &prefix)
{
    if (location.contains(u'\n') || location.contains(u'\r'))
        return std::nullopt;
    // Exact prefix, letter case included. A rest that begins with "/" would read back
    // as an absolute path, and one that begins with a byte order mark would lose it on
    // reading, so such a location stays whole.
    if (location.startsWith(prefix) && location.size() > prefix.size()
        && location.at(prefix.size()) != u'/' && location.at(prefix.size()) != QChar(0xFEFF))
        location = location.sliced(prefix.size());
    return toLocalBytes(location);
}

// The locations a save writes: the entries, then those of the rows.
struct Locations {
    const QStringList &entries;
    qsizetype rowCount;
    const std::function<QString(qsizetype)> &rowAt;

    // Calls `each` with every location in order until it returns false. A row is asked
    // for only when its turn comes and let go after it.
    template <typename Each>
    void forEach(Each &&each) const
    {
        for (const QString &entry : entries)
            if (!each(QStringView(entry)))
                return;
        for (qsizetype i = 0; i < rowCount; ++i) {
            const QString row = rowAt(i);
            const qsizetype tab = row.indexOf(QLatin1Char(Tab));
            if (!each(tab < 0 ? QStringView(row) : QStringView(row).sliced(tab + 1)))
                return;
        }
    }
};

// True when the lines of the locations are the lines of `before`, one for one and in
// order: the file would come out as it is. Compared line by line, so that a list that
// did not change costs no copy of its lines.
bool sameLines(const Locations &locations, const QString &prefix, QByteArrayView before)
{
    // A line of the file is its bytes up to CR LF, LF, a lone CR or the end; the lines
    // a save makes hold neither CR nor LF.
    qsizetype at = 0;
    bool same = true;
    locations.forEach([&](QStringView location) {
        const std::optional<QByteArray> line = m3uLine(location, prefix);
        if (!line)
            return true;
        const qsizetype end = at + line->size();
        same = at < before.size() && end <= before.size()
               && std::memcmp(before.data() + at, line->constData(), std::size_t(line->size())) == 0;
        if (same && end < before.size()) {
            const char next = before[end];
            same = next == '\n' || next == '\r';
            at = next == '\r' && end + 1 < before.size() && before[end + 1] == '\n' ? end + 2 : end + 1;
        } else {
            at = end;
        }
        return same;
    });
    return same && at == before.size();
}

} // namespace

void WriteM3U(const QString &target, const QStringList &rows)
{
    WriteM3U(target, QStringList(), rows.size(), [&rows](qsizetype i) { return rows[i]; });
}

void WriteM3U(const QString &target, const QStringList &entries, qsizetype rowCount,
              const std::function<QString(qsizetype)> &rowAt)
{
    const Locations locations{entries, rowCount, rowAt};
    const QString folder = folderOf(target);
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';

    // The lines the file already holds keep their own ends, and a playlist that would
    // come out as the file is (a session that changed no row) is not written at all.
    const DataFileContent before = readDataFile(target, PlaylistFileLimit);
    const bool read = before.status == DataFileStatus::Read;
    if (read && sameLines(locations, prefix, before.bytes))
        return;
    std::vector<QByteArray> lines;
    lines.reserve(std::size_t(entries.size() + rowCount));
    locations.forEach([&](QStringView location) {
        if (std::optional<QByteArray> line = m3uLine(location, prefix))
            lines.push_back(std::move(*line));
        return true;
    });
    const QByteArray bytes = joinKeepingEnds(lines, read ? QByteArrayView(before.bytes) : QByteArrayView());
    if (read && bytes == before.bytes)
        return;
    if (!replaceFileContent(target, bytes))
        throw ClassLibError::writeFailed(target);
}

} // namespace zelbar
