// The bar's handlers of the engine's notifications, on the real windows: states and
// the end-of-song sequence, durations, positions and time codes, stream facts in the
// file-information window, output levels and the refusals' error boxes; and one song
// played through the real engine to its end.
#include "PlaylistWindowFixture.h"
#include "support/Eventually.h"

#include "engine/XaudioPlayer.h"
#include "platform/ClassLibError.h"
#include "support/Fixtures.h"
#include "widgets/AnotherGauge.h"
#include "widgets/Gauge.h"
#include "widgets/Shape.h"
#include "widgets/Slider.h"
#include "widgets/TrayIcon.h"

#include <QFile>
#include <QFileInfo>
#include <QSlider>
#include <QTest>
#include <QToolButton>

using namespace zelbar;

namespace {

class EngineEvents : public plwintest::PlaylistWindow {
protected:
    static QString song(const QString &name, const fixtures::ToneSpec &spec)
    {
        static QTemporaryDir *folder = new QTemporaryDir;
        const QString path = folder->filePath(name);
        if (QFileInfo::exists(path))
            return path;
        return fixtures::makeMp3(folder->path(), name, spec);
    }
    static QString plainSong(const QString &name)
    {
        fixtures::ToneSpec spec;
        spec.seconds = 0.3;
        return song(name, spec);
    }

    void SetUp() override
    {
        PlaylistWindow::SetUp();
        Form2->AniTray->setChecked(true);
        Form1->TrayIcon->setAnimated(false);
        Form1->PlayTime->setText(QStringLiteral("[00:00]"));
        Form1->Elapsed->setChecked(true);
        Form1->Remaining->setChecked(false);
        Form9->StatListBox->Clear();
        Form5->RxLabel5->setText(QString());
    }

    void TearDown() override
    {
        Form1->StopBtnClick();
        PlaylistWindow::TearDown();
    }

