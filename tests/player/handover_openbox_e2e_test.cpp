// The hand-over under a real window manager (openbox on an X server of the test's
// own), through the real programs: a name handed over while the player still starts
// (before its windows are there, or while the first-run question waits for its
// answer) is taken once the start is over, without waiting for another activation;
// and a playlist handed over puts the skinned window back above the others when the
// window manager had taken that state away. Skipped without Xvfb, openbox, xdotool or
// xprop.
#include "PlayerRun.h"
#include "support/Fixtures.h"
#include "support/PrivateDisplay.h"
#include "support/XServerWindows.h"

#include "platform/Registry.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>
#include <ostream>

using namespace playertest;
using testsupport::outputOf;

// Failures show lists of names as text.
void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '"' << list.join(QStringLiteral("\", \"")).toStdString() << '"';
}

namespace {

class HandOverOnOpenbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(songs.isValid());
        m_suiteDisplay = qgetenv("DISPLAY");
        ASSERT_TRUE(m_display.start());
        // The test's own connection keeps the server up between its other clients.
        m_x = XOpenDisplay(nullptr);
        ASSERT_TRUE(m_x);
        testsupport::endWithTest(m_openbox);
        m_openbox.start(QStringLiteral("openbox"), {});
        ASSERT_TRUE(m_openbox.waitForStarted(10000));
        ASSERT_TRUE(waitFor([] {
            return outputOf(QStringLiteral("xprop"),
                            {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QLatin1String("window id"));
        }));
        // The registry store of this process is the players' own.
        qputenv("ZELBAR_HOME", home.path().toUtf8());
        fixtures::ToneSpec tone;
        tone.seconds = 1.0;
        m_song = fixtures::makeMp3(songs.path(), QStringLiteral("a.mp3"), tone);
    }
    void TearDown() override
    {
        qunsetenv("ZELBAR_HOME");
        if (m_openbox.state() != QProcess::NotRunning) {
            m_openbox.terminate();
            m_openbox.waitForFinished(5000);
        }
        if (m_x)
            XCloseDisplay(m_x);
        if (!m_suiteDisplay.isNull())
            qputenv("DISPLAY", m_suiteDisplay);
    }

    std::unique_ptr<Player> player(const QString &name) const
    {
        auto run = std::make_unique<Player>(home.path(), name);
        run->useRealWindows();
        return run;
    }
    // A second start that hands these names over and ends.
    void handOver(const QStringList &names) const
    {
        Player second(home.path(), QStringLiteral("second"));
        second.useRealWindows();
        second.start(names, songs.path());
        EXPECT_EQ(second.finish(), 0);
    }

