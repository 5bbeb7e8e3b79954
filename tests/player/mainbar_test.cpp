// The main bar: docking, sliding off and coming back, pinning, Hide All and Show All,
// the tray icon, the VU meter's fall rule, the popup menu, the key table, drops from
// the playlist and the switch to mask mode. The screen's width and the cursor are
// put in by the tests.
#include "PlaylistWindowFixture.h"

#include "components/CoolColorPickBtn.h"
#include "components/KTop.h"
#include "engine/XaudioPlayer.h"
#include "platform/ProgramFolder.h"
#include "platform/DialogHook.h"
#include "widgets/Dialogs.h"
#include "platform/VirtualKey.h"
#include "player/bar/InstanceGuard.h"
#include "player/windows/FileInfo.h"
#include "player/windows/FormSupport.h"
#include "support/Eventually.h"
#include "support/Fixtures.h"
#include "widgets/AnotherGauge.h"
#include "widgets/CaptionBar.h"
#include "widgets/Gauge.h"
#include "widgets/Slider.h"
#include "widgets/TrayIcon.h"
#include "widgets/Vumeter.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QAction>
#include <QContextMenuEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cstdlib>
#include <functional>

using namespace zelbar;

namespace {

constexpr int kScreenWidth = 1280;

class MainBar : public plwintest::PlaylistWindow {
protected:
    TForm1 *bar = nullptr;
    QPoint cursor;

    void SetUp() override
    {
        PlaylistWindow::SetUp();
        bar = Form1;
        bar->ScreenWidthSource = [] { return kScreenWidth; };
        bar->CursorSource = [this] { return cursor; };
        bar->NailBtn->setCaption(QStringLiteral(".."));
        bar->KTop->SetKTop(false);
        bar->HideTimer->stop();
        bar->VuMeterTimer->stop();
        bar->ShowAll1->setChecked(true);
        bar->HideAll1->setChecked(false);
        bar->hide();
        bar->move(kScreenWidth - bar->width(), 0);
        Form8->hide();
        Form8->PlayList->setDown(false);
        Form5->hide();
        Form11->hide();
        Form9->hide();
    }

    void TearDown() override
    {
        bar->ScreenWidthSource = {};
        bar->CursorSource = {};
        bar->Vumeter->setSource({});
        PlaylistWindow::TearDown();
    }

    void dock(bool right)
    {
        Form2->RightDock->setChecked(right);
        Form2->LeftDock->setChecked(!right);
    }

    int shownLeft(bool right) const { return right ? kScreenWidth - bar->width() : 0; }
    int hiddenLeft(bool right) const { return right ? kScreenWidth - 1 : 1 - bar->width(); }

    void mouseOver(QWidget *strip)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(0, 5), QPointF(strip->mapToGlobal(QPoint(0, 5))),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(strip, &move);
    }

    // A key released to the widget with the focus in the bar, as the window system
    // delivers it.
    static void releaseKey(QWidget *target, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, qtKey, modifiers);
        QCoreApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, qtKey, modifiers);
        QCoreApplication::sendEvent(target, &up);
    }
};

} // namespace

TEST_F(MainBar, ActivationDocksAtTheChosenSideAndDropsTopmost)
{
    bar->resize(80, bar->height());
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "right dock" : "left dock");
        dock(right);
        bar->move(300, 0);
        bar->KTop->SetKTop(true);
        bar->FormActivate();
        EXPECT_EQ(bar->x(), shownLeft(right));
        EXPECT_EQ(bar->y(), 0);
        EXPECT_FALSE(bar->KTop->KTop());
    }
}

