// Transport: Play, Pause, Stop, seeking, replacing the input and Exit, with the
// states, positions and time codes they produce. A named pipe as the WAV output holds
// the engine at a known point: it can write only what the test reads.
#include "EngineHarness.h"

using enginetest::EngineHarness;
using enginetest::Event;
using enginetest::PipedHarness;

namespace {

QString tone(EngineHarness &h, const QString &name, double seconds, double hz, int rate = 44100)
{
    fixtures::ToneSpec spec;
    spec.seconds = seconds;
    spec.frequency = hz;
    spec.sampleRate = rate;
    spec.lameArgs = {QStringLiteral("-b"), QStringLiteral("128")};
    return fixtures::makeMp3(h.dir.path(), name, spec);
}

bool endsWith(const std::vector<std::int16_t> &all, const std::vector<std::int16_t> &tail)
{
    return all.size() >= tail.size() && std::equal(tail.begin(), tail.end(), all.end() - tail.size());
}


// Pause holds the sound mid-song; Play goes on from there, with nothing lost or
// repeated.
TEST(Transport, PauseHoldsAndPlayResumesWithoutLoss)
{
    PipedHarness h;
    const QString mp3 = tone(h, QStringLiteral("a.mp3"), 3.0, 440);
    const enginetest::Reference ref = enginetest::decodeReference(mp3);
    h.player->InputOpen(mp3);
    h.player->Play();
    ASSERT_TRUE(h.waitState(TXaudioPlayer::StatePlaying));
    h.player->Pause();
    ASSERT_TRUE(h.readUntilState(TXaudioPlayer::StatePaused));
    h.fifo.read();
    EXPECT_LT(h.fifo.samples().size(), ref.samples.size() / 2) << "paused near the start";
    h.player->Play();
    ASSERT_TRUE(h.readUntilState(TXaudioPlayer::StateEndOfStream, 1 << 20));
    h.fifo.read();
    EXPECT_EQ(h.states(), (std::vector<long>{1, 2, 1, 3}));
    EXPECT_TRUE(h.fifo.samples() == ref.samples);
}

// Stop ends the sound and goes back to the start: the next Play plays the whole song.
TEST(Transport, StopThenPlayStartsFromTheBeginning)
{
    PipedHarness h;
    const QString mp3 = tone(h, QStringLiteral("a.mp3"), 3.0, 440);
    const enginetest::Reference ref = enginetest::decodeReference(mp3);
    h.player->InputOpen(mp3);
    h.player->Play();
    ASSERT_TRUE(h.waitState(TXaudioPlayer::StatePlaying));
    h.player->OutputReset();
    h.player->Stop();
    ASSERT_TRUE(h.readUntilState(TXaudioPlayer::StateStopped));
    // After the stop, the position and time code are back at the start.
    ASSERT_TRUE(h.waitFor([&] { return !h.of(Event::Timecode).empty(); }));
    EXPECT_EQ(h.of(Event::Position).back().v[0], 0);
    EXPECT_EQ(h.of(Event::Timecode).back().v, (std::vector<long>{0, 0, 0, 0}));
    h.player->Play();
    ASSERT_TRUE(h.readUntilState(TXaudioPlayer::StateEndOfStream, 1 << 20));
    h.fifo.read();
    EXPECT_EQ(h.states(), (std::vector<long>{1, 0, 1, 3}));
    const std::vector<std::int16_t> got = h.fifo.samples();
    EXPECT_GT(got.size(), ref.samples.size());
    EXPECT_LT(got.size(), ref.samples.size() * 3 / 2);
    EXPECT_TRUE(endsWith(got, ref.samples));
}

// Opening a new input while one plays replaces it at once: the old song stops (state
// 0), the new one plays whole after Play.
TEST(Transport, InputOpenReplacesThePlayingInput)
{
    PipedHarness h;
    const QString a = tone(h, QStringLiteral("a.mp3"), 3.0, 440);
    const QString b = tone(h, QStringLiteral("b.mp3"), 1.0, 1000);
    const enginetest::Reference refA = enginetest::decodeReference(a);
    const enginetest::Reference refB = enginetest::decodeReference(b);
    h.player->InputOpen(a);
    h.player->Play();
    ASSERT_TRUE(h.waitState(TXaudioPlayer::StatePlaying));
    h.player->InputOpen(b);
    h.player->Play();
    ASSERT_TRUE(h.readUntilState(TXaudioPlayer::StateEndOfStream, 1 << 20));
    h.fifo.read();
    EXPECT_EQ(h.states(), (std::vector<long>{1, 0, 1, 3}));
    const std::vector<std::int16_t> got = h.fifo.samples();
    EXPECT_LT(got.size(), refA.samples.size() / 2 + refB.samples.size());
    EXPECT_TRUE(endsWith(got, refB.samples));
}

// Play at the end of a song plays it again from its start.
TEST(Transport, PlayAtEndOfStreamPlaysAgain)
{
    EngineHarness h;
    const QString mp3 = tone(h, QStringLiteral("a.mp3"), 1.0, 440);
    const enginetest::Reference ref = enginetest::decodeReference(mp3);
    h.player->InputOpen(mp3);
    h.player->Play();
    ASSERT_TRUE(h.waitState(TXaudioPlayer::StateEndOfStream));
    h.player->Play();
    ASSERT_TRUE(h.waitFor([&] { return h.states().size() >= 4; }));
    EXPECT_EQ(h.states(), (std::vector<long>{1, 3, 1, 3}));
    const fixtures::Wav wav = h.finish();
    std::vector<std::int16_t> twice = ref.samples;
    twice.insert(twice.end(), ref.samples.begin(), ref.samples.end());
    EXPECT_TRUE(wav.samples == twice);
}

// Songs played one after another go into one output file, at the rate of the first:
// the second, of another rate, is resampled to it.
TEST(Transport, SongsOneAfterAnotherLandInOneFile)
{
    EngineHarness h;
    const QString a = tone(h, QStringLiteral("a.mp3"), 1.0, 440, 44100);
    const QString b = tone(h, QStringLiteral("b.mp3"), 1.0, 1000, 22050);
    const enginetest::Reference refA = enginetest::decodeReference(a);
    h.player->InputOpen(a);
    h.player->Play();
    ASSERT_TRUE(h.waitState(TXaudioPlayer::StateEndOfStream));
    h.player->InputOpen(b);
    h.player->Play();
    ASSERT_TRUE(h.waitFor([&] { return h.states().size() >= 5; }));
    EXPECT_EQ(h.states(), (std::vector<long>{1, 3, 0, 1, 3})); // a new input starts stopped
    const fixtures::Wav wav = h.finish();
    EXPECT_EQ(wav.sampleRate, 44100);
    ASSERT_NEAR(double(wav.frames()), 2.0 * 44100, 0.01 * 44100);
    EXPECT_TRUE(std::equal(refA.samples.begin(), refA.samples.end(), wav.samples.begin()));
    // The second song keeps its tone: 1000 Hz, 2000 zero crossings a second.
    int crossings = 0;
    const std::size_t from = refA.frames() + 11025, to = wav.frames() - 11025;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((wav.samples[2 * (i - 1)] < 0) != (wav.samples[2 * i] < 0))
            ++crossings;
    EXPECT_NEAR(crossings * 44100.0 / double(to - from), 2000, 20);
}

// A seek to 200 of 400 before Play starts the sound exactly in the middle.
TEST(Transport, SeekToTheMiddleContinuesFromThere)
{
    EngineHarness h;
    const QString mp3 = tone(h, QStringLiteral("a.mp3"), 2.0, 440);
    const enginetest::Reference ref = enginetest::decodeReference(mp3);
    h.player->InputOpen(mp3);
    h.player->InputSeek(200, 400);
    h.player->Play();
    ASSERT_TRUE(h.waitState(TXaudioPlayer::StateEndOfStream));
    EXPECT_EQ(h.of(Event::Position).front().v, (std::vector<long>{200, 400}));
    const std::vector<long> tc = h.of(Event::Timecode).front().v;
    EXPECT_EQ(tc[2] * 100 + tc[3], 100); // 1.00 s of the 2 s song
    const fixtures::Wav wav = h.finish();
    const std::vector<std::int16_t> half(ref.samples.begin() + (ref.frames() / 2) * 2, ref.samples.end());
    EXPECT_TRUE(wav.samples == half);
}

// Positions climb from 0 to 400 over a song while the sound plays, and the time codes
// follow it to the song's length; a seek while playing jumps the position.
TEST(Transport, PositionsAndTimecodesFollowTheSound)
{
    PipedHarness h;
    const QString mp3 = tone(h, QStringLiteral("a.mp3"), 3.0, 440);
    h.player->InputOpen(mp3);
    h.player->Play();
    ASSERT_TRUE(h.readUntilState(TXaudioPlayer::StateEndOfStream, 4096));
    std::vector<long> offsets, hundredths;
    for (const Event &e : h.of(Event::Position)) {
        EXPECT_EQ(e.v[1], 400);
        offsets.push_back(e.v[0]);
    }
    for (const Event &e : h.of(Event::Timecode))
        hundredths.push_back(((e.v[0] * 60 + e.v[1]) * 60 + e.v[2]) * 100 + e.v[3]);
    ASSERT_GE(offsets.size(), 3u);
    EXPECT_EQ(offsets.front(), 0);
    EXPECT_EQ(offsets.back(), 400);
    EXPECT_TRUE(std::is_sorted(offsets.begin(), offsets.end()));
    EXPECT_TRUE(std::any_of(offsets.begin(), offsets.end(), [](long o) { return o > 0 && o < 400; }));
    EXPECT_TRUE(std::is_sorted(hundredths.begin(), hundredths.end()));
    EXPECT_NEAR(hundredths.back(), 300, 3);

    // Again, with a seek to three quarters while the song plays.
    h.player->Play();
    ASSERT_TRUE(h.waitFor([&] { return h.states().size() >= 3; }));
    h.events.clear();
    h.player->InputSeek(300, 400);
    ASSERT_TRUE(h.readUntilState(TXaudioPlayer::StateEndOfStream, 4096));
    const std::vector<Event> after = h.of(Event::Position);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front().v[0], 300) << "positions from before the seek are dropped";
}

