// A back picture of over two million runs (2048 x 2048 pixels, every row alternating
// the mask colour pixel by pixel, a file of 41 KB) on an X server of the test's own:
// the player with it as the mask in use starts and exits saving its settings; loaded
// through "Change Mask..." (key N) it leaves the player running, which then saves the
// session; the editor opens it from its command line. Before, the outline went to the
// server as one request too large to take, and the program lost its display.
#include "MaskFixtures.h"
#include "PlayerRun.h"
#include "support/Fixtures.h"
#include "support/PrivateDisplay.h"
#include "support/StripedBitmap.h"

#include <QFileInfo>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <X11/Xlib.h>

using namespace playertest;
using namespace maskfixtures;

namespace {

// Runs the script on a fresh X server of its own (xvfb-run's choice of a free display
// races with the other X tests of a busy suite) with the environment given, and
// returns its output. The test holds a connection to the server while the script runs,
// so that the server, which ends with its last client, outlives the script's first
// short-lived clients.
QString runOnOwnDisplay(const QString &dir, const QString &script, const QMap<QString, QString> &values)
{
    const QString file = fixtures::writeFile(dir, QStringLiteral("run.sh"), script.toUtf8());
    const QByteArray suiteDisplay = qgetenv("DISPLAY");
    testsupport::PrivateDisplay server;
    const bool own = server.start();
    Display *holder = own ? XOpenDisplay(nullptr) : nullptr;
    EXPECT_TRUE(holder) << "no X server of the test's own";
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = values.begin(); it != values.end(); ++it)
        env.insert(it.key(), it.value());
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    testsupport::endWithTest(run);
    if (holder) {
        run.start(QStringLiteral("bash"), {file});
        if (!run.waitForFinished(120000)) {
            run.kill();
            run.waitForFinished(5000);
        }
        XCloseDisplay(holder);
    }
    qputenv("DISPLAY", suiteDisplay);
    return QString::fromUtf8(run.readAllStandardOutput());
}

// Shell helpers of the scripts: the id of a shown window of a caption and size, waited
// for up to 30 s; "shape ID" tells whether the server holds a shape for the window
// ("whole" or "shaped WxH+X+Y"); "answers" tells whether the server answers within
// 10 s; "openbox" starts the window manager and waits until it has taken the screen
// ("openbox_pid" ends it).
const QString WindowHelpers = QStringLiteral(R"SH(
shown() {
  for i in $(seq 150); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      if xdotool getwindowgeometry "$id" | grep -q "Geometry: $2\$"; then echo "$id"; return; fi
    done
    sleep 0.2
  done
}
shape() {
  out=$(timeout 10 xwininfo -shape -id "$1" 2>/dev/null)
  if echo "$out" | grep -q "No window shape defined"; then echo whole
  else echo "shaped $(echo "$out" | sed -n 's/.*Window shape extents: *//p')"; fi
}
answers() { timeout 10 xwininfo -root >/dev/null 2>&1 && echo "server answers"; }
openbox_pid=
start_openbox() {
  openbox >/dev/null 2>&1 & openbox_pid=$!
  for i in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
    sleep 0.1
  done
}
)SH");

class ManyRunsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", "xdotool", "xwininfo", "xprop"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        ASSERT_TRUE(dir.isValid());
        masks = dir.filePath(QStringLiteral("Masks"));
        QDir().mkpath(masks);
        // Olive, the mask colour by default, then blue, pixel by pixel.
        fixtures::writeFile(masks, QStringLiteral("striped.bmp"),
                            testsupport::stripedRle4Bitmap(2048, 2048, qRgb(0x80, 0x80, 0x00), qRgb(0x20, 0x40, 0xC0)));
        zelbar::MaskRecord mask = placedMask();
        mask.BackImage = QStringLiteral("striped.bmp");
        striped = writeMask(masks, QStringLiteral("striped.msk"), mask);
        writeBitmap(masks, QStringLiteral("plain.bmp"), {200, 100}, QColor(20, 40, 80));
        mask.BackImage = QStringLiteral("plain.bmp");
        plain = writeMask(masks, QStringLiteral("plain.msk"), mask);
        // Olive and blue as on a chessboard: every row differs from the last, and the
        // outline has over two million rectangles.
        fixtures::writeFile(masks, QStringLiteral("checkered.bmp"),
                            testsupport::checkeredRle4Bitmap(2048, 2048, qRgb(0x80, 0x80, 0x00), qRgb(0x20, 0x40, 0xC0)));
        mask.BackImage = QStringLiteral("checkered.bmp");
        checkered = writeMask(masks, QStringLiteral("checkered.msk"), mask);
    }

    // Skipped without a window manager to run the scripts under.
    bool noOpenbox() const { return QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty(); }
    QString dialogs() const { return readText(file(QStringLiteral("dialogs.log"))); }

    QString file(const QString &name) const { return dir.filePath(name); }
    QMap<QString, QString> playerEnvironment() const
    {
        return {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")},
                {QStringLiteral("ZELBAR_HOME"), dir.path()},
                {QStringLiteral("ZELBAR_OUTPUT"), QStringLiteral("wav:") + file(QStringLiteral("out.wav"))},
                {QStringLiteral("ZELBAR_DIALOG_LOG"), file(QStringLiteral("dialogs.log"))},
                {QStringLiteral("ZELBAR_DIALOG_ANSWERS"), file(QStringLiteral("answers.txt"))},
                {QStringLiteral("PLAYER"), ZelbarProgram}};
    }
    QStringList savedSettings() const
    {
        return sectionLines(readText(file(QStringLiteral("Zelbar.cfg"))), QStringLiteral("Setting"));
    }

    QTemporaryDir dir;
    QString masks;
    QString striped;
    QString plain;
    QString checkered;
};

