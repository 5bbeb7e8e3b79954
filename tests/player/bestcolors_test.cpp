// The named colour pairs of "ZBColors.mnu": the file form alone, without windows.
#include "player/formats/BestColors.h"
#include "platform/text/LocalText.h"
#include "support/Fixtures.h"
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace zelbar;

// Returns the file's bytes, or the text "<unreadable>" when it cannot be opened, so a comparison
// with expected contents fails instead of matching an empty result.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT_TRUE in a void helper only returns from this helper, so the calling test carries on
    // after a failed open and its later checks report the damage.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class BestColorsFile : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, so files written by one test never reach another.
    QTemporaryDir dir;
    // dir is declared before path and so is built first, which makes filePath valid here; the file
    // itself does not exist until a test writes it.
    QString path = dir.filePath(QStringLiteral("ZBColors.mnu"));
};

TEST_F(BestColorsFile, NamesAreEveryThirdLineInFileOrder)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        QStringList names;
    };
    const Case cases[] = {
        {"CR LF", "Sea\r\n12632064\r\n16777215\r\nFire\r\n255\r\n0\r\n", {"Sea", "Fire"}},
        {"LF only", "Sea\n1\n2\nFire\n3\n4\n", {"Sea", "Fire"}},
        {"no end of the last line", "Sea\r\n1\r\n2", {"Sea"}},
        {"same names kept apart", "A\r\n1\r\n2\r\nA\r\n3\r\n4\r\n", {"A", "A"}},
        {"last entry without colours", "A\r\n1\r\n2\r\nB\r\n", {"A", "B"}},
        {"blank lines count", "\r\n1\r\n2\r\n\r\n", {"", ""}},
        {"an empty file", "", {}},
        {"junk", QByteArray("\x00\xff\xfe\r\r\n\x01", 7), {zelbar::fromLocalBytes(QByteArray("\x00\xff\xfe\r", 4))}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path, c.bytes);
        // An existing regular file always yields a list, even an empty one; only a file that
        // cannot be opened as a file gives no value.
        const std::optional<QStringList> names = ReadBestColorNames(path);
        ASSERT_TRUE(names.has_value());
        EXPECT_EQ(*names, c.names);
        // Reading must leave every byte of the file as it was, line ends and junk included.
        EXPECT_EQ(readAll(path), c.bytes) << "a read changed the file";
    }
}

// Nothing exists at path at first; the folder made next has the file's name, so the same calls
// meet a directory instead of a file.
TEST_F(BestColorsFile, NoFileAndAFolderGiveNoList)
{
    EXPECT_FALSE(ReadBestColorNames(path).has_value());
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(ReadBestColorNames(path).has_value());
    // Neither adding nor removing turns the folder into something else.
    EXPECT_FALSE(AppendBestColor(path, QStringLiteral("A"), 1, 2));
    EXPECT_FALSE(RemoveBestColor(path, 0));
    EXPECT_TRUE(QFileInfo(path).isDir());
}

