// Volume and balance of the bar: the user's moves of the two track bars (the volume
// command, the centre snap, the time label's texts, the skinned window's knobs), the
// knob rule, and the fades down and up around a held seek slider.
#include "PlaylistWindowFixture.h"
#include "support/Eventually.h"
#include "support/Fixtures.h"

#include "engine/XaudioPlayer.h"
#include "player/bar/Volume.h"
#include "widgets/Shape.h"

#include <QFile>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

using namespace zelbar;

namespace {

struct VolumeEcho {
    int master, pcm, balance;
    bool operator==(const VolumeEcho &) const = default;
};

std::ostream &operator<<(std::ostream &out, const VolumeEcho &e)
{
    return out << "{" << e.master << ", " << e.pcm << ", " << e.balance << "}";
}

class Volume : public plwintest::PlaylistWindow {
protected:
    TForm1 *bar = nullptr;
    QList<VolumeEcho> echoes;
    decltype(TXaudioPlayer::OnNotifyOutputVolume) savedEcho;
    decltype(TXaudioPlayer::OnNotifyOutputPcmLevel) savedPcmEcho;
    decltype(TXaudioPlayer::OnNotifyOutputBalance) savedBalanceEcho;

    void SetUp() override
    {
        PlaylistWindow::SetUp();
        bar = Form1;
        bar->FadeInTime->stop();
        bar->FadeOutTime->stop();
        bar->VolTrackBar->setValue(0);
        bar->BalTrack->setValue(50);
        bar->PlayTime->setText(QStringLiteral("[00:00]"));
        // The engine echoes every volume command; the echoes show what it was told.
        // The player's handlers of the echoes, which set the bars again, are left out
        // here, so that what is checked is the bars' own handling.
        TXaudioPlayer *engine = bar->engine();
        savedEcho = engine->OnNotifyOutputVolume;
        savedPcmEcho = engine->OnNotifyOutputPcmLevel;
        savedBalanceEcho = engine->OnNotifyOutputBalance;
        engine->OnNotifyOutputPcmLevel = {};
        engine->OnNotifyOutputBalance = {};
        bar->engine()->OnNotifyOutputVolume = [this](TXaudioPlayer *, std::uint8_t master,
                                                     std::uint8_t pcm, std::uint8_t balance) {
            echoes.append({master, pcm, balance});
        };
    }

    void TearDown() override
    {
        bar->engine()->OnNotifyOutputVolume = savedEcho;
        bar->engine()->OnNotifyOutputPcmLevel = savedPcmEcho;
        bar->engine()->OnNotifyOutputBalance = savedBalanceEcho;
        bar->FadeInTime->stop();
        bar->FadeOutTime->stop();
        PlaylistWindow::TearDown();
    }

    // Waits for the echoes of the commands sent so far (a marker command ends them)
    // and returns them without the marker.
    QList<VolumeEcho> told()
    {
        bar->engine()->SetOutputVolume(1, 1, 1);
        const VolumeEcho marker{1, 1, 1};
        if (!QTest::qWaitFor([&] { return !echoes.isEmpty() && echoes.last() == marker; }, 5000))
            ADD_FAILURE() << "the engine echoed no volume";
        QList<VolumeEcho> result = echoes;
        if (!result.isEmpty())
            result.removeLast();
        echoes.clear();
        return result;
    }

    // A move of the user: a drag of the bar's thumb to the position.
    static void drag(QSlider *trackBar, int position) { trackBar->setSliderPosition(position); }

