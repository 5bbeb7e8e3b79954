// What the engine plays from local files: the samples written to a WAV output
// against libmpg123's own decoding, channel modes, balance and level, pitch, seeking,
// positions and time codes, and the facts reported about each kind of MPEG file.
#include "EngineHarness.h"

#include <algorithm>
#include <cmath>

using enginetest::EngineHarness;
using enginetest::Event;

namespace {

struct ExactCase {
    const char *name;
    int rate;
    int channels;
    QStringList lameArgs;
};

class ExactDecoding : public ::testing::TestWithParam<ExactCase> {};

// At full level, centre balance, stereo, no equalizer and normal pitch the output
// holds exactly what libmpg123 decodes, for stereo and mono files at each MPEG rate.
TEST_P(ExactDecoding, OutputEqualsLibmpg123)
{
    const ExactCase &c = GetParam();
    EngineHarness h;
    fixtures::ToneSpec spec;
    spec.seconds = 2.0;
    spec.frequency = 523.0;
    spec.sampleRate = c.rate;
    spec.channels = c.channels;
    spec.lameArgs = c.lameArgs;
    const QString mp3 = fixtures::makeMp3(h.dir.path(), QStringLiteral("tone.mp3"), spec);
    const enginetest::Reference ref = enginetest::decodeReference(mp3);
    ASSERT_GT(ref.frames(), std::size_t(c.rate)); // more than a second of sound

    const fixtures::Wav wav = h.playThrough(mp3, [](TXaudioPlayer &p) {
        p.SetOutputVolume(50, 100, 255);
        p.SetOutputChannels(0);
        p.SetCodecEqualizer(nullptr);
        p.SetPlayerEnvironmentInteger(QStringLiteral("OUTPUT.DIRECTSOUND.PITCH"), 1000);
    });
    EXPECT_EQ(wav.sampleRate, ref.rate);
    EXPECT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.samples.size(), ref.samples.size());
    EXPECT_TRUE(wav.samples == ref.samples);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ExactDecoding,
    ::testing::Values(ExactCase{"stereo44100", 44100, 2, {QStringLiteral("-b"), QStringLiteral("128")}},
                      ExactCase{"mono22050", 22050, 1, {QStringLiteral("-m"), QStringLiteral("m")}},
                      ExactCase{"stereo11025", 11025, 2, {QStringLiteral("-b"), QStringLiteral("32")}}),
    [](const ::testing::TestParamInfo<ExactCase> &tp) { return std::string(tp.param.name); });

struct ShapeCase {
    const char *name;
    int channels; // SetOutputChannels
    int balance;
    int pcmLevel;
    double leftFromLeft, leftFromRight;   // expected left = a*refLeft + b*refRight
    double rightFromLeft, rightFromRight; // expected right likewise
};

class Shaping : public ::testing::TestWithParam<ShapeCase> {};

