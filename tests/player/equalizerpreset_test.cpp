// The equalizer file form and the band table built from the 24 sliders.
#include "platform/ClassLibError.h"
#include "platform/DataFile.h"
#include "platform/FileSystemFixtures.h"
#include "player/formats/EqualizerPreset.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using zelbar::EqualizerPreset;

// Writes each line followed by the given ending into the one file "preset" of the directory,
// truncating it, so successive cases reuse the same path.
QString writeLines(const QTemporaryDir &dir, const QStringList &lines, const char *ending = "\r\n")
{
    const QString path = dir.filePath(QStringLiteral("preset"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString &line : lines)
        f.write(line.toUtf8() + ending);
    return path;
}

// 24 lines of "0" with the first replaced, so only left[0] varies between cases.
QStringList lines24(const QString &first)
{
    QStringList lines(24, QStringLiteral("0"));
    lines[0] = first;
    return lines;
}

TEST(EqualizerPresetTest, ReadsEachLineReducedToItsLowByte)
{
    struct Case {
        const char *line;
        int value;
    };
    // The slider bounds the value afterwards; the file only reduces it to 8 bits.
    const Case cases[] = {{"0", 0},    {"40", 40},   {"-80", -80}, {"100", 100}, {"200", -56},
                          {"-200", 56}, {"256", 0},  {"$10", 16},  {"0x7F", 127}, {"  12", 12},
                          {"+5", 5}};
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const zelbar::EqualizerPresetRead read =
            zelbar::ReadEqualizerPreset(writeLines(dir, lines24(QString::fromLatin1(c.line))));
        // The streamed error text shows which line failed should a case stop being complete.
        EXPECT_TRUE(read.complete()) << read.error.toStdString();
        // Traced: "200" is 200 - 256 = -56 as a signed byte, "-200" is -200 + 256 = 56 and "256"
        // drops to 0; "$10" and "0x7F" are hex forms giving 16 and 127, and a leading sign or
        // blanks are taken.
        EXPECT_EQ(read.preset.left[0], c.value);
    }
}

TEST(EqualizerPresetTest, LinesOneToTwelveAreTheLowerRowThenTheUpperRow)
{
    QStringList lines;
    for (int i = 1; i <= 24; ++i)
        lines.append(QString::number(i));
    QTemporaryDir dir;
    // CRLF, LF and a lone CR each split the 24 lines the same way.
    for (const char *ending : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(ending);
        const EqualizerPreset p = zelbar::ReadEqualizerPreset(writeLines(dir, lines, ending)).preset;
        for (int k = 0; k < 12; ++k) {
            EXPECT_EQ(p.left[k], k + 1);
            EXPECT_EQ(p.right[k], k + 13);
        }
    }
}

