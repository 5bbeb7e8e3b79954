// Reading whole files: the scan for the first frame header, its confirmation, the
// file facts and what a read leaves behind when it stops early.
#include "MpegBytes.h"
#include "mpeginfo/MPEGAudio.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelbar;
using namespace mpegbytes;

namespace {

// Sets a file's last-write time to a local date and time.
void setLocalMtime(const QString &file, int year, int month, int day, int hour, int minute,
                   int second)
{
    // A tm_isdst of -1 lets mktime decide whether daylight saving applies on that date. The stored
    // time then reads back as the given local wall-clock time in either season.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    // Both the access time and the modification time are set. With AT_FDCWD a relative path
    // resolves against the current folder, and flag 0 follows symlinks.
    const timespec times[2] = {{std::mktime(&t), 0}, {std::mktime(&t), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.toLocal8Bit().constData(), times, 0), 0);
}

// The ProcessPendingMessages callback counts dispatches. read resets the count before SetFileName,
// so the count covers one read only.
class ReadFile : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        mpeg.ProcessPendingMessages = [this] { ++dispatches; };
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        return fixtures::writeFile(dir.path(), name, bytes);
    }
    // Reads the file into the object and returns its path.
    QString read(const QString &name, const QByteArray &bytes)
    {
        const QString file = write(name, bytes);
        dispatches = 0;
        mpeg.SetFileName(path(file));
        return file;
    }

    QTemporaryDir dir;
    TMPEGAudio mpeg;
    int dispatches = 0;
};

} // namespace

// The header stands at byte 0, so it is found before the 300th byte and no dispatch happens.
// FileLength is 10 × 417 = 4170. The last 128 bytes are frame zeros without "TAG", so the title is
// the file name.
TEST_F(ReadFile, HeaderAtTheStartIsReadWithoutDispatching)
{
    const QString file = read("plain.mp3", frames(Mpeg1L3_128, 417, 10));
    EXPECT_EQ(mpeg.HeaderOffset(), 0);
    EXPECT_TRUE(mpeg.IsValid());
    EXPECT_EQ(mpeg.Version(), 1);
    EXPECT_EQ(mpeg.Layer(), 3);
    EXPECT_EQ(mpeg.BitRate(), 128);
    EXPECT_EQ(mpeg.SampleRate(), 44100);
    EXPECT_EQ(mpeg.Mode(), 1);
    EXPECT_TRUE(mpeg.ErrorProt());
    EXPECT_TRUE(mpeg.Original());
    EXPECT_FALSE(mpeg.Padding());
    EXPECT_EQ(mpeg.FrameLength(), 417);
    EXPECT_EQ(mpeg.FileLength(), 4170);
    EXPECT_EQ(mpeg.FileName(), path(file));
    EXPECT_NE(mpeg.FileAge(), 0);
    EXPECT_EQ(dispatches, 0);
    // A confirmed file without a tag shows its file name as title.
    EXPECT_EQ(mpeg.TagMarker(), "BAD");
    EXPECT_EQ(mpeg.Title(), "plain.mp3");
}

// prefix goes in front of four 128 kbit/s frames, and offset is where the header must then be
// found.
struct SkipCase {
    const char *what;
    QByteArray prefix;
    int offset;
};

class ScanSkips : public ReadFile, public testing::WithParamInterface<SkipCase> {};

TEST_P(ScanSkips, InvalidHeadersAreStepOverByteByByte)
{
    read("skip.mp3", GetParam().prefix + frames(Mpeg1L3_128, 417, 4));
    EXPECT_TRUE(mpeg.IsValid());
    EXPECT_EQ(mpeg.HeaderOffset(), GetParam().offset);
    EXPECT_EQ(mpeg.BitRate(), 128);
}

// In every case the expected offset equals the prefix length. Each rejected four-byte word is left
// one byte at a time until the real frames begin. For the ID3v2 block, the 5000 bytes are passed
// before the header at 5000.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanSkips,
    testing::Values(SkipCase{"FfBitRate15", QByteArray(1, '\xFF'), 1},  // FF FF FB 90
                    SkipCase{"Version01", word(0xFFEB9064), 4},
                    SkipCase{"Layer00", word(0xFFF99064), 4},
                    SkipCase{"BitRate0", word(0xFFFB0064), 4},
                    SkipCase{"BitRate15", word(0xFFFBF064), 4},
                    SkipCase{"SampleRate3", word(0xFFFB9C64), 4},
                    SkipCase{"Zeros", QByteArray(1000, '\0'), 1000},
                    SkipCase{"Id3v2Block", id3v2(5000), 5000}),
    [](const auto &p) { return std::string(p.param.what); });

