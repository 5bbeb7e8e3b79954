// Files that begin with ID3v2 tags: the scan for the first frame header starts behind
// them, so header-like words in their pictures are never taken for audio; a tag whose
// header is damaged is scanned through from the start of the file.
#include "MpegBytes.h"
#include "mpeginfo/MPEGAudio.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zelbar;
using namespace mpegbytes;

namespace {

// The audio behind the tags: MPEG 1 Layer III at 192 kbit/s, 44100 Hz.
constexpr int AudioFrame = 626;
QByteArray audio() { return frames(Mpeg1L3_192, AudioFrame, 4); }

// A header-like word (32 kbit/s at 48000 Hz, 96 bytes a frame) and the same word one
// frame further on, as they turn up in picture data: a byte scan confirms it.
constexpr int FakeFrame = 96;
void plantFake(QByteArray &bytes, qsizetype at)
{
    putHeader(bytes, at, Mpeg1L3_32_48k);
    putHeader(bytes, at + FakeFrame, Mpeg1L3_32_48k);
}

class Id3v2Scan : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        mpeg.ProcessPendingMessages = [this] { ++dispatches; };
    }
    void read(const QByteArray &bytes)
    {
        const QString file = fixtures::writeFile(dir.path(), "tagged.mp3", bytes);
        dispatches = 0;
        mpeg.SetFileName(path(file));
    }
    // The facts are those of the audio's first frame at the offset, and the dispatches
    // those of a byte scan up to it.
    void expectAudioAt(qsizetype offset)
    {
        EXPECT_TRUE(mpeg.IsValid());
        EXPECT_EQ(mpeg.HeaderOffset(), offset);
        EXPECT_EQ(mpeg.Version(), 1);
        EXPECT_EQ(mpeg.Layer(), 3);
        EXPECT_EQ(mpeg.BitRate(), 192);
        EXPECT_EQ(mpeg.SampleRate(), 44100);
        EXPECT_EQ(mpeg.FrameLength(), AudioFrame);
        EXPECT_EQ(mpeg.Duration(), mpeg.FileLength() * 8 / 192000);
        EXPECT_EQ(dispatches, (offset + 4) / 300);
    }

    QTemporaryDir dir;
    TMPEGAudio mpeg;
    int dispatches = 0;
};

} // namespace