TEST_F(MainBar, SlidesOffWhenTheCursorLeaves)
{
    struct Case {
        const char *what;
        bool right;
        QPoint cursor; // relative to the shown bar's top left corner
        bool slides;
    };
    // The bar is 386 high and stands at top 0; the test is y <= height, and x within
    // the bar's left and right edges, both included.
    const Case cases[] = {
        {"right, inside", true, {10, 100}, false},
        {"right, on the bottom edge", true, {10, 386}, false},
        {"right, below the bar at the screen edge", true, {79, 387}, true},
        {"right, far below", true, {40, 900}, true},
        {"right, beside the bar", true, {-1, 100}, true},
        {"right, on its left edge", true, {0, 100}, false},
        {"left, inside", false, {40, 10}, false},
        {"left, on its right edge", false, {80, 10}, false},
        {"left, beside the bar", false, {81, 10}, true},
        {"left, below the bar", false, {0, 400}, true},
    };
    bar->resize(80, 386);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dock(c.right);
        bar->move(shownLeft(c.right), 0);
        bar->KTop->SetKTop(false);
        cursor = QPoint(shownLeft(c.right), 0) + c.cursor;
        bar->HideTimerTimer();
        EXPECT_EQ(bar->x(), c.slides ? hiddenLeft(c.right) : shownLeft(c.right));
        EXPECT_EQ(bar->KTop->KTop(), c.slides) << "topmost while slid off";
        // Slid off, a tick with the cursor anywhere leaves it there.
        cursor = QPoint(-5000, 5000);
        bar->move(hiddenLeft(c.right), 0);
        bar->HideTimerTimer();
        EXPECT_EQ(bar->x(), hiddenLeft(c.right));
    }
}

TEST_F(MainBar, PinnedOrInMaskModeTheBarStays)
{
    bar->resize(80, 386);
    dock(true);
    cursor = QPoint(0, 900);
    for (bool pinned : {true, false}) {
        bar->NailBtn->setCaption(pinned ? QStringLiteral("T") : QStringLiteral(".."));
        Form2->UseMask->setChecked(!pinned);
        bar->move(shownLeft(true), 0);
        bar->HideTimerTimer();
        EXPECT_EQ(bar->x(), shownLeft(true)) << (pinned ? "pinned" : "mask mode");
    }
    Form2->UseMask->setChecked(false);
    bar->HideTimerTimer();
    EXPECT_EQ(bar->x(), hiddenLeft(true));
}

TEST_F(MainBar, TheEdgeStripsBringItBack)
{
    bar->resize(80, 386);
    bar->show();
    for (bool right : {true, false}) {
        for (QWidget *strip : {static_cast<QWidget *>(bar->ShowPanel), static_cast<QWidget *>(bar->Panel5)}) {
            SCOPED_TRACE(std::string(right ? "right " : "left ") +
                         (strip == bar->ShowPanel ? "ShowPanel" : "Panel5"));
            dock(right);
            bar->move(hiddenLeft(right), 0);
            bar->KTop->SetKTop(true);
            mouseOver(strip);
            EXPECT_EQ(bar->x(), shownLeft(right));
            EXPECT_FALSE(bar->KTop->KTop());
            // Shown already: the strip changes nothing, topmost included.
            bar->KTop->SetKTop(true);
            mouseOver(strip);
            EXPECT_EQ(bar->x(), shownLeft(right));
            EXPECT_TRUE(bar->KTop->KTop());
        }
    }
}

TEST_F(MainBar, PinButtonTogglesCaptionAndTopmost)
{
    struct Case {
        const char *before;
        const char *after;
        bool topmost;
    };
    const Case cases[] = {{"..", "T", false}, {"T", "..", true}, {"", "..", true}};
    for (const Case &c : cases) {
        bar->NailBtn->setCaption(QString::fromLatin1(c.before));
        bar->KTop->SetKTop(!c.topmost);
        bar->NailBtn->Click();
        EXPECT_EQ(bar->NailBtn->Caption(), QString::fromLatin1(c.after)) << c.before;
        EXPECT_EQ(bar->KTop->KTop(), c.topmost) << c.before;
    }
    // Unpinned, it goes at the first tick with the cursor away.
    bar->resize(80, 386);
    dock(true);
    bar->move(shownLeft(true), 0);
    cursor = QPoint(10, 10);
    bar->HideTimerTimer();
    EXPECT_EQ(bar->x(), hiddenLeft(true));
}