// Dispatches come at byte counts 300, 600, 900 and so on. With 597 zeros, the header ends on the
// 601st byte: only 300 and 600 dispatch, giving 2. With 1000 zeros, 300, 600 and 900 dispatch,
// giving 3, and the offset is 1000 − 4.
TEST_F(ReadFile, DispatchesOnEveryThreeHundredthByteRead)
{
    struct Case {
        QByteArray bytes;
        int dispatches;
        int offset;
    };
    const Case cases[] = {
        {frames(Mpeg1L3_128, 417, 3), 0, 0},
        // The header's last byte is the 600th read: the pass that reads it and the pass
        // that decodes it both stand at 600.
        {QByteArray(596, '\0') + frames(Mpeg1L3_128, 417, 3), 3, 596},
        {QByteArray(597, '\0') + frames(Mpeg1L3_128, 417, 3), 2, 597},
        // No header: read to the end, HeaderOffset names the last four bytes.
        {QByteArray(1000, '\0'), 3, 996},
    };
    for (const Case &c : cases) {
        read("dispatch.mp3", c.bytes);
        EXPECT_EQ(dispatches, c.dispatches) << c.bytes.size();
        EXPECT_EQ(mpeg.HeaderOffset(), c.offset) << c.bytes.size();
    }
}

// 300000 bytes of tag give 300000 / 300 = 1000 dispatches. Duration uses the whole file length,
// tag included. That is 308468 bytes × 8 / 128000 = 19 seconds after integer division.
TEST_F(ReadFile, LargeId3v2PictureInFrontIsScannedThrough)
{
    QByteArray bytes = id3v2(300000) + frames(Mpeg1L3_128, 417, 20);
    Tag tag;
    tag.title = "Behind the picture";
    bytes += tagBytes(tag);
    read("picture.mp3", bytes);
    EXPECT_TRUE(mpeg.IsValid());
    EXPECT_EQ(mpeg.HeaderOffset(), 300000);
    EXPECT_EQ(mpeg.Title(), "Behind the picture");
    EXPECT_EQ(dispatches, 1000);
    EXPECT_EQ(mpeg.Duration(), bytes.size() * 8 / 128000);
}

// 9593 frames make 4000281 bytes, cut to 4000000, so the last frame is short. 4000000 × 8 / 128000
// = 250 exactly.
TEST_F(ReadFile, FourMillionBytesAt128kHaveDuration250)
{
    QByteArray bytes = frames(Mpeg1L3_128, 417, 4000000 / 417 + 1);
    bytes.truncate(4000000);
    read("long.mp3", bytes);
    EXPECT_TRUE(mpeg.IsValid());
    EXPECT_EQ(mpeg.FileLength(), 4000000);
    EXPECT_EQ(mpeg.Duration(), 250);
}

// realLength is the spacing of the written frames, and frameLength is what FrameLength() reports.
// Where they differ, such as 448 against 1344 or 208 against 417, the second header is still
// looked for at realLength. A step of frameLength would land in the 3000 zeros and leave the file
// invalid.
TEST_F(ReadFile, NextHeaderIsLookedForWhereTheRealFrameEnds)
{
    struct Case {
        const char *what;
        std::uint32_t header;
        int realLength;
        int frameLength;  // the record's formula
    };
    const Case cases[] = {
        {"mpeg1 layer3 128k", Mpeg1L3_128, 417, 417},
        {"mpeg1 layer2 192k 48k", 0xFFFDA400, 576, 576},
        {"mpeg1 layer1 448k 48k", 0xFFFFE400, 448, 1344},
        {"mpeg2 layer1 144k 24k", 0xFFF79400, 288, 864},
        {"mpeg2 layer2 64k 22050", 0xFFF58000, 417, 417},
        {"mpeg2 layer3 64k 22050", 0xFFF38000, 208, 417},
        {"mpeg2.5 layer3 8k 8000", 0xFFE31800, 72, 144},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Two frames behind two zero bytes, then silence: only the real length finds the
        // second header.
        read("frames.mp3",
             QByteArray(2, '\0') + frames(c.header, c.realLength, 2) + QByteArray(3000, '\0'));
        EXPECT_TRUE(mpeg.IsValid());
        EXPECT_EQ(mpeg.HeaderOffset(), 2);
        EXPECT_EQ(mpeg.FrameLength(), c.frameLength);
    }
}

