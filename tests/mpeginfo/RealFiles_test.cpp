// Files made by real encoders at test time: what the reader finds agrees with what
// the encoder was told (lame for Layer III, twolame for Layer II).
#include "MpegBytes.h"
#include "mpeginfo/MPEGAudio.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace zelbar;

namespace {

// One encoder run and the stream facts expected of it; what also names the test instance, and
// version 1, 2 and 3 stand for MPEG 1, 2 and 2.5, as the case names show.
struct EncodedCase {
    const char *what;
    int sampleRate;
    int channels;
    QStringList encoderArgs;
    int version;
    int layer;
    int mode;
    int minBitRate;  // equal to maxBitRate for constant bit rates
    int maxBitRate;
};

// Length of the encoded tone, and the duration a constant bit rate file must report within one
// second.
constexpr double Seconds = 3.0;

class Encoded : public testing::TestWithParam<EncodedCase> {
protected:
    // If the temporary folder could not be made, the test ends before any encoder writes into it.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

// Writes a tone WAV at the case's rate and channels, then runs twolame with --quiet, the case's
// arguments, the input and the output. It returns the output path even when the encoder failed;
// the caller checks for failure.
QString encodeLayerII(const QString &folder, const EncodedCase &c)
{
    fixtures::ToneSpec spec;
    spec.seconds = Seconds;
    spec.sampleRate = c.sampleRate;
    spec.channels = c.channels;
    const QString wav = fixtures::makeWav(folder, QStringLiteral("in.wav"), spec);
    const QString out = QDir(folder).filePath(QStringLiteral("out.mp2"));
    QByteArray log;
    const int rc = fixtures::run(QStringLiteral("twolame"),
                                 QStringList{QStringLiteral("--quiet")} << c.encoderArgs << wav << out,
                                 60000, &log);
    // This is an EXPECT rather than an ASSERT because an ASSERT cannot stand in a function that
    // returns a value; the test checks HasFailure afterwards.
    EXPECT_EQ(rc, 0) << "twolame failed (scripts/setup.sh installs it): " << log.constData();
    return out;
}

} // namespace

TEST_P(Encoded, StreamFactsAgreeWithTheEncoder)
{
    const EncodedCase &c = GetParam();
    QString file;
    // Layer II goes through twolame; every Layer III case is built by makeMp3 with the case's lame
    // arguments.
    if (c.layer == 2) {
        file = encodeLayerII(dir.path(), c);
    } else {
        fixtures::ToneSpec spec;
        spec.seconds = Seconds;
        spec.sampleRate = c.sampleRate;
        spec.channels = c.channels;
        spec.lameArgs = c.encoderArgs;
        file = fixtures::makeMp3(dir.path(), QStringLiteral("out.mp3"), spec);
    }
    // Stops here when encoding added a failure, so the reader is never run on a missing or partial
    // file.
    ASSERT_FALSE(HasFailure());

    TMPEGAudio mpeg;
    mpeg.SetFileName(file.toStdString());
    ASSERT_TRUE(mpeg.IsValid());
    EXPECT_EQ(mpeg.Version(), c.version);
    EXPECT_EQ(mpeg.Layer(), c.layer);
    EXPECT_EQ(mpeg.SampleRate(), c.sampleRate);
    EXPECT_EQ(mpeg.Mode(), c.mode);
    // For a VBR case the reported bit rate only has to fall inside the -b and -B bounds given to
    // lame, e.g. 96 to 256 for Mpeg1JointVbr.
    EXPECT_GE(mpeg.BitRate(), c.minBitRate);
    EXPECT_LE(mpeg.BitRate(), c.maxBitRate);
    // The reader's length must be the whole file's size on disk.
    EXPECT_EQ(mpeg.FileLength(), QFileInfo(file).size());
    // The first frame (the encoder's own info frame, or audio) is confirmed by the next.
    EXPECT_EQ(mpeg.HeaderOffset(), 0);
    // The frame length must match CalcFrameLength for the sample rate, bit rate and padding the
    // reader itself reported.
    EXPECT_EQ(mpeg.FrameLength(), CalcFrameLength(c.sampleRate, mpeg.BitRate(), mpeg.Padding()));
    // Duration is checked only for constant bit rates; both sides are truncated to whole seconds
    // and may differ by one.
    if (c.minBitRate == c.maxBitRate) {
        EXPECT_LE(std::abs(int(mpeg.Duration()) - int(Seconds)), 1) << mpeg.Duration();
    }
}

// Across the rows, mode is 0 for -m s, 1 for j, 2 for d and 3 for m; the lambda names each
// instance by its what field.
INSTANTIATE_TEST_SUITE_P(
    Encoders, Encoded,
    testing::Values(
        EncodedCase{"Mpeg1StereoCbr128", 44100, 2, {"-b", "128", "-m", "s"}, 1, 3, 0, 128, 128},
        EncodedCase{"Mpeg1JointCbr192At48k", 48000, 2, {"-b", "192", "-m", "j"}, 1, 3, 1, 192, 192},
        EncodedCase{"Mpeg1MonoCbr64At32k", 32000, 1, {"-b", "64", "-m", "m"}, 1, 3, 3, 64, 64},
        EncodedCase{"Mpeg1JointVbr", 44100, 2, {"-V", "2", "-b", "96", "-B", "256", "-F", "-m", "j"},
                    1, 3, 1, 96, 256},
        EncodedCase{"Mpeg2JointCbr64", 22050, 2, {"-b", "64", "-m", "j"}, 2, 3, 1, 64, 64},
        EncodedCase{"Mpeg2MonoCbr32At24k", 24000, 1, {"-b", "32", "-m", "m"}, 2, 3, 3, 32, 32},
        EncodedCase{"Mpeg2StereoCbr48At16k", 16000, 2, {"-b", "48", "-m", "s"}, 2, 3, 0, 48, 48},
        EncodedCase{"Mpeg2MonoVbr", 22050, 1, {"-V", "4", "-b", "32", "-B", "128", "-F", "-m", "m"},
                    2, 3, 3, 32, 128},
        EncodedCase{"Mpeg25MonoCbr32", 11025, 1, {"-b", "32", "-m", "m"}, 3, 3, 3, 32, 32},
        EncodedCase{"Mpeg25StereoCbr16At8k", 8000, 2, {"-b", "16", "-m", "s"}, 3, 3, 0, 16, 16},
        EncodedCase{"Mpeg25JointCbr24At12k", 12000, 2, {"-b", "24", "-m", "j"}, 3, 3, 1, 24, 24},
        EncodedCase{"Mpeg25StereoVbr", 11025, 2, {"-V", "3", "-b", "16", "-B", "64", "-F", "-m", "s"},
                    3, 3, 0, 16, 64},
        EncodedCase{"LayerIIStereo192", 44100, 2, {"-b", "192", "-m", "s"}, 1, 2, 0, 192, 192},
        EncodedCase{"LayerIIDual256At48k", 48000, 2, {"-b", "256", "-m", "d"}, 1, 2, 2, 256, 256},
        EncodedCase{"LayerIIMonoMpeg2", 22050, 1, {"-b", "64", "-m", "m"}, 2, 2, 3, 64, 64}),
    [](const auto &p) { return std::string(p.param.what); });

// With --id3v1-only, lame writes only the tag at the end of the file, and genre 17 must come back
// named Rock.
TEST(RealTags, Id3v1WrittenByLameIsRead)
{
    QTemporaryDir dir;
    fixtures::ToneSpec spec;
    spec.seconds = 1;
    spec.lameArgs = {"-b", "128", "--id3v1-only"};
    spec.title = QStringLiteral("Real Title");
    spec.artist = QStringLiteral("Real Artist");
    spec.album = QStringLiteral("Real Album");
    spec.year = QStringLiteral("2001");
    spec.comment = QStringLiteral("Made for the test");
    spec.genre = 17;
    const QString file = fixtures::makeMp3(dir.path(), QStringLiteral("tagged.mp3"), spec);
    TMPEGAudio mpeg;
    mpeg.SetFileName(file.toStdString());
    ASSERT_TRUE(mpeg.IsValid());
    EXPECT_EQ(mpeg.TagMarker(), "TAG");
    EXPECT_EQ(mpeg.Title(), "Real Title");
    EXPECT_EQ(mpeg.Artist(), "Real Artist");
    EXPECT_EQ(mpeg.Album(), "Real Album");
    EXPECT_EQ(mpeg.Year(), "2001");
    EXPECT_EQ(mpeg.Comment(), "Made for the test");
    EXPECT_EQ(mpeg.Genre(), 17);
    EXPECT_EQ(mpeg.GenreName(), "Rock");
}

TEST(RealTags, LargeId3v2PictureInFrontIsPassed)
{
    QTemporaryDir dir;
    fixtures::ToneSpec spec;
    spec.seconds = 1;
    // The file has an ID3v1 tag only, so its title lives at the end and survives the ID3v2 block
    // put in front of it.
    spec.lameArgs = {"-b", "160", "--id3v1-only"};
    spec.title = QStringLiteral("Both Tags");
    const QString encoded = fixtures::makeMp3(dir.path(), QStringLiteral("v1.mp3"), spec);
    // 200 KB of picture-like data in front, as a tagger that embeds cover art writes it.
    const int tagSize = 200000;
    // The new file is the ID3v2 block followed by the unchanged encoded file; the test expects the
    // first frame at offset tagSize.
    const QString file = fixtures::writeFile(dir.path(), QStringLiteral("v2.mp3"),
                                             mpegbytes::id3v2(tagSize) + fixtures::readFile(encoded));

    TMPEGAudio mpeg;
    int dispatches = 0;
    // Counts how often the reader hands control back while it scans through the tag.
    mpeg.ProcessPendingMessages = [&dispatches] { ++dispatches; };
    mpeg.SetFileName(file.toStdString());
    ASSERT_TRUE(mpeg.IsValid());
    EXPECT_EQ(mpeg.HeaderOffset(), tagSize);
    EXPECT_EQ(mpeg.BitRate(), 160);
    EXPECT_EQ(mpeg.TagMarker(), "TAG");
    EXPECT_EQ(mpeg.Title(), "Both Tags");
    // There is one dispatch per 300 bytes scanned, as in the byte-by-byte scan model: the scan
    // ends having read tagSize + 4 bytes, so 200004 / 300 gives 666.
    EXPECT_EQ(dispatches, (tagSize + 4) / 300);
}

TEST(RealTags, CoverArtWrittenByLameIsPassedOver)
{
    QTemporaryDir dir;
    // A JPEG's first bytes, then noise in which a byte scan confirms a header-like word.
    const QString cover = fixtures::writeFile(dir.path(), QStringLiteral("cover.jpg"),
                                              QByteArray("\xFF\xD8\xFF\xE0", 4) +
                                                  mpegbytes::noise(20000, 35));
    fixtures::ToneSpec spec;
    spec.seconds = 1;
    const QString wav = fixtures::makeWav(dir.path(), QStringLiteral("in.wav"), spec);
    // One WAV encoded twice, without a tag and with one that holds the picture.
    const auto encode = [&](const QString &name, const QStringList &tagArgs) {
        const QString out = dir.filePath(name);
        QByteArray log;
        const int rc = fixtures::run(QStringLiteral("lame"),
                                     QStringList{"--quiet", "-b", "128"} << tagArgs << wav << out,
                                     60000, &log);
        EXPECT_EQ(rc, 0) << "lame failed: " << log.constData();
        return out;
    };
    // The untagged encoding is the reference for the audio bytes.
    const QByteArray plain = fixtures::readFile(encode(QStringLiteral("plain.mp3"), {}));
    const QString file =
        encode(QStringLiteral("cover.mp3"), {"--id3v2-only", "--tt", "Cover", "--ti", cover});
    const QByteArray tagged = fixtures::readFile(file);
    // lame writes the same audio behind the tag as without it.
    ASSERT_TRUE(tagged.endsWith(plain));
    // Everything in front of the plain audio is the tag, so its size is the offset the reader must
    // report.
    const qsizetype tagSize = tagged.size() - plain.size();
    // A tag larger than the 20000 noise bytes shows that the picture went into it.
    ASSERT_GT(tagSize, 20000);

    TMPEGAudio mpeg;
    mpeg.SetFileName(file.toStdString());
    ASSERT_TRUE(mpeg.IsValid());
    // The reader must pass over the picture's noise, header-like words included, and find the
    // first real frame.
    EXPECT_EQ(mpeg.HeaderOffset(), tagSize);
    EXPECT_EQ(mpeg.Version(), 1);
    EXPECT_EQ(mpeg.Layer(), 3);
    EXPECT_EQ(mpeg.BitRate(), 128);
    EXPECT_EQ(mpeg.SampleRate(), 44100);
}
