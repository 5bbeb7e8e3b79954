// The instance lock seen from a second process, and the channel between players.
#include "TestSupport.h"
#include "platform/InstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using zelbar::InstanceChannel;
using zelbar::InstanceLock;

namespace {

// Returns one QCoreApplication for the whole test program, made on the first call and never
// destroyed. QSignalSpy and QTest::qWaitFor need it. argc and argv are static because the
// application keeps referring to them for as long as it lives.
QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "platform_InstanceLock_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *instance = new QCoreApplication(argc, argv);
    return *instance;
}

// Each test gets a fresh temporary folder as ZELBAR_HOME, so the lock and socket files land there.
// home is declared before env, so env is built from a path that already exists and is undone
// before the folder is removed.
struct InstanceTest : ::testing::Test {
    QTemporaryDir home;
    ScopedEnv env{"ZELBAR_HOME", QFile::encodeName(home.path())};
    void SetUp() override { app(); }
};

// Runs `body` in a child process and returns its exit code (-1 when it crashed).
template <typename Body> int inChild(Body body)
{
    // The child leaves through _exit so that copies of the parent's objects are not destroyed
    // twice; for example, the child must not delete the parent's QTemporaryDir. Only the low 8
    // bits of body's result reach the parent.
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    // A failed fork, a failed wait and a child killed by a signal all come back as -1.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST_F(InstanceTest, ASecondProcessSeesTheLockHeld)
{
    EXPECT_EQ(zelbar::instanceRuntimeFolder(), home.path());
    InstanceLock first(QStringLiteral("Zelbar"));
    EXPECT_FALSE(first.heldElsewhere());
    ASSERT_TRUE(first.acquire());
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/Zelbar.lock")));
    const int seen = inChild([] {
        InstanceLock second(QStringLiteral("Zelbar"));
        // Each failure sets its own bit: 1 when the lock is seen held, 2 when acquire fails, 4
        // when held() is false. A child that took the lock would give 1|0|0 = 1, so 7 means it saw
        // the lock held and could not take it.
        return (second.heldElsewhere() ? 1 : 0) | (second.acquire() ? 0 : 2) |
               (second.held() ? 0 : 4);
    });
    EXPECT_EQ(seen, 7);
    // Another name is another lock.
    EXPECT_EQ(inChild([] { return InstanceLock(QStringLiteral("Other")).acquire() ? 0 : 1; }), 0);
}

TEST_F(InstanceTest, TheLockGoesWithTheProcessThatHeldIt)
{
    // The held pipe carries the child's acquire result to the parent. The release pipe holds the
    // child alive until the parent closes its write end.
    int held[2], release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock lock(QStringLiteral("Zelbar"));
        const char ok = lock.acquire() ? 'y' : 'n';
        if (write(held[1], &ok, 1) != 1)
            _exit(2);
        char c;
        // The child must close its own copy of the write end, or read would never see end-of-file.
        close(release[1]);
        while (read(release[0], &c, 1) > 0) {
        }
        _exit(0); // no clean-up: the system lets the lock go
    }
    close(release[0]);
    char ok = 0;
    ASSERT_EQ(read(held[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    InstanceLock mine(QStringLiteral("Zelbar"));
    EXPECT_TRUE(mine.heldElsewhere());
    EXPECT_FALSE(mine.acquire());
    // Closing the last write end gives the child end-of-file, so it exits. After waitpid the lock
    // is free again.
    close(release[1]);
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
    EXPECT_FALSE(mine.heldElsewhere());
    EXPECT_TRUE(mine.acquire());
}

// Posts from another thread, as a second player would from its process, while this
// thread runs the listener's event loop.
bool postFromAnotherThread(const QString &name, int times)
{
    // A result of -1 means the post is still running. qWaitFor spins this thread's event loop so
    // the listener can accept the connection and read from it.
    std::atomic<int> result{-1};
    std::thread poster([&] { result = InstanceChannel::post(name, times) ? 1 : 0; });
    const bool ended = QTest::qWaitFor([&] { return result >= 0; }, 5000);
    poster.join();
    return ended && result == 1;
}

TEST_F(InstanceTest, PostReachesTheListenerOncePerMessage)
{
    InstanceChannel channel(QStringLiteral("Zelbar"));
    // The spy is attached before listen, so no message can arrive unseen.
    QSignalSpy spy(&channel, &InstanceChannel::messageArrived);
    ASSERT_TRUE(channel.listen());
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/Zelbar.socket")));
    ASSERT_TRUE(postFromAnotherThread(QStringLiteral("Zelbar"), 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 2; }, 5000)) << spy.count();
    ASSERT_TRUE(postFromAnotherThread(QStringLiteral("Zelbar"), 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 3; }, 5000)) << spy.count();
}

TEST_F(InstanceTest, PostWithNobodyListeningReturnsFalse)
{
    EXPECT_FALSE(InstanceChannel::post(QStringLiteral("Zelbar")));
    {
        InstanceChannel gone(QStringLiteral("Zelbar"));
        ASSERT_TRUE(gone.listen());
    } // the listener ended and took its socket file with it
    EXPECT_FALSE(QFile::exists(home.path() + QStringLiteral("/Zelbar.socket")));
    EXPECT_FALSE(InstanceChannel::post(QStringLiteral("Zelbar")));
}

// A player that was killed leaves its socket file behind.
void leaveStaleSocket(const QString &path)
{
    // Binding and listening, then closing without unlinking, leaves a socket file that nothing
    // accepts on.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The address is zero-filled, so copying name.size() bytes keeps the terminating NUL only
    // while the name is shorter than sun_path.
    ASSERT_LT(static_cast<size_t>(name.size()), sizeof address.sun_path);
    memcpy(address.sun_path, name.constData(), name.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(listen(fd, 1), 0);
    close(fd);
}

TEST_F(InstanceTest, AStaleSocketFileDoesNotStopANewFirstInstance)
{
    const QString path = home.path() + QStringLiteral("/Zelbar.socket");
    leaveStaleSocket(path);
    ASSERT_TRUE(QFile::exists(path));
    // Connecting to the stale file fails, so post reports false instead of hanging.
    EXPECT_FALSE(InstanceChannel::post(QStringLiteral("Zelbar")));

    InstanceLock lock(QStringLiteral("Zelbar"));
    ASSERT_TRUE(lock.acquire());
    InstanceChannel channel(QStringLiteral("Zelbar"));
    QSignalSpy spy(&channel, &InstanceChannel::messageArrived);
    ASSERT_TRUE(channel.listen());
    ASSERT_TRUE(postFromAnotherThread(QStringLiteral("Zelbar"), 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 2; }, 5000)) << spy.count();
}

TEST_F(InstanceTest, AnythingButTheInstanceMessageIsDroppedUnheard)
{
    InstanceChannel channel(QStringLiteral("Zelbar"));
    QSignalSpy spy(&channel, &InstanceChannel::messageArrived);
    ASSERT_TRUE(channel.listen());
    const QString path = home.path() + QStringLiteral("/Zelbar.socket");
    // Both payloads are sent: a short foreign line and one of 100000 bytes.
    for (const QByteArray &junk : {QByteArray("hello\n"), QByteArray(100000, 'Z')}) {
        std::atomic<int> dropped{-1};
        std::thread sender([&] {
            QLocalSocket socket;
            socket.connectToServer(path);
            // dropped is 0 when the connection fails and 1 when the listener closed it.
            if (!socket.waitForConnected(2000)) {
                dropped = 0;
                return;
            }
            socket.write(junk);
            socket.waitForBytesWritten(2000);
            // The listener hangs up on a sender of anything else.
            dropped = socket.waitForDisconnected(5000) ? 1 : 0;
        });
        // The wait of 8000 ms covers the thread's own waits of up to 2000, 2000 and 5000 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dropped >= 0; }, 8000));
        sender.join();
        EXPECT_EQ(dropped, 1);
    }
    // The junk raised no signal, and a real post still gets through afterwards, so the listener
    // keeps serving.
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(postFromAnotherThread(QStringLiteral("Zelbar"), 1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spy.count() == 1; }, 5000));
}

