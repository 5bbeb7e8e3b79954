// The ID3v1 tag at the end of a confirmed file: cleaning of its fields, the track
// byte, the genre names.
#include "MpegBytes.h"
#include "mpeginfo/MPEGAudio.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zelbar;
using namespace mpegbytes;

namespace {

// Each test writes a file of three 417-byte MPEG 1 Layer III frames at 128 kbit/s followed by a
// 128-byte ID3v1 tag. The file is read only after the header at 417 confirms the one at 0, so the
// tag in the last 128 bytes is looked for.
class TagFile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // An ASSERT inside this void helper only returns from the helper. If the file does not read as
    // valid, the calling test goes on and its own expectations fail as well.
    void readTag(const Tag &tag, const QString &name = QStringLiteral("song.mp3"))
    {
        const QString file =
            fixtures::writeFile(dir.path(), name, frames(Mpeg1L3_128, 417, 3) + tagBytes(tag));
        mpeg.SetFileName(path(file));
        ASSERT_TRUE(mpeg.IsValid());
    }
    QTemporaryDir dir;
    // The loops below reuse this one object for several reads, so each SetFileName must replace
    // every field left by the previous file.
    TMPEGAudio mpeg;
};

} // namespace

// "what" becomes the instance's name suffix. "raw" is placed byte for byte into a 30-byte field
// with zeros after it. "cleaned" is what every text accessor must return.
struct FieldCase {
    const char *what;
    QByteArray raw;
    std::string cleaned;
};

class TitleCleaning : public TagFile, public testing::WithParamInterface<FieldCase> {};

// Title, artist, album and comment are cleaned alike.
TEST_P(TitleCleaning, TextFieldsAreCutAtZeroAndLoseTrailingBlanks)
{
    Tag tag;
    tag.title = tag.artist = tag.album = GetParam().raw;
    // The comment is cut to 28 bytes so that bytes 125 and 126 stay zero. A full 30-byte comment
    // would also give its last byte as the track, as the track test below shows.
    tag.comment = GetParam().raw.left(28);
    readTag(tag);
    EXPECT_EQ(mpeg.TagMarker(), "TAG");
    EXPECT_EQ(mpeg.Title(), GetParam().cleaned);
    EXPECT_EQ(mpeg.Artist(), GetParam().cleaned);
    EXPECT_EQ(mpeg.Album(), GetParam().cleaned);
    EXPECT_EQ(mpeg.Comment(), GetParam().cleaned.substr(0, 28));
}

// The cases with an explicit length keep the bytes behind the zero. Cutting happens before
// trimming: "Song   \0 x" is cut to "Song   " and then trimmed to "Song". In the Latin1 case,
// bytes E9 and C0 come back as two-byte UTF-8 sequences, so the fields are read as Latin-1.
INSTANTIATE_TEST_SUITE_P(
    Rules, TitleCleaning,
    testing::Values(
        FieldCase{"TrailingBlanks", "Song" + QByteArray(26, ' '), "Song"},
        FieldCase{"LeadingBlanksStay", "  Song", "  Song"},
        FieldCase{"CutAtFirstZero", QByteArray("AB\0CD  EF", 9), "AB"},
        FieldCase{"BlanksBeforeZero", QByteArray("Song   \0 x", 10), "Song"},
        FieldCase{"ZeroPadded", "Song", "Song"},
        FieldCase{"Empty", "", ""},
        FieldCase{"OnlyBlanks", QByteArray(30, ' '), ""},
        FieldCase{"FullWidth", "123456789012345678901234567890", "123456789012345678901234567890"},
        FieldCase{"Latin1", "Caf\xE9 \xC0 la", "Caf\xC3\xA9 \xC3\x80 la"}),
    [](const auto &p) { return std::string(p.param.what); });

// The year is the four bytes at offset 93. They are cut at the first zero but never trimmed: four
// blanks stay four blanks, and a zero in the first byte gives an empty year.
TEST_F(TagFile, YearIsCutAtZeroButNotTrimmed)
{
    struct Case {
        QByteArray raw;
        std::string year;
    };
    const Case cases[] = {{"    ", "    "}, {QByteArray("99\0\0", 4), "99"}, {"1999", "1999"},
                          {" 99 ", " 99 "}, {QByteArray("\0" "123", 4), ""}};
    for (const Case &c : cases) {
        Tag tag;
        tag.year = c.raw;
        readTag(tag);
        EXPECT_EQ(mpeg.Year(), c.year);
    }
}