TEST_F(MainBar, HideAllAndShowAllRememberTheOpenPlaylist)
{
    for (bool playlistOpen : {true, false}) {
        SCOPED_TRACE(playlistOpen ? "playlist open" : "playlist closed");
        bar->ShowAll1Click();
        if (playlistOpen)
            bar->ShowListBtnClick();
        else
            Form3->hide();
        Form5->show();
        Form11->show();
        FollowPosition = true;
        ASSERT_TRUE(bar->isVisible());
        ASSERT_EQ(Form3->isVisible(), playlistOpen);

        bar->HideAll1Click();
        for (QWidget *w : std::initializer_list<QWidget *>{bar, Form3, Form5, Form8, Form11})
            EXPECT_FALSE(w->isVisible()) << w->metaObject()->className();
        EXPECT_EQ(Form8->PlayList->Down(), playlistOpen);
        EXPECT_FALSE(bar->ShowAll1->isChecked());
        EXPECT_TRUE(bar->HideAll1->isChecked());
        EXPECT_FALSE(FollowPosition);
        EXPECT_FALSE(bar->VuMeterTimer->isActive());
        EXPECT_FALSE(bar->HideTimer->isActive());

        bar->move(17, 0);
        bar->ShowAll1Click();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->x(), shownLeft(true)) << "docked as it shows";
        EXPECT_EQ(Form3->isVisible(), playlistOpen);
        EXPECT_FALSE(Form5->isVisible()) << "only the playlist comes back";
        EXPECT_TRUE(bar->ShowAll1->isChecked());
        EXPECT_FALSE(bar->HideAll1->isChecked());
        EXPECT_TRUE(FollowPosition);
        EXPECT_TRUE(bar->VuMeterTimer->isActive()) << "also when nothing plays";
        EXPECT_TRUE(bar->HideTimer->isActive());
        bar->HideTimer->stop();
        bar->VuMeterTimer->stop();
    }
}

TEST_F(MainBar, TheFileInformationWindowHasItsCaptionStripAboveItsClientArea)
{
    TPGCaptionBar *strip = Form5->PGCaptionBar1;
    EXPECT_EQ(strip->Caption(), QStringLiteral("Zelbar ....  File Info"));
    EXPECT_EQ(Form5->size(), QSize(352, strip->height() + 224));
    EXPECT_GE(Form5->PathBox->mapTo(Form5, QPoint(0, 0)).y(), strip->height());
    bar->InfoBtnClick();
    ASSERT_TRUE(Form5->isVisible());
    strip->RollUpClick();
    EXPECT_EQ(Form5->height(), strip->height());
    strip->RollUpClick();
    EXPECT_EQ(Form5->height(), strip->height() + 224);
    strip->CloseClick();
    EXPECT_FALSE(Form5->isVisible());
}

TEST_F(MainBar, AnEqualizerSliderPulledUpBoostsItsBand)
{
    // The level rises with the thumb: the top of a band's slider is +80, the bottom
    // -80, the values the presets and the engine take.
    TSlider *band = Form11->LSlider[0];
    band->setValue(0);
    QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(band->width() / 2, 0));
    EXPECT_EQ(band->Value(), 80);
    QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(band->width() / 2, band->height() - 1));
    EXPECT_EQ(band->Value(), -80);
    band->setValue(0);
}

TEST_F(MainBar, WithoutATrayASecondStartBringsHiddenWindowsBack)
{
    // The test's platform has no notification area, as plain window managers have none.
    ASSERT_FALSE(TRxTrayIcon::Available());
    bar->ShowAll1Click();
    bar->HideAll1Click();
    ASSERT_FALSE(bar->isVisible());
    InstanceWindowProc();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->ShowAll1->isChecked());
    EXPECT_FALSE(bar->HideAll1->isChecked());
    bar->HideTimer->stop();
    bar->VuMeterTimer->stop();
}

