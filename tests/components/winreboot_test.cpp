// The shutdown component and the system request under it. No test reaches the real
// shutdown: the replacement command is always set, and the logind requests go to a
// private bus of the test's own where a stand-in logind answers.
#include "ComponentTestApp.h"
#include "components/WinReboot.h"
#include "platform/SystemShutdown.h"
#include "support/EndWithTest.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using namespace zelbar;

namespace {

// A shutdown command that records its arguments, one line per run, and ends with the
// exit code kept in a file beside it.
class ShutdownCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        componenttest::app();
        ASSERT_TRUE(dir.isValid());
        script = dir.filePath(QStringLiteral("shut down.sh")); // a blank: no shell splits it
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                "dir=$(dirname \"$0\")\n"
                "echo \"$#:$1\" >> \"$dir/calls\"\n"
                "exit $(cat \"$dir/code\")\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setExitCode(0);
        qputenv("ZELBAR_SHUTDOWN_COMMAND", script.toLocal8Bit());
    }
    void setExitCode(int code)
    {
        QFile f(dir.filePath(QStringLiteral("code")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::number(code));
    }
    // Another command beside the first one.
    QString writeScript(const QString &name, const QByteArray &body)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\ndir=$(dirname \"$0\")\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QStringList calls()
    {
        QFile f(dir.filePath(QStringLiteral("calls")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromLocal8Bit(f.readAll()).split(QLatin1Char('\n'));
        lines.removeAll(QString());
        QFile::remove(f.fileName());
        return lines;
    }
    QTemporaryDir dir;
    QString script;
};

TEST_F(ShutdownCommand, EndSessionAsksForTheModeOfItsFlags)
{
    struct Case {
        int flags;
        const char *mode;
    } cases[] = {
        {EWX_SHUTDOWN, "1:poweroff"},
        {EWX_POWEROFF, "1:poweroff"},
        {EWX_SHUTDOWN | EWX_FORCE, "1:poweroff"},
        {EWX_REBOOT, "1:reboot"},
        {EWX_LOGOFF, "1:logoff"},
        {EWX_FORCE, "1:logoff"},
    };
    TWinReboot reboot;
    for (const Case &k : cases) {
        EXPECT_TRUE(reboot.EndSession(k.flags)) << k.flags;
        EXPECT_EQ(calls(), QStringList{QString::fromLatin1(k.mode)}) << k.flags;
    }
}

TEST_F(ShutdownCommand, ARefusalOrAMissingCommandIsReportedAsRefused)
{
    TWinReboot reboot;
    setExitCode(1);
    EXPECT_FALSE(reboot.EndSession(EWX_SHUTDOWN));
    EXPECT_EQ(calls(), QStringList{QStringLiteral("1:poweroff")});

    qputenv("ZELBAR_SHUTDOWN_COMMAND", dir.filePath(QStringLiteral("missing")).toLocal8Bit());
    EXPECT_FALSE(reboot.EndSession(EWX_SHUTDOWN));
    EXPECT_FALSE(requestShutdownByCommand(QString(), ShutdownMode::PowerOff));
}

// The process of a pid file the command wrote is still there (a zombie counts as gone).
bool alive(const QString &pidFile)
{
    QFile f(pidFile);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pid = f.readAll().trimmed();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (pid.isEmpty() || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray fields = stat.readAll();
    return fields.mid(fields.lastIndexOf(')') + 2, 1) != "Z";
}

// The windows answer while the command runs: here the command waits until a timer of
// the GUI thread has fired, which it can do only while the request is under way.
TEST_F(ShutdownCommand, TheEventsRunWhileTheCommandRuns)
{
    const QString command = writeScript(QStringLiteral("waits.sh"),
                                        "while [ ! -e \"$dir/go\" ]; do sleep 0.02; done\nexit 0\n");
    qputenv("ZELBAR_SHUTDOWN_COMMAND", command.toLocal8Bit());
    bool fired = false;
    QTimer::singleShot(20, [&] {
        fired = true;
        QFile go(dir.filePath(QStringLiteral("go")));
        ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    });
    TWinReboot reboot;
    EXPECT_TRUE(reboot.EndSession(EWX_SHUTDOWN));
    EXPECT_TRUE(fired);
}

// A command that hangs is ended at the time-out with every process it started.
TEST_F(ShutdownCommand, ATimeOutEndsTheCommandAndItsChildren)
{
    const QString command = writeScript(QStringLiteral("hangs.sh"),
                                        "sleep 300 &\n"
                                        "echo $! > \"$dir/child.pid\"\n"
                                        "echo $$ > \"$dir/command.pid\"\n"
                                        "wait\n");
    EXPECT_FALSE(requestShutdownByCommand(command, ShutdownMode::PowerOff, 2000));
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("child.pid"))));
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("command.pid"))));
    // The killed child goes once its new parent has taken its exit status.
    QElapsedTimer clock;
    clock.start();
    while (alive(dir.filePath(QStringLiteral("child.pid"))) && clock.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_FALSE(alive(dir.filePath(QStringLiteral("command.pid"))));
    EXPECT_FALSE(alive(dir.filePath(QStringLiteral("child.pid"))));
}

