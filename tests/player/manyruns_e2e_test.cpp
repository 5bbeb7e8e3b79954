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
// for up to 30 s.
const QString WindowHelpers = QStringLiteral(R"SH(
shown() {
  for i in $(seq 150); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      if xdotool getwindowgeometry "$id" | grep -q "Geometry: $2\$"; then echo "$id"; return; fi
    done
    sleep 0.2
  done
}
)SH");

class ManyRunsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *tool : {"Xvfb", "xdotool"})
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
    }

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

} // namespace