TEST_F(MainBar, TrayDoubleClickTogglesAndMaskModeShowsTheSkinnedWindow)
{
    // The icon has frames for its animation, each a picture of its own.
    ASSERT_FALSE(bar->TrayIcon->Icon().isNull());
    const QList<QIcon> frames = bar->TrayIcon->Icons();
    ASSERT_GE(frames.size(), 2);
    EXPECT_NE(frames.at(0).pixmap(16, 16).toImage(), frames.at(1).pixmap(16, 16).toImage());
    EXPECT_EQ(bar->TrayIcon->PopupMenu(), bar->PopupMenu1);

    bar->ShowAll1Click();
    bar->TrayIconDblClick();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->ShowAll1->isChecked());
    bar->TrayIconDblClick();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->VuMeterTimer->isActive());

    // Mask mode on by a double click on the background; Show All then shows the
    // skinned window and leaves the bar hidden.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 50), QPointF(5, 50), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar->FountainFill1, &dbl);
    EXPECT_TRUE(Form2->UseMask->isChecked());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(Form8->isVisible());
    EXPECT_FALSE(bar->HideTimer->isActive());
    bar->TrayIconDblClick();
    EXPECT_FALSE(Form8->isVisible());
    bar->TrayIconDblClick();
    EXPECT_TRUE(Form8->isVisible());
    EXPECT_FALSE(bar->isVisible());
    bar->VuMeterTimer->stop();
    bar->HideTimer->stop();
}

TEST_F(MainBar, VuGaugesRiseAtOnceAndFallByATenthPlusOne)
{
    int left = 0, right = 0;
    bar->Vumeter->setSource([&] { return std::pair<int, int>{left, right}; });
    ASSERT_TRUE(bar->Vumeter->Open());
    bar->PBarL1->setProgress(50);
    bar->PBarR1->setProgress(10);
    right = 100 * 180;
    QList<int> falls;
    for (int tick = 0; tick < 4; ++tick) {
        bar->VuMeterTimerTimer();
        falls << bar->PBarL1->Progress();
        if (tick == 0) {
            EXPECT_EQ(bar->PBarR1->Progress(), 100) << "a higher peak shows at once";
        }
        right = 0;
    }
    EXPECT_EQ(falls, (QList<int>{44, 39, 35, 31}));
    // A full-scale peak reads 182 and shows as 180; silence falls to 0 and stays.
    left = 32768;
    bar->VuMeterTimerTimer();
    EXPECT_EQ(bar->PBarL1->Progress(), 180);
    left = 0;
    for (int tick = 0; tick < 40; ++tick)
        bar->VuMeterTimerTimer();
    EXPECT_EQ(bar->PBarL1->Progress(), 0);
    EXPECT_EQ(bar->PBarR1->Progress(), 0);

    // In mask mode the skinned window's gauges move and the bar's stay.
    Form2->UseMask->setChecked(true);
    Form8->GVU_R->show();
    Form8->VU_L->setProgress(0);
    Form8->VU_R->setProgress(0);
    left = 20 * 180;
    right = 30 * 180;
    bar->VuMeterTimerTimer();
    EXPECT_EQ(Form8->VU_L->Progress(), 20);
    EXPECT_EQ(Form8->VU_R->Progress(), 30);
    EXPECT_EQ(Form8->GVU_L->Value(), 20);
    EXPECT_EQ(Form8->GVU_R->Value(), 30);
    EXPECT_EQ(bar->PBarL1->Progress(), 0);
}

