// The bar and the docked playlist on a desktop of two screens whose primary screen
// does not start at (0, 0): they dock at the primary screen's edges, in the
// coordinates of the whole desktop. The offscreen platform is given the two screens.
#include "PlaylistWindowFixture.h"

#include "MaskFixtures.h"

#include "components/KTop.h"
#include "player/windows/FormSupport.h"
#include "widgets/ExplorerButton.h"

#include <QDir>
#include <QRadioButton>
#include <QScreen>

using namespace zelbar;

namespace {

// The primary screen stands away from the desktop's origin, the other one right of it
// and higher. (The offscreen platform takes the screen of the first name for the
// primary one.)
constexpr int Left = 800, Top = 100, Width = 1024, Height = 768;

class TwoScreens : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("screens.json"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"screens": [
            {"name": "a-primary", "x": %1, "y": %2, "width": %3, "height": %4, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "b-other", "x": %5, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(Left).arg(Top).arg(Width).arg(Height).arg(Left + Width).toUtf8());
        file.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
        plwintest::player();
    }

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(Left, Top, Width, Height));
        resetPlayerState();
        bar = Form1;
        Form2->UseMask->setChecked(false);
        bar->NailBtn->setCaption(QStringLiteral(".."));
        bar->CursorSource = [] { return QPoint(Left + Width + 100, 10); }; // on the other screen
    }

    TForm1 *bar = nullptr;
};

TEST_F(TwoScreens, TheBarDocksSlidesAndReturnsAtThePrimaryScreensEdges)
{
    struct Case {
        bool right;
        int shown, hidden;
    } cases[] = {
        {true, Left + Width - 80, Left + Width - 1},
        {false, Left, Left + 1 - 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.right ? "right" : "left");
        (c.right ? Form2->RightDock : Form2->LeftDock)->setChecked(true);
        bar->FormActivate();
        EXPECT_EQ(bar->x(), c.shown);
        EXPECT_EQ(bar->y(), Top);
        bar->HideTimerTimer();
        EXPECT_EQ(bar->x(), c.hidden);
        bar->ShowPanelMouseMove();
        EXPECT_EQ(bar->x(), c.shown);
    }
}

TEST_F(TwoScreens, TheDockedPlaylistStandsBesideTheBarAtTheTopOfThePrimaryScreen)
{
    Form2->RightDock->setChecked(true);
    Form2->DockPlayList->setChecked(true);
    Form2->ApplyPreferences();
    EXPECT_EQ(bar->x(), Left + Width - bar->width());
    EXPECT_EQ(Form3->x(), Left + Width - bar->width() - Form3->width());
    EXPECT_EQ(Form3->y(), Top);
    Form3->HideTimer->stop();
    Form2->DockPlayList->setChecked(false);
    Form2->ApplyPreferences();
}

// A larger back picture keeps the skinned window on the screen it stands on, the other
// screen's right edge here, not the primary one's.
TEST_F(TwoScreens, ALargerBackPictureKeepsTheSkinnedWindowOnItsOwnScreen)
{
    QTemporaryDir masks;
    maskfixtures::writeBitmap(masks.path(), QStringLiteral("wide.bmp"), {400, 120}, QColor(20, 40, 80));
    MaskRecord mask = maskfixtures::placedMask();
    mask.BackImage = QStringLiteral("wide.bmp");
    const QString path = maskfixtures::writeMask(masks.path(), QStringLiteral("wide.msk"), mask);
    const int otherRight = Left + Width + 800;
    Form8->move(otherRight - 300, 50);
    ASSERT_EQ(AreaAround(Form8->frameGeometry()), QRect(Left + Width, 0, 800, 600));
    LoadMask(Form8, path);
    EXPECT_EQ(Form8->x(), otherRight - 400);
    EXPECT_EQ(Form8->y(), 50);
}

} // namespace
