// SystemShutdown: asking the session manager (over D-Bus, or by a command) to power off,
// reboot or log off.
#include "SystemShutdown.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <functional>

#include <signal.h>
#include <unistd.h>

namespace zelbar {

namespace {

const QString LoginService = QStringLiteral("org.freedesktop.login1");
const QString LoginPath = QStringLiteral("/org/freedesktop/login1");
const QString ManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString SessionInterface = QStringLiteral("org.freedesktop.login1.Session");

QString replacementCommand()
{
    return qEnvironmentVariable("ZELBAR_SHUTDOWN_COMMAND");
}

enum class WaitEnd { Done, TimedOut, Quitting };

// Runs the calling thread's events until `done` holds (checked whenever `signal` of
// `sender` is emitted) or timeoutMs have passed (no limit when negative), so that
// the windows keep answering while the system decides. The application's quit ends
// every event loop, this one too: the wait then ends as Quitting.
template <typename Sender, typename Signal>
WaitEnd waitWithEvents(const Sender *sender, Signal signal, int timeoutMs, const std::function<bool()> &done)
{
    if (done())
        return WaitEnd::Done;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(sender, signal, &loop, [&] {
        if (done())
            loop.quit();
    });
    if (timeoutMs >= 0)
        limit.start(timeoutMs);
    loop.exec();
    if (done())
        return WaitEnd::Done;
    return timeoutMs >= 0 && !limit.isActive() ? WaitEnd::TimedOut : WaitEnd::Quitting;
}

// A call to logind whose answer is awaited with the events running (built as a plain
// message: an interface object would first ask the service to describe itself, and
// wait for that). An error reply when the application quits meanwhile.
QDBusMessage callLogind(const QDBusConnection &bus, const QString &path, const QString &interface,
                        const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(LoginService, path, interface, method);
    call.setArguments(arguments);
    QDBusPendingCallWatcher watcher(bus.asyncCall(call));
    if (QCoreApplication::instance()) {
        if (waitWithEvents(&watcher, &QDBusPendingCallWatcher::finished, -1,
                           [&] { return watcher.isFinished(); }) != WaitEnd::Done)
            return call.createErrorReply(QDBusError::Disconnected, QStringLiteral("Zelbar is ending"));
    } else {
        watcher.waitForFinished();
    }
    return watcher.reply();
}

// The object path of this process's login session, empty when it has none.
QString ownSessionPath(const QDBusConnection &bus)
{
    const QString id = qEnvironmentVariable("XDG_SESSION_ID");
    const QDBusReply<QDBusObjectPath> reply =
        id.isEmpty() ? callLogind(bus, LoginPath, ManagerInterface, QStringLiteral("GetSessionByPID"),
                                  {static_cast<quint32>(::getpid())})
                     : callLogind(bus, LoginPath, ManagerInterface, QStringLiteral("GetSession"), {id});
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

bool requestShutdownByCommand(const QString &program, ShutdownMode mode, int timeoutMs)
{
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // The command leads a process group of its own, so that a time-out can end it
    // together with everything it started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(program, {shutdownModeName(mode)});
    if (!process.waitForStarted(timeoutMs))
        return false;
    const auto finished = [&process] { return process.state() == QProcess::NotRunning; };
    WaitEnd end = WaitEnd::Done;
    if (QCoreApplication::instance())
        end = waitWithEvents(&process, &QProcess::finished, timeoutMs, finished);
    else if (!process.waitForFinished(timeoutMs))
        end = WaitEnd::TimedOut;
    if (end != WaitEnd::Done) {
        // The command has not been reaped yet, so its group id is still its own.
        ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished(5000);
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
        return callLogind(bus, session, SessionInterface, QStringLiteral("Terminate")).type() ==
               QDBusMessage::ReplyMessage;
    }
    const QString method =
        mode == ShutdownMode::Reboot ? QStringLiteral("Reboot") : QStringLiteral("PowerOff");
    return callLogind(bus, LoginPath, ManagerInterface, method, {false}).type() == // interactive: no
           QDBusMessage::ReplyMessage;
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
    const QDBusReply<QString> reply =
        callLogind(bus, LoginPath, ManagerInterface,
                   mode == ShutdownMode::Reboot ? QStringLiteral("CanReboot") : QStringLiteral("CanPowerOff"));
    return reply.isValid() && reply.value() == QLatin1String("yes");
}

} // namespace zelbar
