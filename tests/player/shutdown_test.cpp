// The timed and counted shutdown on the real windows, with a system that refuses
// (the replacement command fails), so that the engine stays for the next case:
// arming by the Preferences' Ok, the countdown in the exit buttons' hints, the
// request at the tick that finds 0, the end-of-playlist and number-of-songs tests at
// the end of a song, what is saved before the request, the refusal shown and the
// shutdown disarmed, the red exit buttons, and settings out of range.
#include "ShutdownFixture.h"

#include "components/CoolColorPickBtn.h"
#include "platform/ProgramFolder.h"
#include "support/Fixtures.h"
#include "widgets/TrayIcon.h"

#include <QFileInfo>
#include <QTest>
#include <QTimer>

using namespace zelbar;

namespace {

class ShutdownRefused : public shutdowntest::Shutdown {};

QString hint() { return Form1->ExitBtn->toolTip(); }

} // namespace

// Mode 0 with one minute, armed while the timer was off: the hint reads 1 at Ok and
// after the first tick; the second tick finds 0 and asks the system.
TEST_F(ShutdownRefused, TimedShutdownAsksAtTheTickThatFindsZero)
{
    arm(0, 1);
    EXPECT_EQ(ShutdownMode, 0);
    EXPECT_TRUE(Form1->ShutTimer->isActive());
    EXPECT_EQ(Form1->ShutTimer->interval(), 60000);
    EXPECT_EQ(hint(), QStringLiteral("Shutdown after 1 min."));
    EXPECT_EQ(Form8->ExitBtn->toolTip(), hint());
    EXPECT_EQ(Form1->ExitBtn->UnselectedFontColor(), cl::Red);
    EXPECT_EQ(Form8->ExitBtn->UnselectedFontColor(), cl::Red);

    Form1->ShutTimerTimer();
    EXPECT_EQ(hint(), QStringLiteral("Shutdown after 1 min."));
    EXPECT_EQ(Form8->ExitBtn->toolTip(), hint());
    EXPECT_EQ(requests(), 0);
    EXPECT_EQ(ShutdownMinutesLeft, 0);

    Form1->ShutTimerTimer();
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(ShutdownMinutesLeft, -1);
}

// The system refuses: the refusal is shown, the shutdown is disarmed (no second
// request at the next tick or song), the exit buttons lose the countdown and turn
// back to theme colour 2, and the engine still plays.
TEST_F(ShutdownRefused, ARefusalIsShownAndLeavesAWorkingPlayer)
{
    arm(0, 0);
    ASSERT_EQ(ShutdownMinutesLeft, 1) << "the spin edit keeps at least 1";
    Form1->ShutTimerTimer();
    Form1->ShutTimerTimer();
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(answers.count(QStringLiteral("MessageBox")), 1);
    EXPECT_TRUE(answers.asked.last().text.contains(QStringLiteral("refused")));
    EXPECT_EQ(ShutdownMode, 3);
    EXPECT_EQ(Form2->ShutDownGroup->ItemIndex(), 3);
    EXPECT_FALSE(Form1->ShutTimer->isActive());
    EXPECT_EQ(hint(), QString());
    EXPECT_EQ(Form1->ExitBtn->UnselectedFontColor(), Form2->CP2->SelectedColor());
    EXPECT_EQ(Form8->ExitBtn->UnselectedFontColor(), Form2->CP2->SelectedColor());
    EXPECT_TRUE(Form1->TrayIcon->Active());
    Form1->ShutTimerTimer();
    songEnds();
    EXPECT_EQ(requests(), 1);

    // The engine is still there: a song plays to its end.
    fixtures::ToneSpec spec;
    spec.seconds = 0.2;
    const QString song = fixtures::makeMp3(dir.path(), QStringLiteral("after.mp3"), spec);
    Form2->AutoPlay->setChecked(true);
    setRows({song});
    CurrentIndex = 0;
    const int played = PlayedCount;
    LoadSong(song);
    EXPECT_TRUE(QTest::qWaitFor([&] { return PlayedCount > played; }, 20000));
}

// Ok again while the countdown runs: the count starts again from STime and
// PlayedCount from 0, but the timer is not restarted, so its phase goes on.
TEST_F(ShutdownRefused, OkAgainResetsTheCountButKeepsTheTimersPhase)
{
    arm(0, 3);
    const int timerId = Form1->ShutTimer->timerId();
    Form1->ShutTimerTimer();
    Form1->ShutTimerTimer();
    EXPECT_EQ(ShutdownMinutesLeft, 1);
    PlayedCount = 4;
    Form3->Label4->setText(QStringLiteral("4"));
    arm(0, 3);
    EXPECT_EQ(ShutdownMinutesLeft, 3);
    EXPECT_EQ(PlayedCount, 0);
    EXPECT_EQ(Form3->Label4->text(), QStringLiteral("0"));
    EXPECT_EQ(Form1->ShutTimer->timerId(), timerId);
    EXPECT_EQ(hint(), QStringLiteral("Shutdown after 3 min."));

    // The timer's own tick runs the handler.
    Form1->ShutTimer->setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([] { return ShutdownMinutesLeft < 3; }, 5000));
    Form1->ShutTimer->stop();
    Form1->ShutTimer->setInterval(60000);
    EXPECT_EQ(requests(), 0);
}

