// The skinned window on the real windows: its knob drag arithmetic, the transport
// buttons that act only while the bar shows them, its key table, topmost by the
// OnTop caption, drops, and the switch between the two faces.
#include "PlaylistWindowFixture.h"
#include "support/Eventually.h"

#include "support/Fixtures.h"
#include "components/CoolColorPickBtn.h"
#include "engine/XaudioPlayer.h"
#include "platform/VirtualKey.h"
#include "widgets/SecretPanel.h"
#include "widgets/Shape.h"
#include "widgets/Slider.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <functional>

using namespace zelbar;

namespace {

void sendMouse(QWidget *to, QEvent::Type type, Qt::MouseButton button, int x)
{
    const QPointF at(x, 5);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, to->mapToGlobal(at), button == Qt::NoButton ? Qt::NoButton : button,
                      type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : held, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &event);
}

class Skinned : public plwintest::PlaylistWindow {
protected:
    TForm8 *skin = nullptr;

    void SetUp() override
    {
        PlaylistWindow::SetUp();
        skin = Form8;
        skin->hide();
        Form1->hide();
        Form1->VolTrackBar->setValue(0);
        Form1->BalTrack->setValue(50);
        Form1->VolTrackBarChange(Form1->BalTrack);
        Form2->CP1->SetSelectedColor(0x112233);
        Form2->CP2->SetSelectedColor(0x445566);
        skin->KnobDragging = false;
        skin->OnTop->setCaption(QStringLiteral(".."));
    }

    void TearDown() override
    {
        Form1->StopBtnClick();
        PlaylistWindow::TearDown();
    }

    // Presses the knob at its middle, drags the pointer to `x` in the knob's own
    // coordinates of the press, and leaves the button held.
    void dragKnob(TShape *knob, int x)
    {
        sendMouse(knob, QEvent::MouseButtonPress, Qt::LeftButton, knob->width() / 2);
        sendMouse(knob, QEvent::MouseMove, Qt::NoButton, x);
    }
};

TEST_F(Skinned, KnobDragsFollowTheMouseWithinTheirBarsAndSetTheTrackBars)
{
    struct Case {
        bool balance;
        int to; // pointer position in the knob's coordinates, from the knob at rest
        int offset; // the knob's place along its bar afterwards
        QString label;
        int volTrack, balTrack;
    } cases[] = {
        // Volume: 62 - 12 = 50 pixels of travel, the track bar 100 - 2 x offset. The
        // balance knob's place (16) gives 48, which the bar's centre snap takes back
        // to 50.
        {false, -500, 0, QStringLiteral("00% V"), 100, 50},
        {false, 5000, 50, QStringLiteral("100% V"), 0, 50},
        {false, 6 + 25, 25, QStringLiteral("50% V"), 50, 50},
        {false, 6 + 3, 3, QStringLiteral("06% V"), 94, 50},
        // Balance: 45 - 12 = 33 pixels, the track bar 3 x offset; the middle fifth
        // snaps to the bar's middle (16) and reads "Center". The volume knob stands
        // at its right end: the volume track bar 0.
        {true, 6 + 14, 16, QStringLiteral("Center"), 0, 50},
        {true, 6 + 19, 16, QStringLiteral("Center"), 0, 50},
        {true, 6 + 13, 13, QStringLiteral("21% L"), 0, 39},
        {true, 6 + 20, 20, QStringLiteral("21% R"), 0, 60},
        {true, -500, 0, QStringLiteral("100% L"), 0, 0},
        {true, 5000, 33, QStringLiteral("100% R"), 0, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.balance ? "balance " : "volume ") << c.to);
        Form1->VolTrackBar->setValue(0);
        Form1->BalTrack->setValue(c.balance ? 0 : 50);
        Form1->VolTrackBarChange(Form1->BalTrack);
        TShape *knob = c.balance ? skin->BShape : skin->VShape;
        TShape *bar = c.balance ? skin->BBar : skin->VBar;
        // The knobs stand at the volume's left end (loudest) and the balance's.
        ASSERT_EQ(knob->x() - bar->x(), c.balance ? 0 : 50);
        if (!c.balance) {
            Form1->VolTrackBar->setValue(100);
            Form1->VolTrackBarChange(Form1->BalTrack);
            ASSERT_EQ(knob->x(), bar->x());
        }
        dragKnob(knob, c.to);
        EXPECT_TRUE(skin->KnobDragging);
        EXPECT_EQ(knob->BrushColor(), 0x445566u);
        EXPECT_EQ(knob->x() - bar->x(), c.offset);
        EXPECT_EQ((c.balance ? skin->Balance : skin->Volume)->text(), c.label);
        EXPECT_EQ(Form1->VolTrackBar->value(), c.volTrack);
        EXPECT_EQ(Form1->BalTrack->value(), c.balTrack);
        sendMouse(knob, QEvent::MouseButtonRelease, Qt::LeftButton, c.to);
        EXPECT_FALSE(skin->KnobDragging);
        EXPECT_EQ(skin->Volume->text(), QStringLiteral("Volume"));
        EXPECT_EQ(skin->Balance->text(), QStringLiteral("Balance"));
        EXPECT_EQ(skin->VShape->BrushColor(), 0x112233u);
        EXPECT_EQ(skin->BShape->BrushColor(), 0x112233u);
        // The knob stays where the track bars place it.
        EXPECT_EQ(knob->x() - bar->x(), c.offset);
    }
}

