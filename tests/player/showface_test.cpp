// The player's face at start: made and shown, painted, as the settings have it before
// any other window is made, and left exactly as it is by the settings read that
// follows once the other windows are there. A mask of the user's own shows with its
// load, not before it in the built-in picture.
#include "MaskFixtures.h"
#include "PlayerWindows.h"
#include "components/FountainFill.h"
#include "platform/DialogHook.h"
#include "platform/ScreenPlace.h"
#include "support/Fixtures.h"
#include "widgets/SecretPanel.h"
#include "widgets/TransparentButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace zelbar;

// What a user sees of the face.
struct FaceState {
    bool barShown = false;
    bool skinnedShown = false;
    QPoint barPlace;
    QPoint skinnedPlace;
    QSize skinnedSize;
    TColor barFrom = 0;
    TColor titleColour = 0;
    bool loop = false;
    bool random = false;
    QString onTop;
    bool operator==(const FaceState &) const = default;
};

void PrintTo(const FaceState &s, std::ostream *os)
{
    *os << "bar " << (s.barShown ? "shown" : "hidden") << " at " << s.barPlace.x() << "," << s.barPlace.y()
        << "; skinned " << (s.skinnedShown ? "shown" : "hidden") << " at " << s.skinnedPlace.x() << ","
        << s.skinnedPlace.y() << " " << s.skinnedSize.width() << "x" << s.skinnedSize.height() << "; colours "
        << s.barFrom << "/" << s.titleColour << "; loop " << s.loop << " random " << s.random << " on top "
        << s.onTop.toStdString();
}

FaceState faceState()
{
    FaceState s;
    s.barShown = Form1->isVisible();
    s.skinnedShown = Form8->isVisible();
    // A hidden window's place is nobody's concern.
    if (s.barShown)
        s.barPlace = Form1->pos();
    if (s.skinnedShown)
        s.skinnedPlace = Form8->pos();
    s.skinnedSize = Form8->size();
    s.barFrom = Form1->FountainFill1->FromColor();
    s.titleColour = Form8->Title->FontColor();
    s.loop = Form8->LoopBtn->Down();
    s.random = Form8->RandBtn->Down();
    s.onTop = Form8->OnTop->Caption();
    return s;
}

bool exposed(QWidget *w)
{
    return w->windowHandle() && w->windowHandle()->isExposed();
}

class ShowFace : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "showface_test";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        QGuiApplication::setQuitOnLastWindowClosed(false);
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        playertest::usePlayerFolders(m_dir.path(), m_dir.filePath(QStringLiteral("out.wav")));
        resetPlayerState();
        dialogs::setAnswerer([](const dialogs::Request &request) { return std::optional(request.cancel); });
    }

    void TearDown() override
    {
        playertest::deletePlayerWindows();
        dialogs::setAnswerer({});
        qunsetenv("ZELBAR_HOME");
        qunsetenv("ZELBAR_OUTPUT");
    }

    void writeSettings(const QString &lines)
    {
        fixtures::writeFile(m_dir.path(), QStringLiteral("Zelbar.cfg"),
                            (QStringLiteral("[Setting]\r\nAutoPlay=0\r\n") + lines).toUtf8());
    }

    QTemporaryDir m_dir;
};

TEST_F(ShowFace, ShowsPaintedAsTheSettingsHaveItAndTheSettingsReadLeavesIt)
{
    const QRect area = ScreenArea();
    struct Case {
        const char *settings;
        bool skinned;
        QPoint place; // of the face shown
    } cases[] = {
        // No settings: the skinned window at the top right corner (288 pixels wide).
        {"", true, {area.right() + 1 - 288, area.top()}},
        {"BackMask=1\r\nMaskLeft=120\r\nMaskTop=40\r\nColor1=1193046\r\nColor2=690060\r\nLoop=0\r\n"
         "Random=1\r\nNail3=T\r\n",
         true,
         {120, 40}},
        // The bar at its side.
        {"BackMask=0\r\nDockSide=1\r\nColor1=1193046\r\n", false, {area.left(), area.top()}},
        {"BackMask=0\r\nDockSide=0\r\n", false, {area.right() + 1 - 80, area.top()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.settings);
        writeSettings(QString::fromLatin1(c.settings));
        playertest::makeFaceWindows();
        Form1->ShowFace();
        QWidget *face = c.skinned ? static_cast<QWidget *>(Form8) : Form1;
        EXPECT_TRUE(face->isVisible());
        EXPECT_TRUE(exposed(face)) << "shown before it was painted";
        EXPECT_EQ(face->pos(), c.place);
        const FaceState shown = faceState();
        EXPECT_EQ(shown.barShown, !c.skinned);
        EXPECT_EQ(shown.skinnedShown, c.skinned);

        playertest::makeOtherWindows();
        Form1->LoadSettings();
        const FaceState loaded = faceState();
        EXPECT_EQ(loaded, shown) << "the settings read changed the face that was already on the screen";
        playertest::deletePlayerWindows();
    }
}

TEST_F(ShowFace, AMaskOfTheUsersOwnShowsWithItsLoadOnly)
{
    const QString masks = m_dir.filePath(QStringLiteral("Masks"));
    QDir().mkpath(masks);
    MaskRecord mask = maskfixtures::placedMask();
    maskfixtures::writeBitmap(masks, QStringLiteral("wide.bmp"), {400, 120}, QColor(20, 40, 80));
    mask.BackImage = QStringLiteral("wide.bmp");
    const QString path = maskfixtures::writeMask(masks, QStringLiteral("wide.msk"), mask);
    writeSettings(QStringLiteral("BackMask=1\r\nMaskUsed=") + path + QStringLiteral("\r\n"));

    playertest::makeFaceWindows();
    Form1->ShowFace();
    EXPECT_FALSE(Form8->isVisible()) << "the built-in picture showed before the mask";
    EXPECT_FALSE(Form1->isVisible());

    playertest::makeOtherWindows();
    Form1->LoadSettings();
    EXPECT_TRUE(Form8->isVisible());
    EXPECT_EQ(Form8->size(), QSize(400, 120));
}

// A close while the face waits for its first picture (a window manager's close, the
// user's key for it) waits, as one during the settings read does, for the start-up to
// end: the windows it saves from are not made yet.
TEST_F(ShowFace, ACloseWhileTheFaceShowsWaitsForTheStartUp)
{
    writeSettings(QString());
    playertest::makeFaceWindows();
    QTimer::singleShot(0, Form8, [] { Form8->close(); });
    Form1->ShowFace();
    EXPECT_TRUE(CloseRequested);
    playertest::makeOtherWindows();
    Form1->LoadSettings();
    EXPECT_TRUE(Form8->isVisible()) << "the face is shown again by the settings read";
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("Zelbar.M3U")))) << "saved before the start-up ended";
}

} // namespace