TEST_F(ManyRunsTest, ThePlayerStartsWithItAsTheMaskInUseAndSavesAtExit)
{
    writeText(file(QStringLiteral("Zelbar.cfg")),
              QStringLiteral("[Setting]\r\nMaskUsed=") + striped + QStringLiteral("\r\nBackMask=1\r\n"));
    const QString out = runOnOwnDisplay(dir.path(), WindowHelpers + QStringLiteral(R"SH(
"$PLAYER" & player=$!
[ -n "$(shown Zelbar 2048x2048)" ] && echo "shown"
sleep 2
kill -0 $player 2>/dev/null && echo "running"
kill -TERM $player
wait $player
echo "exit $?"
)SH"), playerEnvironment());
    EXPECT_TRUE(out.contains(QStringLiteral("shown\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("running\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("exit 0\n"))) << out.toStdString();
    const QStringList saved = savedSettings();
    EXPECT_EQ(valueOf(saved, QStringLiteral("MaskUsed")), striped);
    EXPECT_EQ(valueOf(saved, QStringLiteral("MaskTop")), QStringLiteral("0"));
    EXPECT_FALSE(readText(file(QStringLiteral("dialogs.log"))).contains(QStringLiteral("ErrorBox")));
}

TEST_F(ManyRunsTest, ChangeMaskLoadsItAndTheSessionIsSaved)
{
    writeText(file(QStringLiteral("Zelbar.cfg")),
              QStringLiteral("[Setting]\r\nMaskUsed=") + plain + QStringLiteral("\r\nBackMask=1\r\n"));
    writeText(file(QStringLiteral("answers.txt")), QStringLiteral("TOpenDialog=") + striped + QStringLiteral("\n"));
    const QString out = runOnOwnDisplay(dir.path(), WindowHelpers + QStringLiteral(R"SH(
"$PLAYER" & player=$!
skin=$(shown Zelbar 200x100)
[ -n "$skin" ] && echo "plain shown"
sleep 0.5
xdotool windowfocus --sync "$skin" key n
[ -n "$(shown Zelbar 2048x2048)" ] && echo "striped shown"
sleep 2
kill -0 $player 2>/dev/null && echo "running"
kill -TERM $player
wait $player
echo "exit $?"
)SH"), playerEnvironment());
    EXPECT_TRUE(out.contains(QStringLiteral("plain shown\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("striped shown\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("running\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("exit 0\n"))) << out.toStdString();
    EXPECT_EQ(valueOf(savedSettings(), QStringLiteral("MaskUsed")), striped);
}

TEST_F(ManyRunsTest, TheEditorOpensIt)
{
    QMap<QString, QString> env = playerEnvironment();
    env.insert(QStringLiteral("EDITOR"), QStringLiteral(ZELBAR_BIN_DIR "/ZelbarDrapel"));
    env.insert(QStringLiteral("MASK"), striped);
    env.insert(QStringLiteral("XDG_DATA_HOME"), file(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), file(QStringLiteral("config")));
    const QString out = runOnOwnDisplay(dir.path(), WindowHelpers + QStringLiteral(R"SH(
"$EDITOR" "$MASK" & editor=$!
[ -n "$(shown Zelbar 2048x2048)" ] && echo "layout shown"
sleep 2
kill -0 $editor 2>/dev/null && echo "running"
kill -TERM $editor
wait $editor
)SH"), env);
    EXPECT_TRUE(out.contains(QStringLiteral("layout shown\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("running\n"))) << out.toStdString();
}

// Under a window manager, which copies a window's shape onto its frame, an outline of
// millions of rectangles held the X server up for minutes or ended it. The player with
// the checkerboard as the mask in use starts with its window whole, shows the picture
// error, leaves the server answering and saves its settings at exit.
TEST_F(ManyRunsTest, UnderOpenboxACheckerboardAtStartLeavesTheWindowWholeAndTheServerAnswering)
{
    if (noOpenbox())
        GTEST_SKIP() << "openbox is not installed";
    writeText(file(QStringLiteral("Zelbar.cfg")),
              QStringLiteral("[Setting]\r\nMaskUsed=") + checkered + QStringLiteral("\r\nBackMask=1\r\n"));
    const QString out = runOnOwnDisplay(dir.path(), WindowHelpers + QStringLiteral(R"SH(
start_openbox
"$PLAYER" & player=$!
skin=$(shown Zelbar 2048x2048)
[ -n "$skin" ] && echo "shown"
sleep 2
echo "$(shape "$skin")"
answers
kill -0 $player 2>/dev/null && echo "running"
kill -TERM $player
wait $player
echo "exit $?"
answers
kill $openbox_pid
)SH"), playerEnvironment());
    EXPECT_TRUE(out.contains(QStringLiteral("shown\nwhole\nserver answers\nrunning\nexit 0\nserver answers\n")))
        << out.toStdString();
    EXPECT_TRUE(dialogs().contains(QStringLiteral("Bitmap image is not valid"))) << dialogs().toStdString();
    EXPECT_EQ(valueOf(savedSettings(), QStringLiteral("MaskUsed")), checkered);
}

// The same checkerboard loaded through "Change Mask..." (key N) from a shaped mask.
TEST_F(ManyRunsTest, UnderOpenboxACheckerboardThroughChangeMaskLeavesTheWindowWholeAndTheServerAnswering)
{
    if (noOpenbox())
        GTEST_SKIP() << "openbox is not installed";
    writeText(file(QStringLiteral("Zelbar.cfg")),
              QStringLiteral("[Setting]\r\nMaskUsed=") + plain + QStringLiteral("\r\nBackMask=1\r\n"));
    writeText(file(QStringLiteral("answers.txt")), QStringLiteral("TOpenDialog=") + checkered + QStringLiteral("\n"));
    const QString out = runOnOwnDisplay(dir.path(), WindowHelpers + QStringLiteral(R"SH(
start_openbox
"$PLAYER" & player=$!
skin=$(shown Zelbar 200x100)
[ -n "$skin" ] && echo "plain shown"
sleep 0.5
xdotool windowfocus --sync "$skin" key n
skin=$(shown Zelbar 2048x2048)
[ -n "$skin" ] && echo "checkered shown"
sleep 2
echo "$(shape "$skin")"
answers
kill -0 $player 2>/dev/null && echo "running"
kill -TERM $player
wait $player
echo "exit $?"
kill $openbox_pid
)SH"), playerEnvironment());
    EXPECT_TRUE(out.contains(QStringLiteral("plain shown\ncheckered shown\nwhole\nserver answers\nrunning\nexit 0\n")))
        << out.toStdString();
    EXPECT_TRUE(dialogs().contains(QStringLiteral("Bitmap image is not valid"))) << dialogs().toStdString();
    EXPECT_TRUE(QFileInfo::exists(file(QStringLiteral("Zelbar.cfg"))));
}

// The editor opening the checkerboard from its command line shows its layout window
// whole with the picture error, and the server goes on answering.
TEST_F(ManyRunsTest, UnderOpenboxTheEditorShowsACheckerboardWhole)
{
    if (noOpenbox())
        GTEST_SKIP() << "openbox is not installed";
    QMap<QString, QString> env = playerEnvironment();
    env.insert(QStringLiteral("EDITOR"), QStringLiteral(ZELBAR_BIN_DIR "/ZelbarDrapel"));
    env.insert(QStringLiteral("MASK"), checkered);
    env.insert(QStringLiteral("XDG_DATA_HOME"), file(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), file(QStringLiteral("config")));
    const QString out = runOnOwnDisplay(dir.path(), WindowHelpers + QStringLiteral(R"SH(
start_openbox
"$EDITOR" "$MASK" & editor=$!
layout=$(shown Zelbar 2048x2048)
[ -n "$layout" ] && echo "layout shown"
sleep 2
echo "$(shape "$layout")"
answers
kill -0 $editor 2>/dev/null && echo "running"
kill -TERM $editor
wait $editor
kill $openbox_pid
)SH"), env);
    EXPECT_TRUE(out.contains(QStringLiteral("layout shown\nwhole\nserver answers\nrunning\n"))) << out.toStdString();
    EXPECT_TRUE(dialogs().contains(QStringLiteral("Bitmap image is not valid"))) << dialogs().toStdString();
}

// A first start (no settings: the first-run question answered, the skinned window shown
// with its built-in picture), then the first mask loaded through "Change Mask..." (key
// N): the toolkit makes the skinned window anew as it shows it after the load, and the
// window it made carries the mask's outline.
TEST_F(ManyRunsTest, UnderOpenboxTheFirstMaskOfAFirstStartIsCut)
{
    if (noOpenbox())
        GTEST_SKIP() << "openbox is not installed";
    QImage round(200, 100, QImage::Format_RGB32);
    round.fill(QColor(0x80, 0x80, 0x00));
    {
        QPainter painter(&round);
        painter.setBrush(QColor(20, 40, 80));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(0, 0, 200, 100));
    }
    ASSERT_TRUE(round.save(masks + QStringLiteral("/round.bmp"), "BMP"));
    zelbar::MaskRecord mask = placedMask();
    mask.BackImage = QStringLiteral("round.bmp");
    const QString roundMask = writeMask(masks, QStringLiteral("round.msk"), mask);
    writeText(file(QStringLiteral("answers.txt")),
              QStringLiteral("TMsgBox=1\nTOpenDialog=") + roundMask + QStringLiteral("\n"));
    const QString out = runOnOwnDisplay(dir.path(), WindowHelpers + QStringLiteral(R"SH(
start_openbox
"$PLAYER" & player=$!
skin=$(shown Zelbar 288x168)
[ -n "$skin" ] && echo "first shown $(shape "$skin")"
sleep 0.5
xdotool windowfocus --sync "$skin" key n
skin=$(shown Zelbar 200x100)
[ -n "$skin" ] && echo "loaded"
sleep 1
echo "$(shape "$skin")"
kill -TERM $player
wait $player
echo "exit $?"
kill $openbox_pid
)SH"), playerEnvironment());
    EXPECT_TRUE(out.contains(QStringLiteral("first shown shaped "))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("loaded\nshaped "))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("exit 0\n"))) << out.toStdString();
}

} // namespace
