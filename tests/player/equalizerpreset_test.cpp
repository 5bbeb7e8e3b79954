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

namespace {

using zelbar::EqualizerPreset;

QString writeLines(const QTemporaryDir &dir, const QStringList &lines, const char *ending = "\r\n")
{
    const QString path = dir.filePath(QStringLiteral("preset"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString &line : lines)
        f.write(line.toUtf8() + ending);
    return path;
}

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
        const EqualizerPreset p = zelbar::ReadEqualizerPreset(writeLines(dir, lines24(QString::fromLatin1(c.line))));
        EXPECT_EQ(p.left[0], c.value);
    }
}

TEST(EqualizerPresetTest, LinesOneToTwelveAreTheLowerRowThenTheUpperRow)
{
    QStringList lines;
    for (int i = 1; i <= 24; ++i)
        lines.append(QString::number(i));
    QTemporaryDir dir;
    for (const char *ending : {"\r\n", "\n"}) {
        SCOPED_TRACE(ending);
        const EqualizerPreset p = zelbar::ReadEqualizerPreset(writeLines(dir, lines, ending));
        for (int k = 0; k < 12; ++k) {
            EXPECT_EQ(p.left[k], k + 1);
            EXPECT_EQ(p.right[k], k + 13);
        }
    }
}

TEST(EqualizerPresetTest, DamagedFilesRaiseTheConversionError)
{
    QTemporaryDir dir;
    struct Case {
        const char *what;
        QStringList lines;
        QString message;
    };
    const QList<Case> cases = {
        {"a word", lines24(QStringLiteral("ten")), QStringLiteral("'ten' is not a valid integer value")},
        {"trailing text", lines24(QStringLiteral("12abc")), QStringLiteral("'12abc' is not a valid integer value")},
        {"a short file", QStringList(10, QStringLiteral("1")), QStringLiteral("'' is not a valid integer value")},
        {"an empty line", lines24(QString()), QStringLiteral("'' is not a valid integer value")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            zelbar::ReadEqualizerPreset(writeLines(dir, c.lines));
            ADD_FAILURE() << "no error";
        } catch (const zelbar::ClassLibError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    EXPECT_THROW(zelbar::ReadEqualizerPreset(dir.filePath(QStringLiteral("missing"))),
                 zelbar::ClassLibError);
}

TEST(EqualizerPresetTest, WhatIsNoFileOrIsTooLargeIsNotReadButRaisesTheOpenError)
{
    // A pipe would wait for a writer and /dev/zero never ends; neither is opened.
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
    ASSERT_TRUE(fsfixtures::makeSparseFile(huge, good, zelbar::ProfileFileLimit + 1));

    struct Case {
        QString path;
        QString reason;
    };
    const Case cases[] = {
        {pipe, QStringLiteral("not a regular file")},
        {zero, QStringLiteral("not a regular file")},
        {folder, QStringLiteral("not a regular file")},
        {huge, QStringLiteral("larger than 16 MB")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            zelbar::ReadEqualizerPreset(c.path);
            ADD_FAILURE() << "no error";
        } catch (const zelbar::ClassLibError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Cannot open file \"") + c.path + QStringLiteral("\". ") + c.reason);
        }
    }
    // A missing file still reads as empty lines.
    try {
        zelbar::ReadEqualizerPreset(dir.filePath(QStringLiteral("missing")));
        ADD_FAILURE() << "no error";
    } catch (const zelbar::ClassLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'' is not a valid integer value"));
    }
}

TEST(EqualizerPresetTest, WritesTwentyFourDecimalLinesAndReadsThemBack)
{
    QTemporaryDir dir;
    EqualizerPreset p;
    for (int k = 0; k < 12; ++k) {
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
    EXPECT_EQ(text.count("\r\n"), 24);
    const EqualizerPreset back = zelbar::ReadEqualizerPreset(path);
    EXPECT_EQ(back.left, p.left);
    EXPECT_EQ(back.right, p.right);
}

TEST(EqualizerPresetTest, LinesWhoseValuesStayKeepTheirBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Equalizer.cfg"));
    // Forms the reader takes, LF line ends, and lines after the 24th.
    QByteArray old = "+5\n $10\r\n200\r\n-0\r\n";
    for (int i = 4; i < 24; ++i)
        old += QByteArray::number(i) + "\r\n";
    old += "; saved by hand\r\nextra \xe9";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
    f.close();

    const EqualizerPreset loaded = zelbar::ReadEqualizerPreset(path);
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

TEST(EqualizerPresetTest, FailedWriteRaisesAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString taken = dir.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(taken));
    try {
        zelbar::WriteEqualizerPreset(taken, EqualizerPreset{});
        ADD_FAILURE() << "no error";
    } catch (const zelbar::ClassLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + taken);
    }
    EXPECT_TRUE(QFileInfo(taken).isDir());
}

TEST(EqualizerPresetTest, AFullDiskKeepsTheOldFile)
{
    // 24 short lines fit in a buffer; they fail only when they reach the disk.
    fsfixtures::SmallDisk disk;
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
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("Equalizer.cfg"), QStringLiteral("filler")}));
}

TEST(EqualizerPresetTest, ALinkToADeviceIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("Equalizer.cfg"));
    const QString device = fsfixtures::testDevice(dir.path(), "/dev/null");
    ASSERT_TRUE(QFile::link(device, link));
    try {
        zelbar::WriteEqualizerPreset(link, EqualizerPreset{});
        ADD_FAILURE() << "no error";
    } catch (const zelbar::ClassLibError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Unable to write to ") + link);
    }
    EXPECT_EQ(fsfixtures::linkTarget(link), device);
    EXPECT_TRUE(fsfixtures::isCharacterDevice(device));
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    left.removeAll(QFileInfo(device).fileName());
    EXPECT_EQ(left, QStringList{QStringLiteral("Equalizer.cfg")});
}

TEST(EqualizerPresetTest, EachSliderFillsItsBandGroupInBothChannels)
{
    // Groups by slider number: 1..6 one band each, then 6-9, 10-14, 15-18, 19-22, 23-26, 27-31.
    const int firstBand[12] = {0, 1, 2, 3, 4, 5, 6, 10, 15, 19, 23, 27};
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
