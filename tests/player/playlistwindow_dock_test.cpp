// The playlist window's place on the screen: docking beside the bar and sliding up,
// pinning, moving by the title strip, the resize grip, and its keys.
#include "PlaylistWindowFixture.h"

#include "components/KTop.h"
#include "player/windows/FormSupport.h"
#include "support/Fixtures.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTest>

using namespace zelbar;
using plwintest::PlaylistWindow;

namespace {

// This sends a move with the left button held and no button change, the state the drag and grip
// handlers respond to; the global position comes from mapToGlobal.
void leftDrag(QWidget *target, QPoint local)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(target->mapToGlobal(local)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

void press(QWidget *target, QPoint local)
{
    QMouseEvent down(QEvent::MouseButtonPress, QPointF(local), QPointF(target->mapToGlobal(local)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &down);
}

void release(QWidget *target, QPoint local)
{
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(local), QPointF(target->mapToGlobal(local)),
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &up);
}

class Docking : public PlaylistWindow {
protected:
    // Docking is set through the preference checkboxes and ApplyPreferences, then both windows are
    // made not topmost, so each case starts with KTop false.
    void dock(bool right)
    {
        Form2->DockPlayList->setChecked(true);
        Form2->RightDock->setChecked(right);
        Form2->LeftDock->setChecked(!right);
        Form2->ApplyPreferences();
        form->show();
        form->move(form->x(), 0);
        form->KTop->SetKTop(false);
        Form1->KTop->SetKTop(false);
    }
    // The window is undocked before the base teardown, so later tests start with a floating
    // window.
    void TearDown() override
    {
        Form2->DockPlayList->setChecked(false);
        Form2->ApplyPreferences();
        PlaylistWindow::TearDown();
    }
};

} // namespace

TEST_F(Docking, SlidesUpWhenTheCursorLeavesUnlessPinned)
{
    struct Case {
        const char *what;
        bool rightDock;
        bool pinned;
        QPoint cursor; // relative to the window's top left corner when shown
        bool slides;
    };
    const Case cases[] = {
        {"right dock, cursor inside", true, false, {20, 20}, false},
        {"right dock, cursor right of it over the bar", true, false, {380, 20}, false},
        {"right dock, cursor left of it", true, false, {-5, 20}, true},
        {"right dock, cursor below it", true, false, {20, 500}, true},
        {"right dock, pinned", true, true, {-50, 500}, false},
        {"left dock, cursor inside", false, false, {20, 20}, false},
        {"left dock, cursor over the bar", false, false, {-40, 20}, false},
        {"left dock, cursor right of it", false, false, {360, 20}, true},
        {"left dock, cursor below it", false, false, {20, 500}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dock(c.rightDock);
        // The caption "T" marks the window as pinned, as PinButtonToggles shows.
        form->NailBtn->setCaption(c.pinned ? QStringLiteral("T") : QStringLiteral(".."));
        ASSERT_EQ(form->y(), 0);
        ASSERT_EQ(form->height(), Form1->height());
        EXPECT_TRUE(form->HideTimer->isActive());
        EXPECT_EQ(form->HideTimer->interval(), 1000);
        EXPECT_FALSE(form->M->isVisibleTo(form)) << "no grip while docked";
        // Docked on the right, the window sits just left of the bar at the screen's right edge:
        // for example, with a 1920 screen, a 360 window and a 300 bar, it sits at 1260; docked on
        // the left, it starts where the bar ends.
        const int expectedLeft = c.rightDock ? ScreenWidth() - form->width() - Form1->width() : Form1->width();
        EXPECT_EQ(form->x(), expectedLeft);
        QCursor::setPos(form->pos() + c.cursor);
        form->HideTimerTimer();
        // Sliding up leaves two pixels showing: a window 400 high ends at y = -398.
        EXPECT_EQ(form->y(), c.slides ? 2 - form->height() : 0);
        EXPECT_EQ(form->KTop->KTop(), c.slides) << "topmost while slid up";
        EXPECT_EQ(Form1->KTop->KTop(), c.slides) << "and the bar with it";
        // A second tick changes nothing.
        form->HideTimerTimer();
        EXPECT_EQ(form->y(), c.slides ? 2 - form->height() : 0);
    }
}

TEST_F(Docking, TheVisibleStripBringsItBack)
{
    dock(true);
    // The cursor is put far to the left and below the window, so the tick slides it up.
    QCursor::setPos(form->pos() + QPoint(-100, 600));
    form->HideTimerTimer();
    ASSERT_EQ(form->y(), 2 - form->height());
    // The mouse over the two pixels of the bottom gradient left on the screen.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 63), QPointF(10, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(form->FountainFill2, &move);
    EXPECT_EQ(form->y(), 0);
    EXPECT_FALSE(form->KTop->KTop());

    // Floating, neither the timer nor the strip move it.
    Form2->DockPlayList->setChecked(false);
    Form2->ApplyPreferences();
    // Undocking stops the hide timer and shows the resize grip again.
    EXPECT_FALSE(form->HideTimer->isActive());
    EXPECT_TRUE(form->M->isVisibleTo(form));
    form->move(40, 30);
    form->HideTimerTimer();
    QCoreApplication::sendEvent(form->FountainFill2, &move);
    EXPECT_EQ(form->pos(), QPoint(40, 30));
}

TEST_F(PlaylistWindow, PinButtonToggles)
{
    // Only ".." turns into "T"; any other caption, including "T", "x" and the empty string,
    // becomes "..".
    const std::pair<const char *, const char *> cases[] = {{"..", "T"}, {"T", ".."}, {"x", ".."}, {"", ".."}};
    for (const auto &[before, after] : cases) {
        form->NailBtn->setCaption(QString::fromLatin1(before));
        form->NailBtn->Click();
        EXPECT_EQ(form->NailBtn->Caption(), QString::fromLatin1(after)) << before;
    }
}

TEST_F(PlaylistWindow, TitleStripMovesTheFloatingWindow)
{
    form->show();
    form->move(100, 50);
    press(form->Panel3, {30, 5});
    leftDrag(form->Panel3, {70, 25});
    // A drag from (30,5) to (70,25) shifts the window by (40,20), so (100,50) becomes (140,70).
    EXPECT_EQ(form->pos(), QPoint(140, 70));
    release(form->Panel3, {70, 25});

    // Only the checkbox is set, without ApplyPreferences, and that alone is enough for the title
    // strip to refuse to move the window.
    Form2->DockPlayList->setChecked(true);
    press(form->Panel3, {30, 5});
    leftDrag(form->Panel3, {90, 45});
    EXPECT_EQ(form->pos(), QPoint(140, 70)) << "a docked window stays where it is";
    Form2->DockPlayList->setChecked(false);
}

TEST_F(PlaylistWindow, ResizeGripKeepsTheWindowAtLeast360By110)
{
    struct Case {
        QPoint pointer; // in the grip's coordinates
        QSize size;
    };
    // From 350x369, the new size is the old size plus the pointer offset, clamped to at least
    // 360x110: (-20,-259) gives 330x110, which becomes 360x110, and (-9,-258) gives 341x111, which
    // becomes 360x111.
    const Case cases[] = {
        {{40, 30}, {390, 399}},
        {{-500, 0}, {360, 369}},
        {{0, -500}, {350 + 10, 110}},
        {{-20, -259}, {360, 110}},
        {{-9, -258}, {360, 111}},
    };
    form->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x() << "," << c.pointer.y());
        form->resize(350, 369);
        leftDrag(form->M, c.pointer);
        EXPECT_EQ(form->size(), c.size);
        // After each resize, the buttons and labels are laid out again against the right edges of
        // their panels.
        EXPECT_EQ(form->ExitBtn->x(), form->Panel3->width() - form->ExitBtn->width() - 2);
        EXPECT_EQ(form->SongTime->x(), form->Panel1->width() - form->SongTime->width() - 15);
        EXPECT_EQ(form->Label5->x(),
                  form->Panel1->width() - form->Label5->width() - form->SongTime->width() - 20);
        EXPECT_EQ(form->Panel1->y(), form->height() - 64) << "the bottom panel follows";
    }
    // A move without the left button does nothing.
    form->resize(400, 300);
    // The hover carries no buttons, so the grip's move handler ignores it.
    QMouseEvent hover(QEvent::MouseMove, QPointF(50, 50), QPointF(50, 50), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(form->M, &hover);
    EXPECT_EQ(form->size(), QSize(400, 300));
}

TEST_F(PlaylistWindow, ReleasingTheGripRebuildsTheColumn)
{
    // Alignment box index 0 maps to right, 1 to centre and 2 to left.
    const std::pair<int, Qt::Alignment> cases[] = {
        {0, Qt::AlignRight}, {1, Qt::AlignHCenter}, {2, Qt::AlignLeft}};
    form->show();
    for (const auto &[item, alignment] : cases) {
        Form2->AlignmentBox->setCurrentIndex(item);
        form->resize(500, 300);
        // Releasing the grip rebuilds the single column at the list's width minus 30, with the
        // chosen alignment.
        release(form->M, {0, 0});
        ASSERT_EQ(list->Columns().size(), 1u);
        EXPECT_EQ(list->Columns()[0].Width, list->width() - 30);
        EXPECT_EQ(list->Columns()[0].Alignment, alignment);
    }
}

TEST_F(PlaylistWindow, KeysOfTheWindowAndTheList)
{
    const QString a = fixtures::writeFile(dir.path(), QStringLiteral("a.mp3"), "x");
    const QString b = fixtures::writeFile(dir.path(), QStringLiteral("b.mp3"), "x");
    setRows({a, b});
    form->show();
    list->setFocus();

    // Numpad plus: the next song.
    CurrentIndex = 0;
    // The window acts on key releases, and only the keypad plus counts as the next-song key.
    QTest::keyRelease(list, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(CurrentIndex, 1);
    EXPECT_EQ(Form1->LFileName->text(), b);
    // The plus of the main block is no key of the window.
    QTest::keyRelease(list, Qt::Key_Plus);
    EXPECT_EQ(CurrentIndex, 1);

    // Numpad minus: the previous song.
    QTest::keyRelease(list, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(CurrentIndex, 0);
    EXPECT_EQ(Form1->LFileName->text(), a);

    // F10: the file information.
    Form5->hide();
    QTest::keyRelease(list, Qt::Key_F10);
    EXPECT_TRUE(Form5->isVisible());

    // F11 hides all, F12 shows all again.
    Form1->show();
    QTest::keyRelease(list, Qt::Key_F11);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(form->isVisible());
    // F11 hid the playlist too, so it is shown and focused again before F12 is sent.
    form->show();
    list->setFocus();
    QTest::keyRelease(list, Qt::Key_F12);
    EXPECT_TRUE(Form1->isVisible());

    // L: the open dialog of the bar.
    const int asked = answers.count(QStringLiteral("TOpenDialog"));
    QTest::keyRelease(list, Qt::Key_L);
    EXPECT_EQ(answers.count(QStringLiteral("TOpenDialog")), asked + 1);
    EXPECT_EQ(answers.asked.last().title, QStringLiteral("Open file(s)"));

    // Insert opens the add-files window; Delete removes the selected rows.
    QTest::keyRelease(list, Qt::Key_Insert);
    EXPECT_TRUE(Form7->isVisible());
    // Only row 0 (a) is selected, so Delete removes just that row.
    list->UnselectAll();
    list->setSelected(0, true);
    QTest::keyRelease(list, Qt::Key_Delete);
    EXPECT_EQ(locations(), QStringList{b});
    EXPECT_EQ(form->Label2->text(), QStringLiteral("1"));
}

TEST_F(PlaylistWindow, ShowingAndHidingMarkTheSkinnedWindowsButton)
{
    form->show();
    // The playlist button on Form8 is pressed exactly while the playlist window is shown.
    EXPECT_TRUE(Form8->PlayList->Down());
    form->ExitBtn->Click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(Form8->PlayList->Down());
}
