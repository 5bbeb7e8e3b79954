// Files looked at by names that keep their bytes.
#include "LocalFiles.h"

#include "platform/text/LocalText.h"

#include <QUrl>

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace zelbar {

namespace {

// Gives false for an empty path without calling stat, so isFile, isFolder and pathExists all
// report an empty name as absent. Any other path reaches stat as its toLocalBytes bytes.
bool statOf(const QString &path, struct stat &st)
{
    if (path.isEmpty())
        return false;
    return ::stat(toLocalBytes(path).constData(), &st) == 0;
}

} // namespace

bool isFile(const QString &path)
{
    struct stat st {};
    return statOf(path, st) && S_ISREG(st.st_mode);
}

bool isFolder(const QString &path)
{
    struct stat st {};
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

bool pathExists(const QString &path)
{
    struct stat st {};
    return statOf(path, st);
}

QStringList folderEntries(const QString &folder, EntryKind kind)
{
    QStringList names;
    const QByteArray name = toLocalBytes(folder);
    // An empty folder name lists the current folder.
    DIR *dir = ::opendir(name.isEmpty() ? "." : name.constData());
    if (!dir)
        return names;
    // Entries are looked up with fstatat against the open folder, so no path has to be joined from
    // the folder's name and the entry's.
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const char *entryName = entry->d_name;
        if (std::strcmp(entryName, ".") == 0 || std::strcmp(entryName, "..") == 0)
            continue;
        if (kind != EntryKind::All) {
            // d_type tells folders and regular files apart without a stat. Links, unknown types
            // and every other kind go to fstatat with flags 0, which follows links, so a link to a
            // folder counts as a folder. An entry that cannot be stat'ed, such as a dangling link,
            // is skipped.
            mode_t type = entry->d_type == DT_DIR ? S_IFDIR : entry->d_type == DT_REG ? S_IFREG : 0;
            if (type == 0) {
                struct stat st {};
                if (::fstatat(fd, entryName, &st, 0) != 0)
                    continue;
                type = st.st_mode & S_IFMT;
            }
            if (type != (kind == EntryKind::Folders ? S_IFDIR : S_IFREG))
                continue;
        }
        // Names go back through fromLocalBytes, so toLocalBytes on them gives the file system's
        // bytes again.
        names << fromLocalBytes(QByteArrayView(entryName, qsizetype(std::strlen(entryName))));
    }
    ::closedir(dir);
    return names;
}

QString localFileOf(const QUrl &url)
{
    if (!url.isLocalFile())
        return QString();
    // The path is taken percent-encoded and decoded as raw bytes, not as UTF-8, so "%E9" stays the
    // single byte it encodes.
    QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString host = url.host();
    // A URL that names another host gives that host's share, as toLocalFile does.
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("//") + host + fromLocalBytes(path);
    return fromLocalBytes(path);
}

QStringList localFilesOf(const QList<QUrl> &urls)
{
    QStringList files;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            files << localFileOf(url);
    return files;
}

int openLocal(const QString &path, int flags, unsigned mode)
{
    // O_CLOEXEC is always added, so the descriptor is not inherited by programs started through
    // exec.
    return ::open(toLocalBytes(path).constData(), flags | O_CLOEXEC, mode);
}

} // namespace zelbar
