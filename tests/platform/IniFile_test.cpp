// The profile-file rules: how values read, how writes change the file, what a
// failed write leaves behind, and how damaged files read.
#include "FileSystemFixtures.h"
#include "TestSupport.h"
#include "platform/ClassLibError.h"
#include "platform/DataFile.h"
#include "platform/IniFile.h"
#include "platform/text/LocalText.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>

using zelbar::ClassLibError;
using zelbar::IniFile;

namespace {

// Each test gets a fresh temporary folder, which goes away with the fixture. write() puts bytes
// into a file there and returns the path it gave. Tests call it again on the same name to change
// the file on disk while an IniFile object is already open on it. entries() is how the write tests
// check that a failed or skipped write left no stray file beside the one they wrote.
struct IniTest : ::testing::Test {
    QTemporaryDir dir;
    // Every test that passes no name shares "test.ini", so each loop iteration that calls it
    // starts from exactly the bytes it passes.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("test.ini"))
    {
        return fixtures::writeFile(dir.path(), name, bytes);
    }
    QStringList entries() const
    {
        // Hidden is included so that a dot-named file left behind by a write would still show up;
        // NoDotAndDotDot keeps the two folder links out of the list.
        QStringList names =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        // Sorted, so a comparison with an expected list does not depend on the order in which the
        // folder hands out its entries.
        names.sort();
        return names;
    }
};

// One text and what it must read as. Whenever the text is no whole number under the profile rule,
// the default 32896 comes back, so that default marks a rejected value.
struct IntegerCase {
    const char *value;
    int expected; // with the default 32896
};

// Hexadecimal takes a "$" or "0x"/"0X" prefix and at most eight digits, read as a 32-bit pattern,
// so "$FFFFFFFF" is -1. Decimal must fit an int: "2147483647" reads, one more falls back to 32896.
// A value that stops partway, such as "12abc", falls back as a whole rather than reading its
// leading digits.
const IntegerCase IntegerCases[] = {
    {"$0000FF", 255},
    {"$ff", 255},
    {"0x0000FF", 255},
    {"0X0000FF", 255},
    {"  $10", 16},           // blanks before a hexadecimal number
    {"$FFFFFFFF", -1},       // eight digits are a 32-bit pattern
    {"$80000000", INT_MIN},
    {"$123456789", 32896},   // nine digits
    {"$", 32896},
    {"0x", 32896},           // two characters are no hexadecimal number
    {"0x1G", 32896},
    {"-$FF", 32896},         // no sign before a hexadecimal number
    {"+$FF", 32896},
    {"-0x10", 32896},
    {"12abc", 32896},
    {"1 2", 32896},
    {"", 32896},
    {"-", 32896},
    {"+", 32896},
    {"42", 42},
    {"+5", 5},
    {"-17", -17},
    {"0012", 12},
    {"2147483647", INT_MAX},
    {"-2147483648", INT_MIN},
    {"2147483648", 32896},
    {"-2147483649", 32896},
    {"99999999999999999999999", 32896},
    {"\xd9\xa3", 32896},     // an Arabic-Indic digit is no decimal digit here
};

// Each case goes through both routes, a file read with ReadInteger and the static parseInteger, so
// the two must agree on every value. The streamed text names the case that failed.
TEST_F(IniTest, IntegersReadByTheProfileRule)
{
    for (const IntegerCase &c : IntegerCases) {
        // The same test.ini is rewritten for each case, and a new IniFile reads it, so no case
        // sees another's value.
        const QString path = write(QByteArray("[Zelbar Mask]\r\nBackColor=") + c.value + "\r\n");
        const IniFile ini(path);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Zelbar Mask"), QStringLiteral("BackColor"), 32896),
                  c.expected)
            << "value \"" << c.value << "\"";
        EXPECT_EQ(IniFile::parseInteger(QString::fromUtf8(c.value), 32896), c.expected)
            << "value \"" << c.value << "\"";
    }
}

// Trailing blanks and a tab are cut before the value is taken. A value of blanks only reads as an
// empty string, not as the default "x". ReadInteger on that empty text gives its default 7, since
// empty is no number.
TEST_F(IniTest, BlanksAroundAValueAreRemovedBeforeItIsRead)
{
    const QString path = write("[S]\r\nNum=   -12  \t\r\nAuthor=  Dorin Kasvel  \r\nEmpty=   \r\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Num"), 0), -12);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Author"), QString()),
              QStringLiteral("Dorin Kasvel"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Empty"), QStringLiteral("x")),
              QString());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("Empty"), 7), 7);
}

// ReadBool goes through the integer rule: any number other than zero is true, and zero is false,
// also as hex "$0". Text that is no number returns the caller's default, so "yes" gives true with
// default true and false with default false, and "true" with default false gives false.
TEST_F(IniTest, BooleansAreIntegersWhereAnythingButZeroIsTrue)
{
    struct Case {
        const char *value;
        bool def;
        bool expected;
    };
    const Case cases[] = {
        {"1", false, true},   {"0", true, false},  {"2", false, true},  {"-1", false, true},
        {"$0", true, false},  {"yes", true, true}, {"yes", false, false}, {"", true, true},
        {"true", false, false},
    };
    for (const Case &c : cases) {
        const IniFile ini(write(QByteArray("[S]\r\nB=") + c.value + "\r\n"));
        EXPECT_EQ(ini.ReadBool(QStringLiteral("S"), QStringLiteral("B"), c.def), c.expected)
            << "value \"" << c.value << "\" default " << c.def;
    }
}

