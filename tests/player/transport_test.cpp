// The transport over the player state: Next and Previous, Random, file drops, missing
// files, the open dialog, seeking with the slider, Loop and Random toggles and the
// time texts, on the real windows.
#include "PlaylistWindowFixture.h"
#include "support/Eventually.h"

#include "support/Fixtures.h"
#include "engine/XaudioPlayer.h"
#include "widgets/Slider.h"
#include "widgets/TrayIcon.h"

#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QUrl>

using namespace zelbar;

namespace {

// These tests drive the player's transport through its real windows and the shared player state.
// Each case sets the rows, CurrentIndex, check boxes and labels, calls one Form1 handler (Next,
// Previous, a file drop, the open command, slider tracking, the Loop and Random toggles or a
// timecode notice) and reads back the playlist, the file name label, the counters and the time
// texts. The Transport fixture puts the time label, time mode and slider at rest before each test
// and stops playback after it. The short songs are generated once and shared, while playlist and
// plain files are written per test, each line ending in CRLF.
void writeLines(const QString &path, const QStringList &lines)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString &line : lines)
        f.write(line.toUtf8() + "\r\n");
}

class Transport : public plwintest::PlaylistWindow {
protected:
    // Short real songs, made once for the whole program.
    static QStringList songs()
    {
        // Allocated on the heap and never deleted, so no static destructor removes the folder
        // while other tests still use the songs.
        static QTemporaryDir *folder = new QTemporaryDir;
        // The lambda runs once, on the first call; later calls return the same five paths.
        static QStringList made = [] {
            QStringList paths;
            for (const char *name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3"}) {
                fixtures::ToneSpec spec;
                // Three tenths of a second keeps each song short, so generating all five stays
                // quick.
                spec.seconds = 0.3;
                paths << fixtures::makeMp3(folder->path(), QString::fromLatin1(name), spec);
            }
            return paths;
        }();
        return made;
    }

    void SetUp() override
    {
        PlaylistWindow::SetUp();
        // The label at rest, Elapsed mode, an enabled slider at 0 and FollowPosition on give every
        // test the same starting point, so timecode notices rewrite the label.
        Form1->PlayTime->setText(QStringLiteral("[00:00]"));
        Form1->Elapsed->setChecked(true);
        Form1->Remaining->setChecked(false);
        Form1->RxSlider1->setEnabled(true);
        Form1->RxSlider1->setValue(0);
        FollowPosition = true;
    }

    void TearDown() override
    {
        // Stopping first keeps a song started by one test from playing on into the next.
        Form1->StopBtnClick();
        PlaylistWindow::TearDown();
    }

    // The label shows the file the player last started, so an empty text means nothing was
    // started.
    QString current() const { return Form1->LFileName->text(); }
};

TEST_F(Transport, NextAndPreviousStepThroughTheRowsAndWrapAtBothEnds)
{
    const QStringList s = songs();
    struct Case {
        bool next;
        int from;
        int to;
    } cases[] = {
        {true, -1, 0}, {true, 0, 1}, {true, 1, 2}, {true, 2, 0}, {true, 7, 0},
        {false, 0, 2}, {false, -1, 2}, {false, 2, 1}, {false, 1, 0}, {false, 3, 2}, {false, 9, 2},
    };
    // Rows 0 to 2 and their selection are reset in every case, so one step never depends on the
    // last. Next from 2 or from an out-of-range 7 lands on 0; Previous from 0, -1, 3 or 9 lands on
    // 2.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.next ? "Next" : "Previous") << " from " << c.from);
        setRows({s[0], s[1], s[2]});
        // All three rows are selected first, so the check below proves the step narrows the
        // selection to the one row it lands on.
        select({0, 1, 2});
        CurrentIndex = c.from;
        if (c.next)
            Form1->NextBtnClick();
        else
            Form1->PrevBtnClick();
        EXPECT_EQ(CurrentIndex, c.to);
        EXPECT_EQ(selectedRows(), QList<int>{c.to});
        EXPECT_EQ(list->ItemIndex(), c.to);
        EXPECT_EQ(current(), s[c.to]);
        EXPECT_EQ(rows().size(), 3);
    }
}

