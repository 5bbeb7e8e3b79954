// The real Zelbar on the suite's X server with openbox, its shutdown replaced by a
// script (ZELBAR_SHUTDOWN_COMMAND) that records its call and what lay in the program
// folder at that moment. The user arms "Number of songs." with one song in the
// Preferences, Loop off, and plays the one song to the WAV output: the script is
// called once, after "Zelbar.cfg" and "Zelbar.M3U" were written. It runs on an X
// server of its own when Xvfb is there; skipped without a display or the tools.
// labels: xvfb
#include "PlayerRun.h"
#include "support/EndWithTest.h"
#include "support/Fixtures.h"
#include "support/PrivateDisplay.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace playertest;

namespace {

int run(const QString &program, const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    testsupport::endWithTest(p);
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return -1;
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitCode();
}

// The X window of the visible top-level window with this exact title.
QString findWindow(const QString &title)
{
    QString out;
    run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--name"), QLatin1Char('^') + title + QLatin1Char('$')},
        &out);
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
}

QPoint windowPosition(const QString &window)
{
    QString out;
    run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}, &out);
    int x = 0, y = 0;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("X=")))
            x = line.mid(2).toInt();
        if (line.startsWith(QLatin1String("Y=")))
            y = line.mid(2).toInt();
    }
    return {x, y};
}

void click(const QPoint &at)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                    QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    // Room for a loaded machine to act on the click before the next one.
    QTest::qWait(600);
}

class ShutdownEndToEnd : public ::testing::Test {
protected:
    QTemporaryDir home;
    QTemporaryDir work;
    QProcess windowManager;

    static void SetUpTestSuite()
    {
        // The player, openbox and the clicks on a server of this program's own.
        static testsupport::PrivateDisplay display;
        display.start();
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display";
        for (const char *tool : {"openbox", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is missing";
        testsupport::endWithTest(windowManager);
        windowManager.start(QStringLiteral("openbox"), {});
        ASSERT_TRUE(windowManager.waitForStarted());
        QTest::qWait(500);
    }
    void TearDown() override
    {
        qunsetenv("ZELBAR_SHUTDOWN_COMMAND");
        if (windowManager.state() != QProcess::NotRunning) {
            windowManager.terminate();
            windowManager.waitForFinished(5000);
        }
    }
};

} // namespace

TEST_F(ShutdownEndToEnd, NumberOfSongsShutsDownAfterTheStateIsSaved)
{
    fixtures::ToneSpec spec;
    spec.seconds = 1.0;
    const QString song = fixtures::makeMp3(work.path(), QStringLiteral("one.mp3"), spec);
    // Loop off, nothing plays by itself, the bar pinned at the left edge.
    writeText(home.filePath(QStringLiteral("Zelbar.cfg")),
              QStringLiteral("[Setting]\r\nBackMask=0\r\nLoop=0\r\nAutoPlay=0\r\nDockSide=1\r\nNail1=T\r\n"));
    const QString log = work.filePath(QStringLiteral("calls.log"));
    const QString script = work.filePath(QStringLiteral("shutdown.sh"));
    writeText(script, QStringLiteral("#!/bin/sh\n"
                                     "saved=\n"
                                     "[ -s \"$ZELBAR_HOME/Zelbar.cfg\" ] && grep -q ShutNumSong=1 \"$ZELBAR_HOME/Zelbar.cfg\" && saved=cfg\n"
                                     "grep -q one.mp3 \"$ZELBAR_HOME/Zelbar.M3U\" && saved=\"$saved+m3u\"\n"
                                     "echo \"$1 $saved\" >> '%1'\n"
                                     "exit 0\n")
                          .arg(log));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("ZELBAR_SHUTDOWN_COMMAND", script.toLocal8Bit());

    Player player(home.path());
    player.useRealWindows();
    player.start({song});
    ASSERT_TRUE(player.waitListening());
    ASSERT_TRUE(waitFor([] { return !findWindow(QStringLiteral("Zelbar")).isEmpty(); }));
    QTest::qWait(1000);

    // The bar's Preferences button, then the page "Timer Shutdown": "Number of
    // songs.", the songs down to 1, Ok.
    click({25, 326});
    QString preferences;
    ASSERT_TRUE(waitFor([&] { return !(preferences = findWindow(QStringLiteral("Preferences"))).isEmpty(); }));
    QTest::qWait(1500);
    // The window has no frame of the manager's; its client area starts below its
    // caption strip, inside its one-pixel border.
    const QPoint client = windowPosition(preferences) + QPoint(1, 22);
    click(client + QPoint(343, 16));
    click(client + QPoint(35, 133));
    for (int i = 0; i < 4; ++i)
        click(client + QPoint(328, 104));
    click(client + QPoint(339, 250));
    ASSERT_TRUE(waitFor([] { return findWindow(QStringLiteral("Preferences")).isEmpty(); }));
    EXPECT_FALSE(QFileInfo::exists(log)) << "nothing asked before the song ends";

    // Play (key X on the bar).
    click({25, 30});
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("x")});
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(log); }, 20000)) << "the shutdown was not asked for";
    QTest::qWait(1000);
    EXPECT_EQ(readText(log), QStringLiteral("poweroff cfg+m3u\n"));
    EXPECT_GT(QFileInfo(player.wavPath()).size(), 44 + 100000) << "the song played to the WAV";
    EXPECT_TRUE(player.running()) << "the system, not the player, ends it";
    EXPECT_EQ(player.terminate(), 0);
    EXPECT_EQ(readText(log), QStringLiteral("poweroff cfg+m3u\n")) << "asked once";
}
