// The folder scan of TFileIterator over folder trees the tests make: what it finds with
// and without recursion, unreadable folders, stopping, and its end.
#include "widgets/FileIterator.h"

#include "WidgetTestApp.h"
#include "platform/ClassLibError.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelbar;

namespace {

bool isMpeg(const QString &path)
{
    const int dot = path.lastIndexOf('.');
    const QString ext = dot < 0 ? QString() : path.mid(dot).toUpper();
    return ext == ".MP1" || ext == ".MP2" || ext == ".MP3";
}

struct FileIteratorTest : ::testing::Test {
    widgettest::AppFirst first;
    QTemporaryDir tmp;
    TFileIterator iterator;
    QStringList added;
    int activations = 0, terminations = 0;

    FileIteratorTest()
    {
        iterator.setOptions(fiPath | fiDetails | fiRecurseFolders);
        iterator.OnAddFileQuery = isMpeg;
        iterator.OnAddFile = [this](const TIteratedFile &file) { added << file.Path; };
        iterator.OnActivate = [this] { ++activations; };
        iterator.OnTerminate = [this] { ++terminations; };
    }
    QString make(const QString &relative)
    {
        const QString path = tmp.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }
    void runToEnd()
    {
        iterator.Start();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !iterator.Running(); }, 20000));
    }
};

// Every MPEG file of the tree in any letter case, nothing else; folders whose names
// begin with "." are not entered; links that loop back are entered once.
TEST_F(FileIteratorTest, FindsTheAcceptedFilesOfTheWholeTree)
{
    const QSet<QString> expected{make("a.mp3"), make("b.MP2"), make("sub/c.Mp1"),
                                 make("sub/deeper/d.mp3"), make(".hidden.mp3")};
    make("x.mp3.bak");
    make("sub/e.wav");
    make(".git/f.mp3");
    make("sub/.cache/g.mp3");
    QFile::link(tmp.path(), tmp.filePath("sub/loop"));
    QFile::link(tmp.filePath("nothing"), tmp.filePath("dangling.mp3"));
    iterator.setRootFolder(tmp.path() + "/");
    runToEnd();
    EXPECT_EQ(QSet<QString>(added.begin(), added.end()), expected);
    EXPECT_EQ(added.size(), expected.size());
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(terminations, 1);
}

TEST_F(FileIteratorTest, WithoutRecursionOnlyTheRootFolder)
{
    const QString a = make("a.mp3");
    make("sub/b.mp3");
    iterator.setOptions(fiPath);
    iterator.setRootFolder(tmp.path());
    runToEnd();
    EXPECT_EQ(added, QStringList{a});
}

TEST_F(FileIteratorTest, DetailsAndNamesWithoutPaths)
{
    make("a.mp3");
    QList<TIteratedFile> files;
    iterator.OnAddFile = [&](const TIteratedFile &file) { files << file; };
    iterator.setOptions(fiDetails);
    iterator.setRootFolder(tmp.path());
    runToEnd();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].Path, "a.mp3");
    EXPECT_EQ(files[0].Size, 1);
    EXPECT_TRUE(files[0].Modified.isValid());
}

// A missing root or a folder that cannot be read finds what it can and ends.
TEST_F(FileIteratorTest, MissingAndUnreadableFoldersEndTheScanCleanly)
{
    iterator.setRootFolder(tmp.filePath("missing"));
    runToEnd();
    EXPECT_TRUE(added.isEmpty());
    EXPECT_EQ(terminations, 1);

    const QString a = make("a.mp3");
    make("locked/b.mp3");
    QFile::setPermissions(tmp.filePath("locked"), QFileDevice::Permissions());
    iterator.setRootFolder(tmp.path());
    runToEnd();
    QFile::setPermissions(tmp.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner);
    EXPECT_TRUE(added.contains(a));
    EXPECT_EQ(terminations, 2);
}

// Stopping in the middle ends the scan at once: the end event runs once and no file
// arrives after it; a new scan may start afterwards.
TEST_F(FileIteratorTest, StopInTheMiddle)
{
    for (int folder = 0; folder < 20; ++folder)
        for (int file = 0; file < 100; ++file)
            make(QString("f%1/s%2.mp3").arg(folder).arg(file));
    iterator.OnAddFile = [this](const TIteratedFile &file) {
        added << file.Path;
        if (added.size() == 5)
            iterator.Stop();
    };
    iterator.setRootFolder(tmp.path());
    iterator.Start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !iterator.Running(); }, 20000));
    // The worker has ended, so everything it posted is queued by now.
    QCoreApplication::processEvents();
    EXPECT_EQ(added.size(), 5);
    EXPECT_EQ(terminations, 1);

    added.clear();
    iterator.OnAddFile = [this](const TIteratedFile &file) { added << file.Path; };
    runToEnd();
    EXPECT_EQ(added.size(), 2000);
    EXPECT_EQ(terminations, 2);
}

TEST_F(FileIteratorTest, ChangesWhileRunningAreRefused)
{
    for (int file = 0; file < 200; ++file)
        make(QString("s%1.mp3").arg(file));
    iterator.setRootFolder(tmp.path());
    iterator.Start();
    ASSERT_TRUE(iterator.Running());
    for (auto change : {+[](TFileIterator &it) { it.setRootFolder("/"); },
                        +[](TFileIterator &it) { it.Start(); },
                        +[](TFileIterator &it) { it.setOptions(fiPath); }}) {
        try {
            change(iterator);
            ADD_FAILURE() << "a change while running was taken";
        } catch (const ClassLibError &error) {
            EXPECT_EQ(error.message(), "Cannot change options on fly. Try later");
        }
    }
    EXPECT_EQ(iterator.RootFolder(), tmp.path());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !iterator.Running(); }, 20000));
    EXPECT_EQ(added.size(), 200);
}

// Destroying a running iterator stops its worker and sends nothing more.
TEST(FileIteratorLife, DestroyedWhileRunning)
{
    widgettest::app();
    QTemporaryDir tmp;
    for (int file = 0; file < 500; ++file) {
        QFile f(tmp.filePath(QString("s%1.mp3").arg(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    int ends = 0;
    {
        TFileIterator iterator;
        iterator.OnTerminate = [&] { ++ends; };
        iterator.setRootFolder(tmp.path());
        iterator.Start();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 0);
}

} // namespace
