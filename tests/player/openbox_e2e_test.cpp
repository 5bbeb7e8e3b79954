// The bar under a real window manager (openbox on an X server of the test's own):
// it slides off the screen's edge to its last column and comes back when the pointer
// reaches the edge. Window managers keep normal windows on the screen, so this holds
// only when the manager leaves the bar's place alone.
#include "PlayerRun.h"
#include "support/EndWithTest.h"
#include "support/Fixtures.h"
#include "support/PrivateDisplay.h"

#include <QStandardPaths>
#include <QTemporaryDir>

using namespace playertest;

namespace {

TEST(OpenboxTest, TheBarSlidesOffTheEdgeAndComesBack)
{
    for (const char *tool : {"openbox", "xdotool", "xwininfo"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    // The script's openbox and player are clients of this server, which ends with the
    // test, whatever becomes of the script.
    testsupport::PrivateDisplay display;
    if (!display.start())
        GTEST_SKIP() << "Xvfb is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeText(dir.filePath(QStringLiteral("Zelbar.cfg")), QStringLiteral("[Setting]\r\nBackMask=0\r\n"));
    // The left edge of the bar: shown, after the pointer went away, after it came to
    // the screen's right edge.
    const QString script = QStringLiteral(R"SH(
openbox >/dev/null 2>&1 &
sleep 1
QT_QPA_PLATFORM=xcb ZELBAR_HOME="$HOME_DIR" ZELBAR_OUTPUT="wav:$HOME_DIR/out.wav" \
  ZELBAR_DIALOG_LOG="$HOME_DIR/d.log" ZELBAR_DIALOG_ANSWERS="$HOME_DIR/a.txt" "$PLAYER" &
player=$!
left() { xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p'; }
for i in $(seq 50); do
  bar=$(xdotool search --onlyvisible --name '^Zelbar$' 2>/dev/null | head -1)
  [ -n "$bar" ] && break
  sleep 0.2
done
sleep 0.5
echo "shown $(left "$bar")"
xdotool mousemove 600 500
sleep 4
echo "away $(left "$bar")"
xdotool mousemove 1279 100
sleep 1
echo "back $(left "$bar")"
kill $player
wait $player
)SH");
    const QString file = fixtures::writeFile(dir.path(), QStringLiteral("run.sh"), script.toUtf8());
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME_DIR"), dir.path());
    env.insert(QStringLiteral("PLAYER"), ZelbarProgram);
    run.setProcessEnvironment(env);
    testsupport::endWithTest(run);
    run.start(QStringLiteral("bash"), {file});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("shown 1200\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("away 1279\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("back 1200\n"))) << out.toStdString();
}

} // namespace