TEST_F(Id3v2Scan, HeaderLikeWordsInThePictureAreNotTakenForAudio)
{
    QByteArray planted = id3v2(5000);
    plantFake(planted, 2000);
    struct Case {
        const char *what;
        QByteArray tag;
    };
    const Case cases[] = {
        {"a confirmed word planted in the picture", planted},
        // Picture noise in which a byte scan confirms a word of its own at 2276 (MPEG 2.5
        // Layer I at 112 kbit/s, confirmed 448 bytes on).
        {"noise", id3v2(5000, 35)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        read(c.tag + audio());
        expectAudioAt(c.tag.size());
    }
}

struct VersionCase {
    const char *what;
    int version;
    int revision;
    int flags;
    bool footer;  // ten bytes more behind the body
};

class TagVersions : public Id3v2Scan, public testing::WithParamInterface<VersionCase> {};

TEST_P(TagVersions, ScanStartsRightAfterTheTag)
{
    const VersionCase &c = GetParam();
    const int body = 4321;
    QByteArray tag = id3v2Header(c.version, c.revision, c.flags, syncsafe(body)) + noise(body, 7);
    plantFake(tag, 1500);
    if (c.footer)
        tag += "3DI" + id3v2Header(c.version, c.revision, c.flags, syncsafe(body)).mid(3);
    QByteArray bytes = tag + audio();
    // A header-like word in the tag's last bytes (the footer, where there is one) whose
    // confirmation stands inside the first audio frame: a scan that starts short of the
    // tag's end takes it.
    plantFake(bytes, tag.size() - 6);
    read(bytes);
    expectAudioAt(tag.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TagVersions,
    testing::Values(VersionCase{"Version2", 2, 0, 0, false}, VersionCase{"Version3", 3, 0, 0, false},
                    VersionCase{"Version4", 4, 0, 0, false},
                    VersionCase{"Version4Footer", 4, 0, 0x10, true},
                    VersionCase{"Version4AllFlags", 4, 0, 0xF0, true},
                    // 0x10 is the footer flag of version 4 only.
                    VersionCase{"Version3Flag10", 3, 0, 0x10, false},
                    VersionCase{"Version2Flag10", 2, 0, 0x10, false},
                    VersionCase{"RevisionFE", 3, 0xFE, 0, false}),
    [](const auto &p) { return std::string(p.param.what); });

TEST_F(Id3v2Scan, TagsOneAfterAnotherArePassedInTurn)
{
    QByteArray first = id3v2Header(4, 0, 0x10, syncsafe(3000)) + noise(3000, 1) + "3DI" +
                       id3v2Header(4, 0, 0x10, syncsafe(3000)).mid(3);
    plantFake(first, 1000);
    QByteArray second = id3v2(2500, 2);
    plantFake(second, 700);
    // A second tag whose size is damaged is scanned through from the end of the first;
    // its size, taken as seven bits a byte, would end it inside the first audio frame.
    const QByteArray damaged = id3v2Header(3, 0, 0, syncsafe(1500) | 0x80) + QByteArray(990, '\0');
    struct Case {
        const char *what;
        QByteArray tags;
        qsizetype audioAt;
    };
    const Case cases[] = {
        {"two tags", first + second, first.size() + second.size()},
        {"three tags", first + second + first, 2 * first.size() + second.size()},
        {"padding behind the tag", first + QByteArray(100, '\0'), first.size() + 100},
        {"a damaged second tag", first + damaged, first.size() + damaged.size()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        read(c.tags + audio());
        expectAudioAt(c.audioAt);
    }
}

TEST_F(Id3v2Scan, DamagedTagIsScannedFromTheStart)
{
    // A tag header, 990 zero bytes, then the audio at 1000. Each header's size, taken
    // as seven bits a byte, would put the tag's end at 2000, inside the second audio
    // frame; a scan starting there would find the third frame.
    const int audioAt = 1000;
    const int fileSize = audioAt + 4 * AudioFrame;
    struct Case {
        const char *what;
        QByteArray header;
    };
    const Case cases[] = {
        {"size byte 2 with its top bit", id3v2Header(3, 0, 0, syncsafe(1990) | 0x8000)},
        {"size byte 3 with its top bit", id3v2Header(3, 0, 0, syncsafe(1990) | 0x80)},
        {"size byte 0 with its top bit", id3v2Header(4, 0, 0, syncsafe(1990) | 0x80000000)},
        {"largest size", id3v2Header(3, 0, 0, 0x7F7F7F7F)},
        {"ends one byte past the file", id3v2Header(3, 0, 0, syncsafe(fileSize - 10 + 1))},
        {"footer ends past the file", id3v2Header(4, 0, 0x10, syncsafe(fileSize - 10 - 5))},
        {"version 5", id3v2Header(5, 0, 0, syncsafe(1990))},
        {"version 1", id3v2Header(1, 0, 0, syncsafe(1990))},
        {"revision FF", id3v2Header(3, 0xFF, 0, syncsafe(1990))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        read(c.header + QByteArray(audioAt - 10, '\0') + audio());
        expectAudioAt(audioAt);
    }
}

TEST_F(Id3v2Scan, TagReachingTheEndOfTheFileLeavesNoHeader)
{
    // Nothing of the tag is scanned, and the few bytes behind it hold no frame.
    for (int behind : {0, 3, 4}) {
        SCOPED_TRACE(behind);
        QByteArray bytes = id3v2(3000) + QByteArray(behind, '\xFF');
        plantFake(bytes, 1000);
        read(bytes);
        EXPECT_FALSE(mpeg.IsValid());
        EXPECT_EQ(mpeg.BitRate(), 0);
        EXPECT_EQ(mpeg.HeaderOffset(), bytes.size() - 4);
        EXPECT_EQ(mpeg.FileLength(), bytes.size());
        EXPECT_EQ(dispatches, bytes.size() / 300);
    }
}
