// InstanceLock and InstanceChannel: the lock file and the local socket that stand in for
// the named mutex and the window message.
#include "InstanceLock.h"

#include "ProgramFolder.h"
#include "platform/text/LocalText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The message on the channel is one line "Zelbar-instance". A listener takes at most
// a few of them from one connection and drops the connection when it sends anything
// else, so that nothing but a player of the same user (the socket is the user's
// alone) makes the running player come forward.
//
// The socket is a plain Unix domain socket watched by socket notifiers: the local
// socket classes of the network module would link that module, with the proxy and
// Kerberos libraries behind it, into every start of the player.

namespace zelbar {

namespace {

const QByteArray Message = QByteArrayLiteral("Zelbar-instance\n");
constexpr int MaxMessagesPerConnection = 16;
constexpr int ConnectWaitMs = 400;
constexpr int PostLimitMs = 900;

// A folder of ours alone: made when missing with owner-only access; one that is a
// link, is another user's or lets others in is refused.
bool isPrivateFolder(const QString &folder)
{
    const QByteArray path = toLocalBytes(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString lockPath(const QString &name)
{
    return instanceRuntimeFolder() + QLatin1Char('/') + name + QStringLiteral(".lock");
}

QString socketPath(const QString &name)
{
    return instanceRuntimeFolder() + QLatin1Char('/') + name + QStringLiteral(".socket");
}

int openLockFile(const QString &path)
{
    return ::open(toLocalBytes(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

bool socketAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = toLocalBytes(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || std::size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    return true;
}

int newSocket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// One connection to the listening player: reads instance messages until the other
// end closes, or sends what is no message, or too many.
class Connection : public QObject
{
public:
    Connection(int fd, QObject *parent, std::function<void()> arrived)
        : QObject(parent), m_fd(fd), m_arrived(std::move(arrived))
    {
        m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readMessages(); });
    }
    ~Connection() override
    {
        delete m_notifier;
        ::close(m_fd);
    }

private:
    void drop()
    {
        m_notifier->setEnabled(false);
        deleteLater();
    }

    void readMessages()
    {
        bool ended = false;
        char chunk[256];
        for (;;) {
            const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
            if (got > 0) {
                m_buffer.append(chunk, got);
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            ended = got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
            break;
        }
        while (m_buffer.size() >= Message.size()) {
            if (!m_buffer.startsWith(Message) || m_messages >= MaxMessagesPerConnection) {
                drop();
                return;
            }
            m_buffer.remove(0, Message.size());
            ++m_messages;
            m_arrived();
        }
        if (ended || !Message.startsWith(m_buffer))
            drop();
    }

    int m_fd;
    QSocketNotifier *m_notifier;
    std::function<void()> m_arrived;
    QByteArray m_buffer;
    int m_messages = 0;
};

// Makes the listening socket at `path`, reachable by this user alone: it is bound in
// a private folder beside its place, made owner-only and then moved into place, so
// that no other user can connect in between.
int listeningSocket(const QString &path)
{
    const QByteArray target = toLocalBytes(path);
    QByteArray folder = toLocalBytes(QFileInfo(path).absolutePath()) + "/.Zelbar-socket-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return -1;
    const QString inside = fromLocalBytes(folder) + QStringLiteral("/socket");
    const QByteArray insideBytes = toLocalBytes(inside);
    sockaddr_un address {};
    int fd = -1;
    if (socketAddress(inside, address) && (fd = newSocket()) >= 0) {
        const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                        && ::chmod(insideBytes.constData(), 0600) == 0
                        && ::rename(insideBytes.constData(), target.constData()) == 0
                        && ::listen(fd, SOMAXCONN) == 0;
        if (!ok) {
            ::close(fd);
            fd = -1;
        }
    }
    ::unlink(insideBytes.constData());
    ::rmdir(folder.constData());
    return fd;
}

bool tryLock(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

QString instanceRuntimeFolder()
{
    const QString home = zelbarHome();
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return home;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir::cleanPath(runtime);
    // The shared temporary folder: a folder named for the user, which must be ours
    // alone, since anyone can make a folder of that name there first.
    const QString temp = QDir::tempPath() + QStringLiteral("/Zelbar-%1").arg(::getuid());
    if (isPrivateFolder(temp))
        return temp;
    const QString own = QDir::homePath() + QStringLiteral("/.cache/Zelbar-runtime");
    QDir().mkpath(QDir::homePath() + QStringLiteral("/.cache"));
    isPrivateFolder(own);
    return own;
}

InstanceLock::InstanceLock(const QString &name) : m_path(lockPath(name)) {}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool InstanceLock::heldElsewhere() const
{
    if (m_fd >= 0)
        return false;
    const int fd = openLockFile(m_path);
    if (fd < 0)
        return false;
    const bool free = tryLock(fd);
    ::close(fd); // also lets go of the lock taken just to look
    return !free;
}

bool InstanceLock::acquire()
{
    if (m_fd >= 0)
        return true;
    const int fd = openLockFile(m_path);
    if (fd < 0)
        return false;
    if (!tryLock(fd)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

InstanceChannel::InstanceChannel(const QString &name, QObject *parent)
    : QObject(parent), m_name(name)
{
}

InstanceChannel::~InstanceChannel()
{
    if (m_fd >= 0) {
        delete m_notifier;
        ::close(m_fd);
        ::unlink(toLocalBytes(m_path).constData());
    }
}

bool InstanceChannel::listen()
{
    if (m_fd >= 0)
        return true;
    const QString path = socketPath(m_name);
    sockaddr_un address {};
    if (!socketAddress(path, address))
        return false;
    // A socket file left by a player that ended without cleaning up is replaced; only
    // the holder of the instance lock listens, so no live player owns it.
    m_fd = listeningSocket(path);
    if (m_fd < 0)
        return false;
    m_path = path;
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { acceptConnections(); });
    return true;
}

void InstanceChannel::acceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // none waiting (or out of descriptors: the next call tries again)
        }
        new Connection(fd, this, [this] { emit messageArrived(); });
    }
}

bool InstanceChannel::post(const QString &name, int times)
{
    QElapsedTimer elapsed;
    elapsed.start();
    sockaddr_un address {};
    if (!socketAddress(socketPath(name), address))
        return false;
    const int fd = newSocket();
    if (fd < 0)
        return false;
    // A listener whose queue of connections is full refuses for now: tried again
    // until the connection wait is over.
    bool connected = false;
    for (;;) {
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            connected = true;
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN || elapsed.elapsed() >= ConnectWaitMs)
            break;
        ::usleep(10000);
    }
    QByteArray data;
    for (int i = 0; connected && i < times; ++i)
        data += Message;
    qsizetype sent = 0;
    while (connected && sent < data.size()) {
        const ssize_t put = ::send(fd, data.constData() + sent, std::size_t(data.size() - sent), MSG_NOSIGNAL);
        if (put > 0) {
            sent += put;
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        const int left = PostLimitMs - static_cast<int>(elapsed.elapsed());
        if (put == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || left <= 0)
            break;
        pollfd wait {fd, POLLOUT, 0};
        if (::poll(&wait, 1, left) <= 0)
            break;
    }
    ::close(fd);
    return connected && sent == data.size();
}

} // namespace zelbar
