// Copy, move and delete of files in temporary folders: the questions asked through the
// dialog hook, the trash in the data folder, and a copy the disk cannot hold.
#include "widgets/FileOperation.h"

#include "WidgetTestApp.h"
#include "platform/DialogHook.h"
#include "platform/text/LocalText.h"
#include "widgets/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelbar;

namespace {

struct FileOperationTest : ::testing::Test {
    QTemporaryDir home; // the desktop's data folder, so the trash is inside it
    QTemporaryDir tmp;
    QString src, dst;
    QList<dialogs::Request> asked;
    QList<int> answers; // modal results given in order; cancel when none is left
    TFileOperation op;

    FileOperationTest()
    {
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        widgettest::app();
        src = tmp.filePath("src");
        dst = tmp.filePath("dst");
        QDir().mkpath(src);
        QDir().mkpath(dst);
        dialogs::setAnswerer([this](const dialogs::Request &request) -> std::optional<QVariant> {
            asked << request;
            if (answers.isEmpty())
                return request.cancel;
            return QVariant(answers.takeFirst());
        });
        op.setProgressTitle("Zelbar");
        op.setFlags(fofAllowUndo | fofConfirmMouse | fofFilesOnly | fofSimpleProgress);
    }
    ~FileOperationTest() override { dialogs::setAnswerer({}); }