    // Sends a volume command of a level not sent just before and waits for its echo
    // to move the track bar: every event the engine sent before it has been handled.
    void settle()
    {
        m_level = m_level == 90 ? 31 : m_level + 1;
        Form1->engine()->SetOutputVolume(50, m_level, 255);
        ASSERT_EVENTUALLY_EQ(Form1->VolTrackBar->value(), 100 - m_level, 10000);
    }

private:
    int m_level = 31;
};

void expectBar(const char *what, bool play, bool pause, bool stop, bool sliders, bool follow,
               bool vu, bool tray)
{
    SCOPED_TRACE(what);
    EXPECT_EQ(!Form1->PlayBtn->isHidden(), play);
    EXPECT_EQ(!Form1->PauseBtn->isHidden(), pause);
    EXPECT_EQ(!Form1->StopBtn->isHidden(), stop);
    EXPECT_EQ(Form1->RxSlider1->isEnabled(), sliders);
    EXPECT_EQ(Form8->Slider->isEnabled(), sliders);
    EXPECT_EQ(FollowPosition, follow);
    EXPECT_EQ(Form1->VuMeterTimer->isActive(), vu);
    EXPECT_EQ(Form1->TrayIcon->Animated(), tray);
}

TEST_F(EngineEvents, PlayerStatesSetTheTransportButtonsSlidersAndTimers)
{
    Form1->XaudioPlayerNotifyPlayerState(TXaudioPlayer::StatePlaying);
    expectBar("playing", false, true, true, true, true, true, true);

    Form1->RxSlider1->setValue(120);
    Form1->XaudioPlayerNotifyPlayerState(TXaudioPlayer::StatePaused);
    expectBar("paused", true, false, true, true, false, false, false);
    EXPECT_EQ(Form1->RxSlider1->Value(), 120) << "a pause leaves the slider";

    // A state the engine does not have changes nothing.
    Form1->XaudioPlayerNotifyPlayerState(9);
    expectBar("unknown state", true, false, true, true, false, false, false);

    Form1->XaudioPlayerNotifyPlayerState(TXaudioPlayer::StatePlaying);
    Form1->PlayTime->setText(QStringLiteral("[01:07]"));
    Form8->PlayTime->setText(QStringLiteral("[01:07]"));
    Form1->PBarL1->setProgress(90);
    Form8->GVU_R->setMaxValue(50);
    Form8->GVU_R->setValue(30);
    Form1->XaudioPlayerNotifyPlayerState(TXaudioPlayer::StateStopped);
    expectBar("stopped", true, false, false, false, false, false, false);
    EXPECT_EQ(Form1->RxSlider1->Value(), 0);
    EXPECT_EQ(Form8->Slider->Value(), 0);
    EXPECT_EQ(Form1->PBarL1->Progress(), 0);
    EXPECT_EQ(Form8->GVU_R->Value(), 0);
    EXPECT_EQ(Form8->GVU_R->MaxValue(), 180);
    EXPECT_EQ(Form1->PlayTime->text(), QStringLiteral("[00:00]"));
    EXPECT_EQ(Form8->PlayTime->text(), QStringLiteral("[00:00]"));

    // Without the animated tray icon chosen, playing leaves the icon still.
    Form2->AniTray->setChecked(false);
    Form1->XaudioPlayerNotifyPlayerState(TXaudioPlayer::StatePlaying);
    expectBar("playing without animation", false, true, true, true, true, true, false);
}

TEST_F(EngineEvents, EndOfStreamCountsTheSongAndWithLoopPlaysTheNextRow)
{
    const QString a = plainSong(QStringLiteral("Alpha.mp3"));
    const QString b = plainSong(QStringLiteral("Beta.mp3"));
    const QString c = plainSong(QStringLiteral("Gamma.mp3"));
    struct Case {
        const char *what;
        bool loop;
        int from;
        QString next; // the song that starts; empty: the player rests
    } cases[] = {
        {"loop off", false, 0, QString()},
        {"loop on", true, 0, b},
        {"loop on, last row", true, 2, a},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        setRows({a, b, c});
        CurrentIndex = k.from;
        Form1->LFileName->setText(locations()[k.from]);
        Form1->LED1->setDown(k.loop);
        PlayedCount = 4;
        Form9->StatListBox->Clear();
        Form1->XaudioPlayerNotifyPlayerState(TXaudioPlayer::StatePlaying);
        Form1->PlayTime->setText(QStringLiteral("[00:12]"));

        Form1->XaudioPlayerNotifyPlayerState(TXaudioPlayer::StateEndOfStream);
        EXPECT_EQ(PlayedCount, 5);
        EXPECT_EQ(Form3->Label4->text(), QStringLiteral("5"));
        EXPECT_EQ(Form1->PlayTime->text(), QStringLiteral("[00:00]"));
        EXPECT_EQ(Form8->PlayTime->text(), QStringLiteral("[00:00]"));
        const QString counted = locations()[k.from];
        ASSERT_EQ(Form9->StatListBox->Count(), 1);
        EXPECT_EQ(Form9->StatListBox->Item(0),
                  QFileInfo(counted).completeBaseName() + QStringLiteral("\t1\t") + counted);
        EXPECT_FALSE(Form1->PlayBtn->isHidden());
        EXPECT_TRUE(Form1->StopBtn->isHidden());
        EXPECT_FALSE(Form1->RxSlider1->isEnabled());
        if (k.next.isEmpty()) {
            EXPECT_EQ(Form1->LFileName->text(), counted) << "no song started";
            EXPECT_FALSE(Form1->TrayIcon->Animated());
            EXPECT_FALSE(FollowPosition);
        } else {
            EXPECT_EQ(Form1->LFileName->text(), k.next);
            EXPECT_EQ(selectedRows(), QList<int>{int(locations().indexOf(k.next))});
            EXPECT_TRUE(FollowPosition);
        }
    }
}

TEST_F(EngineEvents, TheStatisticsCountRaisesTheRowOfTheSameNameAndKeepsTheLastPath)
{
    const QString first = QStringLiteral("/music/one/Song.mp3");
    const QString second = QStringLiteral("/music/two/Song.mp3");
    const QString other = QStringLiteral("/music/two/song.mp3");
    for (const QString &path : {first, second, other}) {
        Form1->LFileName->setText(path);
        CountPlayedSong();
    }
    EXPECT_EQ(Form9->StatListBox->Items(),
              (QStringList{QStringLiteral("Song\t2\t") + second, QStringLiteral("song\t1\t") + other}));

    // A damaged count is not taken for zero: the count fails and the row stays.
    Form9->StatListBox->setItems({QStringLiteral("Song\tmany\t") + first});
    Form1->LFileName->setText(first);
    EXPECT_THROW(CountPlayedSong(), ClassLibError);
    EXPECT_EQ(Form9->StatListBox->Items(), QStringList{QStringLiteral("Song\tmany\t") + first});
}

TEST_F(EngineEvents, DurationGivesTheLengthTextsAndADayOrMoreWritesNothing)
{
    struct Case {
        std::uint32_t seconds;
        QString length;
        QString songTime;
    } cases[] = {
        {3725, QStringLiteral("Length: [02:05]"), QStringLiteral("01:02:05")},
        {59, QStringLiteral("Length: [00:59]"), QStringLiteral("00:00:59")},
        {0, QStringLiteral("Length: [00:00]"), QStringLiteral("00:00:00")},
        {86399, QStringLiteral("Length: [59:59]"), QStringLiteral("23:59:59")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        Form1->XaudioPlayerNotifyInputDuration(c.seconds);
        EXPECT_EQ(Form5->RxLabel6->text(), c.length);
        EXPECT_EQ(Form1->InfoBtn->toolTip(), c.length);
        EXPECT_EQ(Form3->SongTime->text(), c.songTime);
        EXPECT_EQ(QTime(0, 0).secsTo(TrackLength), static_cast<int>(c.seconds));
    }
    EXPECT_THROW(Form1->XaudioPlayerNotifyInputDuration(86400), ClassLibError);
    EXPECT_EQ(Form5->RxLabel6->text(), QStringLiteral("Length: [59:59]"));
    EXPECT_EQ(TrackLength, QTime(23, 59, 59));
}

TEST_F(EngineEvents, PositionsAndTimeCodesFollowOnlyOutsideADragUnlessShiftIsHeld)
{
    Form1->RxSlider1->setEnabled(true);
    struct Case {
        bool follow;
        bool shift;
        bool sliderMoves;
        bool labelMoves;
    } cases[] = {
        {true, false, true, true},
        {false, false, false, false},
        {false, true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "follow " << c.follow << " shift " << c.shift);
        Form1->RxSlider1->setValue(10);
        Form8->Slider->setValue(10);
        Form1->PlayTime->setText(QStringLiteral("[00:01]"));
        FollowPosition = c.follow;
        ShiftHeld = c.shift;
        Form1->XaudioPlayerNotifyInputPosition(200, 400);
        Form1->XaudioPlayerNotifyInputTimecode(0, 2, 30, 50);
        EXPECT_EQ(PlayedTime, QTime(0, 2, 30));
        EXPECT_EQ(Form1->RxSlider1->Value(), c.sliderMoves ? 200 : 10);
        EXPECT_EQ(Form8->Slider->Value(), c.sliderMoves ? 200 : 10);
        EXPECT_EQ(Form1->PlayTime->text(),
                  c.labelMoves ? QStringLiteral("[02:30]") : QStringLiteral("[00:01]"));
    }
    ShiftHeld = false;
    FollowPosition = true;
    EXPECT_THROW(Form1->XaudioPlayerNotifyInputTimecode(24, 0, 0, 0), ClassLibError);
    EXPECT_EQ(PlayedTime, QTime(0, 2, 30));
}

TEST_F(EngineEvents, StreamInfoFillsTheFileInformationWindowAndTheTitle)
{
    fixtures::ToneSpec tagged;
    tagged.seconds = 0.3;
    tagged.title = QStringLiteral("Morning");
    tagged.artist = QStringLiteral("Blue Band");
    tagged.album = QStringLiteral("Days");
    tagged.year = QStringLiteral("1999");
    tagged.comment = QStringLiteral("fine");
    tagged.genre = 17; // Rock
    tagged.lameArgs = {QStringLiteral("--id3v1-only")};
    const QString withTag = song(QStringLiteral("tagged.mp3"), tagged);
    const QString plain = plainSong(QStringLiteral("plain name.mp3"));

    // A file without a tag: its name is the one title line, the tag fields empty.
    Form5->MaskEdit1->setText(QStringLiteral("old"));
    Form1->LFileName->setText(plain);
    Form1->XaudioPlayerNotifyInputStreamInfo(1, 3, 128, 44100, 1);
    EXPECT_EQ(Form5->RxLabel2->text(), QStringLiteral("MPEG 1 Layer 3"));
    EXPECT_EQ(Form5->RxLabel3->text(), QStringLiteral("Bitrate 128kbps"));
    EXPECT_EQ(Form5->RxLabel4->text(), QStringLiteral("Frequency 44100Hz"));
    EXPECT_EQ(Form5->RxLabel5->text(), QStringLiteral("Mode : Joint Stereo"));
    EXPECT_EQ(Form5->RxLabel1->text(),
              QStringLiteral("Size : ") + QString::number(QFileInfo(plain).size()));
    EXPECT_EQ(Form5->PathBox->text(), plain);
    EXPECT_TRUE(Form5->MaskEdit1->text().isEmpty());
    EXPECT_EQ(Form8->TitleLines(), QStringList{QStringLiteral("plain name")});
    EXPECT_EQ(Form1->TrayIcon->Hint(), QStringLiteral("plain name"));
    EXPECT_EQ(Form1->PlayTime->toolTip(), QStringLiteral("plain name"));

    // A tagged file: the fields and the tag's lines after the name.
    Form1->LFileName->setText(withTag);
    Form1->XaudioPlayerNotifyInputStreamInfo(2, 2, 64, 22050, 3);
    EXPECT_EQ(Form5->RxLabel2->text(), QStringLiteral("MPEG 2 Layer 2"));
    EXPECT_EQ(Form5->RxLabel5->text(), QStringLiteral("Mode : Single Channel"));
    EXPECT_EQ(Form5->MaskEdit1->text(), QStringLiteral("Morning"));
    EXPECT_EQ(Form5->MaskEdit2->text(), QStringLiteral("Blue Band"));
    EXPECT_EQ(Form5->MaskEdit5->text(), QStringLiteral("Rock"));
    EXPECT_EQ(Form8->TitleLines(),
              (QStringList{QStringLiteral("Blue Band - Morning"), QStringLiteral("ID3 Tag"),
                           QStringLiteral("Title: Morning"), QStringLiteral("Artist: Blue Band"),
                           QStringLiteral("Album: Days"), QStringLiteral("Year: 1999"),
                           QStringLiteral("Genere: Rock"), QStringLiteral("Comment: fine"),
                           QString()}));

    // The modes by number; a value the table has not keeps the text before it.
    const char *modes[] = {"Mode : Stereo", "Mode : Joint Stereo", "Mode : Dual Channel",
                           "Mode : Single Channel"};
    for (int mode = 0; mode < 4; ++mode) {
        Form1->XaudioPlayerNotifyInputStreamInfo(1, 3, 128, 44100, std::uint8_t(mode));
        EXPECT_EQ(Form5->RxLabel5->text(), QString::fromLatin1(modes[mode]));
    }
    Form1->XaudioPlayerNotifyInputStreamInfo(1, 3, 128, 44100, 4);
    EXPECT_EQ(Form5->RxLabel5->text(), QStringLiteral("Mode : Single Channel"));

    // A file that is gone: size 0 and the name alone.
    Form1->LFileName->setText(dir.filePath(QStringLiteral("vanished.mp3")));
    Form1->XaudioPlayerNotifyInputStreamInfo(1, 3, 128, 44100, 0);
    EXPECT_EQ(Form5->RxLabel1->text(), QStringLiteral("Size : 0"));
    EXPECT_EQ(Form8->TitleLines(), QStringList{QStringLiteral("vanished")});
}

TEST_F(EngineEvents, OutputLevelsSetTheBarsQuietlyAndPlaceTheKnobs)
{
    Form1->PlayTime->setText(QStringLiteral("[00:07]"));
    Form1->XaudioPlayerNotifyOutputPcmLevel(30);
    EXPECT_EQ(Form1->VolTrackBar->value(), 70);
    EXPECT_EQ(Form8->VShape->x(), Form8->VBar->x() + 15);
    Form1->XaudioPlayerNotifyOutputBalance(70);
    EXPECT_EQ(Form1->BalTrack->value(), 70);
    EXPECT_EQ(Form8->BShape->x(), Form8->BBar->x() + 23);
    Form1->XaudioPlayerNotifyOutputVolume(255, 100, 50);
    EXPECT_EQ(Form1->VolTrackBar->value(), 0);
    EXPECT_EQ(Form1->BalTrack->value(), 50);
    EXPECT_EQ(Form8->VShape->x(), Form8->VBar->x() + 50);
    EXPECT_EQ(Form8->BShape->x(), Form8->BBar->x() + 16);
    // No change handler ran: the time label keeps its text.
    EXPECT_EQ(Form1->PlayTime->text(), QStringLiteral("[00:07]"));
}

TEST_F(EngineEvents, RefusalsOfPlayOpenAndOutputRegistrationAreShownOthersNot)
{
    const QString reason = Form1->engine()->ErrorString(TXaudioPlayer::ErrorFileNotFound);
    struct Case {
        std::uint8_t command;
        QString text; // empty: no box
    } cases[] = {
        {TXaudioPlayer::CommandPlay, QStringLiteral("Cannot Play Stream (") + reason + ")"},
        {TXaudioPlayer::CommandInputOpen, QStringLiteral("Cannot Open Input (") + reason + ")"},
        {TXaudioPlayer::CommandOutputModuleRegister,
         QStringLiteral("Cannot Register Output Module (") + reason + ")"},
        {TXaudioPlayer::CommandStop, QString()},
        {TXaudioPlayer::CommandInputSeek, QString()},
        {TXaudioPlayer::CommandSetOutputName, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.command));
        answers.asked.clear();
        Form1->XaudioPlayerNotifyNack(c.command, TXaudioPlayer::ErrorFileNotFound);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(answers.asked.isEmpty());
            continue;
        }
        ASSERT_EQ(answers.asked.size(), 1);
        EXPECT_EQ(answers.asked[0].kind, QStringLiteral("MessageBox"));
        EXPECT_EQ(answers.asked[0].text, c.text);
        EXPECT_EQ(answers.asked[0].title, QStringLiteral("Error"));
    }
}