TEST_F(Skinned, OnlyTheLeftButtonDragsAKnob)
{
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        const int before = skin->VShape->x();
        sendMouse(skin->VShape, QEvent::MouseButtonPress, button, 6);
        EXPECT_FALSE(skin->KnobDragging);
        sendMouse(skin->VShape, QEvent::MouseMove, Qt::NoButton, 40);
        EXPECT_EQ(skin->VShape->x(), before);
        EXPECT_EQ(skin->Volume->text(), QStringLiteral("Volume"));
        sendMouse(skin->VShape, QEvent::MouseButtonRelease, button, 40);
    }
}

TEST_F(Skinned, PlayPauseAndStopActOnlyWhileTheBarShowsThatButton)
{
    // A long quiet song in the engine (its output is a file, written faster than it
    // would play); the engine's state reports tell what it was told.
    fixtures::ToneSpec spec;
    spec.seconds = 120;
    spec.sampleRate = 8000;
    spec.channels = 1;
    spec.frequency = 0;
    spec.lameArgs = {QStringLiteral("-b"), QStringLiteral("8")};
    const QString song = fixtures::makeMp3(dir.path(), QStringLiteral("song.mp3"), spec);
    setRows({song});
    CurrentIndex = -1;
    Form1->NextBtnClick();
    ASSERT_EVENTUALLY_EQ(Form1->InfoBtn->toolTip(), QStringLiteral("Length: [02:00]"), 5000);
    TXaudioPlayer *engine = Form1->engine();
    // The player's own handler comes back however the test ends.
    struct Restore {
        TXaudioPlayer *engine;
        decltype(TXaudioPlayer::OnNotifyPlayerState) saved;
        ~Restore() { engine->OnNotifyPlayerState = saved; }
    } restore{engine, engine->OnNotifyPlayerState};
    QList<int> states;
    engine->OnNotifyPlayerState = [&](TXaudioPlayer *, int state) { states << state; };
    auto reach = [&](int state) {
        ASSERT_EVENTUALLY(!states.isEmpty() && states.last() == state, 5000);
    };

    // Paused: the state stays until the next command. Play and Stop from there tell
    // whether the command went out; Pause shares their guard.
    struct Case {
        const char *button;
        std::function<void()> click;
        QToolButton *shown; // the bar's button of the same name
        int to;             // the engine's state once the command went out
    } cases[] = {
        {"Play", [this] { skin->PlayBtnClick(); }, Form1->PlayBtn, TXaudioPlayer::StatePlaying},
        {"Stop", [this] { skin->StopBtnClick(); }, Form1->StopBtn, TXaudioPlayer::StateStopped},
    };
    for (const Case &c : cases) {
        for (bool visible : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.button << (visible ? " shown" : " hidden"));
            engine->Play();
            engine->Pause();
            reach(TXaudioPlayer::StatePaused);
            states.clear();
            c.shown->setVisible(visible);
            c.click();
            if (visible) {
                ASSERT_EVENTUALLY(states.contains(c.to), 5000);
            } else {
                QTest::qWait(100);
                EXPECT_TRUE(states.isEmpty()) << "acted while the bar hid the button";
            }
            engine->Stop();
            ASSERT_EVENTUALLY(states.isEmpty() || states.last() == TXaudioPlayer::StateStopped, 5000);
        }
    }
}