TEST_F(TagFile, TrackIsTheCommentsLastByte)
{
    // ID3v1.1: byte 125 zero, byte 126 the track; the comment stops before them.
    Tag v11;
    v11.comment = "A comment of 28 characters..";
    v11.track = 7;
    readTag(v11);
    EXPECT_EQ(mpeg.Track(), 7);
    EXPECT_EQ(mpeg.Comment(), "A comment of 28 characters..");

    // The older form: 30 characters of comment, and the last one's code as track.
    Tag v10;
    v10.comment = "Thirty characters of comment!Z";
    readTag(v10);
    EXPECT_EQ(mpeg.Comment(), "Thirty characters of comment!Z");
    // 'Z' compares as its character code, because Track() holds the byte as a number.
    EXPECT_EQ(mpeg.Track(), 'Z');

    // Byte 125 not zero: the track is byte 126 all the same.
    Tag both;
    both.comment = QByteArray(28, 'c') + "x\x05";
    readTag(both);
    EXPECT_EQ(mpeg.Track(), 5);
    // Here the comment keeps all 30 bytes, even though the track is also taken from byte 126.
    EXPECT_EQ(mpeg.Comment(), std::string(28, 'c') + "x\x05");
}

// Any marker other than exactly "TAG" rejects the whole tag, even though a title and genre 17 were
// written. The marker then reads "BAD", the title falls back to the file name, and the other
// fields take their no-tag defaults.
TEST_F(TagFile, MarkerMustBeCapitalTag)
{
    for (const QByteArray &marker : {QByteArray("tag"), QByteArray("TAg"), QByteArray("TA\0", 3)}) {
        Tag tag;
        tag.marker = marker;
        tag.title = "Not a tag";
        tag.genre = 17;
        readTag(tag, QStringLiteral("lower.mp3"));
        EXPECT_EQ(mpeg.TagMarker(), "BAD");
        EXPECT_EQ(mpeg.Title(), "lower.mp3");
        EXPECT_EQ(mpeg.Artist(), "[notag]");
        EXPECT_EQ(mpeg.Album(), "[notag]");
        EXPECT_EQ(mpeg.Comment(), "[notag]");
        EXPECT_EQ(mpeg.Year(), "    ");
        EXPECT_EQ(mpeg.Genre(), 255);
        EXPECT_EQ(mpeg.Track(), 0);
    }
}

TEST_F(TagFile, UntaggedFileWithALongNameGetsThirtyCharactersOfIt)
{
    Tag none;
    none.marker = "XXX";
    readTag(none, QStringLiteral("A rather long file name for a song.mp3"));
    // The 30 characters include the trailing blank: the file-name title is cut but not trimmed.
    EXPECT_EQ(mpeg.Title(), "A rather long file name for a ");
}

// Genre() returns the raw byte. Any value from 126 up names "Unknown". The expected names are
// spelled exactly as the table holds them.
TEST_F(TagFile, GenreNumbersAndNames)
{
    struct Case {
        int genre;
        const char *name;
    };
    const Case cases[] = {{0, "Blues"},         {17, "Rock"},      {67, "Psychadelic"},
                          {80, "Folk"},         {85, "Bebob"},     {125, "Dance Hall"},
                          {126, "Unknown"},     {200, "Unknown"},  {255, "Unknown"}};
    for (const Case &c : cases) {
        Tag tag;
        tag.genre = c.genre;
        readTag(tag);
        EXPECT_EQ(mpeg.Genre(), c.genre);
        EXPECT_EQ(mpeg.GenreName(), c.name) << c.genre;
    }
}

// The table is indexed 0 to 125, and every pair is compared, so an empty or repeated entry fails.
// The spot checks cover entries with punctuation.
TEST(GenreTable, HoldsOneHundredTwentySixDistinctNames)
{
    ASSERT_EQ(GenreNames.size(), 126u);
    for (std::size_t i = 0; i < GenreNames.size(); ++i) {
        EXPECT_FALSE(GenreNames[i].empty()) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(GenreNames[i], GenreNames[j]) << i << " " << j;
    }
    EXPECT_EQ(GenreNames[14], "R&B");
    EXPECT_EQ(GenreNames[62], "Pop/Funk");
    EXPECT_EQ(GenreNames[99], "Acoustic");
    EXPECT_EQ(GenreNames[124], "Euro-House");
}