TEST(EqualizerPresetTest, ABadLineCostsOnlyItsOwnValueAndGivesTheConversionError)
{
    QTemporaryDir dir;
    QStringList good;
    for (int i = 1; i <= 24; ++i)
        good.append(QString::number(i));
    const auto with = [&](int line, const QString &text) {
        QStringList lines = good;
        lines[line - 1] = text;
        return lines;
    };
    QStringList twoBad = with(5, QStringLiteral("ten"));
    twoBad[19] = QStringLiteral("2O");
    struct Case {
        const char *what;
        QStringList lines;
        QList<int> bad; // the lines (1..24) that give no value
        QString message;
    };
    const QList<Case> cases = {
        {"a word on the last line", with(24, QStringLiteral("x")), {24}, QStringLiteral("'x' is not a valid integer value")},
        // Blanks may stand before a number, not after it.
        {"blanks around a number", with(24, QStringLiteral(" 3 ")), {24}, QStringLiteral("' 3 ' is not a valid integer value")},
        {"trailing text", with(1, QStringLiteral("12abc")), {1}, QStringLiteral("'12abc' is not a valid integer value")},
        {"an empty line", with(13, QString()), {13}, QStringLiteral("'' is not a valid integer value")},
        {"two bad lines", twoBad, {5, 20}, QStringLiteral("'ten' is not a valid integer value")},
        {"a short file", good.mid(0, 10), {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
         QStringLiteral("'' is not a valid integer value")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const zelbar::EqualizerPresetRead read = zelbar::ReadEqualizerPreset(writeLines(dir, c.lines));
        EXPECT_FALSE(read.complete());
        EXPECT_EQ(read.error, c.message);
        for (int line = 1; line <= 24; ++line) {
            const bool bad = c.bad.contains(line);
            // lineRead[i] tells whether line i+1 gave a value; a bad line leaves its own slot at 0
            // and costs its neighbours nothing.
            EXPECT_EQ(read.lineRead[std::size_t(line - 1)], !bad) << "line " << line;
            const int value = line <= 12 ? read.preset.left[std::size_t(line - 1)] : read.preset.right[std::size_t(line - 13)];
            EXPECT_EQ(value, bad ? 0 : line) << "line " << line;
        }
    }
    // Blanks before the number alone are the class library's own form.
    const zelbar::EqualizerPresetRead leading = zelbar::ReadEqualizerPreset(writeLines(dir, with(24, QStringLiteral("  3"))));
    EXPECT_TRUE(leading.complete());
    EXPECT_EQ(leading.preset.right[11], 3);
}

TEST(EqualizerPresetTest, WhatCannotBeReadGivesNoLineAndTheConversionErrorOfAnEmptyLine)
{
    // A pipe would wait for a writer and /dev/zero never ends; neither is opened. A
    // file that cannot be read reads as empty lines, as a missing one does.
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(fsfixtures::makeFifo(pipe));
    const QString zero = dir.filePath(QStringLiteral("zero"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // 24 good lines, then more than the limit allows.
    QByteArray good;
    for (int i = 0; i < 24; ++i)
        good += "10\r\n";
    const QString huge = dir.filePath(QStringLiteral("huge"));
    // makeSparseFile is given the 24 good lines and a size one over ProfileFileLimit; the check
    // below expects no line from it, so the size alone turns it away.
    ASSERT_TRUE(fsfixtures::makeSparseFile(huge, good, zelbar::ProfileFileLimit + 1));

    for (const QString &path : {pipe, zero, folder, huge, dir.filePath(QStringLiteral("missing"))}) {
        SCOPED_TRACE(path.toStdString());
        const zelbar::EqualizerPresetRead read = zelbar::ReadEqualizerPreset(path);
        // Every path here gives the message of an empty line, no line read and the default preset.
        EXPECT_EQ(read.error, QStringLiteral("'' is not a valid integer value"));
        for (const bool lineRead : read.lineRead)
            EXPECT_FALSE(lineRead);
        EXPECT_EQ(read.preset, EqualizerPreset{});
    }
}

TEST(EqualizerPresetTest, WritesTwentyFourDecimalLinesAndReadsThemBack)
{
    QTemporaryDir dir;
    EqualizerPreset p;
    for (int k = 0; k < 12; ++k) {
        // left runs -80..-69 and right 80..69, so the first written lines are -80 and -79 and the
        // last is right[11] = 80 - 11 = 69.
        p.left[k] = -80 + k;
        p.right[k] = 80 - k;
    }
    const QString path = dir.filePath(QStringLiteral("Equalizer.cfg"));
    zelbar::WriteEqualizerPreset(path, p);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.startsWith("-80\r\n-79\r\n"));
    EXPECT_TRUE(text.endsWith("69\r\n"));
    // Exactly 24 CRLF ends: one line per slider and nothing more.
    EXPECT_EQ(text.count("\r\n"), 24);
    const zelbar::EqualizerPresetRead back = zelbar::ReadEqualizerPreset(path);
    EXPECT_TRUE(back.complete());
    EXPECT_EQ(back.preset, p);
}

TEST(EqualizerPresetTest, LinesWhoseValuesStayKeepTheirBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Equalizer.cfg"));
    // Forms the reader takes, LF line ends, and lines after the 24th.
    QByteArray old = "+5\n $10\r\n200\r\n-0\r\n";
    for (int i = 4; i < 24; ++i)
        old += QByteArray::number(i) + "\r\n";
    // Two lines past the 24th, the last with no end and with a byte outside ASCII; they must come
    // back unchanged.
    old += "; saved by hand\r\nextra \xe9";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
    f.close();

    const EqualizerPreset loaded = zelbar::ReadEqualizerPreset(path).preset;
    EqualizerPreset sliders = loaded;
    EXPECT_EQ(sliders.left[2], -56); // what 200 reads as
    zelbar::WriteEqualizerPreset(path, sliders);
    EXPECT_EQ(fixtures::readFile(path), old) << "saving what was loaded changed the file";

    sliders.left[1] = 7;
    zelbar::WriteEqualizerPreset(path, sliders);
    QByteArray changed = old;
    changed.replace(" $10\r\n", "7\r\n");
    EXPECT_EQ(fixtures::readFile(path), changed);
}

TEST(EqualizerPresetTest, EveryLineKeepsItsEndAndAnUnchangedFileIsNotWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Equalizer.cfg"));
    // Returns the file's inode, or 0 if stat fails; the test takes an unchanged inode to mean the
    // file was not written.
    const auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    };
    QByteArray lf, cr;
    for (int i = 0; i < 24; ++i) {
        lf += QByteArray::number(i) + "\n";
        cr += QByteArray::number(i) + "\r";
    }
    QByteArray open = lf;
    open.chop(1); // the last line without an end
    EqualizerPreset values;
    for (int k = 0; k < 12; ++k) {
        values.left[std::size_t(k)] = k;
        values.right[std::size_t(k)] = 12 + k;
    }
    EqualizerPreset changed = values;
    changed.left[1] = -7;
    changed.right[11] = 40;
    struct Case {
        const char *what;
        QByteArray before;
        EqualizerPreset sliders;
        QByteArray after; // empty: the file is not written at all
    };
    const QList<Case> cases = {
        {"LF lines as they stand", lf, values, ""},
        {"lone CRs as they stand", cr, values, ""},
        {"no end at the end", open, values, ""},
        {"changed LF lines keep their LF", lf, changed,
         QByteArray(lf).replace("\n1\n", "\n-7\n").replace("\n23\n", "\n40\n")},
        {"a changed last line keeps having no end", open, changed,
         QByteArray(open).replace("\n1\n", "\n-7\n").replace("\n23", "\n40")},
        {"lines added to a short file end in CR LF", "0\n1\r2", values,
         "0\n1\r2\r\n" + QByteArray(lf.mid(lf.indexOf("3\n"))).replace("\n", "\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::writeFile(dir.path(), QStringLiteral("Equalizer.cfg"), c.before);
        const auto before = inode();
        zelbar::WriteEqualizerPreset(path, c.sliders);
        // An empty `after` means the values already matched: content and inode must both stay.
        if (c.after.isEmpty()) {
            EXPECT_EQ(fixtures::readFile(path), c.before);
            EXPECT_EQ(inode(), before) << "the file was written";
        } else {
            EXPECT_EQ(fixtures::readFile(path), c.after);
        }
        // In every case the file reads back as the sliders written.
        EXPECT_EQ(zelbar::ReadEqualizerPreset(path).preset, c.sliders);
    }
}

TEST(EqualizerPresetTest, FailedWriteRaisesAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString taken = dir.filePath(QStringLiteral("taken"));
    // A directory stands at the target path, so no file can be made there.
    ASSERT_TRUE(QDir().mkpath(taken));
    try {
        zelbar::WriteEqualizerPreset(taken, EqualizerPreset{});
        ADD_FAILURE() << "no error";
    } catch (const zelbar::ClassLibError &e) {
        // The message is "Unable to write to " and the path, with no reason appended, and the
        // directory stays.
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + taken);
    }
    EXPECT_TRUE(QFileInfo(taken).isDir());
}

TEST(EqualizerPresetTest, AFullDiskKeepsTheOldFile)
{
    // 24 short lines fit in a buffer; they fail only when they reach the disk.
    fsfixtures::SmallDisk disk;
    // SmallDisk needs a mount; without one the test is skipped with the reason it gives.
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    QByteArray old;
    for (int i = 0; i < 24; ++i)
        old += QByteArray::number(i - 12) + "\r\n";
    const QString path = disk.filePath(QStringLiteral("Equalizer.cfg"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    // The disk is filled after the old file is complete, so no room is left for a new copy.
    ASSERT_TRUE(disk.fill());
    try {
        zelbar::WriteEqualizerPreset(path, EqualizerPreset{});
        ADD_FAILURE() << "no error";
    } catch (const zelbar::ClassLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + path);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    // Only the old file and the filler remain, hidden names included, so the failed write left no
    // other file behind.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("Equalizer.cfg"), QStringLiteral("filler")}));
}

TEST(EqualizerPresetTest, ALinkToADeviceIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("Equalizer.cfg"));
    // A link named Equalizer.cfg is made to the device path testDevice gives.
    const QString device = fsfixtures::testDevice(dir.path(), "/dev/null");
    ASSERT_TRUE(QFile::link(device, link));
    try {
        zelbar::WriteEqualizerPreset(link, EqualizerPreset{});
        ADD_FAILURE() << "no error";
    } catch (const zelbar::ClassLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + link);
    }
    // The link still points at the same path, and that path is still a character device.
    EXPECT_EQ(fsfixtures::linkTarget(link), device);
    EXPECT_TRUE(fsfixtures::isCharacterDevice(device));
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    left.removeAll(QFileInfo(device).fileName());
    // Apart from the device's own name the folder holds only the link: nothing else was made or
    // left.
    EXPECT_EQ(left, QStringList{QStringLiteral("Equalizer.cfg")});
}

TEST(EqualizerPresetTest, EachSliderFillsItsBandGroupInBothChannels)
{
    // Groups by slider number: 1..6 one band each, then 6-9, 10-14, 15-18, 19-22, 23-26, 27-31.
    const int firstBand[12] = {0, 1, 2, 3, 4, 5, 6, 10, 15, 19, 23, 27};
    // Slider k fills bands firstBand[k]..lastBand[k] in both halves: slider 8 (k = 7) covers
    // 10..14, so bands 10 and 42 hold 8 and -8.
    const int lastBand[12] = {0, 1, 2, 3, 4, 5, 9, 14, 18, 22, 26, 31};
    EqualizerPreset p;
    for (int k = 0; k < 12; ++k) {
        p.left[k] = k + 1;
        p.right[k] = -(k + 1);
    }
    const auto bands = zelbar::EqualizerBands(p);
    for (int k = 0; k < 12; ++k) {
        for (int band = firstBand[k]; band <= lastBand[k]; ++band) {
            EXPECT_EQ(bands[band], k + 1) << "left band " << band;
            EXPECT_EQ(bands[32 + band], -(k + 1)) << "right band " << band;
        }
    }
}

} // namespace