TEST_F(MainBar, PopupMenuItemsCaptionsAndShortcuts)
{
    // "-" is a separator, "> name" a submenu whose items follow indented.
    auto describe = [](const QMenu *menu, auto &self, const QString &indent) -> QStringList {
        QStringList lines;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator()) {
                lines << indent + QStringLiteral("-");
            } else if (a->menu()) {
                lines << indent + QStringLiteral("> ") + a->text();
                lines << self(a->menu(), self, indent + QStringLiteral("  "));
            } else {
                QString line = indent + a->text();
                if (!a->shortcut().isEmpty())
                    line += QStringLiteral(" [") + a->shortcut().toString() + QLatin1Char(']');
                lines << line;
            }
        }
        return lines;
    };
    const QStringList expected = {
        "&Zelbar", "-", "&Open File(s)... [L]", "&Playlist... [T]", "&Equalizer... [E]",
        "Show File &Info... [I]", "&Statistics... [S]", "-", "> Playback", "  P&revious [Z]",
        "  P&lay [X]", "  P&ause [C]", "  S&top [V]", "  &Next [B]", "-", "Hide All [F11]",
        "Show All [F12]", "-", "> Options", "  Pre&ference... [P]", "  -", "  Show Time Elapsed",
        "  Show Time Remaining", "  -", "  Change &Mask... [N]", "  Zelbar Dra&pel ... [M]", "-",
        "E&xit",
    };
    EXPECT_EQ(describe(bar->PopupMenu1, describe, QString()), expected);
    EXPECT_EQ(bar->FountainFill1->PopupMenu, bar->PopupMenu1) << "the background's right button";
}

// A right click on the bar's background or on the skinned window's back picture opens
// the menu centred on the pointer, its top at the pointer.
TEST_F(MainBar, ThePopupMenuOpensCentredOnThePointer)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint at(screen.center().x(), screen.top() + 40);
    for (QWidget *clicked : {static_cast<QWidget *>(bar->FountainFill1), static_cast<QWidget *>(Form8->BackImage)}) {
        SCOPED_TRACE(clicked == Form8->BackImage ? "skinned window" : "bar");
        QContextMenuEvent click(QContextMenuEvent::Mouse, clicked->mapFromGlobal(at), at);
        QApplication::sendEvent(clicked, &click);
        ASSERT_TRUE(bar->PopupMenu1->isVisible());
        const QRect menu = bar->PopupMenu1->geometry();
        EXPECT_LE(std::abs(menu.center().x() - at.x()), 1) << menu.left() << " " << menu.width();
        EXPECT_EQ(menu.top(), at.y());
        bar->PopupMenu1->close();
    }
}

// The volume bar marks its range on the left, the balance bar below.
TEST_F(MainBar, TheTrackBarsCarryTheirTickMarks)
{
    EXPECT_EQ(bar->VolTrackBar->tickPosition(), QSlider::TicksLeft);
    EXPECT_EQ(bar->BalTrack->tickPosition(), QSlider::TicksBelow);
}

TEST_F(MainBar, MenuItemsRunTheWindowCommands)
{
    bar->Playlist->trigger();
    EXPECT_TRUE(Form3->isVisible());
    bar->ShowFileinfo1->trigger();
    EXPECT_TRUE(Form5->isVisible());
    bar->Equalizer1->trigger();
    EXPECT_TRUE(Form11->isVisible());
    bar->Statistics->trigger();
    EXPECT_TRUE(Form9->isVisible());
    bar->HideAll1->trigger();
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_TRUE(bar->HideAll1->isChecked());
    bar->ShowAll1->trigger();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->ShowAll1->isChecked());
    EXPECT_FALSE(bar->HideAll1->isChecked());
    bar->HideTimer->stop();
    bar->VuMeterTimer->stop();
}