TEST_F(Transport, NextAndPreviousOnAnEmptyPlaylistDoNothing)
{
    for (bool next : {true, false}) {
        CurrentIndex = -1;
        // A marker value: if a step on no rows touched the selected time, 77 would change.
        SelectedSeconds = 77;
        next ? Form1->NextBtnClick() : Form1->PrevBtnClick();
        EXPECT_EQ(CurrentIndex, -1);
        EXPECT_EQ(SelectedSeconds, 77);
        EXPECT_TRUE(current().isEmpty());
    }
}

TEST_F(Transport, RandomPicksEveryRowTheCurrentOneIncluded)
{
    const QStringList s = songs();
    setRows({s[0], s[1], s[2]});
    // LED2 down turns Random on for both Next and Previous.
    Form1->LED2->setDown(true);
    for (bool next : {true, false}) {
        QSet<int> seen;
        int repeats = 0;
        CurrentIndex = 0;
        // 150 steps over three rows are expected to reach each row and to repeat a row at least
        // once.
        for (int i = 0; i < 150; ++i) {
            const int before = CurrentIndex;
            next ? Form1->NextBtnClick() : Form1->PrevBtnClick();
            ASSERT_GE(CurrentIndex, 0);
            ASSERT_LT(CurrentIndex, 3);
            EXPECT_EQ(current(), s[CurrentIndex]);
            seen.insert(CurrentIndex);
            // A repeat means the random pick may land on the row that was already current.
            repeats += CurrentIndex == before;
        }
        EXPECT_EQ(seen.size(), 3);
        EXPECT_GT(repeats, 0) << "the row that just played can come again";
    }
}

TEST_F(Transport, DropsBuildANewPlaylistAndOnlyALastPlaylistFileReplacesIt)
{
    const QStringList s = songs();
    const QString m3u = path(QStringLiteral("list.m3u"));
    // The playlist names songs 3 and 4, so rows taken from it differ from the dropped songs 0 to
    // 2.
    writeLines(m3u, {s[3], s[4]});
    const QString text = path(QStringLiteral("notes.txt"));
    writeLines(text, {QStringLiteral("x")});

    struct Case {
        const char *what;
        QStringList dropped;
        bool autoPlay;
        QStringList locations;
        QString playing;
        int index;
        QString selectedTime; // checked when no song plays, whose length would show
    } cases[] = {
        {"songs then playlist, auto-play", {s[0], s[1], s[2], m3u}, true, {s[3], s[4]}, s[3], 0, {}},
        // The playlist replaces the rows but, without auto-play, starts nothing.
        {"songs then playlist, no auto-play", {s[0], s[1], s[2], m3u}, false, {s[3], s[4]}, s[0], -1, {}},
        {"playlist first is passed over", {m3u, s[0], s[1], s[2]}, true, {s[0], s[1], s[2]}, s[0], 0, {}},
        {"no song at all", {text, m3u + QStringLiteral(".bak")}, true, {}, QString(), -1,
         QStringLiteral("[00:00:00]")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setRows({s[4]});
        // A nonzero old time lets the no-song case prove the selected time is reset to zeros.
        Form3->SongTime->setText(QStringLiteral("[00:00:07]")); // the time of the old row
        Form1->LFileName->setText(QString());
        Form2->AutoPlay->setChecked(c.autoPlay);
        // CurrentIndex 4 and PlayedCount 6 are marker values the drop must reset to the case's
        // index and to 0.
        CurrentIndex = 4;
        PlayedCount = 6;
        Form1->WMDropFiles(c.dropped);
        EXPECT_EQ(locations(), c.locations);
        EXPECT_EQ(current(), c.playing);
        EXPECT_EQ(Form3->Label2->text(), QString::number(c.locations.size()));
        if (!c.selectedTime.isEmpty()) {
            EXPECT_EQ(Form3->SongTime->text(), c.selectedTime);
        }
        EXPECT_EQ(PlayedCount, 0);
        EXPECT_EQ(CurrentIndex, c.index);
    }
}

TEST_F(Transport, AFileManagerDropOnTheBarReachesTheDropHandler)
{
    const QStringList s = songs();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(s[1]), QUrl::fromLocalFile(s[2])});
    // The drag must be accepted on entry, or a real drag would never deliver the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1, &drop);
    ASSERT_EQ(locations(), (QStringList{s[1], s[2]}));
    EXPECT_EQ(current(), s[1]);
    // Each row's text begins with the file's base name and a tab, so song b's row starts with
    // "b\t".
    EXPECT_TRUE(rows()[0].startsWith(QStringLiteral("b\t")));
}

