// A shutdown that the system accepts (the replacement command exits 0), in a program
// of its own since the player's engine ends with it: the request comes once, at the
// tick that finds 0; the engine, the meter and the tray icon go, nothing new starts;
// later ticks count below zero and never ask again.
#include "ShutdownFixture.h"

#include "support/Fixtures.h"
#include "widgets/TrayIcon.h"
#include "widgets/Vumeter.h"

#include <QTest>
#include <QToolButton>

using namespace zelbar;

namespace {

class ShutdownAccepted : public shutdowntest::Shutdown {};

} // namespace

TEST_F(ShutdownAccepted, TheRequestComesOnceAndLaterTicksCountBelowZero)
{
    replaceShutdown(0);
    arm(0, 1);
    Form1->ShutTimerTimer();
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(Form1->TrayIcon->Active());
    Form1->ShutTimerTimer();
    EXPECT_EQ(requests(), 1);
    EXPECT_FALSE(Form1->TrayIcon->Active());
    EXPECT_TRUE(CloseRequested) << "the system ends the player now";
    // The armed state stays as it was: the system, not the player, ends it.
    EXPECT_EQ(ShutdownMode, 0);
    EXPECT_TRUE(Form1->ShutTimer->isActive());
    EXPECT_EQ(answers.count(QStringLiteral("MessageBox")), 0) << "no refusal shown";

    for (int tick = 0; tick < 3; ++tick)
        Form1->ShutTimerTimer();
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(ShutdownMinutesLeft, -4);
    EXPECT_EQ(Form1->ExitBtn->toolTip(), QStringLiteral("Shutdown after -3 min."));
    EXPECT_EQ(Form8->ExitBtn->toolTip(), Form1->ExitBtn->toolTip());

    // The engine has ended: the next song that Loop asks for does not play.
    fixtures::ToneSpec spec;
    spec.seconds = 0.3;
    setRows({fixtures::makeMp3(dir.path(), QStringLiteral("next.mp3"), spec)});
    Form2->AutoPlay->setChecked(true);
    Form1->LED1->setDown(true);
    songEnds();
    QTest::qWait(200);
    EXPECT_TRUE(Form1->StopBtn->isHidden());
    EXPECT_EQ(requests(), 1);
}