// I and E (on the bar and on the skinned window), their menu items and the "i" button
// bring their window to the front when it is open already, behind another window.
TEST_F(MainBar, InformationAndEqualizerComeToTheFrontWhenOpen)
{
    struct Case {
        const char *name;
        std::function<void()> run;
        QWidget *window;
    };
    const Case cases[] = {
        {"key I", [this] { bar->FormKeyUp('I'); }, Form5},
        {"key E", [this] { bar->FormKeyUp('E'); }, Form11},
        {"skinned key I", [] { Form8->FormKeyUp('I'); }, Form5},
        {"skinned key E", [] { Form8->FormKeyUp('E'); }, Form11},
        {"menu item Info", [this] { bar->ShowFileinfo1->trigger(); }, Form5},
        {"menu item Equalizer", [this] { bar->Equalizer1->trigger(); }, Form11},
        {"i button", [this] { QTest::mouseClick(bar->InfoBtn, Qt::LeftButton); }, Form5},
        {"skinned i button", [] { Form8->InfoBtnClick(); }, Form5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.window->show();
        Form9->show();
        Form9->raise();
        Form9->activateWindow();
        ASSERT_EVENTUALLY(QApplication::activeWindow() == Form9, 5000);
        c.run();
        ASSERT_EVENTUALLY(QApplication::activeWindow() == c.window, 5000);
        EXPECT_TRUE(c.window->isVisible());
    }
    Form5->hide();
    Form11->hide();
    Form9->hide();
}

TEST_F(MainBar, KeyTableActsOnRelease)
{
    bar->ShowAll1Click();
    bar->HideTimer->stop();
    bar->VuMeterTimer->stop();
    bar->VolTrackBar->setFocus();
    QWidget *focus = bar->VolTrackBar;

    // L opens the file dialog once, on the release, whatever control has the focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_L, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &press);
    EXPECT_EQ(answers.count(QStringLiteral("TOpenDialog")), 0) << "nothing on key-down";
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_L, Qt::ControlModifier);
    QCoreApplication::sendEvent(focus, &up);
    EXPECT_EQ(answers.count(QStringLiteral("TOpenDialog")), 1) << "modifiers are not looked at";

    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QWidget *opens;
    };
    const Case cases[] = {
        {Qt::Key_T, Qt::NoModifier, Form3},
        {Qt::Key_I, Qt::ShiftModifier, Form5},
        {Qt::Key_E, Qt::NoModifier, Form11},
        {Qt::Key_S, Qt::NoModifier, Form9},
    };
    for (const Case &c : cases) {
        c.opens->hide();
        releaseKey(focus, c.key, c.modifiers);
        EXPECT_TRUE(c.opens->isVisible()) << c.key;
    }

    releaseKey(focus, Qt::Key_F11);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(Form3->isVisible());
    // F12 from the bar once it stands again (as after a click on the tray icon).
    bar->show();
    bar->VolTrackBar->setFocus();
    releaseKey(focus, Qt::Key_F12);
    EXPECT_TRUE(bar->ShowAll1->isChecked());
    EXPECT_TRUE(Form3->isVisible());

    // N opens the mask dialog of the Preferences (cancelled here).
    const int before = answers.count(QStringLiteral("TOpenDialog"));
    releaseKey(focus, Qt::Key_N);
    EXPECT_EQ(answers.count(QStringLiteral("TOpenDialog")), before + 1);

    // Shift is followed on both edges; a repeated key-down is not a new press.
    QKeyEvent shiftDown(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(focus, &shiftDown);
    EXPECT_TRUE(ShiftHeld);
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &shiftUp);
    EXPECT_FALSE(ShiftHeld);
    bar->HideTimer->stop();
    bar->VuMeterTimer->stop();
}

// A key acts once, where it first arrives, also when the handler it ran moved the
// focus before the key went on to the parents: here P opens the Preferences, and
// while they are open the focus moves from the bar's control to the bar itself, the
// first receiver by the time the same release reaches it.
TEST_F(MainBar, AKeyWhoseHandlerMovedTheFocusActsOnce)
{
    bar->ShowAll1Click();
    bar->HideTimer->stop();
    bar->VuMeterTimer->stop();
    bar->VolTrackBar->setFocus();
    ASSERT_EQ(bar->focusWidget(), bar->VolTrackBar);

    int shown = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (!Form2->isVisible())
            return;
        ++shown;
        bar->setFocus();
        Form2->CancelBtnClick();
    });
    closer.start(10);
    releaseKey(bar->VolTrackBar, Qt::Key_P);
    closer.stop();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Form2->isVisible());
    bar->HideTimer->stop();
    bar->VuMeterTimer->stop();
}

