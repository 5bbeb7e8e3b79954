// Statistics rows and "Statistics.INF": the columns of a row, the name a song is
// counted under, counting, both sorts, and reading and writing the file, damaged and
// large files included.
#include "platform/ClassLibError.h"
#include "platform/text/LocalText.h"
#include "player/formats/StatisticsFile.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace zelbar;

namespace {

// The name is the text before the first TAB, and the path is all the text after the second TAB,
// with any later TABs in it. A row with fewer columns gives an empty string for each missing one,
// and "\t\t" gives two empty columns.
TEST(StatisticsRows, ColumnsOfARow)
{
    const struct {
        const char *row;
        const char *name;
        const char *path;
    } cases[] = {
        {"Song\t3\t/m/Song.mp3", "Song", "/m/Song.mp3"},
        {"Song", "Song", ""},
        {"Song\t3", "Song", ""},
        {"Song\t3\t/m/a\tb.mp3", "Song", "/m/a\tb.mp3"},
        {"\t\t", "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StatRowName(QString::fromUtf8(c.row)), QString::fromUtf8(c.name)) << c.row;
        EXPECT_EQ(StatRowPath(QString::fromUtf8(c.row)), QString::fromUtf8(c.path)) << c.row;
    }
}

// The middle column is read as a signed decimal, and spaces around it are allowed, so " 10 " gives
// 10. 2147483647 is the largest value that passes. 2147483648, hex, a fraction, an empty column
// and a row with no count column all raise ClassLibError.
TEST(StatisticsRows, CountsAreDecimal32BitIntegersOrAConversionError)
{
    const struct {
        const char *row;
        int count;
    } good[] = {{"a\t3\tp", 3}, {"a\t 10 \tp", 10}, {"a\t-2\tp", -2}, {"a\t2147483647\tp", 2147483647}};
    for (const auto &c : good)
        EXPECT_EQ(StatRowCount(QString::fromUtf8(c.row)), c.count) << c.row;
    for (const char *bad : {"a\tmany\tp", "a\t\tp", "a", "a\t2147483648\tp", "a\t99999999999\tp", "a\t0x10\tp",
                            "a\t1.5\tp"}) {
        // EXPECT_THROW cannot check the message, so each bad row is tried by hand and the end of
        // the error text is checked. A row that returns a count fails the test.
        try {
            StatRowCount(QString::fromUtf8(bad));
            ADD_FAILURE() << bad << " gave a count";
        } catch (const ClassLibError &e) {
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("is not a valid integer value"))) << bad;
        }
    }
}