// Section and key names match without regard to case. Within a section the first matching line
// wins, so loop=1 beats LOOP=0. A second section of the same name is never searched, so "Only"
// reads the default. A key above every section belongs to none. A line starting with ';' holds no
// key. The value is everything after the first '=', trimmed.
TEST_F(IniTest, NamesMatchInAnyCaseAndTheFirstMatchWins)
{
    const QString path = write("Loose=outside any section\r\n"
                               "[setting]\r\n"
                               "; Key=commented out\r\n"
                               "loop=1\r\n"
                               "LOOP=0\r\n"
                               "Path1 = first = with equals\r\n"
                               "[SETTING]\r\n"
                               "Loop=0\r\n"
                               "Only=in the second section of that name\r\n"
                               "[Other]\r\n"
                               "Loop=0\r\n");
    const IniFile ini(path);
    const QString s = QStringLiteral("Setting");
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("Loop"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("path1"), QString()), QStringLiteral("first = with equals"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("Key"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("Only"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("Loose"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("sEtTiNg")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Missing")));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("OTHER"), QStringLiteral("loop")));
    // Key names come back in their spelling in the file. The later "LOOP" line is not listed
    // again, because it matches "loop" without regard to case.
    EXPECT_EQ(ini.ReadSection(s), (QStringList{QStringLiteral("loop"), QStringLiteral("Path1")}));
    // The second "[SETTING]" is not listed, matching that only the first section of a name is
    // read.
    EXPECT_EQ(ini.ReadSections(), (QStringList{QStringLiteral("setting"), QStringLiteral("Other")}));
}

// Values are cut to 1023 characters after trimming. "Exact" has blanks on both sides and still
// keeps all 1023 characters. "Pair" has 1022 characters and then one that takes two UTF-16 units
// and would end at unit 1024. That whole character is dropped, leaving 1022 rather than half a
// character.
TEST_F(IniTest, AtMost1023CharactersOfAValueAreRead)
{
    const QByteArray longValue(1500, 'x');
    const QByteArray exact(1023, 'y');
    // A character outside the basic plane must not be cut in half at the limit.
    QByteArray pair(1022, 'z');
    pair += "\xF0\x9F\x8E\xB5"; // one character in two code units
    const IniFile ini(write("[S]\r\nLong=" + longValue + "\r\nExact=  " + exact + "  \r\nPair=" + pair + "\r\n"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Long"), QString()),
              QString(1023, QLatin1Char('x')));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Exact"), QString()),
              QString::fromLatin1(exact));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Pair"), QString()),
              QString(1022, QLatin1Char('z')));
}

// An existing key is rewritten in place as Key=value, keeping the file's spelling of the key
// ("maskused" lands as "MaskUsed") and losing its blanks. New keys follow the section's last key,
// before the blank line that ends it. A new section goes at the end after a blank line. Comment
// and garbage lines stay, and WriteBool writes 1 or 0.
TEST_F(IniTest, WritesKeepKeyOrderUnwrittenKeysAndOtherLines)
{
    const QString path = write("; written by hand\r\n"
                               "[Setting]\r\n"
                               "BackMask=0\r\n"
                               "  MaskUsed = old.msk\r\n"
                               "garbage line without equals\r\n"
                               "ListWidth=200\r\n"
                               "\r\n"
                               "[This Program]\r\n"
                               "By=someone\r\n");
    IniFile ini(path);
    ini.WriteString(QStringLiteral("setting"), QStringLiteral("maskused"), QStringLiteral("new.msk"));
    ini.WriteInteger(QStringLiteral("Setting"), QStringLiteral("Color1"), -5);
    ini.WriteBool(QStringLiteral("Setting"), QStringLiteral("BackMask"), true);
    ini.WriteBool(QStringLiteral("Setting"), QStringLiteral("Loop"), false);
    ini.WriteString(QStringLiteral("Equalizer"), QStringLiteral("Enabled"), QStringLiteral("1"));
    EXPECT_EQ(fixtures::readFile(path), QByteArray("; written by hand\r\n"
                                                   "[Setting]\r\n"
                                                   "BackMask=1\r\n"
                                                   "MaskUsed=new.msk\r\n"
                                                   "garbage line without equals\r\n"
                                                   "ListWidth=200\r\n"
                                                   "Color1=-5\r\n"
                                                   "Loop=0\r\n"
                                                   "\r\n"
                                                   "[This Program]\r\n"
                                                   "By=someone\r\n"
                                                   "\r\n"
                                                   "[Equalizer]\r\n"
                                                   "Enabled=1\r\n"));
    // What the object holds is what the file holds.
    const IniFile again(path);
    // Reading the written file afresh gives what the writing object reports, so the object holds
    // nothing the file lacks.
    EXPECT_EQ(again.ReadSection(QStringLiteral("Setting")), ini.ReadSection(QStringLiteral("Setting")));
    EXPECT_EQ(again.ReadInteger(QStringLiteral("Setting"), QStringLiteral("Color1"), 0), -5);
}

// Three saves, each by a new object. Run 0 writes order[3-i] for i = 3..0, which is
// order[0]..order[3], so the keys are created in the listed order. Runs 1 and 2 write in reverse,
// but existing keys are rewritten in place and the order stays. Color1 is index 2, last written in
// run 2 as 2*10+2 = 22.
TEST_F(IniTest, KeysStayInFirstWrittenOrderOnEveryRewrite)
{
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Zelbar.cfg"));
    const QStringList order{QStringLiteral("BackMask"), QStringLiteral("MaskUsed"),
                            QStringLiteral("Color1"), QStringLiteral("Alignment")};
    for (int run = 0; run < 3; ++run) {
        IniFile ini(path); // a new object per save, as each exit makes one
        // The ternary flips only the first run into listed order; every later run saves in the
        // other order.
        for (int i = order.size() - 1; i >= 0; --i) // a save in the other order
            ini.WriteInteger(QStringLiteral("Setting"), order[run == 0 ? 3 - i : i], run * 10 + i);
    }
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadSection(QStringLiteral("Setting")), order);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Setting"), QStringLiteral("Color1"), -1), 22);
}

// The second object read the file before the first wrote Path1, yet its write keeps Path1. The
// expected file shows that each write starts from the file as it is on disk, not from what the
// object read when it was made.
TEST_F(IniTest, AWriteKeepsWhatAnotherWriterPutThere)
{
    const QString path = write("[Setting]\r\nLoop=1\r\n");
    IniFile first(path);
    IniFile second(path); // read before the first one writes
    first.WriteString(QStringLiteral("Setting"), QStringLiteral("Path1"), QStringLiteral("/music"));
    second.WriteString(QStringLiteral("Setting"), QStringLiteral("Path2"), QStringLiteral("/lists"));
    first.WriteBool(QStringLiteral("Setting"), QStringLiteral("Loop"), false);
    EXPECT_EQ(fixtures::readFile(path), QByteArray("[Setting]\r\nLoop=0\r\nPath1=/music\r\nPath2=/lists\r\n"));
}

TEST_F(IniTest, DeletingKeysAndSections)
{
    // "x" and "X" are one key, and "[A]" and "[a]" are one section. DeleteKey removes both key
    // lines, leaving only y. EraseSection removes both sections, so the file ends as the [B] lines
    // alone.
    const QString path = write("[A]\r\nx=1\r\ny=2\r\nX=3\r\n[B]\r\nz=1\r\n[a]\r\nw=1\r\n");
    IniFile ini(path);
    ini.DeleteKey(QStringLiteral("A"), QStringLiteral("x"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("A"), QStringLiteral("x")));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("A")), QStringList{QStringLiteral("y")});
    ini.EraseSection(QStringLiteral("a"));
    EXPECT_EQ(ini.ReadSections(), QStringList{QStringLiteral("B")});
    EXPECT_EQ(fixtures::readFile(path), QByteArray("[B]\r\nz=1\r\n"));
}

