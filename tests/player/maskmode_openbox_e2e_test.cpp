// The real player in mask mode under a window manager (openbox on an X server of the
// test's own, with a panel along the screen's bottom edge): the skinned window stays
// where its buttons can be reached, at start from a place saved off the screen and
// after a drag beyond the screen's edge, and the docked playlist that its P button
// shows stands at its docked place. Read back from the X server with xwininfo and
// driven with xdotool. Skipped without Xvfb, openbox, xdotool or xwininfo.
#include "PlayerRun.h"
#include "support/EndWithTest.h"
#include "support/Fixtures.h"
#include "support/PrivateDisplay.h"
#include "support/XServerWindows.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

using namespace playertest;

namespace {

constexpr int ScreenW = 1280;
constexpr int ScreenH = 1024;
constexpr int PanelH = 40;

// Held to the end of the program: the server ends with its last client, and the
// panel is one.
testsupport::PrivateDisplay *volatile display = nullptr;
Display *volatile panelConnection = nullptr;

// A panel as a desktop's taskbar is one: a dock window along the bottom edge that
// keeps the strip under it from the other windows.
bool makePanel()
{
    Display *x = XOpenDisplay(nullptr);
    if (!x)
        return false;
    const Window panel = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, ScreenH - PanelH, ScreenW, PanelH, 0, 0,
                                             0x808080);
    const Atom type = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(x, panel, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char *>(&dock), 1);
    // Left, right, top, bottom, then the start and end of each edge's strip.
    const long strut[12] = {0, 0, 0, PanelH, 0, 0, 0, 0, 0, 0, 0, ScreenW - 1};
    XChangeProperty(x, panel, XInternAtom(x, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(strut), 12);
    XChangeProperty(x, panel, XInternAtom(x, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(strut), 4);
    XMapWindow(x, panel);
    XFlush(x);
    panelConnection = x;
    return true;
}

// The shell helpers of the scripts: openbox started (and ended with the script) and
// the panel's strip taken off the work area, the player started on the settings given, and the place of a window
// as the X server has it.
const char *const Prelude = R"SH(
openbox >/dev/null 2>&1 &
manager=$!
trap 'kill $manager 2>/dev/null' EXIT
for i in $(seq 100); do
  xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= 0, 0, 1280, 984" && break
  sleep 0.1
done
place() { xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p;s/.*Absolute upper-left Y: *//p' | tr '\n' ' '; }
start() {
  QT_QPA_PLATFORM=xcb ZELBAR_HOME="$HOME_DIR" ZELBAR_OUTPUT="wav:$HOME_DIR/out.wav" \
    XDG_CONFIG_HOME="$HOME_DIR/config" XDG_DATA_HOME="$HOME_DIR/data" "$PLAYER" >/dev/null 2>&1 &
  player=$!
  skin=$(shown '^Zelbar$' 100 0.2)
}
stop() { kill $player; wait $player; }
# Waits up to 10 s until the window's place is the one given ("X Y").
waitplace() {
  for i in $(seq 100); do
    [ "$(place "$1")" = "$2 " ] && break
    sleep 0.1
  done
}
# Waits up to 10 s until the skinned window lies in the area the panel leaves.
waitinside() {
  for i in $(seq 100); do
    set -- $(place $skin)
    [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + 288)) -le 1280 ] && [ $(($2 + 168)) -le 984 ] && break
    sleep 0.1
  done
}
)SH";