TEST_F(Skinned, KeysActAsOnTheBarWithTheWindowsOwnTransportAndPlaylistKeys)
{
    fixtures::ToneSpec spec;
    spec.seconds = 0.3;
    QStringList songs;
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"})
        songs << fixtures::makeMp3(dir.path(), QString::fromLatin1(name), spec);
    setRows(songs);
    skin->show();
    skin->activateWindow();
    auto release = [this](Qt::Key key) { QTest::keyClick(skin, key); };

    // T shows and hides the playlist, B and numpad + step forward, Z back.
    release(Qt::Key_T);
    EXPECT_TRUE(Form3->isVisible());
    release(Qt::Key_T);
    EXPECT_FALSE(Form3->isVisible());
    CurrentIndex = 0;
    release(Qt::Key_B);
    EXPECT_EQ(CurrentIndex, 1);
    skin->FormKeyUp(VK_ADD);
    EXPECT_EQ(CurrentIndex, 2);
    release(Qt::Key_Z);
    EXPECT_EQ(CurrentIndex, 1);
    Form1->StopBtnClick();

    // E opens the equalizer; Shift is followed on both edges.
    Form11->hide();
    release(Qt::Key_E);
    EXPECT_TRUE(Form11->isVisible());
    Form11->hide();
    QTest::keyPress(skin, Qt::Key_Shift);
    EXPECT_TRUE(ShiftHeld);
    QTest::keyRelease(skin, Qt::Key_Shift);
    EXPECT_FALSE(ShiftHeld);

    // F11 hides every window, F12 shows the face again: mask mode shows this one.
    Form2->UseMask->setChecked(true);
    release(Qt::Key_F11);
    EXPECT_FALSE(skin->isVisible());
    skin->FormKeyUp(VK_F12);
    EXPECT_TRUE(skin->isVisible());
    EXPECT_FALSE(Form1->isVisible());
    skin->hide();
}

TEST_F(Skinned, TheOnTopCaptionIsTheTopmostSwitch)
{
    struct Case {
        QString before, after;
        bool topmost;
    } cases[] = {
        {QStringLiteral(".."), QStringLiteral("T"), true},
        {QStringLiteral("T"), QStringLiteral(".."), false},
        // A damaged caption from the settings counts as on top until the first click.
        {QStringLiteral("x!"), QStringLiteral(".."), false},
    };
    skin->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        skin->OnTop->setCaption(c.before);
        skin->OnTop->Click();
        EXPECT_EQ(skin->OnTop->Caption(), c.after);
        EXPECT_EQ(bool(skin->windowFlags() & Qt::WindowStaysOnTopHint), c.topmost);
    }
    skin->hide();
}

