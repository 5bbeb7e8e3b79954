// Writing a file's new content beside it and putting it in place in one step.
#include "AtomicFile.h"
#include "platform/text/LocalText.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zelbar {

namespace {

// Links followed before a chain counts as a loop (the system's own limit).
constexpr int MaxLinks = 40;
// A temporary file changed this recently may belong to a save that is still running.
constexpr time_t StaleSeconds = 10;
constexpr int TempDigits = 8;
// The most bytes handed to one write.
constexpr qint64 BlockSize = 256 * 1024;
const QByteArray TempSuffix = QByteArrayLiteral(".tmp");

bool fail(QString *reason, int error)
{
    if (reason)
        *reason = QString::fromLocal8Bit(std::strerror(error));
    return false;
}

bool fail(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Where the link `link` points, as a path that the system resolves the way it
// resolves the link: a relative target is taken from the link's own folder.
QByteArray linkTarget(const QByteArray &link, int *error)
{
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    const ssize_t n = ::readlink(link.constData(), buffer.data(), static_cast<size_t>(buffer.size()));
    if (n <= 0 || n >= buffer.size()) {
        *error = n < 0 ? errno : ENAMETOOLONG;
        return QByteArray();
    }
    buffer.truncate(n);
    if (buffer.startsWith('/'))
        return buffer;
    return link.left(link.lastIndexOf('/') + 1) + buffer;
}

struct Target {
    QByteArray path; // the file to replace, every link followed
    bool exists = false;
    struct stat status {};
};

// Follows the links of `path` one by one to the file that a write replaces.
bool resolveTarget(const QByteArray &path, Target *target, QString *reason)
{
    QByteArray current = path;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(current.constData(), &st) != 0) {
            // Nothing there is a new file, but not at the end of a link: a dangling
            // link is refused rather than replaced by a file of its own.
            if (errno != ENOENT || links > 0)
                return fail(reason, errno);
            target->path = current;
            target->exists = false;
            return true;
        }
        if (S_ISLNK(st.st_mode)) {
            if (links == MaxLinks)
                return fail(reason, ELOOP);
            int error = 0;
            current = linkTarget(current, &error);
            if (current.isEmpty())
                return fail(reason, error);
            continue;
        }
        if (S_ISDIR(st.st_mode))
            return fail(reason, EISDIR);
        if (!S_ISREG(st.st_mode))
            return fail(reason, QStringLiteral("not a regular file"));
        target->path = current;
        target->exists = true;
        target->status = st;
        return true;
    }
}

bool isLowerHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// "." + file name + "." + one to eight hexadecimal digits + ".tmp"
bool isTempName(const QByteArray &name)
{
    if (!name.startsWith('.') || !name.endsWith(TempSuffix))
        return false;
    const qsizetype end = name.size() - TempSuffix.size(); // one past the digits
    qsizetype start = end;
    while (start > 1 && end - start < TempDigits + 1 && isLowerHexDigit(name[start - 1]))
        --start;
    const qsizetype digits = end - start;
    // At least one character of file name between the leading "." and the one
    // before the digits.
    return digits >= 1 && digits <= TempDigits && start >= 3 && name[start - 1] == '.';
}

bool changedRecently(const struct stat &st)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A time in the future counts as recent too: the clock may have been set back.
    return now.tv_sec - st.st_mtim.tv_sec < StaleSeconds;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void removeIfStale(int folder, const QByteArray &name)
{
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid())
        return;
    // The lock is taken on an open descriptor; a temporary file copied the mode of the
    // file it replaces, which may not let its owner read it.
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::openat(folder, name.constData(), O_RDONLY | flags);
    if (fd < 0 && errno == EACCES)
        fd = ::openat(folder, name.constData(), O_WRONLY | flags);
    if (fd < 0)
        return;
    struct stat opened {};
    if (::fstat(fd, &opened) == 0 && sameFile(opened, st) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        !changedRecently(opened)) {
        // Only while the name still names the file that was checked and locked.
        struct stat now {};
        if (::fstatat(folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, opened))
            ::unlinkat(folder, name.constData(), 0);
    }
    ::close(fd);
}

} // namespace

bool replaceFileContent(const QString &path, const QByteArray &bytes, QString *reason,
                        mode_t newFileMode)
{
    qsizetype given = 0;
    return replaceFileContentFrom(
        path,
        [&](char *buffer, qint64 room, QString *) {
            const qint64 n = qMin<qint64>(room, bytes.size() - given);
            std::memcpy(buffer, bytes.constData() + given, static_cast<size_t>(n));
            given += n;
            return n;
        },
        reason, newFileMode);
}

bool replaceFileContentFrom(const QString &path, const ContentSource &next, QString *reason,
                            mode_t newFileMode)
{
    Target target;
    if (!resolveTarget(toLocalBytes(path), &target, reason))
        return false;
    const qsizetype slash = target.path.lastIndexOf('/');
    const QByteArray folder = target.path.left(slash + 1);
    const QByteArray fileName = target.path.mid(slash + 1);

    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const QByteArray digits = QByteArray::number(QRandomGenerator::global()->generate(), 16)
                                      .rightJustified(TempDigits, '0');
        tempName = folder + '.' + fileName + '.' + digits + TempSuffix;
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
        if (fd < 0 && errno != EEXIST)
            return fail(reason, errno);
    }
    if (fd < 0)
        return fail(reason, EEXIST);

    // The temporary file stays locked until the save is over, so that another
    // process clearing stale temporary files never takes it. The lock belongs to the
    // open file; the second descriptor keeps it past the checked close of the first,
    // up to the rename.
    int error = 0;
    while (error == 0 && ::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            error = errno;
    }
    const int lock = error == 0 ? ::dup(fd) : -1;
    if (error == 0 && lock < 0)
        error = errno;

    if (error == 0 && target.exists) {
        ::fchmod(fd, target.status.st_mode & 07777);
        if (::fchown(fd, target.status.st_uid, target.status.st_gid) != 0) {
            // Not being able to give the file back to its owner is no reason to
            // lose the write.
        }
    }
    QString sourceReason;
    if (error == 0) {
        std::vector<char> buffer(BlockSize);
        for (;;) {
            const qint64 n = next(buffer.data(), BlockSize, &sourceReason);
            if (n < 0) {
                error = EIO;
                break;
            }
            if (n == 0)
                break;
            if (!writeAll(fd, buffer.data(), n)) {
                error = errno;
                sourceReason.clear();
                break;
            }
        }
    }
    if (error == 0 && ::fdatasync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0) {
        // What lies at the target now must still be a regular file, or nothing.
        struct stat now {};
        if (::lstat(target.path.constData(), &now) == 0 ? !S_ISREG(now.st_mode) : errno != ENOENT)
            error = EINVAL;
    }
    if (error == 0 && ::rename(tempName.constData(), target.path.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(tempName.constData());
    if (lock >= 0)
        ::close(lock);
    if (error != 0 && !sourceReason.isEmpty())
        return fail(reason, sourceReason);
    if (error != 0)
        return fail(reason, error);
    return true;
}

void removeStaleTempFiles(const QString &folder)
{
    const int fd = ::open(toLocalBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    // The names first: removing entries while the folder is read may skip some.
    std::vector<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (isTempName(name))
            names.push_back(name);
    }
    for (const QByteArray &name : names)
        removeIfStale(::dirfd(dir), name);
    ::closedir(dir);
}

} // namespace zelbar