// Channel modes, balance and level act on the channels the documented rules name:
// mono modes before the balance, the level as (p/100)^2.
TEST_P(Shaping, ChannelsBalanceAndLevel)
{
    const ShapeCase &c = GetParam();
    EngineHarness h;
    // Left 440 Hz, right 1000 Hz: every output channel shows where it came from.
    const QString mp3 = enginetest::makeTwoToneMp3(h.dir.path(), QStringLiteral("two.mp3"), 1.5, 440, 1000);
    const enginetest::Reference ref = enginetest::decodeReference(mp3);
    const fixtures::Wav wav = h.playThrough(mp3, [&](TXaudioPlayer &p) {
        p.SetOutputChannels(c.channels);
        p.SetOutputVolume(c.balance, c.pcmLevel, 255);
    });
    ASSERT_EQ(wav.samples.size(), ref.samples.size());
    int worst = 0;
    for (std::size_t i = 0; i < ref.frames(); ++i) {
        const double l = ref.samples[2 * i], r = ref.samples[2 * i + 1];
        const double wantL = c.leftFromLeft * l + c.leftFromRight * r;
        const double wantR = c.rightFromLeft * l + c.rightFromRight * r;
        worst = std::max(worst, int(std::lround(std::abs(wav.samples[2 * i] - wantL))));
        worst = std::max(worst, int(std::lround(std::abs(wav.samples[2 * i + 1] - wantR))));
    }
    EXPECT_LE(worst, 1) << "largest difference from the expected samples";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Shaping,
    ::testing::Values(ShapeCase{"monoLeft", 1, 50, 100, 1, 0, 1, 0}, ShapeCase{"monoRight", 2, 50, 100, 0, 1, 0, 1},
                      ShapeCase{"monoMix", 3, 50, 100, 0.5, 0.5, 0.5, 0.5},
                      ShapeCase{"fullLeft", 0, 0, 100, 1, 0, 0, 0}, ShapeCase{"fullRight", 0, 100, 100, 0, 0, 0, 1},
                      ShapeCase{"quarterLeft", 0, 25, 100, 1, 0, 0, 0.5},
                      ShapeCase{"monoRightBalanceLeft", 2, 0, 100, 0, 1, 0, 0},
                      ShapeCase{"level50", 0, 50, 50, 0.25, 0, 0, 0.25}, ShapeCase{"level0", 0, 50, 0, 0, 0, 0, 0},
                      ShapeCase{"levelAboveRange", 0, 50, 255, 1, 0, 0, 1}),
    [](const ::testing::TestParamInfo<ShapeCase> &tp) { return std::string(tp.param.name); });

// Zero crossings per second of one channel: twice the frequency of a pure tone.
double crossingsPerSecond(const std::vector<std::int16_t> &samples, std::size_t from, std::size_t to, int rate)
{
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((samples[2 * (i - 1)] < 0) != (samples[2 * i] < 0))
            ++crossings;
    return crossings * double(rate) / double(to - from);
}

struct PitchCase {
    int pitch;
    double fileSeconds;
    double toneHz;
    double seconds; // of output
};

class Pitch : public ::testing::TestWithParam<PitchCase> {};

// The pitch changes speed and pitch together: the length of the output at the
// output's own rate, and the tone's frequency.
TEST_P(Pitch, ChangesSpeedAndTone)
{
    const PitchCase &c = GetParam();
    EngineHarness h;
    fixtures::ToneSpec spec;
    spec.seconds = c.fileSeconds;
    spec.frequency = c.toneHz;
    spec.sampleRate = 22050;
    spec.channels = 1;
    spec.lameArgs = {QStringLiteral("-m"), QStringLiteral("m"), QStringLiteral("-b"), QStringLiteral("64")};
    const QString mp3 = fixtures::makeMp3(h.dir.path(), QStringLiteral("ten.mp3"), spec);
    const fixtures::Wav wav = h.playThrough(mp3, [&](TXaudioPlayer &p) {
        p.SetPlayerEnvironmentInteger(QStringLiteral("OUTPUT.DIRECTSOUND.PITCH"), c.pitch);
    });
    ASSERT_EQ(wav.sampleRate, 22050);
    const double seconds = double(wav.frames()) / wav.sampleRate;
    EXPECT_NEAR(seconds, c.seconds, c.seconds * 0.01);
    const std::size_t n = wav.frames();
    ASSERT_GT(n, std::size_t(wav.sampleRate));
    const double hz = crossingsPerSecond(wav.samples, n / 4, n * 3 / 4, wav.sampleRate) / 2;
    EXPECT_NEAR(hz, c.toneHz * c.pitch / 1000.0, c.toneHz * c.pitch / 1000.0 * 0.02);
}

// 2000 plays 10 s in 5, 500 in 20; the slowest, 10 (1 %), plays 0.2 s in 20.
INSTANTIATE_TEST_SUITE_P(Speeds, Pitch,
                         ::testing::Values(PitchCase{2000, 10.0, 400, 5.0}, PitchCase{500, 10.0, 400, 20.0},
                                           PitchCase{10, 0.2, 1000, 20.0}),
                         [](const ::testing::TestParamInfo<PitchCase> &tp) {
                             return "pitch" + std::to_string(tp.param.pitch);
                         });

} // namespace