// The confirming 192 kbit/s header at 417 supplies the reported bit rate and frame length.
// HeaderOffset still names the first header at 0.
TEST_F(ReadFile, SecondHeaderConfirmsAndItsValuesStay)
{
    QByteArray bytes = frames(Mpeg1L3_128, 417, 1) + frames(Mpeg1L3_192, 626, 3);
    read("vbr.mp3", bytes);
    EXPECT_TRUE(mpeg.IsValid());
    EXPECT_EQ(mpeg.HeaderOffset(), 0);
    EXPECT_EQ(mpeg.BitRate(), 192);
    EXPECT_EQ(mpeg.FrameLength(), 626);
}

// In the first two cases a valid "TAG" block sits at the end, yet the title is "[notag]" and not
// the file name. The tag is read only for a confirmed header. The file facts (name, length, age)
// are still set.
TEST_F(ReadFile, UnconfirmedHeaderLeavesTheFileInvalid)
{
    Tag tag;
    tag.title = "Never read";
    const QByteArray withTag = tagBytes(tag);
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"nothing one frame on", frames(Mpeg1L3_128, 417, 1) + QByteArray(1000, '\0') + withTag},
        {"invalid header one frame on",
         frames(Mpeg1L3_128, 417, 1) + word(0xFFFBF064) + QByteArray(500, '\0') + withTag},
        {"file ends inside the second header", frames(Mpeg1L3_128, 417, 1) + QByteArray(3, '\xFF')},
        {"file ends with the first frame", frames(Mpeg1L3_128, 417, 1)},
    };
    for (const Case &c : cases) {
        const QString file = read("single.mp3", c.bytes);
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(mpeg.IsValid());
        EXPECT_EQ(mpeg.Duration(), 0);
        EXPECT_EQ(mpeg.BitRate(), 0);
        EXPECT_EQ(mpeg.Version(), 0);
        EXPECT_EQ(mpeg.TagMarker(), "BAD");
        EXPECT_EQ(mpeg.Title(), "[notag]");
        EXPECT_EQ(mpeg.VolumeLabel(), "");
        EXPECT_EQ(mpeg.FileName(), path(file));
        EXPECT_EQ(mpeg.FileLength(), c.bytes.size());
        EXPECT_NE(mpeg.FileAge(), 0);
        // The scan went on to the end and names the last four bytes.
        EXPECT_EQ(mpeg.HeaderOffset(), c.bytes.size() - 4);
    }
}

// The word at 0 expects its next header at 417, where there are only zeros. The scan then resumes
// one byte on and finds the real stream at 4 + 996 = 1000.
TEST_F(ReadFile, ScanGoesOnPastAnUnconfirmedHeader)
{
    // A lone header-like word, then the real stream.
    read("false.mp3", word(Mpeg1L3_128) + QByteArray(996, '\0') + frames(Mpeg1L3_192, 626, 3));
    EXPECT_TRUE(mpeg.IsValid());
    EXPECT_EQ(mpeg.HeaderOffset(), 1000);
    EXPECT_EQ(mpeg.BitRate(), 192);
}

// All three sizes hold both headers, at 0 and 96. At 128 bytes or fewer no tag is looked for and
// the title stays "[notag]". At 129 the last 128 bytes, 1 to 128, are checked, hold no "TAG", and
// the title becomes the file name.
TEST_F(ReadFile, FilesOf128BytesOrLessAreNotSearchedForATag)
{
    // Frames of 96 bytes: the second header stands at 96, inside a file of 128.
    const QByteArray two = frames(Mpeg1L3_32_48k, 96, 2);
    struct Case {
        int size;
        const char *title;
    };
    const Case cases[] = {{100, "[notag]"}, {128, "[notag]"}, {129, "small.mp3"}};
    for (const Case &c : cases) {
        read("small.mp3", two.left(c.size));
        EXPECT_TRUE(mpeg.IsValid()) << c.size;
        EXPECT_EQ(mpeg.Title(), c.title) << c.size;
    }
}