TEST_F(MainBar, KeysOfTheTableByNumber)
{
    // The numbers the skinned window and the playlist hand in.
    struct Case {
        int key;
        QWidget *shows;
    };
    const Case cases[] = {{84, Form3}, {73, Form5}, {69, Form11}, {83, Form9}};
    for (const Case &c : cases) {
        c.shows->hide();
        bar->FormKeyUp(c.key);
        EXPECT_TRUE(c.shows->isVisible()) << c.key;
    }
    bar->FormKeyDown(VK_SHIFT);
    EXPECT_TRUE(ShiftHeld);
    bar->FormKeyDown(VK_A + 1);
    EXPECT_TRUE(ShiftHeld);
    bar->FormKeyUp(VK_SHIFT);
    EXPECT_FALSE(ShiftHeld);
    // A key outside the table does nothing.
    bar->ShowAll1Click();
    bar->FormKeyUp(VK_A);
    bar->FormKeyUp(VK_F10);
    EXPECT_TRUE(bar->isVisible());
    bar->HideTimer->stop();
    bar->VuMeterTimer->stop();
}

TEST_F(MainBar, PlaylistButtonTogglesADockedPlaylist)
{
    Form2->DockPlayList->setChecked(true);
    Form3->hide();
    Form3->move(Form3->x(), 120);
    bar->ShowListBtnClick();
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(Form3->y(), 0);
    bar->ShowListBtnClick();
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(Form3->y(), 3 - bar->height()) << "slid up, 3 pixels left";
    bar->ShowListBtnClick();
    EXPECT_EQ(Form3->y(), 0);

    // Floating, the button only shows it.
    Form2->DockPlayList->setChecked(false);
    Form3->move(Form3->x(), 120);
    bar->ShowListBtnClick();
    EXPECT_TRUE(Form3->isVisible());
    EXPECT_EQ(Form3->y(), 120);
}

TEST_F(MainBar, RowsDroppedOnTheBackgroundOrSliderPlayTheCurrentRow)
{
    const QString song = fixtures::makeMp3(dir.path(), QStringLiteral("song.mp3"), {});
    const QString other = fixtures::makeMp3(dir.path(), QStringLiteral("other.mp3"), {});
    setRows({song, other});
    bar->RxSlider1->setEnabled(true);

    for (QWidget *target : {static_cast<QWidget *>(bar->FountainFill1), static_cast<QWidget *>(bar->RxSlider1)}) {
        SCOPED_TRACE(target->metaObject()->className());
        bar->LFileName->setText(QString());
        list->UnselectAll();
        list->setSelected(1, true);
        list->setItemIndex(1);

        std::unique_ptr<QMimeData> rows(TFnpListBox::RowsMime({list->Items().at(1)}));
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        EXPECT_EQ(bar->LFileName->text(), other);
    }
    bar->engine()->Stop();
}

TEST_F(MainBar, ChangeMaskLoadsTheChosenFileAndShowsAll)
{
    const QString hintBefore = Form2->LoadBtn->toolTip();
    bar->ChangeMaskClick();
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_EQ(answers.asked.last().kind, QStringLiteral("TOpenDialog"));
    EXPECT_EQ(Form2->LoadBtn->toolTip(), hintBefore) << "a cancelled dialog changes nothing";
    EXPECT_FALSE(bar->isVisible());

    const QString mask = dir.filePath(QStringLiteral("Blue.msk"));
    answers.add(QStringLiteral("TOpenDialog"), mask);
    bar->ChangeMaskClick();
    EXPECT_EQ(Form2->LoadBtn->toolTip(), mask);
    EXPECT_TRUE(bar->isVisible()) << "mask mode stays off, so the bar shows";
    EXPECT_FALSE(Form8->isVisible());
    EXPECT_TRUE(bar->ShowAll1->isChecked());
    bar->HideTimer->stop();
    bar->VuMeterTimer->stop();
}