    // Plays the song to its end into a WAV file of its own and returns what it holds.
    // The engine takes its output from ZELBAR_OUTPUT when it opens one, and a change
    // of the output name closes an open output of another target: so the shared file
    // is closed before the song, and the song's file is closed (its header written)
    // after it. The volume command last sent stands.
    fixtures::Wav playInto(const QString &song, const QString &wav)
    {
        TXaudioPlayer *engine = bar->engine();
        const QByteArray shared = qgetenv("ZELBAR_OUTPUT");
        auto outputTo = [engine](const QByteArray &output) {
            qputenv("ZELBAR_OUTPUT", output);
            engine->SetOutputName(QStringLiteral("/dev/wave/0"));
            engine->SetOutputName(QStringLiteral("/dev/dsound/0"));
        };
        struct Restore {
            TXaudioPlayer *engine;
            decltype(TXaudioPlayer::OnNotifyPlayerState) saved;
            ~Restore() { engine->OnNotifyPlayerState = saved; }
        } restore{engine, engine->OnNotifyPlayerState};
        bool ended = false;
        engine->OnNotifyPlayerState = [&ended](TXaudioPlayer *, int state) {
            ended = ended || state == TXaudioPlayer::StateEndOfStream;
        };
        outputTo("wav:" + QFile::encodeName(wav));
        engine->InputOpen(song);
        engine->Play();
        const bool played = QTest::qWaitFor([&] { return ended; }, 20000);
        outputTo(shared);
        told(); // the engine has taken every command before this one
        if (!played)
            ADD_FAILURE() << "the song did not play to its end";
        return fixtures::readWav(wav);
    }

    int volumeKnob() const { return Form8->VShape->x() - Form8->VBar->x(); }
    int balanceKnob() const { return Form8->BShape->x() - Form8->BBar->x(); }
};

} // namespace

TEST_F(Volume, BalanceMovesSnapAroundTheCentreAndShowTheSide)
{
    struct Case {
        int moved;
        int stands; // after the snap
        const char *label;
    };
    const Case cases[] = {
        {45, 50, "Center"}, {41, 50, "Center"}, {59, 50, "Center"}, {40, 40, "20% L"},
        {60, 60, "20% R"},  {70, 70, "40% R"},  {49, 50, "Center"}, {0, 0, "100% L"},
        {100, 100, "100% R"}, {26, 26, "48% L"}, {95, 95, "90% R"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moved);
        bar->BalTrack->setValue(c.moved == 50 ? 0 : 50);
        echoes.clear();
        drag(bar->BalTrack, c.moved);
        EXPECT_EQ(bar->BalTrack->value(), c.stands);
        EXPECT_EQ(bar->PlayTime->text(), QString::fromLatin1(c.label));
        // The engine is told where the bar stands after the snap.
        EXPECT_EQ(told(), (QList<VolumeEcho>{{255, 100, c.stands}}));
        EXPECT_EQ(balanceKnob(), c.stands / 3);
    }
}

TEST_F(Volume, TheSnappedCentreReachesTheEngineAtOnce)
{
    drag(bar->BalTrack, 45);
    drag(bar->VolTrackBar, 95);
    EXPECT_EQ(bar->PlayTime->text(), QStringLiteral("05% V"));
    EXPECT_EQ(told(), (QList<VolumeEcho>{{255, 100, 50}, {255, 5, 50}}));
    // A drag of the skinned window's volume knob sets the balance from the balance
    // knob, whose place at the centre (16 pixels, 3 steps each) stands for 48.
    ASSERT_EQ(balanceKnob(), 16);
    Form8->VShape->move(Form8->VBar->x() + 25, Form8->VShape->y());
    Form8->DockKnobMoved(Form8->VShape);
    EXPECT_EQ(bar->BalTrack->value(), 50);
    EXPECT_EQ(told(), (QList<VolumeEcho>{{255, 50, 50}}));
}

TEST_F(Volume, TheEnginesEchoOfTheSentBalanceDoesNotUndoTheSnap)
{
    // With the player's own echo handlers at work: the echo of the snapped centre
    // leaves the bar there, so that the next move sends 50 again.
    // The marker command of told() (1, 1, 1) is kept away from them.
    TXaudioPlayer *engine = bar->engine();
    engine->OnNotifyOutputPcmLevel = [this](TXaudioPlayer *sender, std::uint8_t pcm) {
        if (savedPcmEcho && pcm != 1)
            savedPcmEcho(sender, pcm);
    };
    engine->OnNotifyOutputBalance = [this](TXaudioPlayer *sender, std::uint8_t balance) {
        if (savedBalanceEcho && balance != 1)
            savedBalanceEcho(sender, balance);
    };
    engine->OnNotifyOutputVolume = [this](TXaudioPlayer *sender, std::uint8_t master,
                                          std::uint8_t pcm, std::uint8_t balance) {
        echoes.append({master, pcm, balance});
        if (savedEcho && !(master == 1 && pcm == 1 && balance == 1))
            savedEcho(sender, master, pcm, balance);
    };
    drag(bar->BalTrack, 45);
    EXPECT_EQ(told(), (QList<VolumeEcho>{{255, 100, 50}}));
    EXPECT_EQ(bar->BalTrack->value(), 50);
    drag(bar->VolTrackBar, 95);
    EXPECT_EQ(told(), (QList<VolumeEcho>{{255, 5, 50}}));
    EXPECT_EQ(bar->BalTrack->value(), 50);
    EXPECT_EQ(bar->VolTrackBar->value(), 95);
}