// The first read sets FileDate to 2021 and the offset to 10. Files of 0, 1 or 5 bytes then zero
// the length, age and offset but keep that FileDate.
TEST_F(ReadFile, FiveBytesOrFewerAreOpenedAndNothingIsRead)
{
    const QString first = write("first.mp3", QByteArray(10, '\0') + frames(Mpeg1L3_128, 417, 3));
    setLocalMtime(first, 2021, 3, 4, 5, 6, 8);
    mpeg.SetFileName(path(first));
    ASSERT_EQ(mpeg.HeaderOffset(), 10);
    const FileDateTime firstDate = mpeg.FileDate();
    ASSERT_EQ(firstDate.Year, 2021);

    for (int size : {0, 1, 5}) {
        const QString file = read("tiny.mp3", QByteArray(size, '\xFF'));
        EXPECT_EQ(mpeg.FileName(), path(file));
        EXPECT_EQ(mpeg.FileLength(), 0) << size;
        EXPECT_EQ(mpeg.FileAge(), 0) << size;
        EXPECT_EQ(mpeg.HeaderOffset(), 0) << size;
        EXPECT_EQ(mpeg.FileDate(), firstDate) << size;
        EXPECT_EQ(mpeg.Title(), "[notag]");
        EXPECT_FALSE(mpeg.IsValid());
    }
    // Six bytes are a file to scan: its facts are read.
    read("six.mp3", QByteArray(6, '\0'));
    EXPECT_EQ(mpeg.FileLength(), 6);
    EXPECT_NE(mpeg.FileAge(), 0);
    EXPECT_EQ(mpeg.HeaderOffset(), 2);
}

// The title is "[not found: " plus the last path component, cut to 30 bytes. With the 12-byte
// prefix, the 35-character name keeps only its first 18 characters. "sub" does not exist, yet
// "sub/../gone.mp3" still shows "gone.mp3". An empty path gives "[not found: ]".
TEST_F(ReadFile, MissingFileTitleIsCutToThirtyCharacters)
{
    struct Case {
        QString given;
        std::string title;
    };
    const QString longName = QStringLiteral("abcdefghijklmnopqrstuvwxyz-123456.mp3").left(35);
    ASSERT_EQ(longName.size(), 35);
    const Case cases[] = {
        {dir.filePath("gone.mp3"), "[not found: gone.mp3]"},
        {dir.filePath(longName), "[not found: abcdefghijklmnopqr"},
        {dir.filePath("sub/../gone.mp3"), "[not found: gone.mp3]"},
        {dir.path(), "[not found: " + QDir(dir.path()).dirName().toStdString() + "]"},
        {QString(), "[not found: ]"},
    };
    for (const Case &c : cases) {
        mpeg.SetFileName(path(c.given));
        EXPECT_EQ(mpeg.Title(), c.title.substr(0, 30)) << c.given.toStdString();
        EXPECT_EQ(mpeg.TagMarker(), "BAD");
        EXPECT_EQ(mpeg.Artist(), "[notag]");
        EXPECT_EQ(mpeg.FileLength(), 0);
        EXPECT_EQ(mpeg.FileAge(), 0);
    }
    EXPECT_EQ(std::string("[not found: abcdefghijklmnopqr").size(), 30u);
}

// A failed read of a missing file updates the name but keeps the previous file's date and header
// offset of 77.
TEST_F(ReadFile, MissingFileKeepsFileDateAndHeaderOffset)
{
    const QString file = write("song.mp3", QByteArray(77, '\0') + frames(Mpeg1L3_128, 417, 3));
    setLocalMtime(file, 2003, 11, 22, 13, 14, 16);
    mpeg.SetFileName(path(file));
    ASSERT_TRUE(mpeg.IsValid());
    mpeg.SetFileName(path(dir.filePath("missing.mp3")));
    EXPECT_EQ(mpeg.HeaderOffset(), 77);
    EXPECT_EQ(mpeg.FileDate(), (FileDateTime{2003, 11, 22, 13, 14, 16}));
    EXPECT_EQ(mpeg.FileName(), path(dir.filePath("missing.mp3")));
}