TEST_F(Skinned, FilesDroppedOnTheWindowBecomeThePlaylistAndRowsDroppedPlay)
{
    fixtures::ToneSpec spec;
    spec.seconds = 0.3;
    const QString one = fixtures::makeMp3(dir.path(), QStringLiteral("one.mp3"), spec);
    const QString two = fixtures::makeMp3(dir.path(), QStringLiteral("two.mp3"), spec);
    setRows({path(QStringLiteral("old.mp3"))});
    skin->show();

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)});
    QDragEnterEvent enter(QPoint(100, 60), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(skin, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 60), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(skin, &drop);
    EXPECT_EQ(locations(), (QStringList{one, two}));

    // A row dragged from the playlist plays the playlist's selected row.
    list->UnselectAll();
    list->setItemIndex(1);
    QMimeData rows;
    rows.setData(TFnpListBox::RowsMimeType, QByteArray("x"));
    QDragEnterEvent rowEnter(QPoint(100, 60), Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(skin, &rowEnter);
    EXPECT_TRUE(rowEnter.isAccepted());
    QDropEvent rowDrop(QPointF(100, 60), Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(skin, &rowDrop);
    EXPECT_EQ(CurrentIndex, 1);
    EXPECT_EQ(Form1->LFileName->text(), two);
    skin->hide();
}

TEST_F(Skinned, DoubleClicksSwitchBetweenTheTwoFaces)
{
    Form2->UseMask->setChecked(false);
    Form1->show();
    Form1->FountainFill1DblClick();
    EXPECT_TRUE(Form2->UseMask->isChecked());
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(skin->isVisible());
    EXPECT_FALSE(Form1->HideTimer->isActive());

    // A double click on a button is no double click on the back picture.
    QTest::mouseDClick(skin->NextBtn, Qt::LeftButton);
    EXPECT_TRUE(skin->isVisible());
    QTest::mouseDClick(skin->BackImage, Qt::LeftButton, Qt::NoModifier, QPoint(150, 30));
    EXPECT_FALSE(Form2->UseMask->isChecked());
    EXPECT_FALSE(skin->isVisible());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form1->HideTimer->isActive());
    Form1->HideTimer->stop();
    Form1->hide();
}

TEST_F(Skinned, SmallButtonsReachTheirWindowsAndTheTitleClickStopsTheScroller)
{
    skin->show();
    Form3->hide();
    skin->PlayList->Click();
    EXPECT_TRUE(Form3->isVisible());
    skin->PlayList->Click();
    EXPECT_FALSE(Form3->isVisible());
    Form5->hide();
    skin->Information->Click();
    EXPECT_TRUE(Form5->isVisible());
    Form5->hide();

    ASSERT_TRUE(skin->Title->Active());
    QTest::mouseClick(skin->Title, Qt::LeftButton);
    EXPECT_FALSE(skin->Title->Active());
    QTest::mouseClick(skin->Title, Qt::LeftButton);
    EXPECT_TRUE(skin->Title->Active());

    // The time label switches between elapsed and remaining time.
    const bool elapsed = Form1->Elapsed->isChecked();
    QTest::mouseClick(skin->PlayTime, Qt::LeftButton);
    EXPECT_NE(Form1->Elapsed->isChecked(), elapsed);
    QTest::mouseClick(skin->PlayTime, Qt::LeftButton);
    EXPECT_EQ(Form1->Elapsed->isChecked(), elapsed);

    // Loop and Random flip the bar's toggles, which are copied back.
    const bool loop = Form1->LED1->Down();
    skin->LoopBtn->Click();
    EXPECT_NE(Form1->LED1->Down(), loop);
    EXPECT_EQ(skin->LoopBtn->Down(), Form1->LED1->Down());
    skin->RandBtn->Click();
    EXPECT_TRUE(Form1->LED2->Down());
    EXPECT_TRUE(skin->RandBtn->Down());
    EXPECT_EQ(skin->RandBtn->toolTip(), QStringLiteral("Random : On"));
}

TEST_F(Skinned, TheBackPictureCarriesTheBarsPopupMenu)
{
    skin->show();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(150, 30), skin->BackImage->mapToGlobal(QPoint(150, 30)));
    QCoreApplication::sendEvent(skin->BackImage, &event);
    EXPECT_TRUE(Form1->PopupMenu1->isVisible());
    Form1->PopupMenu1->hide();
    skin->hide();
}

TEST_F(Skinned, TheBuiltInLookIsCutToItsBackPicture)
{
    const QImage back = DefaultBackPicture();
    ASSERT_EQ(back.size(), QSize(288, 168));
    // Lime only outside the rounded body: the corners go, the middle stays.
    EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(back.pixel(287, 167) & 0xFFFFFF, 0x00FF00u);
    EXPECT_NE(back.pixel(144, 84) & 0xFFFFFF, 0x00FF00u);
    EXPECT_NE(back.pixel(144, 0) & 0xFFFFFF, 0x00FF00u);
    skin->show();
    EXPECT_EQ(skin->size(), QSize(288, 168));
    const QRegion outline = skin->mask();
    EXPECT_FALSE(outline.contains(QPoint(0, 0)));
    EXPECT_TRUE(outline.contains(QPoint(144, 84)));
    EXPECT_TRUE(outline.contains(QPoint(0, 84)));
    skin->hide();
}

} // namespace