// An unreadable song through the real engine: its open is refused and the Play sent
// with it finds no input. The user sees one box, the one that says why, each time the
// song is loaded; every Play the user presses afterwards gets its own box, whether or
// not a Play went with the open. A Play refused with no refused open before it is
// still shown.
TEST_F(EngineEvents, AnUnreadableSongShowsOneBoxThatSaysWhy)
{
    const QString junk = dir.filePath(QStringLiteral("junk.mp3"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, 'x'));
    }
    const QString good = plainSong(QStringLiteral("Delta.mp3"));
    const QString open = QStringLiteral("Cannot Open Input (") +
                         Form1->engine()->ErrorString(TXaudioPlayer::ErrorNotMpegStream) + ")";
    const QString noInput = QStringLiteral("Cannot Play Stream (") +
                            Form1->engine()->ErrorString(TXaudioPlayer::ErrorNoInput) + ")";
    // The texts of the boxes shown, one a line.
    const auto boxes = [&] {
        QStringList texts;
        for (const auto &request : answers.asked)
            if (request.kind == QStringLiteral("MessageBox"))
                texts << request.text;
        return texts.join(QLatin1Char('\n')).toStdString();
    };

    for (const bool autoPlay : {true, false}) {
        SCOPED_TRACE(autoPlay ? "auto-play" : "no auto-play");
        Form2->AutoPlay->setChecked(autoPlay);
        for (int load = 0; load < 2; ++load) {
            SCOPED_TRACE(load);
            answers.asked.clear();
            LoadSong(junk);
            ASSERT_EVENTUALLY(!boxes().empty(), 10000);
            settle();
            EXPECT_EQ(boxes(), open.toStdString());
            for (int press = 0; press < 2; ++press) {
                SCOPED_TRACE(press);
                answers.asked.clear();
                Form1->PlayBtnClick();
                ASSERT_EVENTUALLY(!boxes().empty(), 10000);
                settle();
                EXPECT_EQ(boxes(), noInput.toStdString());
            }
        }
    }

    // A good song clears the refusal: a later Play refused for want of an input is
    // the engine's own news and is shown.
    Form2->AutoPlay->setChecked(true);
    LoadSong(good);
    Form1->StopBtnClick();
    settle();
    answers.asked.clear();
    Form1->XaudioPlayerNotifyNack(TXaudioPlayer::CommandPlay, TXaudioPlayer::ErrorNoInput);
    EXPECT_EQ(boxes(), noInput.toStdString());
}