// Commands that follow each other faster than the events come back: the events of
// the overtaken input or position never reach the handlers.
TEST(Transport, EventsOfAnOvertakenInputAreDropped)
{
    EngineHarness h;
    const QString a = tone(h, QStringLiteral("a.mp3"), 1.0, 440, 44100);
    const QString b = tone(h, QStringLiteral("b.mp3"), 1.0, 440, 22050);
    h.player->InputOpen(a);
    h.player->InputOpen(b);
    h.player->InputSeek(100, 400);
    h.player->InputSeek(300, 400);
    ASSERT_TRUE(h.waitFor([&] { return !h.of(Event::Position).empty(); }));
    // Let everything the engine sent arrive.
    h.player->SetOutputVolume(50, 100, 255);
    ASSERT_TRUE(h.waitFor([&] { return !h.of(Event::Volume).empty(); }));
    const std::vector<Event> info = h.of(Event::StreamInfo);
    EXPECT_TRUE(info.empty()) << "the stream info of b belongs to the generation before the seeks";
    const std::vector<Event> positions = h.of(Event::Position);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].v[0], 300);
}

// Exit ends the engine thread and closes the output; later commands are refused.
TEST(Transport, ExitEndsTheEngineAndClosesTheOutput)
{
    PipedHarness h;
    const QString mp3 = tone(h, QStringLiteral("a.mp3"), 3.0, 440);
    h.player->InputOpen(mp3);
    h.player->Play();
    ASSERT_TRUE(h.waitState(TXaudioPlayer::StatePlaying));
    h.player->OutputReset();
    h.player->Exit();
    ASSERT_TRUE(h.waitFor([&] {
        h.fifo.read();
        return h.fifo.closedByWriter();
    })) << "the output was not closed";
    h.player->Play();
    h.player->InputOpen(mp3);
    ASSERT_TRUE(h.waitFor([&] { return h.of(Event::Nack).size() >= 2; }));
    EXPECT_EQ(h.of(Event::Nack)[0].v, (std::vector<long>{TXaudioPlayer::CommandPlay, TXaudioPlayer::ErrorEngineEnded}));
    EXPECT_EQ(h.of(Event::Nack)[1].v,
              (std::vector<long>{TXaudioPlayer::CommandInputOpen, TXaudioPlayer::ErrorEngineEnded}));
}

} // namespace