    QString make(const QString &folder, const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
};

TEST_F(FileOperationTest, NamesThatAreNotUtf8AreCopiedMovedAndDeletedByTheirBytes)
{
    const QByteArray from = QFile::encodeName(src) + "/Caf\xe9.mp3";
    {
        QFile file;
        ASSERT_TRUE(file.open(::fdopen(::creat(from.constData(), 0640), "w"), QIODevice::WriteOnly,
                              QFileDevice::AutoCloseHandle));
        file.write("AAA");
    }
    const auto exists = [](const QByteArray &path) { return ::access(path.constData(), F_OK) == 0; };
    const QString name = fromLocalBytes(from);
    op.setOperation(foCopy);
    op.setSourceFiles({name});
    op.setDestination(dst);
    EXPECT_TRUE(op.Execute());
    const QByteArray copy = QFile::encodeName(dst) + "/Caf\xe9.mp3";
    EXPECT_TRUE(exists(copy));
    EXPECT_TRUE(exists(from));
    struct stat st {};
    ASSERT_EQ(::stat(copy.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the copy keeps the permissions";

    const QString other = tmp.filePath("other");
    QDir().mkpath(other);
    op.setOperation(foMove);
    op.setDestination(other);
    EXPECT_TRUE(op.Execute());
    EXPECT_FALSE(exists(from));
    EXPECT_TRUE(exists(QFile::encodeName(other) + "/Caf\xe9.mp3"));

    answers = {mrYes};
    op.setOperation(foDelete);
    op.setSourceFiles({fromLocalBytes(copy)});
    EXPECT_TRUE(op.Execute());
    EXPECT_FALSE(exists(copy));
    EXPECT_TRUE(exists(QFile::encodeName(home.path()) + "/Trash/files/Caf\xe9.mp3"));
    ::unlink((QFile::encodeName(other) + "/Caf\xe9.mp3").constData());
    ::unlink((QFile::encodeName(home.path()) + "/Trash/files/Caf\xe9.mp3").constData());
    ::unlink((QFile::encodeName(home.path()) + "/Trash/info/Caf\xe9.mp3.trashinfo").constData());
}

TEST_F(FileOperationTest, CopyKeepsTheSourcesAndMoveTakesThem)
{
    const QString a = make(src, "a.mp3", "AAA");
    const QString b = make(src, "b;c.mp3", "BBB"); // a name with the old list separator
    op.setOperation(foCopy);
    op.setSourceFiles({a, b});
    op.setDestination(dst);
    EXPECT_TRUE(op.Execute());
    EXPECT_EQ(read(dst + "/a.mp3"), "AAA");
    EXPECT_EQ(read(dst + "/b;c.mp3"), "BBB");
    EXPECT_TRUE(QFile::exists(a));

    const QString other = tmp.filePath("other");
    QDir().mkpath(other);
    op.setOperation(foMove);
    op.setDestination(other);
    EXPECT_TRUE(op.Execute());
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_EQ(read(other + "/b;c.mp3"), "BBB");
    EXPECT_TRUE(asked.isEmpty()); // no question without a file in the way
}

// A file in the way is replaced only on Yes; No skips it; Cancel stops the rest.
TEST_F(FileOperationTest, ExistingFilesAreReplacedOnlyWhenTheUserAgrees)
{
    struct Case {
        QList<int> answers;
        QByteArray first, second; // the two targets afterwards
        bool result, aborted;
    } cases[] = {
        {{mrNo, mrNo}, "old1", "old2", false, false},
        {{mrYes, mrNo}, "new1", "old2", false, false},
        {{mrYesToAll}, "new1", "new2", true, false},
        {{mrCancel}, "old1", "old2", false, true},
        {{42}, "old1", "old2", false, true}, // an unknown answer cancels
    };
    for (const Case &c : cases) {
        const QString s1 = make(src, "1.mp3", "new1"), s2 = make(src, "2.mp3", "new2");
        make(dst, "1.mp3", "old1");
        make(dst, "2.mp3", "old2");
        answers = c.answers;
        asked.clear();
        op.setOperation(foCopy);
        op.setSourceFiles({s1, s2});
        op.setDestination(dst);
        EXPECT_EQ(op.Execute(), c.result);
        EXPECT_EQ(op.AnyOperationsAborted(), c.aborted);
        EXPECT_EQ(read(dst + "/1.mp3"), c.first);
        EXPECT_EQ(read(dst + "/2.mp3"), c.second);
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.first().kind, "TFileOperation");
        EXPECT_EQ(asked.first().title, "Zelbar");
        EXPECT_TRUE(asked.first().text.contains("1.mp3"));
    }
}

TEST_F(FileOperationTest, MoveReplacesAfterYesAndNoKeepsBoth)
{
    const QString s = make(src, "x.mp3", "new");
    make(dst, "x.mp3", "old");
    op.setOperation(foMove);
    op.setSourceFiles({s});
    op.setDestination(dst);
    answers = {mrNo};
    EXPECT_FALSE(op.Execute());
    EXPECT_EQ(read(s), "new");
    EXPECT_EQ(read(dst + "/x.mp3"), "old");
    answers = {mrYes};
    EXPECT_TRUE(op.Execute());
    EXPECT_FALSE(QFile::exists(s));
    EXPECT_EQ(read(dst + "/x.mp3"), "new");
}

// Deletion asks once and sends the files to the trash in the data folder.
TEST_F(FileOperationTest, DeleteGoesToTheTrashAfterConfirmation)
{
    const QString a = make(src, "a.mp3", "A"), b = make(src, "b.mp3", "B");
    op.setOperation(foDelete);
    op.setProgressTitle("Zelbar  * Delete Files *");
    op.setSourceFiles({a, b});
    answers = {mrNo};
    EXPECT_FALSE(op.Execute());
    EXPECT_TRUE(op.AnyOperationsAborted());
    EXPECT_TRUE(QFile::exists(a));
    answers = {mrYes};
    EXPECT_TRUE(op.Execute());
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last().title, "Zelbar  * Delete Files *");
    EXPECT_EQ(read(home.path() + "/Trash/files/a.mp3"), "A");
    EXPECT_EQ(read(home.path() + "/Trash/files/b.mp3"), "B");
}

// Stream URLs and vanished files among the sources are passed over; with nothing
// left there is nothing to do and nothing is asked.
TEST_F(FileOperationTest, NonFilesArePassedOver)
{
    const QString a = make(src, "a.mp3", "A");
    op.setOperation(foDelete);
    op.setSourceFiles({"http://radio.example/stream", src + "/gone.mp3", QString()});
    EXPECT_FALSE(op.Execute());
    EXPECT_TRUE(asked.isEmpty());
    op.setSourceFiles({"http://radio.example/stream", a, src}); // a folder, files only
    answers = {mrYes};
    EXPECT_TRUE(op.Execute());
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(QDir(src).exists());
}

TEST_F(FileOperationTest, MissingDestinationIsReportedAndChangesNothing)
{
    const QString a = make(src, "a.mp3", "A");
    op.setOperation(foMove);
    op.setSourceFiles({a});
    op.setDestination(tmp.filePath("nowhere"));
    EXPECT_FALSE(op.Execute());
    EXPECT_TRUE(QFile::exists(a));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().text.contains("does not exist"));
}

TEST_F(FileOperationTest, CopyOntoItselfLeavesTheFile)
{
    const QString a = make(src, "a.mp3", "A");
    op.setOperation(foCopy);
    op.setSourceFiles({a});
    op.setDestination(src);
    EXPECT_TRUE(op.Execute());
    EXPECT_EQ(read(a), "A");
    EXPECT_TRUE(asked.isEmpty());
}

} // namespace

// A move to another file system copies, then removes the source: a copy that the
// disk cannot hold must leave no cut file and keep the source.
TEST_F(FileOperationTest, ACopyTheDiskCannotHoldKeepsTheSourceAndLeavesNoCutFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString small = tmp.filePath("small");
    QDir().mkpath(small);
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", small}) != 0)
        GTEST_SKIP() << "no tmpfs mount here";
    const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {"-l", small}); });
    // The last few bytes are what does not fit: a buffered write whose failure shows
    // only when the copy is closed.
    QByteArray song(64 * 1024 + 100, 's');
    const QString a = make(src, "a.mp3", song);
    for (TFileOperationKind kind : {foCopy, foMove}) {
        SCOPED_TRACE(kind == foCopy ? "copy" : "move");
        asked.clear();
        op.setOperation(kind);
        op.setSourceFiles({a});
        op.setDestination(small);
        EXPECT_FALSE(op.Execute());
        EXPECT_EQ(read(a), song);
        EXPECT_EQ(QDir(small).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        ASSERT_EQ(asked.size(), 1); // the failure is reported
    }
}
