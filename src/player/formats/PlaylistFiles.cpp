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

// The entry a line names, or nothing when it names no existing file and is no stream
// URL.
std::optional<QString> resolveLine(const QString &folder, const QByteArray &bytes)
{
    // No path and no URL can hold a NUL; such a line is junk.
    if (bytes.isEmpty() || bytes.contains('\0'))
        return std::nullopt;
    const QString line = fromLocalBytes(bytes);
    const bool absolute = line.startsWith(u'/');
    if (!absolute) {
        const QString joined = joinToFolder(folder, line);
        if (isFile(joined))
            return joined;
    }
    if (isFile(line))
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
        while (p < end) {
            if (afterCr) {
                afterCr = false;
                if (*p == '\n') {
                    ++p;
                    continue;
                }
            }
            const char *q = p;
            while (q < end && *q != '\r' && *q != '\n')
                ++q;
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
        if (auto entry = resolveLine(folder, text))
            entries.append(std::move(*entry));
        return true;
    });
    return entries;
}

QStringList RowsForEntries(const QStringList &entries, TMPEGAudio &info)
{
    QStringList rows;
    rows.reserve(entries.size());
    for (const QString &entry : entries) {
        if (IsStreamUrl(entry))
            rows.append(PlaylistRow(entry, entry));
        else
            rows.append(PlaylistRow(SongDisplayName(info, entry), entry));
    }
    return rows;
}

void WriteM3U(const QString &target, const QStringList &rows)
{
    const QString folder = folderOf(target);
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';

    std::vector<QByteArray> lines;
    lines.reserve(std::size_t(rows.size()));
    for (const QString &row : rows) {
        QString location = RowPath(row);
        if (location.contains(u'\n') || location.contains(u'\r'))
            continue;
        // Exact prefix, letter case included. A rest that begins with "/" would read
        // back as an absolute path, and one that begins with a byte order mark would
        // lose it on reading, so such a location stays whole.
        if (location.startsWith(prefix) && location.size() > prefix.size()
            && location.at(prefix.size()) != u'/' && location.at(prefix.size()) != QChar(0xFEFF))
            location.remove(0, prefix.size());
        lines.push_back(toLocalBytes(location));
    }
    // The lines the file already holds keep their own ends, and a playlist that would
    // come out as the file is (a session that changed no row) is not written at all.
    const DataFileContent before = readDataFile(target, PlaylistFileLimit);
    const bool read = before.status == DataFileStatus::Read;
    const QByteArray bytes = joinKeepingEnds(lines, read ? QByteArrayView(before.bytes) : QByteArrayView());
    if (read && bytes == before.bytes)
        return;
    if (!replaceFileContent(target, bytes))
        throw ClassLibError::writeFailed(target);
}

} // namespace zelbar