TEST_F(Transport, MissingSongsLeaveThePlaylistAndLoopMovesOn)
{
    const QStringList s = songs();
    const QString gone1 = path(QStringLiteral("gone1.mp3"));
    const QString gone2 = path(QStringLiteral("gone2.mp3"));
    const QString gone3 = path(QStringLiteral("gone3.mp3"));
    struct Case {
        const char *what;
        bool loop;
        QStringList rowsBefore;
        QStringList rowsAfter;
        QString playing;
    } cases[] = {
        // The first missing row goes; Next then counts from the old index, so the
        // row that moved up into its place is stepped over.
        {"loop on", true, {gone1, gone2, s[0]}, {gone2, s[0]}, s[0]},
        {"loop off", false, {gone1, gone2, s[0]}, {gone2, s[0]}, QString()},
        {"loop on, only missing rows", true, {gone1, gone2, gone3}, {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Form1->LFileName->setText(QString());
        Form1->LED1->setDown(c.loop);
        // Set animated beforehand so the cases where nothing plays can show the tray animation
        // stopping.
        Form1->TrayIcon->setAnimated(true);
        setRows(c.rowsBefore);
        CurrentIndex = -1;
        Form1->NextBtnClick();
        EXPECT_EQ(locations(), c.rowsAfter);
        EXPECT_EQ(current(), c.playing);
        // The count label follows the rows that remain after the missing ones leave.
        EXPECT_EQ(Form3->Label2->text(), QString::number(c.rowsAfter.size()));
        if (c.playing.isEmpty()) {
            EXPECT_FALSE(Form1->TrayIcon->Animated());
        }
    }
}

TEST_F(Transport, TenThousandMissingSongsInARowAreWalkedInLinearTime)
{
    // Each gone row leaves, Next steps over the row that moved up into its place, and
    // the walk reaches the song at the end: every other gone row stays. The walk is
    // a loop, so it neither nests 10,000 calls deep nor scans the list at each step.
    const QString song = songs()[0];
    QStringList rows;
    for (int i = 0; i < 10000; ++i)
        rows << path(QStringLiteral("gone%1.mp3").arg(i));
    // 10,000 missing rows followed by one song, with Loop on so the walk goes on past every
    // missing row.
    setRows(rows + QStringList{song});
    Form1->LFileName->setText(QString());
    Form1->LED1->setDown(true);
    CurrentIndex = -1;
    Form1->NextBtnClick();
    EXPECT_EQ(current(), song);
    const QStringList left = locations();
    // Half of the gone rows leave: 5,000 odd-numbered gone rows remain, plus the song, for 5,001
    // rows; the song then stands at index 5000.
    ASSERT_EQ(left.size(), 5001);
    EXPECT_EQ(left[0], path(QStringLiteral("gone1.mp3")));
    EXPECT_EQ(left[4999], path(QStringLiteral("gone9999.mp3")));
    EXPECT_EQ(left.last(), song);
    EXPECT_EQ(CurrentIndex, 5000);
}

TEST_F(Transport, OpenDialogMakesTheChosenSongsThePlaylistAndPlaysTheFirst)
{
    const QStringList s = songs();
    // The upper-case extension still opens as a playlist, whose order 4 then 3 becomes the rows.
    const QString m3u = path(QStringLiteral("list.M3U"));
    writeLines(m3u, {s[4], s[3]});
    const QString other = path(QStringLiteral("x.ogg"));
    writeLines(other, {QStringLiteral("x")});
    const QString otherMp2 = path(QStringLiteral("other.mp2"));
    writeLines(otherMp2, {QStringLiteral("x")});
    const QString oldTime = QStringLiteral("[00:00:07]");
    struct Case {
        const char *what;
        // An invalid QVariant queues no answer for the dialog, which stands for the user
        // cancelling.
        QVariant answer; // what the user chose; invalid: cancelled
        QStringList locations;
        QString playing;
        // The count and the selected time after the command; checked when no song
        // plays, whose length would show.
        QString count;
        QString selectedTime;
    } cases[] = {
        {"several songs", QStringList{s[2], s[0], s[1]}, {s[2], s[0], s[1]}, s[2], {}, {}},
        {"a playlist", QStringList{m3u}, {s[4], s[3]}, s[4], {}, {}},
        {"another kind of file", QStringList{other}, {}, QString(), QStringLiteral("0"),
         QStringLiteral("[00:00:00]")},
        {"an MP2 file, which the filters offer", QStringList{otherMp2}, {}, QString(), QStringLiteral("0"),
         QStringLiteral("[00:00:00]")},
        {"cancelled", QVariant(), {s[3]}, QString(), QStringLiteral("1"), oldTime},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setRows({s[3]});
        // With a cancelled dialog this old time and the single row must survive unchanged.
        Form3->SongTime->setText(oldTime); // the time of the old row
        Form1->LFileName->setText(QString());
        Form2->AutoPlay->setChecked(true);
        PlayedCount = 3;
        // Index 5 and count 3 are markers the several-songs case expects reset to 0.
        CurrentIndex = 5;
        if (c.answer.isValid())
            answers.add(QStringLiteral("TOpenDialog"), c.answer);
        Form1->OpenBtnClick();
        EXPECT_EQ(locations(), c.locations);
        EXPECT_EQ(current(), c.playing);
        if (!c.count.isEmpty()) {
            EXPECT_EQ(Form3->Label2->text(), c.count);
            EXPECT_EQ(Form3->SongTime->text(), c.selectedTime);
        }
        // c.what is a const char pointer, so the comparison goes through std::string to compare
        // text, not addresses.
        if (c.what == std::string("several songs")) {
            EXPECT_EQ(CurrentIndex, 0);
            EXPECT_EQ(PlayedCount, 0);
            EXPECT_EQ(selectedRows(), QList<int>{0});
            EXPECT_EQ(Form3->Label2->text(), QStringLiteral("3"));
        }
    }
}

TEST_F(Transport, ASeekDragShowsThePercentageAndSeeksOnReleaseUnlessShiftIsHeld)
{
    struct Case {
        bool shift;
        int value;
        QString label; // the time label during the drag
    } cases[] = {
        {false, 100, QStringLiteral("25 %")}, {false, 2, QStringLiteral("01 %")},
        {false, 1, QStringLiteral("00 %")},   {false, 400, QStringLiteral("100 %")},
        {true, 200, QStringLiteral("[00:00]")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " value " << c.value);
        Form1->RxSlider1->setValue(c.value == 1 ? 3 : 0);
        Form1->PlayTime->setText(QStringLiteral("[00:00]"));
        ShiftHeld = c.shift;
        FollowPosition = true;
        Form1->RxSlider1StartTracking();
        // Tracking turns FollowPosition off so engine timecodes do not overwrite the percentage
        // during the drag.
        EXPECT_FALSE(FollowPosition);
        Form1->RxSlider1->setValue(c.value);
        EXPECT_EQ(Form1->PlayTime->text(), c.label);
        Form1->RxSlider1StopTracking();
        EXPECT_TRUE(FollowPosition);
        // Once the drag is over a change moves nothing in the label.
        Form1->RxSlider1->setValue(c.value == 400 ? 0 : 400);
        EXPECT_EQ(Form1->PlayTime->text(), c.label);
    }
    ShiftHeld = false;
}

TEST_F(Transport, TheSliderSeeksTheEngineOnlyWhenTheDragEnds)
{
    // A real song in the engine: its time codes tell where the input stands.
    fixtures::ToneSpec spec;
    spec.seconds = 4.0;
    // A four-second song makes slider value times 4 over 400 the expected second, so 200 gives
    // second 2.
    const QString song = fixtures::makeMp3(dir.path(), QStringLiteral("long.mp3"), spec);
    setRows({song});
    Form2->AutoPlay->setChecked(false);
    CurrentIndex = -1;
    Form1->NextBtnClick();
    // The length in the info button's hint shows the engine has opened the song.
    ASSERT_EVENTUALLY_EQ(Form1->InfoBtn->toolTip(), QStringLiteral("Length: [00:04]"), 5000);
    Form1->RxSlider1->setEnabled(true);

    // Pressing, dragging to the middle and holding: the engine is not told yet.
    QTest::mousePress(Form1->RxSlider1, Qt::LeftButton, Qt::NoModifier, QPoint(12, 2));
    const int middle = Form1->RxSlider1->height() / 2;
    // Moving from near the top to half the height puts the value between 100 and 300.
    QTest::mouseMove(Form1->RxSlider1, QPoint(12, middle));
    const int value = Form1->RxSlider1->Value();
    ASSERT_GT(value, 100);
    ASSERT_LT(value, 300);
    EXPECT_TRUE(Form1->PlayTime->text().endsWith(QStringLiteral(" %")));
    // While the button is held the engine is not told, so the played time stays on second 0.
    QTest::qWait(300);
    EXPECT_EQ(PlayedTime.second(), 0);

    QTest::mouseRelease(Form1->RxSlider1, Qt::LeftButton, Qt::NoModifier, QPoint(12, middle));
    EXPECT_TRUE(FollowPosition);
    // Integer division: a value of 250 gives 1000 / 400, second 2.
    const int expected = value * 4 / 400;
    ASSERT_EVENTUALLY_EQ(PlayedTime.second(), expected, 5000);
    ASSERT_EVENTUALLY_EQ(Form1->PlayTime->text(),
                              QStringLiteral("[00:0%1]").arg(expected), 5000);

    // With Shift held every change seeks at once, and the time label follows the
    // engine while the slider is still held.
    ShiftHeld = true;
    // Seven eighths down gives a later second than the middle, which the check below requires.
    const int low = Form1->RxSlider1->height() * 7 / 8;
    QTest::mousePress(Form1->RxSlider1, Qt::LeftButton, Qt::NoModifier, QPoint(12, low));
    EXPECT_FALSE(FollowPosition);
    const int live = Form1->RxSlider1->Value() * 4 / 400;
    ASSERT_NE(live, expected);
    ASSERT_EVENTUALLY_EQ(PlayedTime.second(), live, 5000);
    ASSERT_EVENTUALLY_EQ(Form1->PlayTime->text(), QStringLiteral("[00:0%1]").arg(live), 5000);
    QTest::mouseRelease(Form1->RxSlider1, Qt::LeftButton, Qt::NoModifier, QPoint(12, low));
    ShiftHeld = false;
}

TEST_F(Transport, LoopAndRandomTogglesMirrorOnTheSkinnedWindowWithTheirHints)
{
    // LED1 as sender toggles Loop; both the bar's LED and the skinned window's button follow, and
    // the hint texts follow their state.
    Form1->LED1Click(Form1->LED1);
    EXPECT_TRUE(Form1->LED1->Down());
    EXPECT_FALSE(Form1->LED2->Down());
    EXPECT_TRUE(Form8->LoopBtn->Down());
    EXPECT_EQ(Form1->LED1->toolTip(), QStringLiteral("Loop : On"));
    EXPECT_EQ(Form8->LoopBtn->toolTip(), QStringLiteral("Loop : On"));
    EXPECT_EQ(Form1->LED2->toolTip(), QStringLiteral("Random : Off"));

    // Any sender other than LED1 toggles Random; a click on the button itself too.
    Form1->LED1Click(nullptr);
    EXPECT_TRUE(Form1->LED2->Down());
    EXPECT_TRUE(Form8->RandBtn->Down());
    EXPECT_EQ(Form8->RandBtn->toolTip(), QStringLiteral("Random : On"));
    // Click on the button itself runs the same handler with LED1 as sender, turning Loop off
    // again.
    Form1->LED1->Click();
    EXPECT_FALSE(Form1->LED1->Down());
    EXPECT_FALSE(Form8->LoopBtn->Down());
    EXPECT_EQ(Form1->LED1->toolTip(), QStringLiteral("Loop : Off"));
    Form1->LED2->Click();
    EXPECT_FALSE(Form1->LED2->Down());
}

TEST_F(Transport, ElapsedAndRemainingTexts)
{
    struct Case {
        bool elapsed;
        QTime length;
        QTime played;
        QString text;
    } cases[] = {
        {true, QTime(0, 3, 0), QTime(0, 1, 5), QStringLiteral("[01:05]")},
        {true, QTime(1, 30, 0), QTime(1, 2, 5), QStringLiteral("[02:05]")},
        {false, QTime(0, 3, 0), QTime(0, 1, 5), QStringLiteral("- 01:55")},
        {false, QTime(1, 30, 0), QTime(0, 10, 0), QStringLiteral("- 20:00")},
        // A stream has no length: the difference is shown without its sign.
        {false, QTime(0, 0, 0), QTime(0, 1, 5), QStringLiteral("- 01:05")},
        {false, QTime(0, 0, 0), QTime(0, 0, 0), QStringLiteral("- 00:00")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        Form1->Elapsed->setChecked(c.elapsed);
        Form1->Remaining->setChecked(!c.elapsed);
        TrackLength = c.length;
        FollowPosition = true;
        // The hours, minutes and seconds of the played time go in as separate arguments; both
        // windows' labels must show the same text.
        Form1->XaudioPlayerNotifyInputTimecode(c.played.hour(), c.played.minute(),
                                               c.played.second(), 40);
        EXPECT_EQ(Form1->PlayTime->text(), c.text);
        EXPECT_EQ(Form8->PlayTime->text(), c.text);
    }
}

TEST_F(Transport, TheTimeModeToggleRewritesTheLabelUnlessItRests)
{
    TrackLength = QTime(0, 3, 0);
    PlayedTime = QTime(0, 1, 0);
    // At rest only the marks change.
    Form1->ElapsedClick();
    EXPECT_FALSE(Form1->Elapsed->isChecked());
    EXPECT_TRUE(Form1->Remaining->isChecked());
    EXPECT_EQ(Form1->PlayTime->text(), QStringLiteral("[00:00]"));

    // Chosen from the menu, the item's own check flip is not counted twice.
    Form1->PlayTime->setText(QStringLiteral("- 02:00"));
    Form1->Elapsed->trigger();
    EXPECT_TRUE(Form1->Elapsed->isChecked());
    EXPECT_FALSE(Form1->Remaining->isChecked());
    EXPECT_EQ(Form1->PlayTime->text(), QStringLiteral("[01:00]"));
    Form1->Remaining->trigger();
    EXPECT_FALSE(Form1->Elapsed->isChecked());
    EXPECT_TRUE(Form1->Remaining->isChecked());
    EXPECT_EQ(Form1->PlayTime->text(), QStringLiteral("- 02:00"));

    // A click on the time label toggles as well.
    QTest::mouseClick(Form1->PlayTime, Qt::LeftButton);
    EXPECT_TRUE(Form1->Elapsed->isChecked());
    EXPECT_EQ(Form1->PlayTime->text(), QStringLiteral("[01:00]"));
}

} // namespace