TEST_F(Volume, AnEchoOfAnEarlierCommandDoesNotMoveTheBarBack)
{
    // A fade sends a command every 100 ms; the engine echoes each with three events
    // (the volume, then the level and the balance alone), which can come after the
    // next command went out. The last steps of a fade down to silence, with the
    // player's own echo handlers at work: the bars are looked at after every event.
    TXaudioPlayer *engine = bar->engine();
    // The events of earlier commands still on their way come first; the balance event
    // that follows the volume event of a marker command is the last of them.
    bool markerSeen = false;
    bool flushed = false;
    engine->OnNotifyOutputVolume = [&](TXaudioPlayer *, std::uint8_t master, std::uint8_t pcm,
                                       std::uint8_t balance) {
        markerSeen = markerSeen || (master == 2 && pcm == 3 && balance == 4);
    };
    engine->OnNotifyOutputBalance = [&](TXaudioPlayer *, std::uint8_t) { flushed = markerSeen; };
    engine->SetOutputVolume(4, 3, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flushed; }, 5000));

    QList<QPair<int, int>> seen; // the volume and balance bars after each event
    auto look = [&] { seen.append({bar->VolTrackBar->value(), bar->BalTrack->value()}); };
    engine->OnNotifyOutputVolume = [&](TXaudioPlayer *sender, std::uint8_t master, std::uint8_t pcm,
                                       std::uint8_t balance) {
        savedEcho(sender, master, pcm, balance);
        look();
    };
    engine->OnNotifyOutputPcmLevel = [&](TXaudioPlayer *sender, std::uint8_t pcm) {
        savedPcmEcho(sender, pcm);
        look();
    };
    engine->OnNotifyOutputBalance = [&](TXaudioPlayer *sender, std::uint8_t balance) {
        savedBalanceEcho(sender, balance);
        look();
    };
    bar->VolTrackBar->setValue(97);
    bar->SendVolume();
    bar->VolTrackBar->setValue(100);
    bar->SendVolume();
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 6; }, 5000)) << seen.size();
    EXPECT_EQ(seen, (QList<QPair<int, int>>(6, {100, 50})));
    // A level the player did not send is the engine's own and shows.
    seen.clear();
    engine->SetOutputVolume(60, 30, 255);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= 3; }, 5000)) << seen.size();
    EXPECT_EQ(seen, (QList<QPair<int, int>>(3, {70, 60})));
}

