// Reading data files: what each kind of thing at a data file's path reads as, that
// none of them can hang the reader or flood it, and the size limit.
#include "FileSystemFixtures.h"
#include "TestSupport.h"
#include "platform/DataFile.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

using zelbar::DataFileContent;
using zelbar::DataFileReader;
using zelbar::DataFileStatus;
using zelbar::dataFileMissing;
using zelbar::readDataFile;

namespace {

const char *statusName(DataFileStatus status)
{
    switch (status) {
    case DataFileStatus::Missing:
        return "Missing";
    case DataFileStatus::Read:
        return "Read";
    case DataFileStatus::NotRegular:
        return "NotRegular";
    case DataFileStatus::Unreadable:
        return "Unreadable";
    case DataFileStatus::TooLarge:
        return "TooLarge";
    }
    // The trailing return covers a value outside the listed enumerators, where the switch returns
    // nothing.
    return "?";
}

// "<status>: <error>: <bytes>", so that a table compares one text.
QByteArray outcome(const DataFileContent &content)
{
    // The error is empty when a file reads or is missing, so a read of "abc" gives "Read: : abc"
    // and a missing file "Missing: : ".
    return QByteArray(statusName(content.status)) + ": " + content.error.toUtf8() + ": " + content.bytes;
}

QString systemText(int error)
{
    // Expected errors use the C library's own text for the code, so the table holds whatever
    // wording or locale it has.
    return QString::fromLocal8Bit(std::strerror(error));
}

TEST(DataFile, EachKindOfPathReadsAsWhatItIs)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    const auto at = [&](const char *name) { return QDir(d).filePath(QString::fromLatin1(name)); };
    const auto link = [&](const QString &target, const char *name) {
        EXPECT_TRUE(QFile::link(target, at(name))) << name;
        return at(name);
    };
    fixtures::writeFile(d, QStringLiteral("plain"), "[S]\r\nK=v\r\n");
    fixtures::writeFile(d, QStringLiteral("empty"), QByteArray());
    fixtures::writeFile(d, QStringLiteral("sixteen"), QByteArray(16, 's'));
    fixtures::writeFile(d, QStringLiteral("seventeen"), QByteArray(17, 's'));
    ASSERT_TRUE(fsfixtures::makeFifo(at("pipe")));
    ASSERT_TRUE(fsfixtures::makeSocketFile(at("socket")));
    ASSERT_TRUE(QDir().mkpath(at("folder")));
    // Sparse files reach the size limits without using that much disk: huge is one byte past
    // ProfileFileLimit, limit exactly at it.
    ASSERT_TRUE(fsfixtures::makeSparseFile(at("huge"), "[S]\r\nK=v\r\n", zelbar::ProfileFileLimit + 1));
    ASSERT_TRUE(fsfixtures::makeSparseFile(at("limit"), "[S]\r\n", zelbar::ProfileFileLimit));
    // Folders, pipes, sockets and devices all read as this, with no bytes.
    const QString notRegular = QStringLiteral("NotRegular: not a regular file: ");
    // link returns the path of the link it made; loop-b, made next, closes the loop.
    const QString loop = link(at("loop-b"), "loop-a");
    link(at("loop-a"), "loop-b");