// The packed value holds year − 1980 from bit 25, month from bit 21, day from bit 16, hour from
// bit 11, minute from bit 5, and seconds / 2 in the low bits. So 8 seconds become 4, and 59
// seconds become 29, which reads back as 58. 2099 gives 119 << 25, which sets bit 31. A date
// before 1980 gives −1 and a zero date, while the file stays valid.
TEST_F(ReadFile, FileAgeIsThePackedLocalWriteTime)
{
    const QString file = write("dated.mp3", frames(Mpeg1L3_128, 417, 3));
    struct Case {
        int year, month, day, hour, minute, second;
        std::int32_t age;
        FileDateTime date;
    };
    const Case cases[] = {
        {2021, 3, 4, 5, 6, 8, (41 << 25) | (3 << 21) | (4 << 16) | (5 << 11) | (6 << 5) | 4,
         {2021, 3, 4, 5, 6, 8}},
        // Odd seconds are kept to the even second below.
        {1980, 1, 1, 0, 0, 59, (1 << 21) | (1 << 16) | 29, {1980, 1, 1, 0, 0, 58}},
        // Past 2043 the year's top bit makes the value negative.
        {2099, 12, 31, 23, 59, 58,
         std::int32_t(std::uint32_t(119) << 25 | 12 << 21 | 31 << 16 | 23 << 11 | 59 << 5 | 29),
         {2099, 12, 31, 23, 59, 58}},
        // Before 1980 there is no packed value; the date is the zero date.
        {1975, 6, 1, 12, 0, 0, -1, FileDateTime{}},
    };
    for (const Case &c : cases) {
        setLocalMtime(file, c.year, c.month, c.day, c.hour, c.minute, c.second);
        mpeg.SetFileName(path(file));
        EXPECT_EQ(mpeg.FileAge(), c.age) << c.year;
        EXPECT_EQ(mpeg.FileDate(), c.date) << c.year;
        EXPECT_TRUE(mpeg.IsValid()) << c.year;
    }
}

TEST_F(ReadFile, RelativePathsAreExpandedAgainstTheCurrentFolder)
{
    write("here.mp3", frames(Mpeg1L3_128, 417, 3));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // "sub" does not exist here, yet the path still resolves to here.mp3 in the temporary folder.
    mpeg.SetFileName("./sub/../here.mp3");
    // The folder is restored before any expectation, so a failing check cannot leave later tests
    // in the temporary folder.
    QDir::setCurrent(before);
    // canonicalPath is compared because the temporary folder's path may pass through a symlink.
    EXPECT_EQ(mpeg.FileName(), path(QDir(dir.path()).canonicalPath() + "/here.mp3"));
    EXPECT_TRUE(mpeg.IsValid());
    EXPECT_EQ(mpeg.GetFileName(), mpeg.FileName());
}

// Each é is two UTF-8 bytes. The cut counts characters, so no character is split, and 60 bytes
// remain.
TEST_F(ReadFile, LongNonAsciiFileNamesAreCutByCharacters)
{
    // 34 characters of two bytes each: the title keeps 30 characters, 60 bytes.
    const QString name = QString(30, QChar(0x00E9)) + QStringLiteral(".mp3");
    read(name, frames(Mpeg1L3_128, 417, 3));
    EXPECT_EQ(QString::fromStdString(mpeg.Title()), QString(30, QChar(0x00E9)));
}

// SetFileName returns for a FIFO with no writer instead of waiting on it. The FIFO reads as an
// empty, untagged, invalid file.
TEST_F(ReadFile, NamedPipeIsNoSongAndDoesNotBlock)
{
    const QString fifo = dir.filePath("pipe.mp3");
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    mpeg.SetFileName(path(fifo));
    EXPECT_FALSE(mpeg.IsValid());
    EXPECT_EQ(mpeg.FileLength(), 0);
    EXPECT_EQ(mpeg.Title(), "[notag]");
}

// chmod 0 stops an ordinary user from opening the file. A user who can still open it, such as
// root, skips the test.
TEST_F(ReadFile, UnreadableFileKeepsItsNameAndResetValues)
{
    const QString file = write("locked.mp3", frames(Mpeg1L3_128, 417, 3));
    ASSERT_EQ(chmod(file.toLocal8Bit().constData(), 0), 0);
    const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
    if (fd >= 0) {
        ::close(fd);
        GTEST_SKIP() << "this user reads files without read permission";
    }
    mpeg.SetFileName(path(file));
    EXPECT_EQ(mpeg.FileName(), path(file));
    EXPECT_EQ(mpeg.Title(), "[notag]");
    EXPECT_EQ(mpeg.FileLength(), 0);
    EXPECT_EQ(mpeg.HeaderOffset(), 0);
}

