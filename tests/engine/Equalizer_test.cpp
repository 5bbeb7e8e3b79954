// The equalizer: the 64 levels reach libmpg123's 32 bands of each channel, left then
// right, with the documented 0.15 dB a step.
#include "EngineHarness.h"

#include <cmath>
#include <optional>

using enginetest::EngineHarness;

namespace {

constexpr int Rate = 44100;
constexpr int Band = 5;
// The middle of band 5: each band is Rate/64 Hz wide.
constexpr double ToneHz = (Band + 0.5) * Rate / 64.0;

double rms(const std::vector<std::int16_t> &s, int channel, std::size_t from, std::size_t to)
{
    double sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum += double(s[2 * i + channel]) * s[2 * i + channel];
    return std::sqrt(sum / double(to - from));
}

struct BandCase {
    const char *name;
    int leftBandLevel;   // level of band 5 on the left
    int rightBandLevel;  // level of band 5 on the right
    int otherLevel;      // level of every other band, both channels
    double leftGain, rightGain; // expected change of the tone's loudness
    double tolerance;
};

class Bands : public ::testing::TestWithParam<BandCase> {};

// A tone in band 5 follows that band's level, on the channel that level belongs to,
// and hardly notices the other bands.
TEST_P(Bands, ToneFollowsItsBand)
{
    const BandCase &c = GetParam();
    EngineHarness h;
    fixtures::ToneSpec spec;
    spec.seconds = 1.5;
    spec.frequency = ToneHz;
    spec.amplitude = 0.1; // room for a boost
    spec.lameArgs = {QStringLiteral("-b"), QStringLiteral("256"), QStringLiteral("-m"), QStringLiteral("s")};
    const QString mp3 = fixtures::makeMp3(h.dir.path(), QStringLiteral("band.mp3"), spec);
    const enginetest::Reference ref = enginetest::decodeReference(mp3);
    std::array<std::int8_t, 64> table{};
    for (int i = 0; i < 32; ++i) {
        table[i] = std::int8_t(i == Band ? c.leftBandLevel : c.otherLevel);
        table[32 + i] = std::int8_t(i == Band ? c.rightBandLevel : c.otherLevel);
    }
    const fixtures::Wav wav = h.playThrough(mp3, [&](TXaudioPlayer &p) { p.SetCodecEqualizer(&table); });
    ASSERT_EQ(wav.samples.size(), ref.samples.size());
    const std::size_t from = ref.frames() / 4, to = ref.frames() * 3 / 4;
    EXPECT_NEAR(rms(wav.samples, 0, from, to) / rms(ref.samples, 0, from, to), c.leftGain, c.tolerance);
    EXPECT_NEAR(rms(wav.samples, 1, from, to) / rms(ref.samples, 1, from, to), c.rightGain, c.tolerance);
}

// -80 is -12 dB (a factor of 0.251), +80 is +12 dB (3.98).
INSTANTIATE_TEST_SUITE_P(
    Levels, Bands,
    ::testing::Values(BandCase{"cutBothChannels", -80, -80, 0, 0.251, 0.251, 0.05},
                      BandCase{"cutLeftOnly", -80, 0, 0, 0.251, 1.0, 0.05},
                      BandCase{"cutRightOnly", 0, -80, 0, 1.0, 0.251, 0.05},
                      BandCase{"boost", 80, 80, 0, 3.98, 3.98, 0.2},
                      BandCase{"otherBandsCut", 0, 0, -80, 1.0, 1.0, 0.08}),
    [](const ::testing::TestParamInfo<BandCase> &tp) { return std::string(tp.param.name); });

// Level 0 in every band and no table at all both leave the sound exactly as decoded,
// also after the equalizer was on.
TEST(Equalizer, NeutralTablesLeaveTheSoundUnchanged)
{
    for (int variant = 0; variant < 2; ++variant) {
        EngineHarness h;
        fixtures::ToneSpec spec;
        spec.seconds = 1.0;
        spec.frequency = ToneHz;
        const QString mp3 = fixtures::makeMp3(h.dir.path(), QStringLiteral("t.mp3"), spec);
        const enginetest::Reference ref = enginetest::decodeReference(mp3);
        std::array<std::int8_t, 64> cut{};
        cut.fill(-60);
        const std::array<std::int8_t, 64> zeros{};
        const fixtures::Wav wav = h.playThrough(mp3, [&](TXaudioPlayer &p) {
            p.SetCodecEqualizer(&cut);
            p.SetCodecEqualizer(variant == 0 ? &zeros : nullptr);
        });
        EXPECT_TRUE(wav.samples == ref.samples) << (variant == 0 ? "64 zero levels" : "no table");
    }
}

} // namespace