struct EndCase {
    const char *name;
    int mode;
    int songs;       // NSongs
    int rows;        // playlist rows
    int current;     // CurrentIndex when the song ends
    bool random;
    int ends;        // ends of a stream
    int requestedAt; // the end that asks, 0 for none
};

// The tests at the end of a song, over the player state.
TEST_F(ShutdownRefused, TheEndOfASongAsksWhenTheModeSaysSo)
{
    const EndCase cases[] = {
        {"playlist ends, last row, random", 1, 5, 3, 2, true, 1, 1},
        {"playlist ends, first row, random", 1, 5, 3, 0, true, 2, 0},
        {"playlist ends, middle row", 1, 5, 3, 1, false, 1, 0},
        {"playlist ends, no rows", 1, 5, 0, -1, false, 1, 1},
        {"three songs", 2, 3, 3, 0, false, 3, 3},
        {"one song", 2, 1, 3, 0, false, 1, 1},
        {"time mode ignores the ends", 0, 1, 3, 2, false, 3, 0},
        {"disarmed", 3, 1, 3, 2, false, 3, 0},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(logPath());
        QStringList songs;
        for (int i = 0; i < c.rows; ++i)
            songs << dir.filePath(QStringLiteral("song%1.mp3").arg(i));
        setRows(songs);
        Form1->LED2->setDown(c.random);
        arm(c.mode, 5, c.songs);
        for (int end = 1; end <= c.ends; ++end) {
            CurrentIndex = c.current;
            songEnds();
            EXPECT_EQ(requests(), c.requestedAt && end >= c.requestedAt ? 1 : 0) << "end " << end;
        }
        EXPECT_EQ(PlayedCount, c.ends);
        EXPECT_EQ(Form3->Label4->text(), QString::number(c.ends));
    }
}

// A reload of the playlist between the ends starts the count of songs anew.
TEST_F(ShutdownRefused, APlaylistReloadStartsTheCountOfSongsAnew)
{
    const QString m3u = path(QStringLiteral("list.m3u"));
    for (const char *name : {"a.mp3", "b.mp3"}) {
        QFile song(path(QString::fromLatin1(name)));
        ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    }
    QFile f(m3u);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("%1\r\n%2\r\n").arg(path(QStringLiteral("a.mp3")), path(QStringLiteral("b.mp3"))).toUtf8());
    f.close();
    arm(2, 5, 3);
    CurrentIndex = 0;
    songEnds();
    songEnds();
    Form3->LoadM3U(m3u);
    EXPECT_EQ(PlayedCount, 0);
    songEnds();
    songEnds();
    EXPECT_EQ(requests(), 0);
    songEnds();
    EXPECT_EQ(requests(), 1);
}

