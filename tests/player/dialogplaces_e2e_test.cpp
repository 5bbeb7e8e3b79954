// The real player under openbox on an X server of the test's own, with the skinned
// window at the top edge of the screen: the dialogs that its keys N (change mask) and
// L (open files) open show their whole frame, title bar included, inside the
// available area of the screen, read back from the X server. openbox puts such a
// dialog's client area where the program asks and its title bar above it, so a
// dialog centred over a window at the top edge would show its title bar and close
// button above the screen. The area is the whole screen, or the screen less margins
// that openbox keeps free (as a panel would). Skipped without Xvfb, openbox, xdotool,
// xprop or xwininfo.
#include "PlayerRun.h"
#include "support/EndWithTest.h"
#include "support/Fixtures.h"
#include "support/XServerWindows.h"
#include "support/PrivateDisplay.h"

#include <QRect>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace playertest;
using testsupport::cardinals;

namespace {

// The line of the script's output that begins with the word, without the word.
QString lineOf(const QString &out, const QString &word)
{
    for (const QString &line : out.split(QLatin1Char('\n')))
        if (line.startsWith(word + QLatin1Char(' ')))
            return line.mid(word.size() + 1);
    return QString();
}

// Starts openbox with the margins given (none, or "top right bottom left"), the
// player with the skinned window at the top edge, and opens the dialog of each key in
// turn. For each key the script prints "KEY x y width height | _NET_FRAME_EXTENTS"
// (the client area as the server has it), then the root window's work area.
const char *Script = R"SH(
if [ -n "$MARGINS" ]; then
  set -- $MARGINS
  printf '<?xml version="1.0"?>\n<openbox_config xmlns="http://openbox.org/3.4/rc">
<margins><top>%s</top><right>%s</right><bottom>%s</bottom><left>%s</left></margins>
</openbox_config>\n' "$1" "$2" "$3" "$4" > "$HOME_DIR/rc.xml"
  openbox --config-file "$HOME_DIR/rc.xml" >/dev/null 2>&1 &
else
  openbox >/dev/null 2>&1 &
fi
# The server ends when its last client leaves: openbox connects before anything else.
sleep 1
for i in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb ZELBAR_HOME="$HOME_DIR" ZELBAR_OUTPUT="wav:$HOME_DIR/out.wav" "$PLAYER" >/dev/null 2>&1 &
player=$!
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /^ *Width/ {w=$2} /^ *Height/ {h=$2} END {print x, y, w, h}'
}
# The skinned window: the player's window of that name and of its size.
skinned=
for i in $(seq 300); do
  for w in $(xdotool search --onlyvisible --name '^Zelbar$' 2>/dev/null); do
    set -- $(geometry "$w")
    [ "$3 $4" = "288 168" ] && skinned=$w
  done
  [ -n "$skinned" ] && break
  sleep 0.1
done
# Without a window xwininfo would wait for a click.
[ -n "$skinned" ] || { kill -9 $player; exit 1; }
sleep 1
echo "skinned $(geometry "$skinned")"
set -- $(geometry "$skinned")
left=$1 top=$2
while read -r key title; do
  # A click on the back picture gives the skinned window the keys.
  xdotool mousemove $((left + 140)) $((top + 160)) click 1
  sleep 0.5
  xdotool key "$key"
  dialog=$(shown "^$title\$" 150 0.1)
  if [ -n "$dialog" ]; then
    # The manager frames the dialog and the program checks its place once more.
    sleep 1.5
    echo "$key $(geometry "$dialog") | $(xprop -id "$dialog" _NET_FRAME_EXTENTS)"
    xdotool windowactivate "$dialog" 2>/dev/null
    sleep 0.3
    xdotool key Escape
    for i in $(seq 50); do
      xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 || break
      sleep 0.1
    done
  fi
done <<'KEYS'
n Select Zelbar mask file\.
l Open file\(s\)
KEYS
echo "area $(xprop -root _NET_WORKAREA)"
kill $player
for i in $(seq 100); do
  kill -0 $player 2>/dev/null || break
  sleep 0.1
done
kill -9 $player 2>/dev/null
wait $player
)SH";

TEST(DialogPlacesOnOpenbox, DialogsOfTheSkinnedWindowAtTheTopEdgeShowTheirWholeFrame)
{
    for (const char *tool : {"openbox", "xdotool", "xwininfo", "xprop"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    struct Case {
        const char *name;
        const char *margins; // top right bottom left, or none
    } cases[] = {
        {"the whole screen", ""},
        {"the screen less margins kept free", "30 0 0 40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The script's openbox and player are clients of this server, which ends with
        // the test, whatever becomes of the script.
        testsupport::PrivateDisplay display;
        if (!display.start())
            GTEST_SKIP() << "Xvfb is not installed";
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        writeText(dir.filePath(QStringLiteral("Zelbar.cfg")),
                  QStringLiteral("[Setting]\r\nBackMask=1\r\nMaskLeft=400\r\nMaskTop=0\r\n"));
        const QString file = fixtures::writeFile(dir.path(), QStringLiteral("run.sh"),
                                                 QByteArray(testsupport::ShownWindowShell) + Script);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME_DIR"), dir.path());
        env.insert(QStringLiteral("PLAYER"), ZelbarProgram);
        env.insert(QStringLiteral("MARGINS"), QString::fromLatin1(c.margins));
        run.setProcessEnvironment(env);
        testsupport::endWithTest(run);
        run.start(QStringLiteral("bash"), {file});
        const bool finished = run.waitForFinished(180000);
        const QString out = QString::fromUtf8(run.readAllStandardOutput());
        ASSERT_TRUE(finished) << out.toStdString();
        SCOPED_TRACE(out.toStdString());

        const QList<int> workArea = cardinals(lineOf(out, QStringLiteral("area")));
        ASSERT_GE(workArea.size(), 4);
        const QRect area(workArea[0], workArea[1], workArea[2], workArea[3]);
        const QStringList skinned = lineOf(out, QStringLiteral("skinned")).split(QLatin1Char(' '));
        ASSERT_EQ(skinned.size(), 4);
        EXPECT_LE(skinned[1].toInt(), area.top()) << "the skinned window stands at the top edge";
        for (const char *key : {"n", "l"}) {
            SCOPED_TRACE(key);
            const QString line = lineOf(out, QString::fromLatin1(key));
            ASSERT_FALSE(line.isEmpty()) << "the dialog did not show";
            const QStringList client = line.section(QLatin1Char('|'), 0, 0).simplified().split(QLatin1Char(' '));
            ASSERT_EQ(client.size(), 4);
            const QList<int> extents = cardinals(line.section(QLatin1Char('|'), 1));
            ASSERT_EQ(extents.size(), 4) << "the dialog has a frame of the manager's";
            EXPECT_GT(extents[2], 0) << "a title bar";
            const QRect frame = QRect(client[0].toInt(), client[1].toInt(), client[2].toInt(), client[3].toInt())
                                    .adjusted(-extents[0], -extents[2], extents[1], extents[3]);
            EXPECT_TRUE(area.contains(frame))
                << "frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                << ", area " << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
        }
    }
}

} // namespace