TEST(InstanceFolder, RuntimeFolderWithoutZelbarHome)
{
    // A null value clears the variable, so the runtime folder is chosen without ZELBAR_HOME.
    const ScopedEnv noHome("ZELBAR_HOME", QByteArray());
    QTemporaryDir runtime;
    {
        const ScopedEnv xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        EXPECT_EQ(zelbar::instanceRuntimeFolder(), runtime.path());
    }
    // Without a runtime folder: a folder of the user's own in the temporary folder.
    QTemporaryDir temp;
    const ScopedEnv noXdg("XDG_RUNTIME_DIR", QByteArray());
    const ScopedEnv tmp("TMPDIR", QFile::encodeName(temp.path()));
    // For uid 1000 this gives "<temp>/Zelbar-1000".
    const QString expected = temp.path() + QStringLiteral("/Zelbar-%1").arg(getuid());
    EXPECT_EQ(zelbar::instanceRuntimeFolder(), expected);
    // The mask 0x0077 covers every group and other bit in QFile::Permissions, so the folder must
    // be open to its owner alone.
    EXPECT_EQ(QFile::permissions(expected) & 0x0077, 0);
    // One that somebody else made open to all is not used.
    QTemporaryDir otherHome;
    const ScopedEnv homeEnv("HOME", QFile::encodeName(otherHome.path()));
    // 0x7777 turns on every read, write and execute bit, which makes the folder open to all. The
    // folder under HOME/.cache is then expected instead.
    ASSERT_TRUE(QFile::setPermissions(expected, QFileDevice::Permissions(0x7777)));
    EXPECT_EQ(zelbar::instanceRuntimeFolder(), otherHome.path() + QStringLiteral("/.cache/Zelbar-runtime"));
}

} // namespace
