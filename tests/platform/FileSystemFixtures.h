#pragma once
// Fixtures for the data-file suites: a tiny disk that can be filled up, code run as
// an ordinary user (so that permissions apply; root ignores them), and the special
// files a data file can be swapped for.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fsfixtures {

constexpr uid_t NobodyId = 65534;

// A 64 KiB tmpfs mounted on a fresh folder for the life of the object, unmounted
// when it goes. Mounting needs root; mounted() is false otherwise and why() says so,
// for GTEST_SKIP.
class SmallDisk {
public:
    SmallDisk()
    {
        if (::geteuid() != 0) {
            m_why = "mounting a tmpfs needs root";
            return;
        }
        if (!m_dir.isValid()) {
            m_why = "no temporary folder";
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs",
                    MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0) {
            m_why = std::string("mount failed: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    const std::string &why() const { return m_why; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes the file "filler" until the disk takes no more; true when it is full.
    bool fill() const
    {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        char block[4096];
        std::memset(block, 'f', sizeof block);
        bool full = false;
        for (;;) {
            const ssize_t n = ::write(fd, block, sizeof block);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                full = n < 0 && errno == ENOSPC;
                break;
            }
        }
        ::close(fd);
        return full;
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    std::string m_why;
};

// Runs `body` in a child process that dropped to the user and group "nobody" and
// returns the text it gave; nullopt when the child could not drop (not root) or did
// not end normally. Nothing of the child's state comes back but that text.
inline std::optional<QByteArray> runAsNobody(const std::function<QByteArray()> &body)
{
    if (::geteuid() != 0)
        return std::nullopt;
    int out[2];
    if (::pipe(out) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(out[0]);
        if (::setgroups(0, nullptr) != 0 || ::setresgid(NobodyId, NobodyId, NobodyId) != 0 ||
            ::setresuid(NobodyId, NobodyId, NobodyId) != 0)
            ::_exit(2);
        QByteArray text;
        try {
            text = body();
        } catch (...) {
            ::_exit(3);
        }
        const char *p = text.constData();
        qsizetype left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(out[1], p, static_cast<size_t>(left));
            if (n <= 0)
                ::_exit(4);
            p += n;
            left -= n;
        }
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        text.append(buffer, n);
    }
    ::close(out[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return text;
}

// A folder inside `dir` that belongs to nobody, with `dir` opened for passing through
// so that nobody reaches it.
inline QString nobodysFolder(const QTemporaryDir &dir)
{
    const QString folder = dir.filePath(QStringLiteral("nobody"));
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0711);
    if (::chown(QFile::encodeName(folder).constData(), NobodyId, NobodyId) != 0)
        return QString();
    return folder;
}

inline bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// A socket file bound at the path; the descriptor is closed, the name stays.
inline bool makeSocketFile(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        ::close(fd);
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A file of that many bytes that takes no room on the disk: `head`, then holes.
inline bool makeSparseFile(const QString &path, const QByteArray &head, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(head) != head.size())
        return false;
    return file.resize(size);
}

inline bool isCharacterDevice(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// The device a test points a data file at, for the tests that try to write through
// the link. Run as root, it is a node of the test's own in `folder` with the numbers
// of `systemPath`, so that a faulty writer can only ever replace that node; run as an
// ordinary user, it is the system's own, which such a user cannot replace.
inline QString testDevice(const QString &folder, const char *systemPath)
{
    struct stat st {};
    if (::geteuid() == 0 && ::stat(systemPath, &st) == 0 && S_ISCHR(st.st_mode)) {
        const QString own = folder + QStringLiteral("/device-") +
                            QString::fromLatin1(std::strrchr(systemPath, '/') + 1);
        const QByteArray name = QFile::encodeName(own);
        if (::mknod(name.constData(), S_IFCHR | 0666, st.st_rdev) == 0 || errno == EEXIST)
            return own;
    }
    return QString::fromLatin1(systemPath);
}

inline QString linkTarget(const QString &link)
{
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, n));
}

inline mode_t fileType(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

} // namespace fsfixtures