// Each CR and each LF in a written value becomes one blank. So "\r\n" turns into two blanks and
// "\n" into one, and no line of the value can start a section or key of its own.
TEST_F(IniTest, LineBreaksInAWrittenValueCannotMakeLinesOfTheirOwn)
{
    const QString path = write("[S]\r\n");
    IniFile ini(path);
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Path1"), QStringLiteral("/a\r\n[Evil]\nK=v"));
    const IniFile again(path);
    EXPECT_FALSE(again.SectionExists(QStringLiteral("Evil")));
    EXPECT_EQ(again.ReadString(QStringLiteral("S"), QStringLiteral("Path1"), QString()),
              QStringLiteral("/a  [Evil] K=v"));
}

// Bytes that form UTF-8 decode as such. A byte that does not is read as a character that
// toLocalBytes turns back into that same byte. On writing, such a character goes out as its
// original byte, while new text goes out as UTF-8, both in one line.
TEST_F(IniTest, TextIsUtf8AndOtherBytesAreKept)
{
    const QString path = write("[S]\r\nUtf=K\xc3\xa4svel\r\nAnsi=K\xe4svel\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Utf"), QString()), QStringLiteral(u"Käsvel"));
    // A byte that is no UTF-8 reads as itself, so that a path so written names its file.
    const QString ansi = ini.ReadString(QStringLiteral("S"), QStringLiteral("Ansi"), QString());
    EXPECT_NE(ansi, QStringLiteral(u"Käsvel"));
    EXPECT_EQ(zelbar::toLocalBytes(ansi), QByteArray("K\xe4svel"));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("New"), QStringLiteral(u"Tõnu"));
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Copy"), ansi + QStringLiteral(u"-ä"));
    EXPECT_TRUE(fixtures::readFile(path).contains("New=T\xc3\xb5nu\r\n"));
    EXPECT_TRUE(fixtures::readFile(path).contains("Copy=K\xe4svel-\xc3\xa4\r\n"));
}

