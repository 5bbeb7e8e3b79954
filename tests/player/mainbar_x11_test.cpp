// The bar on a real X server (the suite's Xvfb display): docking at the primary
// screen's edge, sliding off when the real pointer is away, and coming back. Skipped
// without a display.
#include "PlaylistWindowFixture.h"
#include "support/Eventually.h"

#include "components/KTop.h"
#include "player/windows/FormSupport.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

using namespace zelbar;

namespace {

class MainBarOnX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        // This program only: the windows go to the X server, not offscreen.
        qputenv("QT_QPA_PLATFORM", "xcb");
        plwintest::player();
    }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "no X display";
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        resetPlayerState();
        Form2->UseMask->setChecked(false);
        Form1->NailBtn->setCaption(QStringLiteral(".."));
        Form1->HideTimer->stop();
    }
};

} // namespace

TEST_F(MainBarOnX11, DocksSlidesOffAndComesBackOnThePrimaryScreen)
{
    TForm1 *bar = Form1;
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    ASSERT_EQ(ScreenWidth(), screenWidth);
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right dock" : "left dock");
        Form2->RightDock->setChecked(right);
        Form2->LeftDock->setChecked(!right);
        bar->show();
        bar->FormActivate();
        const int shown = right ? screenWidth - bar->width() : 0;
        ASSERT_EVENTUALLY_EQ(bar->x(), shown, 5000);

        // The pointer well below the bar: it slides off and one column stays.
        QCursor::setPos(shown + 10, bar->height() + 200);
        ASSERT_EVENTUALLY(QCursor::pos().y() > bar->height(), 5000);
        bar->HideTimerTimer();
        const int hidden = right ? screenWidth - 1 : 1 - bar->width();
        ASSERT_EVENTUALLY_EQ(bar->x(), hidden, 5000);
        EXPECT_TRUE(bar->KTop->KTop());

        // The mouse over the column left on the screen brings it back.
        QWidget *strip = right ? static_cast<QWidget *>(bar->ShowPanel) : bar->Panel5;
        QMouseEvent move(QEvent::MouseMove, QPointF(0, 20), QPointF(strip->mapToGlobal(QPoint(0, 20))),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &move);
        ASSERT_EVENTUALLY_EQ(bar->x(), shown, 5000);
        EXPECT_FALSE(bar->KTop->KTop());
    }
    bar->hide();
}
