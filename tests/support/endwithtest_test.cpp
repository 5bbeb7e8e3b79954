// The servers a test starts end with the test program, however it ends: a test
// program that is killed (as ctest does at its time limit, or a sanitizer's abort) or
// that exits without destroying them (a leaked object, an exit after a failed check)
// leaves neither its private X server nor the window manager it ran on it. The test
// program runs itself again as the test whose end is watched.
#include "support/EndWithTest.h"
#include "support/PrivateDisplay.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

namespace {

const char *const RoleVariable = "ZELBAR_ENDWITHTEST_ROLE";

// The watched test program: starts its display and a window manager on it, prints
// their process ids, then waits to be killed ("kill") or exits at once, destroying
// neither ("exit"). Held by namespace-level pointers, as a test keeps its display.
testsupport::PrivateDisplay *display = nullptr;
QProcess *windowManager = nullptr;

void playWatchedTest(const std::string &role)
{
    display = new testsupport::PrivateDisplay;
    if (!display->start())
        std::_Exit(2);
    windowManager = new QProcess;
    // Its output goes nowhere: a write into a pipe of the ended test would end it
    // all the same.
    windowManager->setStandardOutputFile(QProcess::nullDevice());
    windowManager->setStandardErrorFile(QProcess::nullDevice());
    testsupport::endWithTest(*windowManager);
    windowManager->start(QStringLiteral("openbox"), {});
    if (!windowManager->waitForStarted(10000))
        std::_Exit(3);
    std::printf("%lld %lld\n", static_cast<long long>(display->processId()),
                static_cast<long long>(windowManager->processId()));
    std::fflush(stdout);
    if (role == "exit")
        std::exit(1);
    for (;;)
        ::pause();
}

// Runs before the test runner when this program is the watched one.
const bool watched = [] {
    if (const char *role = std::getenv(RoleVariable))
        playWatchedTest(role);
    return false;
}();

// True once the process is gone (or ended and waiting to be reaped by init).
bool ended(long long pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    std::getline(stat, field, ')'); // "pid (name"
    stat >> field;
    return field == "Z";
}

bool endsWithin(long long pid, int ms)
{
    for (int waited = 0; waited < ms; waited += 50) {
        if (ended(pid))
            return true;
        QThread::msleep(50);
    }
    return ended(pid);
}

struct Ending {
    const char *role;
    bool killed; // killed by the watcher, else it exits by itself
};

void PrintTo(const Ending &ending, std::ostream *out)
{
    *out << ending.role;
}

class EndWithTest : public ::testing::TestWithParam<Ending> {};

TEST_P(EndWithTest, TheDisplayAndItsWindowManagerEndWithTheTestProgram)
{
    for (const char *tool : {"Xvfb", "openbox"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is missing";
    const Ending ending = GetParam();
    QProcess test;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(RoleVariable), QString::fromLatin1(ending.role));
    test.setProcessEnvironment(env);
    test.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    testsupport::endWithTest(test);
    test.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(), {});
    ASSERT_TRUE(test.waitForStarted(10000));
    QByteArray line;
    while (!line.contains('\n') && test.waitForReadyRead(20000))
        line += test.readAllStandardOutput();
    long long server = 0, manager = 0;
    ASSERT_EQ(std::sscanf(line.constData(), "%lld %lld", &server, &manager), 2) << line.constData();
    ASSERT_GT(server, 0);
    ASSERT_GT(manager, 0);

    if (ending.killed)
        ::kill(static_cast<pid_t>(test.processId()), SIGKILL);
    ASSERT_TRUE(test.waitForFinished(20000));

    EXPECT_TRUE(endsWithin(server, 10000)) << "the X server " << server << " outlived its test";
    EXPECT_TRUE(endsWithin(manager, 10000)) << "the window manager " << manager << " outlived its test";
    // What outlived the test is ended here, so that a failed run leaves nothing.
    for (long long pid : {server, manager})
        if (!ended(pid))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndWithTest,
                         ::testing::Values(Ending{"kill", true}, Ending{"exit", false}),
                         [](const auto &param) { return std::string(param.param.role); });

} // namespace