// Lifts a file size limit for the process when it goes.
struct FileSizeLimit {
    // The limit as it was, put back by the destructor; only the soft limit is lowered in between.
    rlimit old{};
    // SIGXFSZ would end the process on a write past the limit, so it is ignored while the limit
    // holds and the write fails with an error instead.
    void (*oldHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit now = old;
        now.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
};

// Worked sizes for the 60-byte case: the original file is 42 bytes and fits. The new MaskUsed line
// is 9 + 46 + 2 = 57 bytes, so the rewritten file would be 80 and the limit stops the write
// partway.
TEST_F(IniTest, AFailedWriteRaisesUnableToWriteAndLeavesTheFileAsItWas)
{
    // Both failures hold for root too: a folder that is a regular file, and a disk
    // that fills up in the middle of the write (a file size limit).
    const QByteArray original = "[Setting]\r\nBackMask=0\r\nMaskUsed=keep.msk\r\n";
    const QString cfg = write(original, QStringLiteral("Zelbar.cfg"));
    write("not a folder", QStringLiteral("plain"));
    const QString underFile = QDir(dir.path()).filePath(QStringLiteral("plain/Zelbar.cfg"));

    struct Case {
        const char *what;
        QString path;
        // Zero sets no limit; the parent-file case fails without one.
        rlim_t sizeLimit; // 0: none
    };
    const Case cases[] = {
        {"parent is a regular file", underFile, 0},
        {"disk full", cfg, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        IniFile ini(c.path);
        // For the path under "plain" no file exists, so "before" is empty; for the config file it
        // is "keep.msk". The object must still read it after the failure.
        const QString before = ini.ReadString(QStringLiteral("Setting"), QStringLiteral("MaskUsed"), QString());
        try {
            // The limit lives inside the try block, so unwinding lifts it before the checks below
            // read any file.
            std::unique_ptr<FileSizeLimit> limit;
            if (c.sizeLimit)
                limit = std::make_unique<FileSizeLimit>(c.sizeLimit);
            ini.WriteString(QStringLiteral("Setting"), QStringLiteral("MaskUsed"),
                            QStringLiteral("a value long enough to pass the size limit.msk"));
            // Reached only when WriteString returned normally.
            ADD_FAILURE() << "the write did not fail";
        } catch (const ClassLibError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + c.path);
        }
        EXPECT_EQ(ini.ReadString(QStringLiteral("Setting"), QStringLiteral("MaskUsed"), QString()), before);
    }
    // The original bytes must be intact, and the folder must hold only the two files the test
    // made, so any temporary file used for the replacement is gone too.
    EXPECT_EQ(fixtures::readFile(cfg), original);
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("Zelbar.cfg"), QStringLiteral("plain")}));
}

// Updates nest by count. Writes inside an update change only the object, and only the outermost
// EndUpdate writes the file, once.
TEST_F(IniTest, AnUpdateWritesTheFileOnceAtItsEndOrNotAtAll)
{
    const QByteArray original = "[Setting]\r\nBackMask=0\r\n";
    const QString cfg = write(original, QStringLiteral("Zelbar.cfg"));
    const QString setting = QStringLiteral("Setting");
    {
        IniFile ini(cfg);
        ini.BeginUpdate();
        ini.WriteBool(setting, QStringLiteral("BackMask"), true);
        ini.BeginUpdate(); // nested: only the outer end writes
        ini.WriteInteger(setting, QStringLiteral("ListWidth"), 360);
        ini.EndUpdate();
        // After the inner EndUpdate the file is still the original, yet the object already reads
        // the pending 360.
        EXPECT_EQ(fixtures::readFile(cfg), original);
        EXPECT_EQ(ini.ReadInteger(setting, QStringLiteral("ListWidth"), 0), 360);
        ini.EndUpdate();
        EXPECT_EQ(fixtures::readFile(cfg), QByteArray("[Setting]\r\nBackMask=1\r\nListWidth=360\r\n"));
    }
    {
        // A failed end leaves the file and the object as they were before the update.
        IniFile ini(cfg);
        ini.BeginUpdate();
        ini.WriteString(setting, QStringLiteral("MaskUsed"),
                        QStringLiteral("a value long enough to pass the size limit.msk"));
        try {
            // The limit is set only around EndUpdate, so the WriteString before it must not have
            // touched the disk. The file is 38 bytes, and with the 57-byte MaskUsed line it would
            // exceed 40.
            FileSizeLimit limit(40);
            ini.EndUpdate();
            ADD_FAILURE() << "the write did not fail";
        } catch (const ClassLibError &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + cfg);
        }
        // A failed end drops the update's pending value from the object too, not only from the
        // file.
        EXPECT_FALSE(ini.ValueExists(setting, QStringLiteral("MaskUsed")));
        EXPECT_EQ(fixtures::readFile(cfg), QByteArray("[Setting]\r\nBackMask=1\r\nListWidth=360\r\n"));
    }
}

// The value reads as U+FEFF followed by "v", and the third line, which starts with the mark, is no
// section line, so [T] does not exist.
TEST_F(IniTest, AByteOrderMarkInsideTheFileIsTextOfItsLine)
{
    // Only the mark at the very start of the file is dropped.
    const QString cfg = write("\xEF\xBB\xBF[S]\r\nK=\xEF\xBB\xBFv\r\n\xEF\xBB\xBF[T]\r\nA=1\r\n");
    IniFile ini(cfg);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), QString(QChar(0xFEFF)) + QLatin1Char('v'));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("T")));
}

