// SystemShutdown: asking the session manager (over D-Bus, or by a command) to power off,
// reboot or log off.
#include "SystemShutdown.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QProcess>

#include <unistd.h>

namespace zelbar {

namespace {

const QString LoginService = QStringLiteral("org.freedesktop.login1");
const QString LoginPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString SessionInterface = QStringLiteral("org.freedesktop.login1.Session");

constexpr int CommandTimeoutMs = 60000;

QString replacementCommand()
{
    return qEnvironmentVariable("ZELBAR_SHUTDOWN_COMMAND");
}

// The object path of this process's login session, empty when it has none.
QString ownSessionPath(const QDBusConnection &bus)
{
    QDBusInterface manager(LoginService, LoginPath, ManagerInterface, bus);
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    const QDBusReply<QDBusObjectPath> reply =
        id.isEmpty() ? manager.call(QStringLiteral("GetSessionByPID"),
                                    static_cast<quint32>(::getpid()))
                     : manager.call(QStringLiteral("GetSession"), id);
    return reply.isValid() ? reply.value().path() : QString();
}

} // namespace

QString shutdownModeName(ShutdownMode mode)
{
    switch (mode) {
    case ShutdownMode::PowerOff:
        return QStringLiteral("poweroff");
    case ShutdownMode::Reboot:
        return QStringLiteral("reboot");
    case ShutdownMode::LogOff:
        return QStringLiteral("logoff");
    }
    return QString();
}

bool requestShutdownByCommand(const QString &program, ShutdownMode mode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, {shutdownModeName(mode)});
    if (!process.waitForStarted(CommandTimeoutMs))
        return false;
    if (!process.waitForFinished(CommandTimeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool requestShutdownOverBus(const QDBusConnection &bus, ShutdownMode mode)
{
    if (!bus.isConnected())
        return false;
    if (mode == ShutdownMode::LogOff) {
        const QString session = ownSessionPath(bus);
        if (session.isEmpty())
            return false;
        QDBusInterface target(LoginService, session, SessionInterface, bus);
        const QDBusReply<void> reply = target.call(QStringLiteral("Terminate"));
        return reply.isValid();
    }
    QDBusInterface manager(LoginService, LoginPath, ManagerInterface, bus);
    const QString method =
        mode == ShutdownMode::Reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff");
    const QDBusReply<void> reply = manager.call(method, false); // interactive: no
    return reply.isValid();
}

bool requestSystemShutdown(ShutdownMode mode)
{
    const QString command = replacementCommand();
    if (!command.isEmpty())
        return requestShutdownByCommand(command, mode);
    return requestShutdownOverBus(QDBusConnection::systemBus(), mode);
}

bool systemShutdownPermitted(ShutdownMode mode)
{
    if (!replacementCommand().isEmpty())
        return true;
    if (mode == ShutdownMode::LogOff)
        return true; // ending one's own session needs no permission
    const QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    QDBusInterface manager(LoginService, LoginPath, ManagerInterface, bus);
    const QDBusReply<QString> reply = manager.call(
        mode == ShutdownMode::Reboot ? QStringLiteral("CanReboot") : QStringLiteral("CanPowerOff"));
    return reply.isValid() && reply.value() == QLatin1String("yes");
}

} // namespace zelbar