    struct Case {
        const char *what;
        QString path;
        qint64 limit;
        QByteArray expected;
    };
    // A path below a regular file fails with ENOTDIR yet reads as Missing, like a dangling link; a
    // link loop reads as Unreadable with the ELOOP text.
    const Case cases[] = {
        {"a regular file", at("plain"), 1000, "Read: : [S]\r\nK=v\r\n"},
        {"an empty file", at("empty"), 1000, "Read: : "},
        {"a link to a regular file", link(at("plain"), "good-link"), 1000, "Read: : [S]\r\nK=v\r\n"},
        {"exactly the limit", at("sixteen"), 16, "Read: : " + QByteArray(16, 's')},
        {"one byte past the limit", at("seventeen"), 16, "TooLarge: larger than 16 bytes: "},
        {"larger than the profile limit", at("huge"), zelbar::ProfileFileLimit, "TooLarge: larger than 16 MB: "},
        {"nothing there", at("none"), 1000, "Missing: : "},
        {"below a file, as if it were a folder", at("plain") + QStringLiteral("/x"), 1000, "Missing: : "},
        {"a dangling link", link(at("none"), "dangling"), 1000, "Missing: : "},
        {"a loop of links", loop, 1000,
         "Unreadable: " + systemText(ELOOP).toUtf8() + ": "},
        {"a folder", at("folder"), 1000, notRegular.toUtf8()},
        {"a named pipe, whose open would wait for a writer", at("pipe"), 1000, notRegular.toUtf8()},
        {"a link to a named pipe", link(at("pipe"), "pipe-link"), 1000, notRegular.toUtf8()},
        {"a socket", at("socket"), 1000, notRegular.toUtf8()},
        {"a link to /dev/zero, which never ends", link(QStringLiteral("/dev/zero"), "zero"), 1000, notRegular.toUtf8()},
        {"a link to /dev/null", link(QStringLiteral("/dev/null"), "null"), 1000, notRegular.toUtf8()},
        // Files whose size the system does not tell are still held to the limit.
        {"a /proc file longer than the limit", QStringLiteral("/proc/self/status"), 16, "TooLarge: larger than 16 bytes: "},
        {"a file that fails to read", QStringLiteral("/proc/self/mem"), 1000,
         "Unreadable: " + systemText(EIO).toUtf8() + ": "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // outcome joins status, error and bytes, so one comparison checks all three.
        EXPECT_EQ(outcome(readDataFile(c.path, c.limit)), c.expected);
        // Only what reads as missing is a file not made yet.
        EXPECT_EQ(dataFileMissing(c.path), c.expected.startsWith("Missing"));
    }
    // Up to the limit a file is read whole.
    const DataFileContent limit = readDataFile(at("limit"), zelbar::ProfileFileLimit);
    EXPECT_EQ(limit.status, DataFileStatus::Read);
    // All ProfileFileLimit bytes come back, the rest of the sparse file after its header reading
    // as zero bytes.
    EXPECT_EQ(limit.bytes.size(), zelbar::ProfileFileLimit);
    EXPECT_TRUE(limit.bytes.startsWith("[S]\r\n"));
    // A limit of 1 << 20, 1 MiB, is enough for /proc/self/status to read whole, though the system
    // reports no size for it.
    const DataFileContent status = readDataFile(QStringLiteral("/proc/self/status"), 1 << 20);
    EXPECT_EQ(status.status, DataFileStatus::Read);
    EXPECT_TRUE(status.bytes.contains("Pid:"));
    // Whatever was swapped in, the pipe and the devices are as they were.
    EXPECT_EQ(fsfixtures::fileType(at("pipe")), static_cast<mode_t>(S_IFIFO));
    EXPECT_TRUE(fsfixtures::isCharacterDevice(QStringLiteral("/dev/null")));
}

TEST(DataFile, PermissionsApplyAsToAnyUser)
{
    QTemporaryDir dir;
    const QString folder = fsfixtures::nobodysFolder(dir);
    if (folder.isEmpty())
        GTEST_SKIP() << "making a folder for another user needs root";
    // The file is root's, so nobody may not read it; the closed folder hides what is
    // in it, which is no proof that nothing is.
    const QString secret = fixtures::writeFile(folder, QStringLiteral("secret.cfg"), "[S]\r\nK=v\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    const QString closed = folder + QStringLiteral("/closed");
    ASSERT_TRUE(QDir().mkpath(closed));
    fixtures::writeFile(closed, QStringLiteral("inside.cfg"), "x");
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0700), 0);
    const QString readable = fixtures::writeFile(folder, QStringLiteral("open.cfg"), "open");

    // Runs the three reads as nobody and joins their outcomes with "|"; no value means it could
    // not run as nobody.
    const auto asNobody = fsfixtures::runAsNobody([&] {
        return outcome(readDataFile(secret, 1000)) + "|" +
               outcome(readDataFile(closed + QStringLiteral("/inside.cfg"), 1000)) + "|" +
               outcome(readDataFile(readable, 1000));
    });
    if (!asNobody)
        GTEST_SKIP() << "cannot run as nobody";
    const QByteArray denied = "Unreadable: " + systemText(EACCES).toUtf8() + ": ";
    // Both the root-only file and the file in the closed folder must give EACCES, while the open
    // file still reads.
    EXPECT_EQ(*asNobody, denied + "|" + denied + "|Read: : open");
}

TEST(DataFile, TheReaderGivesTheFileInBlocksAndStopsPastTheLimit)
{
    QTemporaryDir dir;
    QByteArray bytes;
    // 100 bytes cycling through a to z.
    for (int i = 0; i < 100; ++i)
        bytes += char('a' + i % 26);
    const QString path = fixtures::writeFile(dir.path(), QStringLiteral("f"), bytes);

    struct Case {
        qint64 limit;
        DataFileStatus status; // after the last read
        QByteArray read;       // everything read before the end or the failure
    };
    // 99 is one below the file's 100 bytes, so the size check at opening refuses it and the very
    // first read returns -1.
    const Case cases[] = {
        {100, DataFileStatus::Read, bytes},
        {1000, DataFileStatus::Read, bytes},
        {99, DataFileStatus::TooLarge, QByteArray()}, // refused by its size at once
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit);
        DataFileReader reader(path, c.limit);
        QByteArray read;
        // Seven-byte blocks, so 100 bytes come as 14 full blocks and a last one of 2.
        char block[7];
        qint64 n;
        // A read returns its byte count, 0 at a clean end and -1 on a failure or the limit.
        while ((n = reader.read(block, sizeof block)) > 0)
            read.append(block, n);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(reader.status(), c.status);
        EXPECT_EQ(n, c.status == DataFileStatus::Read ? 0 : -1);
    }
    // A file that grows past the limit after it was opened is caught by its reads.
    DataFileReader reader(path, 120);
    ASSERT_EQ(reader.status(), DataFileStatus::Read);
    QFile grow(path);
    ASSERT_TRUE(grow.open(QIODevice::Append));
    grow.write(QByteArray(50, 'z'));
    grow.close();
    char block[64];
    qint64 total = 0, n;
    while ((n = reader.read(block, sizeof block)) > 0)
        total += n;
    // The reads end with -1 and TooLarge, having handed out at most 121 bytes, one past the limit.
    EXPECT_EQ(n, -1);
    EXPECT_EQ(reader.status(), DataFileStatus::TooLarge);
    EXPECT_EQ(reader.error(), QStringLiteral("larger than 120 bytes"));
    EXPECT_LE(total, 121);
}

} // namespace
