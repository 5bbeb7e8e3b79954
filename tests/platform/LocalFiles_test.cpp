// Files whose names are not UTF-8 are found, listed, taken from dropped URLs and sent
// to the trash by their own bytes.
#include "platform/LocalFiles.h"
#include "platform/Trash.h"
#include "platform/text/LocalText.h"
#include "support/Fixtures.h"

#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace zelbar;

class LocalFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void TearDown() override { fixtures::removeTree(toLocalBytes(dir.path())); }

    // A file made under its own bytes; its path as the programs hold it.
    QString make(const QByteArray &name, const QByteArray &content = "x")
    {
        const QByteArray path = toLocalBytes(dir.path()) + '/' + name;
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0) << path.toStdString();
        EXPECT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
        ::close(fd);
        return fromLocalBytes(path);
    }
    static bool existsAsBytes(const QByteArray &path)
    {
        struct stat st {};
        return ::lstat(path.constData(), &st) == 0;
    }

    QTemporaryDir dir;
};

TEST_F(LocalFilesTest, NamesThatAreNotUtf8AreFoundAndListed)
{
    const QString song = make("Caf\xe9.mp3");
    ASSERT_EQ(::mkdir((toLocalBytes(dir.path()) + "/Dossi\xe9r").constData(), 0755), 0);
    make("K\xc3\xa4svel.mp3");
    const QString folder = fromLocalBytes(toLocalBytes(dir.path()) + "/Dossi\xe9r");

    // The toolkit's own look-up reads the name as UTF-8 and finds nothing.
    EXPECT_FALSE(QFileInfo(song).isFile());
    EXPECT_TRUE(isFile(song));
    EXPECT_FALSE(isFolder(song));
    EXPECT_TRUE(isFolder(folder));
    EXPECT_TRUE(pathExists(folder));
    EXPECT_FALSE(pathExists(song + QLatin1Char('x')));

    QStringList files = folderEntries(dir.path(), EntryKind::Files);
    files.sort();
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(toLocalBytes(files[0]), QByteArray("Caf\xe9.mp3"));
    EXPECT_EQ(files[1], QStringLiteral(u"Käsvel.mp3"));
    const QStringList folders = folderEntries(dir.path(), EntryKind::Folders);
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(toLocalBytes(folders[0]), QByteArray("Dossi\xe9r"));
    EXPECT_EQ(folderEntries(dir.path(), EntryKind::All).size(), 3);
    EXPECT_TRUE(folderEntries(song, EntryKind::All).isEmpty());
}

TEST_F(LocalFilesTest, DroppedUrlsKeepTheBytesOfTheirPaths)
{
    QMimeData mime;
    // A file manager's drop: one percent-encoded URL per line.
    mime.setData(QStringLiteral("text/uri-list"),
                 "file:///music/Caf%E9.mp3\r\nfile:///music/K%C3%A4svel%20b.mp3\r\nhttp://radio.example/live\r\n");
    const QStringList files = localFilesOf(mime.urls());
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(toLocalBytes(files[0]), QByteArray("/music/Caf\xe9.mp3"));
    EXPECT_EQ(files[1], QStringLiteral(u"/music/Käsvel b.mp3"));
    EXPECT_EQ(localFileOf(QUrl(QStringLiteral("http://radio.example/live"))), QString());
}