// The real dialogs: a mask chosen with Change Mask in the Masks folder does not make
// the song dialog, which has no folder of its own yet, open among the masks.
TEST_F(MainBar, TheSongDialogDoesNotOpenWhereTheMaskWasChosen)
{
    ASSERT_TRUE(QDir().mkpath(MasksFolder()));
    const QString mask = QDir(MasksFolder()).filePath(QStringLiteral("Plain.msk"));
    {
        QFile f(mask);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Zelbar Mask]\r\n");
    }
    zelbar::dialogs::setAnswerer([](const zelbar::dialogs::Request &request) -> std::optional<QVariant> {
        if (request.kind == QStringLiteral("TOpenDialog"))
            return std::nullopt; // the real dialog
        return request.cancel;
    });
    // Runs the command, notes the folder its file dialog shows and chooses `choose`
    // there, or cancels.
    const auto folderShown = [](const std::function<void()> &command, const QString &choose) {
        QString shown;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            shown = QFileInfo(dialog->directory().absolutePath()).canonicalFilePath();
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (choose.isEmpty() || !edit) {
                dialog->reject();
                return;
            }
            edit->setText(choose);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        poll.start(10);
        command();
        return shown.toStdString();
    };
    bar->OpenDialog1->SetInitialDir(QString());
    bar->OpenDialog1->SetFileName(QString());
    // The mask's theme colours are put back afterwards.
    const TColor from = bar->FountainFill1->FromColor();
    const TColor to = bar->FountainFill1->ToColor();
    const auto restore = qScopeGuard([&] {
        bar->FountainFill1->SetFromColor(from);
        bar->FountainFill1->SetToColor(to);
    });
    const std::string masks = QFileInfo(MasksFolder()).canonicalFilePath().toStdString();
    EXPECT_EQ(folderShown([&] { bar->ChangeMaskClick(); }, QStringLiteral("Plain.msk")), masks);
    EXPECT_EQ(Form2->LoadBtn->toolTip(), QFileInfo(mask).absoluteFilePath());
    EXPECT_EQ(folderShown([&] { bar->OpenBtnClick(); }, QString()),
              QFileInfo(QDir::currentPath()).canonicalFilePath().toStdString());
    bar->HideTimer->stop();
    bar->VuMeterTimer->stop();
}

TEST_F(MainBar, PreferencesOpenWithTheBackgroundColours)
{
    const TColor from = bar->FountainFill1->FromColor();
    const TColor to = bar->FountainFill1->ToColor();
    bar->FountainFill1->SetFromColor(0x123456);
    bar->FountainFill1->SetToColor(0x00A0B0);
    bool wasModal = false;
    QTimer::singleShot(0, Form2, [&] {
        wasModal = Form2->isModal() && Form2->isVisible();
        Form2->reject();
    });
    bar->ConfigBtn->Click();
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(Form2->CP1->SelectedColor(), TColor(0x123456));
    EXPECT_EQ(Form2->CP2->SelectedColor(), TColor(0x00A0B0));
    bar->FountainFill1->SetFromColor(from);
    bar->FountainFill1->SetToColor(to);
}

TEST_F(MainBar, BackgroundIsTheLimeGradient)
{
    const TFountainFill *fill = bar->FountainFill1;
    EXPECT_EQ(fill->Style(), fsVertical);
    EXPECT_EQ(fill->FromColor(), cl::Lime);
    EXPECT_EQ(fill->ToColor(), cl::Background);
    EXPECT_EQ(fill->Steps(), 50);
    // Its colour runs from the left edge to the right edge: the leftmost column is lime.
    const QImage picture = const_cast<TFountainFill *>(fill)->grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, picture.height() / 2), QColor(0, 255, 0));
    EXPECT_EQ(picture.pixelColor(0, 0), picture.pixelColor(0, picture.height() - 1));
}