// Everything is saved before the system is asked: the playlist, the settings with
// the countdown's minutes and the number of songs, and the equalizer.
TEST_F(ShutdownRefused, TheStateIsSavedBeforeTheRequest)
{
    const QString cfg = ProgramFolder() + QStringLiteral("Zelbar.cfg");
    const QString m3u = ProgramFolder() + QStringLiteral("Zelbar.M3U");
    const QString eq = ProgramFolder() + QStringLiteral("Equalizer.cfg");
    for (const QString &file : {cfg, m3u, eq})
        QFile::remove(file);
    // The script checks that the files are there when it is called.
    QFile script(scripts.filePath(QStringLiteral("shutdown.sh")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(QStringLiteral("#!/bin/sh\n[ -f '%1' ] && [ -f '%2' ] && [ -f '%3' ] && echo \"$1\" >> '%4'\nexit 1\n")
                     .arg(cfg, m3u, eq, logPath())
                     .toUtf8());
    script.close();
    setRows({path(QStringLiteral("x.mp3"))});
    arm(2, 5, 7);
    PlayedCount = 6;
    CurrentIndex = 0;
    songEnds();
    EXPECT_EQ(requests(), 1);
    const QString text = readFile(cfg);
    EXPECT_TRUE(text.contains(QStringLiteral("ShutNumSong=7")));
    EXPECT_TRUE(text.contains(QStringLiteral("ShutTime=5")));
    EXPECT_TRUE(readFile(m3u).contains(QStringLiteral("x.mp3")));
}

// The player answers while the system decides: its timers run during the request (a
// minute tick that still finds 0, and the end of a song the user started meanwhile),
// and neither asks the system a second time. The system here waits until that tick
// has come, then refuses.
TEST_F(ShutdownRefused, ThePlayerAnswersWhileTheSystemIsAskedAndAsksOnce)
{
    const QString go = scripts.filePath(QStringLiteral("go"));
    QFile script(scripts.filePath(QStringLiteral("shutdown.sh")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\nwhile [ ! -e '%2' ]; do sleep 0.02; done\nexit 1\n")
                     .arg(logPath(), go)
                     .toUtf8());
    script.close();
    arm(0, 1);
    Form1->ShutTimerTimer();
    bool asking = true, tickedWhileAsking = false;
    QTimer::singleShot(20, Form1, [&] {
        tickedWhileAsking = asking;
        Form1->ShutTimerTimer();
        ShutdownMode = 2; // as if the user armed the songs meanwhile; a song ends
        ShutdownSongs = 0;
        songEnds();
        QFile(go).open(QIODevice::WriteOnly);
    });
    Form1->ShutTimerTimer(); // finds 0: asks
    asking = false;
    EXPECT_TRUE(tickedWhileAsking);
    EXPECT_EQ(requests(), 1);
    EXPECT_EQ(answers.count(QStringLiteral("MessageBox")), 1);
    EXPECT_EQ(ShutdownMode, 3);
}

// The exit buttons are red while a shutdown is armed, in any mode but 3; Ok with
// mode 3 paints them in theme colour 2 again and takes the countdown hint away. The
// mode is never saved: the next start begins disarmed.
TEST_F(ShutdownRefused, ExitButtonsAreRedWhileArmed)
{
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        arm(mode);
        EXPECT_EQ(Form1->ExitBtn->UnselectedFontColor(), cl::Red);
        EXPECT_EQ(Form8->ExitBtn->UnselectedFontColor(), cl::Red);
        EXPECT_EQ(Form1->ShutTimer->isActive(), mode == 0);
        if (mode != 0) {
            EXPECT_EQ(hint(), QString());
        }
        arm(3);
        EXPECT_EQ(Form1->ExitBtn->UnselectedFontColor(), Form2->CP2->SelectedColor());
        EXPECT_EQ(Form8->ExitBtn->UnselectedFontColor(), Form2->CP2->SelectedColor());
        EXPECT_EQ(hint(), QString());
        EXPECT_FALSE(Form1->ShutTimer->isActive());
    }
    // A new start's Preferences begin at "Windows Shutdown :)".
    {
        TForm2 fresh;
        EXPECT_EQ(fresh.ShutDownGroup->ItemIndex(), 3);
    }
    arm(1);
    Form1->SaveSettings();
    const QString text = readFile(ProgramFolder() + QStringLiteral("Zelbar.cfg"));
    EXPECT_FALSE(text.contains(QStringLiteral("ShutDown")));
    EXPECT_FALSE(text.contains(QStringLiteral("Mode")));
}

// Settings of junk or out of range read into the spin edits within 1 to 999, and so
// into the countdown and the number of songs.
TEST_F(ShutdownRefused, SettingsOutOfRangeOrJunkStayWithinTheSpinEditsRange)
{
    struct Case {
        const char *time;
        const char *songs;
        int minutes;
        int count;
    };
    const Case cases[] = {
        {"junk", "x12", 5, 5}, {"0", "-4", 1, 1}, {"100000", "1000", 999, 999},
        {"-1", "3", 1, 3},     {"0x10", "$A", 16, 10}, {"", "7", 5, 7},
    };
    const QString cfg = ProgramFolder() + QStringLiteral("Zelbar.cfg");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.time) + " / " + c.songs);
        QFile f(cfg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[Setting]\r\nShutTime=%1\r\nShutNumSong=%2\r\n")
                    .arg(QLatin1String(c.time), QLatin1String(c.songs))
                    .toUtf8());
        f.close();
        Form1->LoadSettings();
        EXPECT_EQ(Form2->STime->Value(), c.minutes);
        EXPECT_EQ(Form2->NSongs->Value(), c.count);
        EXPECT_EQ(ShutdownMode, 3) << "a start arms nothing";
        arm(0, Form2->STime->Value(), Form2->NSongs->Value());
        EXPECT_EQ(ShutdownMinutesLeft, c.minutes);
        EXPECT_EQ(ShutdownSongs, c.count);
        arm(3);
    }
    // Typing is not possible, and text set from outside reads as a number in range.
    EXPECT_FALSE(Form2->STime->EditorEnabled());
    Form2->STime->setText(QStringLiteral("abc"));
    EXPECT_EQ(Form2->STime->Value(), 1);
    Form2->NSongs->setText(QStringLiteral("-12"));
    EXPECT_EQ(Form2->NSongs->Value(), 1);
}