// A file path keeps the part after its last "/"; a stream URL the part after its last
// "\" or ":", so its host stays in the name.
TEST(StatisticsRows, TheSongNameIsThePathLessFourCharactersAfterTheLastSeparator)
{
    const struct {
        const char *path;
        const char *name;
    } cases[] = {
        {"/music/one/Song.mp3", "Song"},
        {"/music/x.mpga", "x."},
        {"/music/a:b\\c.mp3", "a:b\\c"},
        {"http://radio.example/live.mp3", "//radio.example/live"},
        {"http://other.example/live.mp3", "//other.example/live"},
        {"HTTP://radio.example/live", "//radio.example/"},
        {"ftp://host/dir\\x.mp3", "x"},
        {"udp://239.1.2.3:1234", ""},
        {"http://radio.example:8000/", "8"},
        {"https://radio.example/live.mp3", "live"},
        {"abc", ""},
        {"/m/\xf0\x9f\x8e\xb5\xf0\x9f\x8e\xb5.mp3", "\xf0\x9f\x8e\xb5\xf0\x9f\x8e\xb5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StatSongName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

// Counting adds one to the middle column and puts the new path in place of the old one. At
// 2147483647 the count stays put. A count that does not read as a number throws ClassLibError
// rather than starting again from zero.
TEST(StatisticsRows, CountingRaisesTheCountAndKeepsTheLastPath)
{
    EXPECT_EQ(CountedStatRow(QStringLiteral("Song\t1\t/a/Song.mp3"), QStringLiteral("/b/Song.mp3")),
              QStringLiteral("Song\t2\t/b/Song.mp3"));
    EXPECT_EQ(CountedStatRow(QStringLiteral("Song\t2147483647\t/a"), QStringLiteral("/b")),
              QStringLiteral("Song\t2147483647\t/b"))
        << "the count stays at the largest value instead of turning negative";
    EXPECT_THROW(CountedStatRow(QStringLiteral("Song\tx\t/a"), QStringLiteral("/b")), ClassLibError);
}

// Higher counts come first, and "10" goes before "3", so counts are compared as numbers, not as
// text. Equal counts keep the order the sort by name gives them.
TEST(StatisticsRows, SortingByNumberGivesTheHighestFirstAndNameOrderAmongEquals)
{
    QStringList rows{QStringLiteral("b\t3\t/b"), QStringLiteral("a\t10\t/a"), QStringLiteral("c\t3\t/c")};
    SortStatRowsByNumber(rows);
    EXPECT_EQ(rows, (QStringList{QStringLiteral("a\t10\t/a"), QStringLiteral("b\t3\t/b"), QStringLiteral("c\t3\t/c")}));

    QStringList mixed{QStringLiteral("d\t1\t/d"), QStringLiteral("B\t5\t/b"), QStringLiteral("a\t1\t/a"),
                      QStringLiteral("C\t5\t/c")};
    SortStatRowsByNumber(mixed);
    EXPECT_EQ(mixed, (QStringList{QStringLiteral("B\t5\t/b"), QStringLiteral("C\t5\t/c"), QStringLiteral("a\t1\t/a"),
                                  QStringLiteral("d\t1\t/d")}));

    // The sort by name ignores case: "a" comes before "B" and "C", and the counts play no part.
    QStringList byName = mixed;
    SortStatRowsByName(byName);
    EXPECT_EQ(byName, (QStringList{QStringLiteral("a\t1\t/a"), QStringLiteral("B\t5\t/b"), QStringLiteral("C\t5\t/c"),
                                   QStringLiteral("d\t1\t/d")}));

    // A damaged count stops the sort by number after the sort by name.
    QStringList damaged{QStringLiteral("z\t1\t/z"), QStringLiteral("y\tjunk\t/y")};
    EXPECT_THROW(SortStatRowsByNumber(damaged), ClassLibError);
    // The sort by name had finished before the count failed, so the rows stay in name order, with
    // "y" first, not in the order given.
    EXPECT_EQ(damaged, (QStringList{QStringLiteral("y\tjunk\t/y"), QStringLiteral("z\t1\t/z")}));
}

// Each test gets its own temporary folder, removed with the fixture. path() only names the file in
// it and creates nothing, so each test starts with no statistics file.
class StatisticsFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("Statistics.INF")); }
};

