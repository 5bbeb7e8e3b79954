// Moving files to the freedesktop.org trash.
#include "platform/Trash.h"

#include "platform/text/LocalText.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelbar {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool fail(QString *reason, const QString &why)
{
    if (reason)
        *reason = why;
    return false;
}

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The top folder of the file system that holds `path`: the highest folder above it
// on the same device.
QByteArray topFolderOf(const QByteArray &path, dev_t device)
{
    QByteArray top = parentOf(path);
    while (top != "/") {
        const QByteArray up = parentOf(top);
        struct stat st {};
        if (::stat(up.constData(), &st) != 0 || st.st_dev != device)
            break;
        top = up;
    }
    return top;
}

bool makeFolder(const QByteArray &path, mode_t mode)
{
    if (::mkdir(path.constData(), mode) == 0 || errno == EEXIST) {
        struct stat st {};
        return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

bool makeFolders(const QByteArray &path, mode_t mode)
{
    if (makeFolder(path, mode))
        return true;
    if (errno != ENOENT)
        return false;
    const QByteArray parent = parentOf(path);
    return parent != path && makeFolders(parent, mode) && makeFolder(path, mode);
}

QByteArray homeTrash()
{
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (data.isEmpty() || !data.startsWith('/'))
        data = toLocalBytes(QDir::homePath()) + "/.local/share";
    return data + "/Trash";
}

// The trash on the file system whose top folder is `top`, made when missing.
QByteArray topTrash(const QByteArray &top)
{
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray base = top == "/" ? QByteArray() : top;
    // An administrator's shared trash counts only as a real sticky folder, never a link.
    const QByteArray shared = base + "/.Trash";
    struct stat st {};
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray own = shared + '/' + uid;
        if (makeFolder(own, 0700))
            return own;
    }
    return base + "/.Trash-" + uid;
}

constexpr qsizetype InfoSuffixLength = sizeof(".trashinfo") - 1;

// The longest name a folder takes (255 bytes where the file system does not say).
qsizetype nameLimit(const QByteArray &folder)
{
    const long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : 255;
}

// The first `length` bytes of a name, never ending inside a UTF-8 sequence, so that a
// name in UTF-8 stays UTF-8 (other bytes are cut where they stand).
QByteArray cutAt(const QByteArray &text, qsizetype length)
{
    if (length >= text.size())
        return text;
    while (length > 0 && (uchar(text[length]) & 0xC0) == 0x80)
        --length;
    return text.left(length);
}

// The name the file takes in the trash: its own, with " 2", " 3", ... before its
// extension (a leading dot is no extension), shortened to at most `limit` bytes by
// cutting the part before the extension; an extension that leaves no room is cut
// with the rest.
QByteArray trashName(const QByteArray &name, int number, qsizetype limit)
{
    qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0)
        dot = name.size();
    const QByteArray suffix = number < 2 ? QByteArray() : ' ' + QByteArray::number(number);
    QByteArray stem = name.left(dot);
    QByteArray extension = name.mid(dot);
    if (stem.size() + suffix.size() + extension.size() <= limit)
        return stem + suffix + extension;
    if (suffix.size() + extension.size() >= limit) {
        stem = name;
        extension.clear();
    }
    return cutAt(stem, limit - suffix.size() - extension.size()) + suffix + extension;
}

QByteArray infoText(const QByteArray &location)
{
    // Every byte but the unreserved ones and "/" is percent-encoded, so the entry
    // holds the name's own bytes whatever they are.
    return "[Trash Info]\nPath=" + location.toPercentEncoding("/") + "\nDeletionDate=" +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + '\n';
}

} // namespace

bool moveToTrash(const QString &path, QString *reason)
{
    QByteArray file = toLocalBytes(QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(path)));
    struct stat st {};
    if (path.isEmpty() || ::lstat(file.constData(), &st) != 0)
        return fail(reason, systemReason(path.isEmpty() ? ENOENT : errno));

    QByteArray trash = homeTrash();
    QByteArray location = file; // the Path of the info entry
    struct stat trashSt {};
    const QByteArray trashParent = parentOf(trash);
    makeFolders(trashParent, 0700);
    if (::stat(trashParent.constData(), &trashSt) != 0 || trashSt.st_dev != st.st_dev) {
        const QByteArray top = topFolderOf(file, st.st_dev);
        trash = topTrash(top);
        if (top != "/")
            location = file.mid(top.size() + 1);
        else
            location = file.mid(1);
    }
    const QByteArray files = trash + "/files";
    const QByteArray info = trash + "/info";
    if (!makeFolder(trash, 0700) || !makeFolder(files, 0700) || !makeFolder(info, 0700))
        return fail(reason, QStringLiteral("The trash folder cannot be made (%1)").arg(systemReason(errno)));

    // The info entry's name is the trash name and ".trashinfo", so a long name is
    // shortened in the trash; the entry's Path keeps the whole of it.
    const QByteArray name = file.mid(file.lastIndexOf('/') + 1);
    const qsizetype limit = std::min(nameLimit(files), nameLimit(info) - InfoSuffixLength);
    for (int number = 1; number < 10000; ++number) {
        const QByteArray candidate = trashName(name, number, limit);
        const QByteArray infoPath = info + '/' + candidate + ".trashinfo";
        const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return fail(reason, systemReason(errno));
        }
        const QByteArray text = infoText(location);
        const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
        const int writeError = errno;
        ::close(fd);
        const QByteArray target = files + '/' + candidate;
        struct stat taken {};
        if (!written) {
            ::unlink(infoPath.constData());
            return fail(reason, systemReason(writeError));
        }
        if (::lstat(target.constData(), &taken) == 0) {
            // A file of that name lies in the trash without its entry.
            ::unlink(infoPath.constData());
            continue;
        }
        if (::rename(file.constData(), target.constData()) == 0)
            return true;
        const int error = errno;
        ::unlink(infoPath.constData());
        return fail(reason, systemReason(error));
    }
    return fail(reason, systemReason(EEXIST));
}

} // namespace zelbar
