#pragma once
// InstanceLock and InstanceChannel: the stand-ins for the named mutex and the
// registered window message that keep one running player.
//
// The lock is an flock()ed file named for the instance; the system releases it when
// the process ends, as it releases a mutex. The channel is a local socket of the same
// name: the running player listens on it, and a second player connects and sends the
// instance message. Both live in $ZELBAR_HOME when it is set (so that tests running
// side by side never meet), else in $XDG_RUNTIME_DIR (falling back to the temporary
// folder, with the user's id in the name).
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace zelbar {

// The folder that holds the lock file and the socket.
QString instanceRuntimeFolder();

class InstanceLock {
public:
    explicit InstanceLock(const QString &name);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when another process holds the lock now (the "mutex opens").
    bool heldElsewhere() const;
    // Takes the lock for this process's life; false when it could not be taken.
    bool acquire();
    bool held() const { return m_fd >= 0; }

private:
    QString m_path;
    int m_fd = -1;
};

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(const QString &name, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening (the running player); false when the socket cannot be made.
    bool listen();
    // Sends the instance message to the running player `times` times; false when no
    // player listens. Returns within a second even when the listener hangs.
    static bool post(const QString &name, int times = 2);

signals:
    // One instance message arrived.
    void messageArrived();

private:
    void acceptConnections();

    QString m_name;
    QString m_path;     // of the socket file while listening
    int m_fd = -1;      // the listening socket
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace zelbar