// CR LF, LF and a lone CR each end a line. A last line without an end is still a row, and an empty
// line becomes an empty row. No line is checked for columns or numbers, and an empty file gives no
// rows and no error.
TEST_F(StatisticsFileTest, LinesBecomeRowsAsTheyStand)
{
    const struct {
        const char *what;
        QByteArray bytes;
        QStringList rows;
    } cases[] = {
        {"CR LF", "a\t1\t/a\r\nb\t2\t/b\r\n", {QStringLiteral("a\t1\t/a"), QStringLiteral("b\t2\t/b")}},
        {"LF and a last line without an end", "a\t1\t/a\nb", {QStringLiteral("a\t1\t/a"), QStringLiteral("b")}},
        {"lone CR", "a\rb\r", {QStringLiteral("a"), QStringLiteral("b")}},
        {"an empty line between", "a\r\n\r\nb\r\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"an empty file", "", {}},
        {"no TABs, no numbers", "just text\r\n", {QStringLiteral("just text")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same file, so no rows carry over from the case before.
        fixtures::writeFile(dir.path(), QStringLiteral("Statistics.INF"), c.bytes);
        const StatisticsRead read = ReadStatistics(path());
        EXPECT_TRUE(read.error.isEmpty());
        EXPECT_EQ(read.rows, c.rows);
    }
}

TEST_F(StatisticsFileTest, AMissingFileIsNoStatisticsAndAFolderIsAnError)
{
    // A missing file is the normal first start: no rows and an empty error text. A folder at the
    // same path gives no rows and a non-empty error.
    StatisticsRead read = ReadStatistics(path());
    EXPECT_TRUE(read.rows.isEmpty());
    EXPECT_TRUE(read.error.isEmpty());
    ASSERT_TRUE(QDir().mkdir(path()));
    read = ReadStatistics(path());
    EXPECT_TRUE(read.rows.isEmpty());
    EXPECT_FALSE(read.error.isEmpty());
    // Writing refuses to put anything in the folder's place, and so does removing.
    EXPECT_THROW(WriteStatistics(path(), {QStringLiteral("a\t1\t/a")}), ClassLibError);
    // An empty list means removing the file, as the round-trip test shows, and that also throws
    // instead of touching the folder.
    EXPECT_THROW(WriteStatistics(path(), {}), ClassLibError);
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

TEST_F(StatisticsFileTest, BinaryJunkIsReadWithoutHarmAndWrittenBackLineForLine)
{
    // The factor is odd, so the formula takes every byte value sixteen times in 4096 steps. Line
    // ends, NUL and bytes that are not valid UTF-8 all appear.
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919 + 13) % 256));
    fixtures::writeFile(dir.path(), QStringLiteral("Statistics.INF"), junk);
    const StatisticsRead read = ReadStatistics(path());
    EXPECT_TRUE(read.error.isEmpty());
    EXPECT_FALSE(read.rows.isEmpty());
    // Writing the same rows back, a second read must give exactly the rows the first one gave.
    WriteStatistics(path(), read.rows);
    // What was read of it reads back the same after a save.
    EXPECT_EQ(ReadStatistics(path()).rows, read.rows);
}

// Three rows: one written in an older code page, one for a song whose path holds the same
// non-UTF-8 byte, and a junk line of two bytes that are not text. Only the middle row's count
// changes.
TEST_F(StatisticsFileTest, RowsFromAnOlderCodePageKeepTheirBytesAlsoWhenCounted)
{
    // An older program wrote its code page (Latin-1); file names on Linux are bytes.
    const QByteArray other = "Ol\xe9\t4\tC:\\Music\\Ol\xe9.mp3\r\n";
    const QByteArray song = "/music/Caf\xe9.mp3";
    fixtures::writeFile(dir.path(), QStringLiteral("Statistics.INF"),
                        other + "Caf\xe9\t2\t" + song + "\r\nJunk \xff\xfe\r\n");
    const StatisticsRead read = ReadStatistics(path());
    ASSERT_EQ(read.rows.size(), 3);
    // The song at those bytes is counted under the row that names it.
    const QString played = QString::fromLocal8Bit(song); // as the player reads a path
    const QString kept = zelbar::fromLocalBytes(song);
    // QString::fromLocal8Bit does not turn the lone byte into the name the row from the file has.
    // zelbar::fromLocalBytes decodes it the way ReadStatistics decoded the row, so only that one
    // matches.
    EXPECT_NE(StatSongName(played), StatRowName(read.rows[1]));
    ASSERT_EQ(StatSongName(kept), StatRowName(read.rows[1]));
    QStringList rows = read.rows;
    // The path passed in is the fromLocalBytes string, so the row is written back with the song's
    // original bytes.
    rows[1] = CountedStatRow(rows[1], kept);
    WriteStatistics(path(), rows);
    // The count goes from 2 to 3, and the other row and the junk line go out byte for byte as they
    // were read.
    EXPECT_EQ(fixtures::readFile(path()), other + "Caf\xe9\t3\t" + song + "\r\nJunk \xff\xfe\r\n");
}

// The file mixes every line end: "a" ends in LF, "b" in CR, "c" in CR LF, the two "x" rows in LF
// and CR LF, and "d" has none. Unchanged rows keep their own end even when moved. A changed or new
// row ends in CR LF, and "d" gains CR LF only when a row follows it.
TEST_F(StatisticsFileTest, RowsKeepTheLineEndsTheyCameWithAndAnUnchangedFileIsNotWritten)
{
    const QByteArray before = "a\t1\t/a\nb\t2\t/b\rc\t3\t/c\r\nx\nx\r\nd\t4\t/d";
    const QString a = QStringLiteral("a\t1\t/a"), b = QStringLiteral("b\t2\t/b"), c = QStringLiteral("c\t3\t/c"),
                  d = QStringLiteral("d\t4\t/d"), x = QStringLiteral("x");
    struct Case {
        const char *what;
        QStringList rows;
        QByteArray after; // empty: the file is not written at all
    };
    const QList<Case> cases = {
        {"nothing counted", {a, b, c, x, x, d}, ""},
        {"a counted row ends in CR LF", {a, QStringLiteral("b\t3\t/b"), c, x, x, d},
         "a\t1\t/a\nb\t3\t/b\r\nc\t3\t/c\r\nx\nx\r\nd\t4\t/d"},
        {"sorted rows take their ends along", {d, c, b, a, x, x}, "d\t4\t/d\r\nc\t3\t/c\r\nb\t2\t/b\ra\t1\t/a\nx\nx\r\n"},
        {"a new row", {a, b, c, x, x, d, QStringLiteral("e\t1\t/e")},
         "a\t1\t/a\nb\t2\t/b\rc\t3\t/c\r\nx\nx\r\nd\t4\t/d\r\ne\t1\t/e\r\n"},
        {"a deleted row", {a, c, x, x, d}, "a\t1\t/a\nc\t3\t/c\r\nx\nx\r\nd\t4\t/d"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fixtures::writeFile(dir.path(), QStringLiteral("Statistics.INF"), before);
        ASSERT_EQ(ReadStatistics(path()).rows, (QStringList{a, b, c, x, x, d}));
        // Both the bytes and the inode are checked, so writing identical bytes into a new file
        // also fails the unchanged case.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
        const ino_t inode = st.st_ino;
        WriteStatistics(path(), k.rows);
        if (k.after.isEmpty()) {
            EXPECT_EQ(fixtures::readFile(path()), before);
            ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
            EXPECT_EQ(st.st_ino, inode) << "the file was written";
        } else {
            EXPECT_EQ(fixtures::readFile(path()), k.after);
        }
        // Whatever was written, reading it back gives exactly the rows passed in, with duplicates
        // and order kept.
        EXPECT_EQ(ReadStatistics(path()).rows, k.rows);
    }
}

// StatRow joins name, count and path with TABs. Rows written afresh end in CR LF, the last one
// included. An empty list removes the file, and removing it again when it is already gone is no
// error.
TEST_F(StatisticsFileTest, ManyRowsRoundTripAndNoRowsRemoveTheFile)
{
    QStringList rows;
    for (int i = 0; i < 100000; ++i)
        rows << StatRow(QStringLiteral("Song %1").arg(i), i % 97, QStringLiteral("/music/Song %1.mp3").arg(i));
    WriteStatistics(path(), rows);
    const QByteArray bytes = fixtures::readFile(path());
    EXPECT_TRUE(bytes.startsWith("Song 0\t0\t/music/Song 0.mp3\r\nSong 1\t1\t"));
    EXPECT_TRUE(bytes.endsWith(".mp3\r\n"));
    EXPECT_EQ(ReadStatistics(path()).rows, rows);

    WriteStatistics(path(), {});
    EXPECT_FALSE(QFileInfo::exists(path()));
    WriteStatistics(path(), {}); // nothing there: nothing to do
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(StatisticsFileTest, ARowWithALineBreakIsLeftOutSoNoOtherLineChanges)
{
    // The middle row holds an LF. Written as it stands, it would end a line early and add a row
    // "c\t9\t/c", so it is left out whole.
    WriteStatistics(path(), {QStringLiteral("a\t1\t/a"), QStringLiteral("b\t1\t/x\nc\t9\t/c"), QStringLiteral("d\t2\t/d")});
    EXPECT_EQ(fixtures::readFile(path()), QByteArray("a\t1\t/a\r\nd\t2\t/d\r\n"));
}

// A disk that fills during the save (the file size limit cuts the write as a full
// disk does) keeps the previous file whole.
TEST_F(StatisticsFileTest, AFailedSaveKeepsThePreviousFile)
{
    // This one-row file is what the failed save must leave untouched.
    WriteStatistics(path(), {QStringLiteral("a\t1\t/a")});
    const QByteArray before = fixtures::readFile(path());
    QStringList rows;
    for (int i = 0; i < 2000; ++i)
        rows << StatRow(QStringLiteral("Song %1").arg(i), 1, QStringLiteral("/m/%1.mp3").arg(i));
    // RLIMIT_FSIZE caps every file this process writes at 1000 bytes, far less than 2000 rows
    // need. Going past the cap raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails instead, and WriteStatistics must throw.
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = old;
    tight.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    bool failed = false;
    try {
        WriteStatistics(path(), rows);
    } catch (const ClassLibError &e) {
        failed = true;
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Unable to write to ")));
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(failed);
    EXPECT_EQ(fixtures::readFile(path()), before);
}

} // namespace
