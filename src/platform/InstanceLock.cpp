// InstanceLock and InstanceChannel: the lock file and the local socket that stand in for
// the named mutex and the window message.
#include "InstanceLock.h"

#include "ProgramFolder.h"
#include "platform/text/LocalText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The message on the channel is one line "Zelbar-instance". A listener takes at most
// a few of them from one connection and drops the connection when it sends anything
// else, so that nothing but a player of the same user (the socket is the user's
// alone) makes the running player come forward.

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
    if (m_server)
        m_server->close(); // removes the socket file
}

bool InstanceChannel::listen()
{
    if (m_server && m_server->isListening())
        return true;
    const QString path = socketPath(m_name);
    // A socket file left by a player that ended without cleaning up would make the
    // listen fail; only the holder of the instance lock listens, so no live player
    // owns it.
    QLocalServer::removeServer(path);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            auto messages = std::make_shared<int>(0);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QLocalSocket::readyRead, socket, [this, socket, messages, buffer] {
                buffer->append(socket->readAll());
                while (buffer->size() >= Message.size()) {
                    if (!buffer->startsWith(Message) || *messages >= MaxMessagesPerConnection) {
                        socket->abort();
                        return;
                    }
                    buffer->remove(0, Message.size());
                    ++*messages;
                    emit messageArrived();
                }
                if (!Message.startsWith(*buffer))
                    socket->abort();
            });
        }
    });
    return true;
}

bool InstanceChannel::post(const QString &name, int times)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QLocalSocket socket;
    socket.connectToServer(socketPath(name));
    if (!socket.waitForConnected(ConnectWaitMs))
        return false;
    QByteArray data;
    for (int i = 0; i < times; ++i)
        data += Message;
    if (socket.write(data) != data.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        const int left = PostLimitMs - static_cast<int>(elapsed.elapsed());
        if (left <= 0 || !socket.waitForBytesWritten(left))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace zelbar
