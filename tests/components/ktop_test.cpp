// The keep-on-top switch: its owner window's stay-on-top flag follows every write.
#include "ComponentTestApp.h"
#include "components/KTop.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zelbar;

namespace {

bool onTop(const QWidget &w) { return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

TEST(KTop, StartsOnAndEachWriteSwitchesTheOwnerWindow)
{
    componenttest::app();
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(40, 50, 120, 80);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *top = new TKTop(&window);
    EXPECT_TRUE(top->KTop());
    EXPECT_TRUE(onTop(window));

    for (bool value : {false, true, true, false}) {
        top->SetKTop(value);
        EXPECT_EQ(top->KTop(), value);
        EXPECT_EQ(onTop(window), value);
        EXPECT_TRUE(window.isVisible()) << value;
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint)); // other flags stay
        EXPECT_EQ(window.geometry(), QRect(40, 50, 120, 80));
    }
}

TEST(KTop, AHiddenOwnerStaysHidden)
{
    componenttest::app();
    QWidget window;
    TKTop top(&window);
    top.SetKTop(false);
    top.SetKTop(true);
    EXPECT_TRUE(onTop(window));
    EXPECT_FALSE(window.isVisible());
}

TEST(KTop, OtherOwnersOnlyStoreTheValue)
{
    componenttest::app();
    QWidget window;
    auto *child = new QWidget(&window);
    TKTop onChild(child);
    QObject plain;
    TKTop onObject(&plain);
    TKTop unowned;
    for (TKTop *top : {&onChild, &onObject, &unowned}) {
        EXPECT_TRUE(top->KTop());
        top->SetKTop(false);
        EXPECT_FALSE(top->KTop());
    }
    EXPECT_FALSE(onTop(*child));
    EXPECT_FALSE(child->isWindow());
    EXPECT_FALSE(onTop(window));
}

TEST(KTop, GoingAwayTurnsTheOwnerWindowBackToNormal)
{
    componenttest::app();
    QWidget window;
    auto *top = new TKTop(&window);
    top->SetKTop(true);
    delete top;
    EXPECT_FALSE(onTop(window));

    // A window that goes with its switch is left alone (and nothing breaks).
    auto *owner = new QWidget;
    new TKTop(owner);
    owner->show();
    delete owner;
}

} // namespace

// The switch changes the stacking of the window that is there: a new native window
// would blink under a window manager at every slide of the bar.
TEST(KTop, TheOwnerKeepsItsNativeWindow)
{
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.show();
    const WId id = window.winId();
    TKTop top(&window);
    for (bool on : {false, true, false, true}) {
        top.SetKTop(on);
        EXPECT_EQ(window.winId(), id);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
        EXPECT_EQ(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), on);
    }
}