TEST_F(ShutdownCommand, OnlyTheShutdownPrivilegeIsKnown)
{
    TWinReboot reboot;
    EXPECT_TRUE(reboot.SetPrivilege(QStringLiteral("SeShutdownPrivilege"), true));
    EXPECT_TRUE(reboot.SetPrivilege(QStringLiteral("seshutdownprivilege"), false));
    EXPECT_FALSE(reboot.SetPrivilege(QStringLiteral("SeDebugPrivilege"), true));
    EXPECT_FALSE(reboot.SetPrivilege(QString(), false));
    EXPECT_TRUE(calls().isEmpty()); // asking about the privilege shuts nothing down
}

TEST(ShutdownOverBus, NoBusIsARefusal)
{
    componenttest::app();
    QTemporaryDir dir;
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")), QStringLiteral("none"));
    ASSERT_FALSE(none.isConnected());
    for (ShutdownMode mode : {ShutdownMode::PowerOff, ShutdownMode::Reboot, ShutdownMode::LogOff})
        EXPECT_FALSE(requestShutdownOverBus(none, mode));
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

// A stand-in for logind's manager on a private bus: it records each call with its
// interactive argument, and refuses reboots as a policy would.
class FakeLogin : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    QStringList calls; // read after the requests, once the thread has finished

public slots:
    void PowerOff(bool interactive)
    {
        calls << QStringLiteral("PowerOff %1").arg(interactive ? "interactive" : "quiet");
    }
    void Reboot(bool interactive)
    {
        calls << QStringLiteral("Reboot %1").arg(interactive ? "interactive" : "quiet");
        sendErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                       QStringLiteral("Not allowed"));
    }
    QDBusObjectPath GetSession(const QString &id)
    {
        calls << QStringLiteral("GetSession ") + id;
        sendErrorReply(QStringLiteral("org.freedesktop.login1.NoSuchSession"), id);
        return {};
    }
};

TEST(ShutdownOverBus, AsksLogindWithoutInteraction)
{
    componenttest::app();
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon on this machine";
    QTemporaryDir dir;
    const QString address = QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("bus"));
    QProcess bus;
    testsupport::endWithTest(bus);
    bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address"), QStringLiteral("--address=") + address});
    ASSERT_TRUE(bus.waitForStarted(10000));
    ASSERT_TRUE(bus.waitForReadyRead(10000)); // the daemon prints its address once it listens

    // The stand-in answers on a thread of its own while the request blocks this one.
    QThread serviceThread;
    FakeLogin login;
    login.moveToThread(&serviceThread);
    bool registered = false;
    QObject::connect(&serviceThread, &QThread::started, &login, [&] {
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("service"));
        registered = service.registerService(QStringLiteral("org.freedesktop.login1")) &&
                     service.registerObject(QStringLiteral("/org/freedesktop/login1"), &login,
                                            QDBusConnection::ExportAllSlots);
    }, Qt::DirectConnection); // runs on the new thread as it starts
    serviceThread.start();
    // The start handler has run before the thread's loop takes this call.
    QMetaObject::invokeMethod(&login, [] {}, Qt::BlockingQueuedConnection);
    ASSERT_TRUE(registered);

    QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("client"));
    ASSERT_TRUE(client.isConnected());
    qputenv("XDG_SESSION_ID", "c7");
    EXPECT_TRUE(requestShutdownOverBus(client, ShutdownMode::PowerOff));
    EXPECT_FALSE(requestShutdownOverBus(client, ShutdownMode::Reboot));
    EXPECT_FALSE(requestShutdownOverBus(client, ShutdownMode::LogOff)); // no such session

    serviceThread.quit();
    serviceThread.wait();
    EXPECT_EQ(login.calls, (QStringList{QStringLiteral("PowerOff quiet"),
                                        QStringLiteral("Reboot quiet"),
                                        QStringLiteral("GetSession c7")}));
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    bus.kill();
    bus.waitForFinished(5000);
}

} // namespace

#include "winreboot_test.moc"