TEST_F(Volume, UpAndTheWheelUpMakeItLouder)
{
    // The top of the bar is loudest: the Up arrow and the wheel turned up move the
    // knob up, and the level sent rises.
    bar->VolTrackBar->setValue(50);
    told();
    QTest::keyClick(bar->VolTrackBar, Qt::Key_Up);
    EXPECT_LT(bar->VolTrackBar->value(), 50);
    const int afterKey = bar->VolTrackBar->value();
    QWheelEvent wheel(QPointF(5, 5), bar->VolTrackBar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(bar->VolTrackBar, &wheel);
    EXPECT_LT(bar->VolTrackBar->value(), afterKey);
    const QList<VolumeEcho> sent = told();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_GT(sent.last().pcm, 50);
}

TEST_F(Volume, VolumeMovesShowTheLevelAndPlaceTheKnob)
{
    struct Case {
        int position;
        const char *label;
        int knob; // pixels from the bar's left edge: one per 2 level steps
    };
    const Case cases[] = {
        {95, "05% V", 2}, {0, "100% V", 50}, {100, "00% V", 0}, {40, "60% V", 30}, {1, "99% V", 49},
        {91, "09% V", 4},
    };
    ASSERT_EQ(Form8->VBar->width(), 62);
    ASSERT_EQ(Form8->VShape->width(), 12);
    ASSERT_EQ(Form8->BBar->width(), 45);
    ASSERT_EQ(Form8->BShape->width(), 12);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        bar->VolTrackBar->setValue(c.position == 0 ? 50 : 0);
        echoes.clear();
        drag(bar->VolTrackBar, c.position);
        EXPECT_EQ(bar->PlayTime->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(volumeKnob(), c.knob);
        EXPECT_EQ(balanceKnob(), 16) << "both knobs are placed";
        EXPECT_EQ(told(), (QList<VolumeEcho>{{255, 100 - c.position, 50}}));
    }
}

TEST_F(Volume, PositionsGivenFromCodeRaiseNoChange)
{
    bar->VolTrackBar->setValue(30);
    bar->BalTrack->setValue(45);
    EXPECT_EQ(bar->BalTrack->value(), 45) << "no snap without a move";
    EXPECT_EQ(bar->PlayTime->text(), QStringLiteral("[00:00]"));
    EXPECT_TRUE(told().isEmpty());
    // A move to where the bar already stands changes nothing either, and a later
    // position from code still raises no change.
    drag(bar->VolTrackBar, 30);
    bar->VolTrackBar->setValue(31);
    EXPECT_EQ(bar->PlayTime->text(), QStringLiteral("[00:00]"));
    EXPECT_TRUE(told().isEmpty());
}

TEST_F(Volume, KnobRule)
{
    struct Case {
        int value, barLeft, barWidth, knobWidth, left;
    };
    const Case cases[] = {
        {100, 10, 62, 12, 60}, {99, 10, 62, 12, 59}, {1, 10, 62, 12, 10}, {0, 10, 62, 12, 10},
        {100, 81, 45, 12, 114}, {50, 81, 45, 12, 97}, {2, 81, 45, 12, 81}, {3, 81, 45, 12, 82},
        // A travel of one pixel and of 100 pixels are the ends of the rule.
        {100, 0, 13, 12, 1}, {57, 5, 112, 12, 62},
        // No travel, or more than 100 pixels: the knob stands at the bar's left edge.
        {80, 7, 12, 12, 7}, {80, 7, 5, 12, 7}, {80, 7, 113, 12, 7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KnobLeft(c.value, c.barLeft, c.barWidth, c.knobWidth), c.left)
            << c.value << " on " << c.barWidth << " with " << c.knobWidth;

    PlaceVolumeKnob(Form8, 77);
    EXPECT_EQ(volumeKnob(), 38);
    PlaceBalanceKnob(Form8, 77);
    EXPECT_EQ(balanceKnob(), 25);
    PlaceVolumeKnob(nullptr, 10); // without the window nothing happens
}

TEST_F(Volume, FadeFromFortyToSilenceInTwentyStepsAndBack)
{
    bar->VolTrackBar->setValue(40);
    bar->StartFadeDown();
    EXPECT_EQ(FadeVolume, 40);
    EXPECT_TRUE(bar->FadeInTime->isActive());
    EXPECT_FALSE(bar->FadeOutTime->isActive());
    EXPECT_EQ(bar->FadeInTime->interval(), 100);
    QList<int> down;
    while (bar->FadeInTime->isActive() && down.size() < 50) {
        bar->FadeInTimeTimer();
        down << bar->VolTrackBar->value();
    }
    ASSERT_EQ(down.size(), 20);
    EXPECT_EQ(down.first(), 43);
    EXPECT_EQ(down.at(18), 97);
    EXPECT_EQ(down.last(), 100);
    EXPECT_EQ(volumeKnob(), 0);
    QList<VolumeEcho> sent = told();
    ASSERT_EQ(sent.size(), 21) << "one command per step and one more at silence";
    EXPECT_EQ(sent.first(), (VolumeEcho{255, 57, 50}));
    EXPECT_EQ(sent.last(), (VolumeEcho{255, 0, 50}));

    bar->StartFadeUp();
    EXPECT_FALSE(bar->FadeInTime->isActive());
    EXPECT_TRUE(bar->FadeOutTime->isActive());
    QList<int> up;
    while (bar->FadeOutTime->isActive() && up.size() < 50) {
        bar->FadeOutTimeTimer();
        up << bar->VolTrackBar->value();
    }
    ASSERT_EQ(up.size(), 20);
    EXPECT_EQ(up.first(), 97);
    EXPECT_EQ(up.last(), 40);
    EXPECT_EQ(volumeKnob(), 30);
    sent = told();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last(), (VolumeEcho{255, 60, 50}));
    EXPECT_EQ(bar->PlayTime->text(), QStringLiteral("[00:00]")) << "a fade leaves the label";
}

TEST_F(Volume, FadesFromSilenceAndAQuickPressAgain)
{
    // Silent: the level is remembered, and each fade stops at its first step.
    bar->VolTrackBar->setValue(100);
    bar->StartFadeDown();
    EXPECT_EQ(FadeVolume, 100);
    bar->FadeInTimeTimer();
    EXPECT_FALSE(bar->FadeInTime->isActive());
    EXPECT_EQ(bar->VolTrackBar->value(), 100);
    bar->StartFadeUp();
    bar->FadeOutTimeTimer();
    EXPECT_FALSE(bar->FadeOutTime->isActive());
    EXPECT_EQ(bar->VolTrackBar->value(), 100);

    // A press during the fade up keeps the level from before the first press.
    bar->VolTrackBar->setValue(10);
    bar->StartFadeDown();
    for (int i = 0; i < 5; ++i)
        bar->FadeInTimeTimer();
    EXPECT_EQ(bar->VolTrackBar->value(), 25);
    bar->StartFadeUp();
    bar->FadeOutTimeTimer();
    EXPECT_EQ(bar->VolTrackBar->value(), 22);
    bar->StartFadeDown();
    EXPECT_EQ(FadeVolume, 10);
    EXPECT_TRUE(bar->FadeInTime->isActive());
    EXPECT_FALSE(bar->FadeOutTime->isActive());
    bar->StartFadeUp();
    int steps = 0;
    while (bar->FadeOutTime->isActive() && steps++ < 50)
        bar->FadeOutTimeTimer();
    EXPECT_EQ(bar->VolTrackBar->value(), 10);

    // At the top a fade up stops at 0 at once, and the timers really tick.
    bar->VolTrackBar->setValue(2);
    FadeVolume = 0;
    bar->StartFadeUp();
    ASSERT_EVENTUALLY(!bar->FadeOutTime->isActive(), 5000);
    EXPECT_EQ(bar->VolTrackBar->value(), 0);
}

// What the engine plays when the balance shows the centre: a song whose channels are
// equal comes out equal on both, after the bar was let go in the snap zone and after
// a drag of the skinned window's volume knob (the balance knob at its middle).
TEST_F(Volume, TheCentreSoundsEqualOnBothChannels)
{
    fixtures::ToneSpec spec;
    spec.seconds = 0.5;
    spec.sampleRate = 8000;
    spec.channels = 1; // played on both channels alike
    spec.lameArgs = {QStringLiteral("-b"), QStringLiteral("32")};
    const QString song = fixtures::makeMp3(dir.path(), QStringLiteral("tone.mp3"), spec);
    struct Case {
        const char *what;
        std::function<void()> move;
    };
    const Case cases[] = {
        {"the bar let go at 45",
         [this] {
             bar->BalTrack->setValue(30);
             drag(bar->BalTrack, 45);
         }},
        {"the volume knob dragged to half its travel",
         [this] {
             ASSERT_EQ(balanceKnob(), 16);
             Form8->VShape->move(Form8->VBar->x() + 25, Form8->VShape->y());
             Form8->DockKnobMoved(Form8->VShape);
         }},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.move();
        ASSERT_EQ(bar->BalTrack->value(), 50);
        const fixtures::Wav wav = playInto(song, dir.filePath(QStringLiteral("centre%1.wav").arg(n++)));
        ASSERT_EQ(wav.channels, 2);
        ASSERT_GT(wav.frames(), 2000u);
        int unequal = 0, loudest = 0;
        for (std::size_t i = 0; i < wav.frames(); ++i) {
            const int left = wav.samples[2 * i], right = wav.samples[2 * i + 1];
            unequal += left != right;
            loudest = std::max(loudest, std::abs(left));
        }
        EXPECT_GT(loudest, 1000) << "the song was heard";
        EXPECT_EQ(unequal, 0) << "frames whose channels differ";
    }
}