// The inode of the file: a replacement through a temporary file gives a new one.
ino_t inodeOf(const QString &path)
{
    // Gives 0 when stat fails, so a missing file never matches a real inode.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A write that leaves every value as it already reads must not touch the file, checked by bytes
// and inode. "  Nail1 = T" stays as it is, blanks and all. A changed line keeps its own CR or LF.
// Added lines end in CR LF, and a last line without an end gets CR LF first, as in
// "Loop=0\r\nPath4=/m\r\n".
TEST_F(IniTest, EveryLineKeepsItsOwnEndAndAFileNoWriteChangesIsNotWritten)
{
    struct Case {
        const char *what;
        QByteArray before;
        const char *section;
        const char *key;
        const char *value;
        QByteArray after; // empty: the file is not written at all
    };
    const Case cases[] = {
        {"LF lines, a value as it stands", "[Setting]\nLoop=0\n  Nail1 = T\n", "Setting", "Nail1", "T", ""},
        {"lone CRs and no end at the end", "[Setting]\rLoop=0\rNail1=T", "setting", "LOOP", "0", ""},
        {"a byte order mark", "\xEF\xBB\xBF[Setting]\nLoop=0\n", "Setting", "Loop", "0", ""},
        {"a changed line keeps its end", "[Setting]\nLoop=0\rNail1=T\n", "Setting", "Loop", "1",
         "[Setting]\nLoop=1\rNail1=T\n"},
        {"the last line without an end", "[Setting]\nLoop=0", "Setting", "Loop", "1", "[Setting]\nLoop=1"},
        {"an added key ends in CR LF", "[Setting]\nLoop=0\n\n[Other]\nA=1\n", "Setting", "Path4", "/m",
         "[Setting]\nLoop=0\nPath4=/m\r\n\n[Other]\nA=1\n"},
        {"a key after a last line without an end", "[Setting]\rLoop=0", "Setting", "Path4", "/m",
         "[Setting]\rLoop=0\r\nPath4=/m\r\n"},
        {"an added section", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(c.before);
        const ino_t before = inodeOf(path);
        IniFile ini(path);
        ini.WriteString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        // An empty "after" means no write at all, so the inode must be unchanged too.
        if (c.after.isEmpty()) {
            EXPECT_EQ(fixtures::readFile(path), c.before);
            EXPECT_EQ(inodeOf(path), before) << "the file was written";
        } else {
            EXPECT_EQ(fixtures::readFile(path), c.after);
        }
        // In every case a new object reads the written value back.
        EXPECT_EQ(IniFile(path).ReadString(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QString()),
                  QString::fromLatin1(c.value));
    }
}

// Writing back values that match the file's blank-padded " 360 ", mixed line ends and unterminated
// last line still leaves its bytes and inode alone.
TEST_F(IniTest, AnUpdateThatWritesBackWhatTheFileHoldsLeavesItAlone)
{
    // The saving of the settings at exit: every key written, none of them changed.
    const QByteArray original = "; by hand\n[Setting]\nBackMask=1\rListWidth= 360 \n\n[This Program]\r\nBy=me";
    const QString cfg = write(original, QStringLiteral("Zelbar.cfg"));
    const ino_t before = inodeOf(cfg);
    IniFile ini(cfg);
    ini.BeginUpdate();
    ini.WriteBool(QStringLiteral("Setting"), QStringLiteral("BackMask"), true);
    ini.WriteInteger(QStringLiteral("Setting"), QStringLiteral("ListWidth"), 360);
    ini.WriteString(QStringLiteral("This Program"), QStringLiteral("By"), QStringLiteral("me"));
    ini.EndUpdate();
    EXPECT_EQ(fixtures::readFile(cfg), original);
    EXPECT_EQ(inodeOf(cfg), before) << "the file was written";
    // A second writer's change in between is not undone by a write that changes nothing.
    write("[Setting]\nBackMask=0\n", QStringLiteral("Zelbar.cfg"));
    // The object last saw BackMask=1, but another writer set 0 on disk. Writing false matches the
    // current file, so nothing is written and that writer's file survives as it is.
    ini.WriteBool(QStringLiteral("Setting"), QStringLiteral("BackMask"), false);
    EXPECT_EQ(fixtures::readFile(cfg), QByteArray("[Setting]\nBackMask=0\n"));
}

TEST_F(IniTest, DamagedFilesReadWhatCanBeRead)
{
    // The length is given, since the literal holds NUL bytes that would end it early.
    const QByteArray junk("\x00\x01\xff\xfe[\x00]=\x00\x9b\x1b[0m\x00", 15);
    // Huge, yet under the size above which a profile file is not read at all.
    const QByteArray hugeLine(10 * 1024 * 1024, 'j');
    struct Case {
        const char *what;
        QByteArray bytes;
        QString expected; // of [Setting] Loop, "def" when it cannot be found
    };
    // Each case must read Loop as expected, then survive a write and read the same again. A
    // section line without its closing bracket opens no section, so its Loop=0 is ignored. For the
    // 10 MB value, "1" and 1022 'j' make the 1023-character cut.
    const Case cases[] = {
        {"binary junk and NUL bytes around the section", junk + "\r\n[Setting]\r\n" + junk + "\r\nLoop=1\r\n" + junk, QStringLiteral("1")},
        {"a 10 MB line before the section", hugeLine + "\r\n[Setting]\r\nLoop=1\r\n", QStringLiteral("1")},
        {"a 10 MB key name", hugeLine + "=x\r\n[Setting]\r\nLoop=1\r\n", QStringLiteral("1")},
        {"a 10 MB value", "[Setting]\r\nLoop=1" + hugeLine + "\r\n", QStringLiteral("1") + QString(1022, QLatin1Char('j'))},
        {"no sections", "Loop=1\r\nListWidth=4\r\n", QStringLiteral("def")},
        {"CR-only line ends", "[Other]\rLoop=0\r[Setting]\rAlignment=1\rLoop=1\r", QStringLiteral("1")},
        {"LF-only line ends", "[Setting]\nLoop=1\n", QStringLiteral("1")},
        {"a section line without its bracket", "[Setting\r\nLoop=0\r\n[Setting]\r\nLoop=1", QStringLiteral("1")},
        {"a byte order mark", "\xEF\xBB\xBF[Setting]\r\nLoop=1\r\n", QStringLiteral("1")},
        {"empty file", "", QStringLiteral("def")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write(c.bytes);
        IniFile ini(path);
        EXPECT_EQ(ini.ReadString(QStringLiteral("Setting"), QStringLiteral("Loop"), QStringLiteral("def")), c.expected);
        // The write must keep what the damaged file could be read for; the reread below checks
        // both values.
        ini.WriteInteger(QStringLiteral("Setting"), QStringLiteral("ListWidth"), 360);
        const IniFile again(path);
        EXPECT_EQ(again.ReadInteger(QStringLiteral("Setting"), QStringLiteral("ListWidth"), 0), 360);
        EXPECT_EQ(again.ReadString(QStringLiteral("Setting"), QStringLiteral("Loop"), QStringLiteral("def")), c.expected);
    }
}

// A missing file and a folder both read as empty: defaults back, no sections.
TEST_F(IniTest, MissingOrUnreadableFilesReadAsEmpty)
{
    const IniFile missing(QDir(dir.path()).filePath(QStringLiteral("none.cfg")));
    EXPECT_EQ(missing.ReadInteger(QStringLiteral("Setting"), QStringLiteral("ListWidth"), 360), 360);
    EXPECT_TRUE(missing.ReadSections().isEmpty());
    const IniFile folder(dir.path());
    EXPECT_EQ(folder.ReadString(QStringLiteral("Setting"), QStringLiteral("Path1"), QStringLiteral("d")),
              QStringLiteral("d"));
}

// The Latin-1 lines are written back byte for byte, also where a change touched the line.
TEST_F(IniTest, LinesThatAreNotUtf8AreWrittenBackInTheirOwnBytes)
{
    // An older file holds Latin-1 text. Every line keeps the bytes it was read with,
    // also a line the program changes, in what the change left alone.
    const QByteArray head = "; Einstellungen f\xfcr Zelbar\r\n"
                            "[Setting]\r\n"
                            "Path1=/home/k\xe4svel/Musik\r\n"
                            "Path2=/home/k\xc3\xa4svel/Listen\r\n"
                            "MaskUsed=\xe9t\xe9.msk\r\n";
    const QByteArray tail = "[K\xe4svel]\r\n"
                            "Same=\xe4\r\n"
                            "[Other]\r\n"
                            "Same=\xc3\xa4\r\n"; // another text than the line above
    const QString cfg = write(head + tail, QStringLiteral("Zelbar.cfg"));
    IniFile ini(cfg);
    const QString setting = QStringLiteral("Setting");
    // Turns raw bytes into the text the reader makes of them, the same mapping a non-UTF-8 byte
    // gets in the file.
    const auto kept = [](const char *bytes) { return zelbar::fromLocalBytes(bytes); };
    EXPECT_EQ(ini.ReadString(setting, QStringLiteral("Path1"), QString()), kept("/home/k\xe4svel/Musik"));
    // The section is found only by its kept-byte name; the UTF-8 spelling of the same letters
    // names no section, as the check below shows.
    EXPECT_EQ(ini.ReadString(kept("K\xe4svel"), QStringLiteral("Same"), QString()), kept("\xe4"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Other"), QStringLiteral("Same"), QString()), QStringLiteral(u"ä"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral(u"Käsvel")));

    ini.WriteInteger(setting, QStringLiteral("ListWidth"), 360);
    // Adding ListWidth changes nothing but its own new line; the Latin-1 bytes around it are
    // unchanged.
    EXPECT_EQ(fixtures::readFile(cfg), head + "ListWidth=360\r\n" + tail);

    // A value written as it already reads leaves its line as it was.
    ini.WriteString(setting, QStringLiteral("MaskUsed"), kept("\xe9t\xe9.msk"));
    ini.WriteString(setting, QStringLiteral("Path1"), kept("/home/k\xe4svel/Neu"));
    ini.WriteString(setting, QStringLiteral("Path2"), QStringLiteral(u"/home/tõnu"));
    // Path1's byte stays as it was, while the new character in Path2 goes out as UTF-8. MaskUsed,
    // written as it already reads, keeps its line.
    QByteArray changed = head;
    changed.replace("Path1=/home/k\xe4svel/Musik", "Path1=/home/k\xe4svel/Neu");
    changed.replace("Path2=/home/k\xc3\xa4svel/Listen", "Path2=/home/t\xc3\xb5nu");
    EXPECT_EQ(fixtures::readFile(cfg), changed + "ListWidth=360\r\n" + tail);

    const IniFile again(cfg);
    EXPECT_EQ(again.ReadString(setting, QStringLiteral("Path2"), QString()), QStringLiteral(u"/home/tõnu"));
    EXPECT_EQ(again.ReadString(setting, QStringLiteral("MaskUsed"), QString()), kept("\xe9t\xe9.msk"));
}

TEST_F(IniTest, AFileThatCannotBeReadIsNeverReplaced)
{
    // Read as empty and then written, such a file would lose the user's settings and
    // every foreign section to defaults.
    const QByteArray settings = "[Setting]\r\nLoop=1\r\n[Foreign]\r\nKey=kept\r\n";
    // The settings lead the file, but it is over ProfileFileLimit, so none of it is read and Loop
    // gives the default below.
    const QByteArray huge = settings + "; " + QByteArray(zelbar::ProfileFileLimit, 'c') + "\r\n";
    const QString big = write(huge, QStringLiteral("big.cfg"));
    const QString pipe = QDir(dir.path()).filePath(QStringLiteral("pipe.cfg"));
    ASSERT_TRUE(fsfixtures::makeFifo(pipe));
    const QString zero = QDir(dir.path()).filePath(QStringLiteral("zero.cfg"));
    // As root this is the test's own device node in the folder; otherwise it is the system's,
    // which the user cannot replace.
    const QString device = fsfixtures::testDevice(dir.path(), "/dev/zero");
    ASSERT_TRUE(QFile::link(device, zero));
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("folder.cfg"));
    ASSERT_TRUE(QDir().mkpath(folder));

    const QString setting = QStringLiteral("Setting");
    // Every way of changing the file, including an empty update. The last one expects the write
    // inside an update to throw already, and EndUpdate to throw after it, then passes the first
    // error on.
    const std::function<void(IniFile &)> writes[] = {
        [&](IniFile &ini) { ini.WriteString(setting, QStringLiteral("MaskUsed"), QStringLiteral("x.msk")); },
        [&](IniFile &ini) { ini.WriteInteger(setting, QStringLiteral("ListWidth"), 360); },
        [&](IniFile &ini) { ini.WriteBool(setting, QStringLiteral("Loop"), false); },
        [&](IniFile &ini) { ini.DeleteKey(setting, QStringLiteral("Loop")); },
        [&](IniFile &ini) { ini.EraseSection(QStringLiteral("Foreign")); },
        [&](IniFile &ini) {
            ini.BeginUpdate();
            ini.EndUpdate();
        },
        [&](IniFile &ini) {
            ini.BeginUpdate();
            try {
                ini.WriteInteger(setting, QStringLiteral("ListWidth"), 360);
            } catch (...) {
                EXPECT_THROW(ini.EndUpdate(), ClassLibError);
                throw;
            }
        },
    };
    struct Case {
        const char *what;
        QString path;
        QString error;
    };
    const Case cases[] = {
        {"larger than the limit", big, QStringLiteral("larger than 16 MB")},
        {"a named pipe", pipe, QStringLiteral("not a regular file")},
        {"a link to a device that never ends", zero, QStringLiteral("not a regular file")},
        {"a folder", folder, QStringLiteral("not a regular file")},
    };
    // Taken before any write, so a file left behind by a failed write would show in the final
    // comparison.
    const QStringList before = entries();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The type is checked again after the writes, so a folder, pipe or link is never replaced
        // by a regular file.
        const mode_t type = fsfixtures::fileType(c.path);
        IniFile ini(c.path);
        // ReadError holds why the file was not read; the texts are compared exactly.
        EXPECT_EQ(ini.ReadError(), c.error);
        EXPECT_EQ(ini.ReadString(setting, QStringLiteral("Loop"), QStringLiteral("def")), QStringLiteral("def"));
        for (std::size_t i = 0; i < std::size(writes); ++i) {
            try {
                writes[i](ini);
                ADD_FAILURE() << "write " << i << " went through";
            } catch (const ClassLibError &error) {
                EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + c.path) << "write " << i;
            }
        }
        EXPECT_EQ(fsfixtures::fileType(c.path), type);
    }
    // The 16 MB file, the link and the device it points at all remain as they were.
    EXPECT_TRUE(fixtures::readFile(big) == huge);
    EXPECT_EQ(fsfixtures::linkTarget(zero), device);
    EXPECT_TRUE(fsfixtures::isCharacterDevice(device));
    EXPECT_EQ(entries(), before);
    // A missing file is no error: it is made by the first write.
    IniFile missing(QDir(dir.path()).filePath(QStringLiteral("new.cfg")));
    EXPECT_EQ(missing.ReadError(), QString());
    missing.WriteBool(setting, QStringLiteral("Loop"), true);
    EXPECT_EQ(fixtures::readFile(missing.FileName()), QByteArray("[Setting]\r\nLoop=1\r\n"));
}

// The object read the file fine, then the file was swapped on disk for one over the limit. The
// next write reads the file again, finds it too large, throws and records the reason in ReadError.
// Inside an update the write and EndUpdate throw as well.
TEST_F(IniTest, AFileReplacedOnTheDiskByOneThatCannotBeReadIsNotWrittenEither)
{
    const QByteArray settings = "[Setting]\r\nLoop=1\r\n[Foreign]\r\nKey=kept\r\n";
    const QByteArray huge = settings + "; " + QByteArray(zelbar::ProfileFileLimit, 'c') + "\r\n";
    const QString cfg = write(settings, QStringLiteral("Zelbar.cfg"));
    const QString setting = QStringLiteral("Setting");
    IniFile ini(cfg);
    EXPECT_EQ(ini.ReadError(), QString());

    write(huge, QStringLiteral("Zelbar.cfg"));
    EXPECT_THROW(ini.WriteInteger(setting, QStringLiteral("ListWidth"), 360), ClassLibError);
    EXPECT_EQ(ini.ReadError(), QStringLiteral("larger than 16 MB"));
    ini.BeginUpdate();
    EXPECT_THROW(ini.WriteInteger(setting, QStringLiteral("ListWidth"), 360), ClassLibError);
    EXPECT_THROW(ini.EndUpdate(), ClassLibError);
    EXPECT_TRUE(fixtures::readFile(cfg) == huge);

    // Readable again: the next write reads it first and keeps what it holds.
    write("[Other]\r\nK=v\r\n", QStringLiteral("Zelbar.cfg"));
    ini.WriteInteger(setting, QStringLiteral("ListWidth"), 360);
    EXPECT_EQ(ini.ReadError(), QString());
    EXPECT_EQ(fixtures::readFile(cfg), QByteArray("[Other]\r\nK=v\r\n\r\n[Setting]\r\nListWidth=360\r\n"));
}

TEST_F(IniTest, AFileItsUserMayNotReadIsLeftAloneUntilItMay)
{
    // An empty path means the chown failed, which needs root, and the test is skipped.
    const QString folder = fsfixtures::nobodysFolder(dir);
    if (folder.isEmpty())
        GTEST_SKIP() << "making a folder for another user needs root";
    const QString cfg = fixtures::writeFile(folder, QStringLiteral("Zelbar.cfg"),
                                            "[Setting]\r\nLoop=1\r\n[Foreign]\r\nKey=kept\r\n");
    const QByteArray cfgName = QFile::encodeName(cfg);
    ASSERT_EQ(::chown(cfgName.constData(), fsfixtures::NobodyId, fsfixtures::NobodyId), 0);
    // Owned by nobody and writable but not readable by that owner, so the child can write yet
    // never read it.
    ASSERT_EQ(::chmod(cfgName.constData(), 0200), 0);

    // In the child as nobody, the first write must fail because the file cannot be read. After the
    // owner grants read, the second write goes through. Each result is joined with '|' into the
    // text the parent checks.
    const auto result = fsfixtures::runAsNobody([&] {
        IniFile ini(cfg);
        QByteArray out = ini.ReadError().toUtf8();
        const auto tryWrite = [&] {
            try {
                ini.WriteInteger(QStringLiteral("Setting"), QStringLiteral("ListWidth"), 360);
                out += "|written";
            } catch (const ClassLibError &error) {
                out += "|" + error.message().toUtf8();
            }
        };
        tryWrite();
        // A change of permissions leaves the file's stamp as it was; the write still
        // reads the file again first.
        ::chmod(cfgName.constData(), 0600);
        tryWrite();
        return out + "|" + ini.ReadError().toUtf8();
    });
    // Not root or the child failed; either way nothing was tested.
    if (!result)
        GTEST_SKIP() << "cannot run as nobody";
    EXPECT_EQ(*result, "Permission denied|Unable to write to " + cfgName + "|written|");
    // The second write kept both sections it read and added only ListWidth, so it did not treat
    // the once-unreadable file as empty.
    EXPECT_EQ(fixtures::readFile(cfg), QByteArray("[Setting]\r\nLoop=1\r\nListWidth=360\r\n[Foreign]\r\nKey=kept\r\n"));
}

// A real full disk rather than a size limit. The filler takes all free room, and both a direct
// write and an update's end must fail without touching the file.
TEST_F(IniTest, AFullDiskLeavesTheFileAsItWas)
{
    fsfixtures::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const QByteArray original = "[Setting]\r\nLoop=1\r\n";
    const QString cfg = fixtures::writeFile(disk.path(), QStringLiteral("Zelbar.cfg"), original);
    // fill() is true only when a write failed with ENOSPC, so the disk is surely full before the
    // config is written.
    ASSERT_TRUE(disk.fill());
    IniFile ini(cfg);
    try {
        ini.WriteString(QStringLiteral("Setting"), QStringLiteral("MaskUsed"), QStringLiteral("x.msk"));
        ADD_FAILURE() << "the write did not fail";
    } catch (const ClassLibError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + cfg);
    }
    ini.BeginUpdate();
    ini.WriteBool(QStringLiteral("Setting"), QStringLiteral("Loop"), false);
    EXPECT_THROW(ini.EndUpdate(), ClassLibError);
    EXPECT_EQ(fixtures::readFile(cfg), original);
    // Only the two files remain, so the failed writes left no temporary file on the full disk.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("Zelbar.cfg"), QStringLiteral("filler")}));
}

} // namespace
