// What the engine reports about each kind of MPEG file, and how it copes with inputs
// that are missing, damaged or not MPEG at all.
#include "EngineHarness.h"

#include <QFileInfo>
#include <QRandomGenerator>

using enginetest::EngineHarness;
using enginetest::Event;

namespace {

// An MPEG 1 Layer I file of silent frames (128 kbit/s, 44100 Hz, stereo, 384 samples
// a frame), built byte by byte since no encoder for that layer is at hand.
QString makeLayerOne(const QString &dir, int frames)
{
    QByteArray frame(136, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFF); // MPEG 1, Layer I, no CRC
    frame[2] = char(0x40); // 128 kbit/s, 44100 Hz, no padding
    frame[3] = char(0x00); // stereo
    QByteArray bytes;
    for (int i = 0; i < frames; ++i)
        bytes += frame;
    return fixtures::writeFile(dir, QStringLiteral("layer1.mp1"), bytes);
}

QString makeLayerTwo(const QString &dir)
{
    fixtures::ToneSpec spec;
    spec.seconds = 3.0;
    spec.sampleRate = 48000;
    const QString wav = fixtures::makeWav(dir, QStringLiteral("l2.wav"), spec);
    const QString mp2 = QDir(dir).filePath(QStringLiteral("layer2.mp2"));
    QByteArray out;
    EXPECT_EQ(fixtures::run(QStringLiteral("twolame"),
                            {QStringLiteral("--quiet"), QStringLiteral("-m"), QStringLiteral("s"),
                             QStringLiteral("-b"), QStringLiteral("192"), wav, mp2},
                            60000, &out),
              0)
        << "twolame (scripts/setup.sh installs it): " << out.constData();
    return mp2;
}

struct InfoCase {
    const char *name;
    int rate;          // of the file; 0 for the built files
    QStringList lameArgs;
    int level, layer, bitrate, frequency, mode;
    long duration;
};

class StreamFacts : public ::testing::TestWithParam<InfoCase> {};

// Opening a file announces its stream facts, its duration in whole seconds, and the
// start position on the 0..400 scale, in that order and before any Play.
TEST_P(StreamFacts, MatchTheFile)
{
    const InfoCase &c = GetParam();
    EngineHarness h;
    QString file;
    if (c.layer == 1) {
        file = makeLayerOne(h.dir.path(), 345); // 345 * 384 samples: 3.004 s
    } else if (c.layer == 2) {
        file = makeLayerTwo(h.dir.path());
    } else {
        fixtures::ToneSpec spec;
        spec.seconds = 3.0;
        spec.sampleRate = c.rate;
        spec.channels = c.mode == 3 ? 1 : 2;
        spec.lameArgs = c.lameArgs;
        file = fixtures::makeMp3(h.dir.path(), QStringLiteral("f.mp3"), spec);
    }
    h.player->InputOpen(file);
    ASSERT_TRUE(h.waitFor([&] { return !h.of(Event::Timecode).empty() || h.hasNack(); }));
    ASSERT_FALSE(h.hasNack());
    ASSERT_GE(h.events.size(), 4u);
    EXPECT_EQ(h.events[0].kind, Event::StreamInfo);
    EXPECT_EQ(h.events[1].kind, Event::Duration);
    EXPECT_EQ(h.events[2].kind, Event::Position);
    EXPECT_EQ(h.events[3].kind, Event::Timecode);
    const std::vector<long> info = h.of(Event::StreamInfo).at(0).v;
    EXPECT_EQ(info[0], c.level);
    EXPECT_EQ(info[1], c.layer);
    if (c.bitrate > 0) {
        EXPECT_EQ(info[2], c.bitrate);
    } else {
        // Variable bit rate: the average over the file.
        const double average = QFileInfo(file).size() * 8.0 / 3.0 / 1000.0;
        EXPECT_NEAR(info[2], average, average * 0.05);
    }
    EXPECT_EQ(info[3], c.frequency);
    EXPECT_EQ(info[4], c.mode);
    EXPECT_EQ(h.of(Event::Duration).at(0).v[0], c.duration);
    EXPECT_EQ(h.of(Event::Position).at(0).v, (std::vector<long>{0, 400}));
    EXPECT_EQ(h.of(Event::Timecode).at(0).v, (std::vector<long>{0, 0, 0, 0}));
    EXPECT_TRUE(h.states().empty()); // opened, not playing
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StreamFacts,
    ::testing::Values(
        InfoCase{"mpeg1Layer3Joint", 44100, {"-b", "128", "-m", "j"}, 1, 3, 128, 44100, 1, 3},
        InfoCase{"mpeg2Layer3Stereo", 22050, {"-b", "64", "-m", "s"}, 2, 3, 64, 22050, 0, 3},
        InfoCase{"mpeg25Layer3Mono", 11025, {"-b", "32", "-m", "m"}, 2, 3, 32, 11025, 3, 3},
        InfoCase{"mpeg1Layer3Vbr", 44100, {"-V", "2", "-m", "j"}, 1, 3, 0, 44100, 1, 3},
        InfoCase{"mpeg1Layer2", 0, {}, 1, 2, 192, 48000, 0, 3},
        InfoCase{"mpeg1Layer1", 0, {}, 1, 1, 128, 44100, 0, 3}),
    [](const ::testing::TestParamInfo<InfoCase> &tp) { return std::string(tp.param.name); });

// The Layer I and Layer II files play through to their end as well.
TEST(OtherLayers, PlayToTheEnd)
{
    EngineHarness h;
    const fixtures::Wav one = h.playThrough(makeLayerOne(h.dir.path(), 100), [](TXaudioPlayer &) {});
    EXPECT_EQ(one.frames(), std::size_t(100 * 384));
    EngineHarness h2;
    const QString mp2 = makeLayerTwo(h2.dir.path());
    const enginetest::Reference ref = enginetest::decodeReference(mp2);
    const fixtures::Wav two = h2.playThrough(mp2, [](TXaudioPlayer &) {});
    EXPECT_EQ(two.sampleRate, 48000);
    EXPECT_TRUE(two.samples == ref.samples);
}

QByteArray randomBytes(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(count, '\0');
    for (char &b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

enum class Outcome { Refused, PlaysPart, RefusedOrPlays };

struct DamageCase {
    const char *name;
    Outcome outcome;
    int error;            // of the refusal, when refused
    // Of the intact file's frames, when it plays; garbage that looks like frames may
    // be played as noise, so a damaged file may give a little more than it lost.
    double minShare, maxShare;
};

class DamagedInput : public ::testing::TestWithParam<DamageCase> {};

// Damaged and foreign inputs never crash or hang the engine: each is refused with
// a fitting error or plays what can be decoded and ends.
TEST_P(DamagedInput, IsRefusedOrPlaysWhatItCan)
{
    const DamageCase &c = GetParam();
    EngineHarness h;
    fixtures::ToneSpec spec;
    spec.seconds = 3.0;
    spec.lameArgs = {QStringLiteral("-b"), QStringLiteral("128")};
    const QString intact = fixtures::makeMp3(h.dir.path(), QStringLiteral("intact.mp3"), spec);
    const QByteArray good = fixtures::readFile(intact);
    const std::size_t goodFrames = enginetest::decodeReference(intact).frames();
    const std::string name = c.name;
    QString input;
    if (name == "truncated")
        input = fixtures::writeFile(h.dir.path(), QStringLiteral("cut.mp3"), good.left(good.size() * 2 / 5 + 77));
    else if (name == "garbageInTheMiddle")
        input = fixtures::writeFile(h.dir.path(), QStringLiteral("mid.mp3"),
                                    good.left(good.size() / 2) + randomBytes(20000, 7) + good.mid(good.size() / 2));
    else if (name == "zeroBytes")
        input = fixtures::writeFile(h.dir.path(), QStringLiteral("empty.mp3"), QByteArray());
    else if (name == "randomBytes")
        input = fixtures::writeFile(h.dir.path(), QStringLiteral("noise.mp3"), randomBytes(200000, 11));
    else if (name == "text")
        input = fixtures::writeFile(h.dir.path(), QStringLiteral("notes.mp3"),
                                    QByteArray("These are not the frames you are looking for.\n").repeated(100));
    else if (name == "missing")
        input = h.path(QStringLiteral("no-such-file.mp3"));
    else if (name == "folder")
        input = h.dir.path();
    else if (name == "emptyName")
        input = QString();

    h.player->InputOpen(input);
    h.player->Play();
    ASSERT_TRUE(h.waitFor([&] { return h.hasNack() || h.hasState(TXaudioPlayer::StateEndOfStream); }))
        << "neither refused nor ended";
    const std::vector<Event> nacks = h.of(Event::Nack);
    if (c.outcome == Outcome::Refused) {
        ASSERT_FALSE(nacks.empty());
        EXPECT_EQ(nacks[0].v[0], TXaudioPlayer::CommandInputOpen);
        EXPECT_EQ(nacks[0].v[1], c.error);
        // The Play after a refused open has no input to play.
        ASSERT_TRUE(h.waitFor([&] { return h.of(Event::Nack).size() >= 2; }));
        EXPECT_EQ(h.of(Event::Nack)[1].v, (std::vector<long>{TXaudioPlayer::CommandPlay, TXaudioPlayer::ErrorNoInput}));
        return;
    }
    if (c.outcome == Outcome::RefusedOrPlays && !nacks.empty()) {
        EXPECT_EQ(nacks[0].v[0], TXaudioPlayer::CommandInputOpen);
        return;
    }
    EXPECT_TRUE(nacks.empty());
    const fixtures::Wav wav = h.finish();
    if (c.outcome == Outcome::PlaysPart) {
        EXPECT_GE(wav.frames(), std::size_t(goodFrames * c.minShare));
        EXPECT_LE(wav.frames(), std::size_t(goodFrames * c.maxShare));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedInput,
    ::testing::Values(DamageCase{"truncated", Outcome::PlaysPart, 0, 0.35, 0.45},
                      DamageCase{"garbageInTheMiddle", Outcome::PlaysPart, 0, 0.9, 1.5},
                      DamageCase{"zeroBytes", Outcome::Refused, TXaudioPlayer::ErrorNotMpegStream, 0, 0},
                      DamageCase{"text", Outcome::Refused, TXaudioPlayer::ErrorNotMpegStream, 0, 0},
                      DamageCase{"randomBytes", Outcome::RefusedOrPlays, 0, 0, 0},
                      DamageCase{"missing", Outcome::Refused, TXaudioPlayer::ErrorFileNotFound, 0, 0},
                      DamageCase{"folder", Outcome::Refused, TXaudioPlayer::ErrorFileUnreadable, 0, 0},
                      DamageCase{"emptyName", Outcome::Refused, TXaudioPlayer::ErrorFileNotFound, 0, 0}),
    [](const ::testing::TestParamInfo<DamageCase> &tp) { return std::string(tp.param.name); });

} // namespace