// The last qualifying candidate is taken. st_size above 5 keeps it out of the tiny-file path, and
// reading fewer bytes than the stated size throws StreamReadError. FileName is already set when it
// throws.
TEST_F(ReadFile, FileShorterThanItsSizeIsAReadError)
{
    // sysfs files state a size of 4096 and hold a few bytes.
    const char *candidates[] = {"/sys/kernel/mm/transparent_hugepage/enabled",
                                "/sys/devices/system/cpu/online", "/sys/kernel/profiling"};
    const char *chosen = nullptr;
    for (const char *candidate : candidates) {
        struct stat st;
        if (stat(candidate, &st) == 0 && st.st_size > 5 &&
            fixtures::readFile(candidate).size() < st.st_size)
            chosen = candidate;
    }
    if (!chosen)
        GTEST_SKIP() << "no file here that is shorter than its size";
    EXPECT_THROW(mpeg.SetFileName(chosen), StreamReadError);
    EXPECT_EQ(mpeg.FileName(), chosen);
    // The object stays usable.
    read("after.mp3", frames(Mpeg1L3_128, 417, 3));
    EXPECT_TRUE(mpeg.IsValid());
}

// The 1000 leading zeros make the outer scan dispatch at 300, 600 and 900. The flag limits the
// nested read of inner.mp3 to the first dispatch. The nested read sees the inner file's values,
// and after the outer read ends, every value is the outer file's again.
TEST_F(ReadFile, NestedReadFromADispatchDoesNotDisturbTheScan)
{
    Tag outerTag, innerTag;
    outerTag.title = "Outer";
    innerTag.title = "Inner";
    const QString outer =
        write("outer.mp3", QByteArray(1000, '\0') + frames(Mpeg1L3_128, 417, 3) + tagBytes(outerTag));
    const QString inner = write("inner.mp3", frames(Mpeg1L3_192, 626, 3) + tagBytes(innerTag));

    bool nested = false;
    std::string seenInside;
    int bitRateInside = 0;
    mpeg.ProcessPendingMessages = [&] {
        if (nested)
            return;
        nested = true;
        mpeg.SetFileName(path(inner));
        seenInside = mpeg.Title();
        bitRateInside = mpeg.BitRate();
    };
    mpeg.SetFileName(path(outer));
    EXPECT_TRUE(nested);
    EXPECT_EQ(seenInside, "Inner");
    EXPECT_EQ(bitRateInside, 192);
    EXPECT_EQ(mpeg.Title(), "Outer");
    EXPECT_EQ(mpeg.FileName(), path(outer));
    EXPECT_EQ(mpeg.HeaderOffset(), 1000);
    EXPECT_EQ(mpeg.BitRate(), 128);
}

TEST_F(ReadFile, VolumeLabelOfAFileIsThatOfItsFileSystem)
{
    const QString file = write("label.mp3", frames(Mpeg1L3_128, 417, 3));
    mpeg.SetFileName(path(file));
    // The label is the file system's label cut to 20 characters.
    EXPECT_EQ(mpeg.VolumeLabel(), DriveVolumeLabel(path(file)).substr(0, 20));
}

// A new object holds empty strings and zeros. ClearInfo sets the no-tag defaults: "BAD",
// "[notag]", four blanks, genre 255 and track 0. It also resets Selected from 3 to 0 and empties
// FileName. Genre 255 names "Unknown".
TEST(Record, NewObjectAndClearInfo)
{
    TMPEGAudio mpeg;
    EXPECT_EQ(mpeg.TagMarker(), "");
    EXPECT_EQ(mpeg.Genre(), 0);
    EXPECT_EQ(mpeg.HeaderOffset(), 0);
    EXPECT_EQ(mpeg.FormatTemplate(), "");
    EXPECT_EQ(mpeg.FormattedText(), "");
    EXPECT_FALSE(mpeg.IsValid());

    mpeg.SetSelected(3);
    mpeg.ClearInfo();
    const TMPEGFileInfo &r = mpeg.FileInfo();
    EXPECT_EQ(r.TagMarker, "BAD");
    EXPECT_EQ(r.Title, "[notag]");
    EXPECT_EQ(r.Artist, "[notag]");
    EXPECT_EQ(r.Album, "[notag]");
    EXPECT_EQ(r.Year, "    ");
    EXPECT_EQ(r.Comment, "[notag]");
    EXPECT_EQ(r.Genre, 255);
    EXPECT_EQ(r.Track, 0);
    EXPECT_EQ(r.Selected, 0);
    EXPECT_EQ(r.FileName, "");
    EXPECT_EQ(mpeg.GenreName(), "Unknown");
}