TEST_F(LocalFilesTest, TheTrashKeepsTheNameAndWhereItCameFrom)
{
    const QString data = dir.filePath(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", toLocalBytes(data));
    const QString first = make("Caf\xe9.mp3", "1");
    ASSERT_TRUE(moveToTrash(first));
    const QString second = make("Caf\xe9.mp3", "2");
    QString reason;
    ASSERT_TRUE(moveToTrash(second, &reason)) << reason.toStdString();
    qunsetenv("XDG_DATA_HOME");

    const QByteArray trash = toLocalBytes(data) + "/Trash";
    EXPECT_FALSE(existsAsBytes(toLocalBytes(first)));
    EXPECT_TRUE(existsAsBytes(trash + "/files/Caf\xe9.mp3"));
    EXPECT_TRUE(existsAsBytes(trash + "/files/Caf\xe9 2.mp3"));
    QFile info(fromLocalBytes(trash + "/info/Caf\xe9.mp3.trashinfo"));
    // Opened by the toolkit, so its own name is looked up in UTF-8: by descriptor.
    const int fd = ::open((trash + "/info/Caf\xe9.mp3.trashinfo").constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(info.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    const QByteArray text = info.readAll();
    EXPECT_TRUE(text.startsWith("[Trash Info]\nPath=")) << text.toStdString();
    EXPECT_TRUE(text.contains("Path=" + (toLocalBytes(dir.path()) + "/Caf\xe9.mp3").toPercentEncoding("/") + '\n'))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\nDeletionDate=")) << text.toStdString();

    EXPECT_FALSE(moveToTrash(dir.filePath(QStringLiteral("missing.mp3")), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

// A name too long to take ".trashinfo" after it (246 to 255 bytes, where 255 is the
// longest a file system takes) is shortened in the trash, its extension kept and no
// UTF-8 character cut in two, while the info entry's Path names the whole original.
// Two long names that shorten alike still get a trash name each.
TEST_F(LocalFilesTest, TheTrashShortensNamesTooLongForTheirInfoEntry)
{
    const QString data = dir.filePath(QStringLiteral("data"));
    qputenv("XDG_DATA_HOME", toLocalBytes(data));
    const QByteArray trash = toLocalBytes(data) + "/Trash";
    // Each name with what its trash name must be; "a" stands for 1 byte, "\xc3\xa4"
    // (ä) for 2 in UTF-8, "\xe9" (é in Latin-1) for a byte that is no UTF-8.
    const struct {
        const char *what;
        QByteArray name;
        QByteArray inTrash;
    } cases[] = {
        {"245 bytes fit", QByteArray(241, 'a') + ".mp3", QByteArray(241, 'a') + ".mp3"},
        {"246 bytes", QByteArray(242, 'b') + ".mp3", QByteArray(241, 'b') + ".mp3"},
        {"255 bytes", QByteArray(251, 'c') + ".mp3", QByteArray(241, 'c') + ".mp3"},
        {"no extension", QByteArray(250, 'd'), QByteArray(245, 'd')},
        {"a character across the cut", QByteArray(240, 'e') + "\xc3\xa4\xc3\xa4.mp3",
         QByteArray(240, 'e') + ".mp3"},
        {"bytes that are no UTF-8", QByteArray(240, '\xe9') + "fghij.mp3", QByteArray(240, '\xe9') + "f.mp3"},
        {"an extension too long to keep", "g." + QByteArray(250, 'h'), "g." + QByteArray(243, 'h')},
        // Shortened alike to the name of the case above, and numbered.
        {"a clash", "g." + QByteArray(251, 'h'), "g." + QByteArray(241, 'h') + " 2"},
        {"a clash with an extension", QByteArray(241, 'c') + "xyz.mp3", QByteArray(239, 'c') + " 2.mp3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray content = "content of " + c.name;
        const QString file = make(c.name, content);
        QString reason;
        ASSERT_TRUE(moveToTrash(file, &reason)) << reason.toStdString();
        EXPECT_FALSE(existsAsBytes(toLocalBytes(file)));
        const int fd = ::open((trash + "/files/" + c.inTrash).constData(), O_RDONLY);
        ASSERT_GE(fd, 0) << c.inTrash.size();
        QFile moved;
        ASSERT_TRUE(moved.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        EXPECT_EQ(moved.readAll(), content);
        const int infoFd = ::open((trash + "/info/" + c.inTrash + ".trashinfo").constData(), O_RDONLY);
        ASSERT_GE(infoFd, 0);
        QFile info;
        ASSERT_TRUE(info.open(infoFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        const QByteArray text = info.readAll();
        EXPECT_TRUE(text.contains("\nPath=" + toLocalBytes(file).toPercentEncoding("/") + '\n'))
            << text.toStdString();
    }
    EXPECT_EQ(folderEntries(fromLocalBytes(trash + "/files"), EntryKind::Files).size(), std::size(cases));
    EXPECT_EQ(folderEntries(fromLocalBytes(trash + "/info"), EntryKind::Files).size(), std::size(cases));
    qunsetenv("XDG_DATA_HOME");
}

} // namespace