// Songs the engine refuses to open, through the real engine. With Loop on each is
// passed over after its one box and its row stays, so the next song that opens plays;
// when no row opens the player rests after one round of boxes. With Loop off it rests
// on the first refused song.
TEST_F(EngineEvents, WithLoopOnARefusedSongIsPassedOverAndOneRoundOfBoxesEndsIt)
{
    const QString empty = dir.filePath(QStringLiteral("empty.mp3"));
    const QString junk = dir.filePath(QStringLiteral("junk.mp3"));
    {
        QFile e(empty);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        QFile j(junk);
        ASSERT_TRUE(j.open(QIODevice::WriteOnly));
        j.write(QByteArray(64 * 1024, 'x'));
    }
    const QString good = plainSong(QStringLiteral("Echo.mp3"));
    const auto boxes = [&] {
        QStringList texts;
        for (const auto &request : answers.asked)
            if (request.kind == QStringLiteral("MessageBox"))
                texts << request.text.section(QLatin1Char('('), 0, 0).trimmed();
        return texts;
    };
    const QString open = QStringLiteral("Cannot Open Input");
    struct Case {
        const char *what;
        bool loop;
        QStringList rows;
        QStringList boxes; // all of them, when no song plays
        QString current;   // the song the player rests on; empty: the good song plays
    } cases[] = {
        {"loop on", true, {empty, junk, good}, {open, open}, QString()},
        {"loop on, no row opens", true, {empty, junk}, {open, open}, junk},
        {"loop off", false, {empty, junk, good}, {open}, empty},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setRows(c.rows);
        Form1->LED1->setDown(c.loop);
        Form2->AutoPlay->setChecked(true);
        answers.asked.clear();
        PlayedCount = 0;
        CurrentIndex = -1;
        Form1->NextBtnClick();
        if (c.current.isEmpty()) {
            ASSERT_EVENTUALLY(PlayedCount >= 1, 10000);
            EXPECT_EQ(boxes().mid(0, 2), c.boxes);
            Form1->LED1->setDown(false);
            Form1->StopBtnClick();
        } else {
            ASSERT_EVENTUALLY(boxes().size() >= c.boxes.size(), 10000);
            // Twice: a step to the next row, were one to follow, has been taken and
            // answered by the second.
            settle();
            settle();
            EXPECT_EQ(boxes(), c.boxes);
            EXPECT_EQ(Form1->LFileName->text(), c.current);
            EXPECT_EQ(PlayedCount, 0);
        }
        EXPECT_EQ(locations(), c.rows);
        // Nothing of this case is left to reach the next: a step taken before Loop
        // went off has been answered.
        settle();
        settle();
    }
}