// Entry B shows "$FF" and "0x10" read as hexadecimal 255 and 16. C has two lines that are not
// numbers, D has no colour 2 line, and index 4 and index 1000000000 lie past the last entry. A is
// negative and is kept as it stands.
TEST_F(BestColorsFile, ColoursOfAnEntry)
{
    writeAll(path, "A\r\n12632064\r\n-16777201\r\nB\r\n$FF\r\n0x10\r\nC\r\nblue\r\n12x\r\nD\r\n7\r\n");
    struct Case {
        int index;
        std::int32_t color1, color2;
    };
    // A line that is no number, or is missing, gives white for colour 1 and black for 2.
    const Case cases[] = {{0, 12632064, -16777201}, {1, 255, 16},
                          {2, 0xFFFFFF, 0},         {3, 7, 0},
                          {4, 0xFFFFFF, 0},         {1000000000, 0xFFFFFF, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        // The pair comes back by value even when there is no entry, so the defaults white and
        // black stand in for it.
        const BestColorPair pair = ReadBestColorPair(path, c.index);
        EXPECT_EQ(pair.color1, c.color1);
        EXPECT_EQ(pair.color2, c.color2);
    }
    // A file that does not exist gives the same white and black as an index past the end.
    const BestColorPair none = ReadBestColorPair(dir.filePath(QStringLiteral("none")), 0);
    EXPECT_EQ(none.color1, 0xFFFFFF);
    EXPECT_EQ(none.color2, 0);
}

// Colours are written as signed decimal. -2147483647 - 1 spells the smallest int32 because
// 2147483648 does not fit in an int literal.
TEST_F(BestColorsFile, AddingAppendsThreeCrLfLines)
{
    ASSERT_TRUE(AppendBestColor(path, QStringLiteral("Sea"), 12632064, -2147483647 - 1));
    EXPECT_EQ(readAll(path), QByteArray("Sea\r\n12632064\r\n-2147483648\r\n"));
    // DefaultBestColorName numbers from one: index 1 gives "Zelbar Color 2", and index 2 gives
    // "Zelbar Color 3" further down.
    ASSERT_TRUE(AppendBestColor(path, DefaultBestColorName(1), 0, 255));
    EXPECT_EQ(readAll(path),
              QByteArray("Sea\r\n12632064\r\n-2147483648\r\nZelbar Color 2\r\n0\r\n255\r\n"));
    // A name pasted with line breaks stays one line; a file cut off before its last
    // line end gets one, so the new entry starts on a line of its own.
    writeAll(path, "A\r\n1\r\n2");
    // Each CR and each LF in the name becomes a space, so "two\nlines\r" is stored as "two lines
    // ". The file ended in "2" without a line end, so "\r\n" is written first.
    ASSERT_TRUE(AppendBestColor(path, QStringLiteral("two\nlines\r"), 3, 4));
    EXPECT_EQ(readAll(path), QByteArray("A\r\n1\r\n2\r\ntwo lines \r\n3\r\n4\r\n"));
    EXPECT_EQ(ReadBestColorNames(path).value(), QStringList({"A", "two lines "}));
    EXPECT_EQ(DefaultBestColorName(2), QStringLiteral("Zelbar Color 3"));
}

// An entry is taken out as its name line plus up to two colour lines. Taking out the only entry
// deletes the file. An index past the end returns false and leaves the bytes alone. In the last
// case the LF-only entry B goes, while the first name's raw bytes 0xFF 0xFE come out unchanged, so
// lines that stay are copied as bytes rather than decoded and written again.
TEST_F(BestColorsFile, RemovingTakesOutTheEntrysThreeLines)
{
    struct Case {
        const char *what;
        QByteArray before;
        int index;
        bool removed;
        QByteArray after; // "-" for a deleted file
    };
    const Case cases[] = {
        {"the middle one of three", "A\r\n1\r\n2\r\nB\r\n3\r\n4\r\nC\r\n5\r\n6\r\n", 1, true,
         "A\r\n1\r\n2\r\nC\r\n5\r\n6\r\n"},
        {"the second of two of one name", "A\r\n1\r\n2\r\nA\r\n3\r\n4\r\n", 1, true, "A\r\n1\r\n2\r\n"},
        {"the only one", "A\r\n1\r\n2\r\n", 0, true, "-"},
        {"an entry without its colours", "A\r\n1\r\n2\r\nB\r\n", 1, true, "A\r\n1\r\n2\r\n"},
        {"an index past the end", "A\r\n1\r\n2\r\n", 1, false, "A\r\n1\r\n2\r\n"},
        {"other lines keep their bytes", "\xff\xfe\r\n1\r\n2\r\nB\n3\n4\n", 1, true, "\xff\xfe\r\n1\r\n2\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(path, c.before);
        EXPECT_EQ(RemoveBestColor(path, c.index), c.removed);
        // "-" marks the cases where the whole file must be gone.
        if (c.after == "-")
            EXPECT_FALSE(QFileInfo::exists(path));
        else
            EXPECT_EQ(readAll(path), c.after);
    }
}

// The file is write-only, so it cannot be read. The names still come back as an empty list, but
// adding and removing must both refuse, since a rewrite built from nothing would wipe the file.
TEST_F(BestColorsFile, AFileThatCannotBeReadIsNeverWritten)
{
    // Permission bits do not stop root from reading. So this one test is run again under setpriv
    // as user and group 65534 with no extra groups, and the child's exit status 0 means it passed
    // there.
    if (geteuid() == 0) {
        // Root reads every file: the case runs again as another user.
        const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
        const QStringList asNobody = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                      QStringLiteral("--clear-groups")};
        // test -x, run as that user, checks that the user can execute the program; if not, the
        // case is skipped instead of failing.
        if (fixtures::run(QStringLiteral("setpriv"), asNobody + QStringList{QStringLiteral("test"),
                                                                             QStringLiteral("-x"), self}) != 0)
            GTEST_SKIP() << "the test program is not open to another user";
        EXPECT_EQ(fixtures::run(QStringLiteral("setpriv"),
                                asNobody + QStringList{self, QStringLiteral("--gtest_filter=") +
                                                                 QStringLiteral("BestColorsFile.AFileThatCannotBeReadIsNeverWritten")}),
                  0);
        return;
    }
    writeAll(path, "A\r\n1\r\n2\r\n");
    // Only the owner-write bit is left, so the owner can no longer open the file for reading.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    EXPECT_EQ(ReadBestColorNames(path).value(), QStringList());
    EXPECT_FALSE(AppendBestColor(path, QStringLiteral("B"), 3, 4));
    EXPECT_FALSE(RemoveBestColor(path, 0));
    // Read permission is given back so that readAll can check that the bytes were not touched.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readAll(path), QByteArray("A\r\n1\r\n2\r\n"));
}

// A 10 MiB line is still one name, and the entry after it is found at index 1 with colour 1 of 3.
TEST_F(BestColorsFile, ALongLineIsOneName)
{
    const QByteArray name(10 * 1024 * 1024, 'x');
    writeAll(path, name + "\r\n1\r\n2\r\nB\r\n3\r\n4\r\n");
    const QStringList names = ReadBestColorNames(path).value();
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0].size(), name.size());
    EXPECT_EQ(ReadBestColorPair(path, 1).color1, 3);
}

} // namespace