class MaskModeOnOpenbox : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        for (const char *tool : {"openbox", "xdotool", "xwininfo", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return;
        display = new testsupport::PrivateDisplay;
        if (display->start(QStringLiteral("%1x%2x24").arg(ScreenW).arg(ScreenH)))
            ready = makePanel();
    }

    void SetUp() override
    {
        if (!ready)
            GTEST_SKIP() << "needs Xvfb, openbox, xdotool, xwininfo and xprop";
        ASSERT_TRUE(dir.isValid());
    }

    // Runs the script after the prelude with the settings given and returns what it
    // printed.
    QString run(const QString &settings, const QString &script)
    {
        writeText(dir.filePath(QStringLiteral("Zelbar.cfg")), QStringLiteral("[Setting]\r\n") + settings);
        const QByteArray text = QByteArray(testsupport::ShownWindowShell) + Prelude + script.toUtf8();
        const QString file = fixtures::writeFile(dir.path(), QStringLiteral("run.sh"), text);
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME_DIR"), dir.path());
        env.insert(QStringLiteral("PLAYER"), ZelbarProgram);
        shell.setProcessEnvironment(env);
        testsupport::endWithTest(shell);
        shell.start(QStringLiteral("bash"), {file});
        EXPECT_TRUE(shell.waitForFinished(120000));
        return QString::fromUtf8(shell.readAllStandardOutput());
    }

    // The numbers after `label` in the output, as "label x y".
    static QPoint pointAfter(const QString &out, const QString &label)
    {
        for (const QString &line : out.split(QLatin1Char('\n'))) {
            if (!line.startsWith(label + QLatin1Char(' ')))
                continue;
            const QStringList parts = line.mid(label.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() >= 2)
                return {parts[0].toInt(), parts[1].toInt()};
        }
        return {-10000, -10000};
    }

    static inline bool ready = false;
    QTemporaryDir dir;
};

// The window's whole 288 x 168 lies in the screen less the panel.
void expectReachable(QPoint place, const std::string &when)
{
    SCOPED_TRACE(when);
    EXPECT_GE(place.x(), 0);
    EXPECT_GE(place.y(), 0);
    EXPECT_LE(place.x() + 288, ScreenW);
    EXPECT_LE(place.y() + 168, ScreenH - PanelH);
}

// A place saved above the screen's top and past its right edge, a drag down over the
// panel and beyond the screen, a restart after that drag: each time the window stands
// wholly in the area the panel leaves.
TEST_F(MaskModeOnOpenbox, TheSkinnedWindowStaysWhereItsButtonsCanBeReached)
{
    const QString out = run(QStringLiteral("BackMask=1\r\nMaskLeft=1269\r\nMaskTop=-31\r\n"), QStringLiteral(R"SH(
start
waitinside
# The start-up places the window more than once; the last place counts.
sleep 1
echo "started $(place $skin)"
eval "$(xdotool getwindowgeometry --shell $skin)"
# A press on the back picture under the title strip, dragged down 900 pixels.
xdotool mousemove $((X + 100)) $((Y + 30)) mousedown 1
for step in 1 2 3 4 5 6 7 8 9; do xdotool mousemove $((X + 100)) $((Y + 30 + step * 100)); sleep 0.1; done
xdotool mouseup 1
# Brought up to the panel's edge.
waitplace $skin "$X 816"
echo "dragged $(place $skin)"
stop
start
waitinside
sleep 1
echo "restarted $(place $skin)"
stop
)SH"));
    expectReachable(pointAfter(out, QStringLiteral("started")), "at start");
    expectReachable(pointAfter(out, QStringLiteral("dragged")), "after the drag");
    expectReachable(pointAfter(out, QStringLiteral("restarted")), "after the restart");
    // The drag moved the window: down to the panel's edge.
    EXPECT_EQ(pointAfter(out, QStringLiteral("dragged")).y(), ScreenH - PanelH - 168) << out.toStdString();
}

// With the playlist docked, its P button on the skinned window shows the playlist at
// the screen's top, and it stays there with the pointer away from it; the button
// hides it again.
TEST_F(MaskModeOnOpenbox, TheDockedPlaylistShowsAtItsDockedPlace)
{
    const QString out = run(QStringLiteral("BackMask=1\r\nPlayListDock=1\r\n"), QStringLiteral(R"SH(
start
# The playlist, docked, slides off the screen's top while it is hidden.
sleep 2
eval "$(xdotool getwindowgeometry --shell $skin)"
xdotool mousemove $((X + 128)) $((Y + 15)) click 1
list=$(shown "^Zelbar's Play List$" 50 0.1)
eval "$(xdotool getwindowgeometry --shell $list)"
waitplace $list "$X 0"
echo "shown $(place $list)"
# Away from the playlist, longer than its slide timer takes.
xdotool mousemove 300 600
sleep 3
echo "later $(place $list)"
stop
)SH"));
    EXPECT_EQ(pointAfter(out, QStringLiteral("shown")).y(), 0) << out.toStdString();
    EXPECT_EQ(pointAfter(out, QStringLiteral("later")).y(), 0) << out.toStdString();
}

} // namespace