TEST_F(EngineEvents, ARealSongPlaysToItsEndThroughTheEngine)
{
    fixtures::ToneSpec spec;
    spec.seconds = 1.0;
    spec.title = QStringLiteral("Tone");
    spec.artist = QStringLiteral("Tester");
    const QString path = song(QStringLiteral("tone.mp3"), spec);
    setRows({path});
    Form2->AutoPlay->setChecked(true);
    Form1->LED1->setDown(false);
    PlayedCount = 0;
    CurrentIndex = -1;
    Form1->NextBtnClick();
    ASSERT_EVENTUALLY_EQ(PlayedCount, 1, 10000);
    EXPECT_EQ(Form3->Label4->text(), QStringLiteral("1"));
    EXPECT_EQ(Form5->RxLabel2->text(), QStringLiteral("MPEG 1 Layer 3"));
    EXPECT_EQ(Form5->RxLabel4->text(), QStringLiteral("Frequency 44100Hz"));
    EXPECT_EQ(Form5->RxLabel6->text(), QStringLiteral("Length: [00:01]"));
    EXPECT_EQ(Form5->MaskEdit1->text(), QStringLiteral("Tone"));
    EXPECT_EQ(Form8->TitleLines().value(0), QStringLiteral("Tester - Tone"));
    ASSERT_EQ(Form9->StatListBox->Count(), 1);
    EXPECT_TRUE(Form9->StatListBox->Item(0).startsWith(QStringLiteral("tone\t1\t")));
    EXPECT_FALSE(Form1->PlayBtn->isHidden());
    EXPECT_TRUE(Form1->PauseBtn->isHidden());
    EXPECT_EQ(Form1->PlayTime->text(), QStringLiteral("[00:00]"));
}

} // namespace