    // The shown windows captioned "Zelbar" whose window type, or state, has this word.
    static QStringList shownWindows(const QString &type, const QString &property = QStringLiteral("_NET_WM_WINDOW_TYPE"))
    {
        QStringList found;
        const QStringList ids = outputOf(QStringLiteral("xdotool"),
                                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--name"), QStringLiteral("^Zelbar$")})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &id : ids)
            if (outputOf(QStringLiteral("xprop"), {QStringLiteral("-id"), id, property}).contains(type))
                found << id;
        return found;
    }
    static QString windowState(const QString &id)
    {
        return outputOf(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")});
    }
    // What a window manager's menu does to a window: the manager is asked to take it
    // out of the band above the others.
    void removeAbove(const QString &id)
    {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = Window(id.toULong());
        event.xclient.message_type = XInternAtom(m_x, "_NET_WM_STATE", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 0; // remove
        event.xclient.data.l[1] = long(XInternAtom(m_x, "_NET_WM_STATE_ABOVE", False));
        event.xclient.data.l[3] = 2; // from a pager or a user's tool
        XSendEvent(m_x, DefaultRootWindow(m_x), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XFlush(m_x);
    }

    QTemporaryDir home;
    QTemporaryDir songs;
    QString m_song;

private:
    QByteArray m_suiteDisplay;
    testsupport::PrivateDisplay m_display;
    Display *m_x = nullptr;
    QProcess m_openbox;
};

TEST_F(HandOverOnOpenbox, ANameHandedOverDuringTheFirstRunQuestionIsTakenOnceItIsAnswered)
{
    std::unique_ptr<Player> running = player(QStringLiteral("running"));
    running->start({}, songs.path());
    ASSERT_TRUE(running->waitListening());
    handOver({QStringLiteral("a.mp3")});
    // The question waits for its answer; No leaves the file types alone.
    QString box;
    ASSERT_TRUE(waitFor([&] {
        const QStringList dialogs = shownWindows(QStringLiteral("_NET_WM_STATE_MODAL"), QStringLiteral("_NET_WM_STATE"));
        box = dialogs.isEmpty() ? QString() : dialogs.first();
        return !box.isEmpty();
    }, 30000));
    EXPECT_FALSE(handOverValue().isEmpty());
    outputOf(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), box});
    outputOf(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+n")});
    EXPECT_TRUE(waitFor([] { return handOverValue().isEmpty(); }, 30000)) << "the name still waits";
    EXPECT_EQ(running->terminate(), 0);
    EXPECT_EQ(savedPlaylist(home.path()), QStringList{m_song});
}

TEST_F(HandOverOnOpenbox, ANameLeftBeforeTheStartIsTakenAtTheStart)
{
    writeText(home.filePath(QStringLiteral("Zelbar.cfg")), QStringLiteral("[Setting]\r\nAutoPlay=0\r\n"));
    zelbar::Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\"), true));
    reg.WriteString(QStringLiteral("Zelbar Param"), m_song);
    std::unique_ptr<Player> running = player(QStringLiteral("running"));
    running->start({}, songs.path());
    EXPECT_TRUE(waitFor([] { return handOverValue().isEmpty(); }, 30000)) << "the name still waits";
    EXPECT_EQ(running->terminate(), 0);
    EXPECT_EQ(savedPlaylist(home.path()), QStringList{m_song});
}

TEST_F(HandOverOnOpenbox, APlaylistHandedOverPutsTheSkinnedWindowBackAboveTheOthers)
{
    writeText(home.filePath(QStringLiteral("Zelbar.cfg")),
              QStringLiteral("[Setting]\r\nBackMask=1\r\nNail3=T\r\nAutoPlay=0\r\n"));
    fixtures::writeFile(songs.path(), QStringLiteral("list.m3u"), (m_song + QStringLiteral("\r\n")).toUtf8());
    // A name of no kind the player takes, left for the start, which empties the value
    // once it is over: the start's own settings of the stacking are all done by then.
    zelbar::Registry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\"), true));
    reg.WriteString(QStringLiteral("Zelbar Param"), QStringLiteral("started.txt"));
    std::unique_ptr<Player> running = player(QStringLiteral("running"));
    running->start({}, songs.path());
    QString skin;
    const auto above = [&] { return windowState(skin).contains(QLatin1String("_NET_WM_STATE_ABOVE")); };
    ASSERT_TRUE(waitFor([&] {
        const QStringList shown = shownWindows(QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL"));
        skin = shown.isEmpty() ? QString() : shown.first();
        return !skin.isEmpty() && above() && handOverValue().isEmpty();
    }, 30000)) << windowState(skin).toStdString();
    // The window re-asks for its state when it gains or loses the focus: the manager's
    // focusing of the new window is let happen first (when it focuses new windows).
    waitFor([&] {
        const QString active =
            outputOf(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
        return active.section(QLatin1Char('#'), 1).trimmed().toULong(nullptr, 0) == skin.toULong();
    }, 5000);
    removeAbove(skin);
    ASSERT_TRUE(waitFor([&] { return !above(); }, 30000)) << windowState(skin).toStdString();

    handOver({QStringLiteral("list.m3u")});
    EXPECT_TRUE(waitFor([] { return handOverValue().isEmpty(); }, 30000));
    EXPECT_TRUE(waitFor(above, 30000)) << windowState(skin).toStdString();
    EXPECT_EQ(running->terminate(), 0);
    EXPECT_EQ(savedPlaylist(home.path()), QStringList{m_song});
}

} // namespace
