// labels: xvfb
// A mask built in the editor through its handlers and saved, then loaded by the real
// player in mask mode on the suite's X server: the skinned window takes the back
// bitmap's size, and the glyph buttons stand where their placeholders stood.
#include "EditorFixture.h"
#include "support/EndWithTest.h"
#include "player/PlayerRun.h"

#include "widgets/ShakeBtn.h"
#include "widgets/SpinEdit.h"
#include "widgets/TransparentButton.h"

#include <QComboBox>
#include <QStandardPaths>

using namespace editortest;
using namespace zelbar;
using namespace zelbar::drapel;

namespace {

QString output(const QString &program, const QStringList &args)
{
    QProcess p;
    testsupport::endWithTest(p);
    p.start(program, args);
    p.waitForFinished(15000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A glyph bitmap of four images on grey, their background: the first holds a block
// of the colour above its bottom row, the others are grey.
QString makeGlyph(const QString &path, QColor first)
{
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixelColor(x, y, first);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

using PlayerMaskTest = EditorTest;

TEST_F(PlayerMaskTest, ThePlayersSkinnedWindowStandsAsTheLayoutWindowShowedIt)
{
    for (const char *tool : {"xdotool", "import"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X server (xvfb-run)";

    // The skin: a dark back bitmap with olive corners, and two glyphs. The bitmap holds
    // the default places, so that the objects not placed here keep them, clear of the
    // two buttons.
    const QString skin = path(QStringLiteral("home/Masks/"));
    makeBitmap(skin + QStringLiteral("back.bmp"), {240, 210}, QColor(0x80, 0x80, 0x00), QRect(8, 8, 224, 194),
               QColor(0x20, 0x20, 0x20));
    makeGlyph(skin + QStringLiteral("play.bmp"), Qt::red);
    makeGlyph(skin + QStringLiteral("stop.bmp"), Qt::magenta);

    answer(QStringLiteral("TOpenDialog"), skin + QStringLiteral("back.bmp"));
    Form1->LoadBackImageClick();
    answer(QStringLiteral("TOpenDialog"), skin + QStringLiteral("play.bmp"));
    Form1->PlayClick(Form1->Play);
    answer(QStringLiteral("TOpenDialog"), skin + QStringLiteral("stop.bmp"));
    Form1->PlayClick(Form1->Stop);
    // Placed through the object list and the edits, as the user would.
    const auto place = [](int object, int left, int top) {
        Form1->Objects->setCurrentIndex(object);
        Form1->ObjectsChange();
        Form1->SL->setText(QString::number(left));
        Form1->ST->setText(QString::number(top));
    };
    place(12, 150, 100); // Play Buttom
    place(14, 40, 110);  // Stop Buttom
    const QRect playAt = Form2->PlayBtn->geometry();
    const QRect stopAt = Form2->StopBtn->geometry();
    ASSERT_EQ(playAt, QRect(150, 100, 18, 18));
    ASSERT_EQ(stopAt, QRect(40, 110, 18, 18));

    const QString mask = skin + QStringLiteral("e2e.msk");
    answer(QStringLiteral("TSaveDialog"), mask);
    Form1->Save1Click();
    Form4->SaveBtnClick();
    ASSERT_FALSE(Form4->isVisible());

    // The player, with that mask in use and mask mode on.
    QTemporaryDir playerHome;
    ASSERT_TRUE(playerHome.isValid());
    playertest::writeText(playerHome.filePath(QStringLiteral("Zelbar.cfg")),
                          QStringLiteral("[Setting]\r\nMaskUsed=") + mask +
                              QStringLiteral("\r\nBackMask=1\r\nMaskLeft=1020\r\nMaskTop=800\r\n"));
    playertest::Player player(playerHome.path());
    player.useRealWindows();
    player.start();
    ASSERT_TRUE(player.waitListening());

    QString window;
    ASSERT_TRUE(playertest::waitFor([&] {
        for (const QString &id : output(QStringLiteral("xdotool"),
                                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--name"), QStringLiteral("^Zelbar$")})
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The editor's own layout window has the same caption and size.
            if (output(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), id}) ==
                QString::number(QCoreApplication::applicationPid()))
                continue;
            if (output(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id})
                    .contains(QStringLiteral("Geometry: 240x210"))) {
                window = id;
                return true;
            }
        }
        return false;
    }, 20000)) << "no 240 x 210 window named Zelbar";
    // The screen's corner, away from the windows other tests centre; the picture is
    // taken from the screen, so the window is raised first.
    output(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), window});
    QTest::qWait(1500); // the splash closes and the window paints
    const QString shot = playerHome.filePath(QStringLiteral("skinned.png"));
    output(QStringLiteral("import"), {QStringLiteral("-window"), window, shot});
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    ASSERT_EQ(picture.size(), QSize(240, 210));
    EXPECT_EQ(picture.pixelColor(playAt.center()), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(stopAt.center()), QColor(Qt::magenta));
    EXPECT_EQ(picture.pixelColor(QPoint(120, 30)).rgb(), QColor(0x20, 0x20, 0x20).rgb());
    EXPECT_EQ(player.terminate(), 0);
}

// The first-run question answered with Yes associates the player's five types, in the
// registry store and on the desktop.
TEST_F(PlayerMaskTest, TheFirstRunQuestionAssociatesThePlayersTypes)
{
    QTemporaryDir playerHome;
    ASSERT_TRUE(playerHome.isValid());
    playertest::Player player(playerHome.path());
    player.answer(QStringLiteral("TMsgBox=1\n"));
    player.start();
    ASSERT_TRUE(player.waitDialog(QStringLiteral("TMsgBox")));
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    EXPECT_FALSE(player.dialogs().contains(QStringLiteral("ErrorBox"))) << player.dialogs().toStdString();

    const QString store = QString::fromUtf8(readBytes(playerHome.filePath(QStringLiteral("registry.ini"))));
    for (const char *ext : {"MP1", "MP2", "MP3", "M3U", "PLS"})
        EXPECT_TRUE(store.contains(QStringLiteral("[HKEY_CLASSES_ROOT\\.") + QString::fromLatin1(ext) + QLatin1Char(']')))
            << ext << store.toStdString();
    EXPECT_TRUE(store.contains(QStringLiteral("@=sz:\"") + playertest::ZelbarProgram + QStringLiteral("\" \"%251\"")))
        << store.toStdString();
    // The desktop folders of this test, named by XDG_DATA_HOME and XDG_CONFIG_HOME.
    const QString entry = QString::fromUtf8(readBytes(path(QStringLiteral("data/applications/zelbar.desktop"))));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=audio/mpeg;audio/mp2;audio/x-mpegurl;audio/x-scpls;")))
        << entry.toStdString();
    const QString defaults = QString::fromUtf8(readBytes(path(QStringLiteral("config/mimeapps.list"))));
    EXPECT_TRUE(defaults.contains(QStringLiteral("audio/x-mpegurl=zelbar.desktop;"))) << defaults.toStdString();
}

} // namespace
