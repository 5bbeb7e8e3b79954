// The add-files window over real folders: the file list's mask, adding the selected
// files, the folder-tree scan on its worker thread with the ADD button's states, its
// stop, deleting to the trash and the folder saved as Path4.
#include "PlaylistWindowFixture.h"
#include "platform/ClassLibError.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"
#include "platform/text/LocalText.h"
#include "support/Fixtures.h"
#include "widgets/FileIterator.h"
#include "widgets/TovikButton.h"

#include <QListWidget>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>
#include <unistd.h>

using namespace zelbar;
using plwintest::PlaylistWindow;

namespace {

// Builds on the playlist fixture: each test starts with the add-files window on the test's own
// empty folder, its file list read, and a short tone MP3 to copy in. TearDown stops a scan that is
// still running, so no scan outlives its test.
class AddFilesWindow : public PlaylistWindow {
protected:
    QString song; // a real MP3, copied wherever a test needs one

    void SetUp() override
    {
        PlaylistWindow::SetUp();
        // Static, so the tone is made once per test program and shared by every test; an empty
        // path means it is not made yet, so if making it fails the next SetUp tries again.
        static QTemporaryDir songs;
        static QString made;
        if (made.isEmpty()) {
            fixtures::ToneSpec spec;
            spec.seconds = 0.2;
            made = fixtures::makeMp3(songs.path(), QStringLiteral("tone.mp3"), spec);
        }
        song = made;
        Form7->DirectoryListBox1->setDirectory(dir.path());
        // Reads the folder now so each test starts from its empty listing; tests that put files
        // read the list again to see them.
        Form7->FillFileList();
    }
    void TearDown() override
    {
        if (Form7->Iterator->Running())
            Form7->Iterator->Stop();
        PlaylistWindow::TearDown();
    }
    // Copies the tone to a path under the test folder and makes its parent folders first, e.g.
    // "sub/deep/w.mP3" makes sub and sub/deep. A failed copy fails the test, but the target is
    // still returned.
    QString put(const QString &relative)
    {
        const QString target = dir.filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        EXPECT_TRUE(QFile::copy(song, target)) << target.toStdString();
        return target;
    }
    QStringList fileList() const
    {
        QStringList names;
        for (int i = 0; i < Form7->FileListBox1->count(); ++i)
            names << Form7->FileListBox1->item(i)->text();
        return names;
    }
    void selectFiles(std::initializer_list<int> indexes)
    {
        Form7->FileListBox1->clearSelection();
        for (int i : indexes)
            Form7->FileListBox1->item(i)->setSelected(true);
    }
    // qWaitFor handles events while it polls, so the window keeps working during the wait; false
    // if the scan still runs after 20 seconds.
    bool waitScan() const
    {
        return QTest::qWaitFor([] { return !Form7->Iterator->Running(); }, 20000);
    }
};

// Unlike the tree scan below, which also takes .MP1, the list's mask takes only mp2 and mp3, in
// any case of letters; a trailing ".bak", a text file and a folder named like a song stay out.
TEST_F(AddFilesWindow, TheFileListShowsMp2AndMp3FilesOnly)
{
    for (const char *name : {"a.MP1", "b.mp2", "c.Mp3", "d.txt", "e.mp3.bak"})
        put(QString::fromLatin1(name));
    QDir().mkdir(path(QStringLiteral("folder.mp3")));
    Form7->FillFileList();
    EXPECT_EQ(fileList(), (QStringList{QStringLiteral("b.mp2"), QStringLiteral("c.Mp3")}));
}

// Three files are selected, so ADD adds them directly. FilesNum counts the files of this one add,
// FileNameLabel shows the last one added, and the playlist's Label2 shows its row count.
TEST_F(AddFilesWindow, SelectedFilesAreAddedInListOrderAndCountedPerAdd)
{
    const QString a = put(QStringLiteral("a.mp3"));
    const QString b = put(QStringLiteral("b.mp3"));
    const QString c = put(QStringLiteral("c.mp3"));
    Form7->FillFileList();
    selectFiles({0, 1, 2});
    QTest::mouseClick(Form7->ADDBtn, Qt::LeftButton);
    EXPECT_EQ(locations(), (QStringList{a, b, c}));
    // A row is the name without its extension, a tab, then the full location.
    EXPECT_EQ(rows().first(), QStringLiteral("a\t") + a);
    EXPECT_EQ(Form7->FilesNum->text(), QStringLiteral("3"));
    EXPECT_EQ(Form7->FileNameLabel->text(), QStringLiteral("c.mp3"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("3"));
    EXPECT_FALSE(Form7->Iterator->Running()) << "files were selected: no scan";

    selectFiles({1});
    Form7->FileListBox1KeyUp(45); // Insert
    // The second add of one file shows 1, not 4: the count starts again with every add.
    EXPECT_EQ(Form7->FilesNum->text(), QStringLiteral("1")) << "the next add counts from 1 again";
    EXPECT_EQ(locations(), (QStringList{a, b, c, b}));
}

// Location joins the folder and the name with one slash: "/" and "x.mp3" give "/x.mp3", not
// "//x.mp3".
TEST_F(AddFilesWindow, InADriveRootTheLocationHasOneSlash)
{
    Form7->DirectoryListBox1->setDirectory(QStringLiteral("/"));
    EXPECT_EQ(Form7->Location(QStringLiteral("x.mp3")), QStringLiteral("/x.mp3"));
    Form7->DirectoryListBox1->setDirectory(dir.path());
    EXPECT_EQ(Form7->Location(QStringLiteral("x.mp3")), dir.path() + QStringLiteral("/x.mp3"));
}

// Four songs in the tree are expected. Hidden folders, the ".bak" file, the text file, the folder
// named like a song and the loop link back to the top must add nothing.
TEST_F(AddFilesWindow, AScanAddsEveryMpegFileOfTheTreeAndNothingElse)
{
    const QSet<QString> expected{put(QStringLiteral("x.mp3")), put(QStringLiteral("y.MP1")),
                                 put(QStringLiteral("sub/z.Mp2")), put(QStringLiteral("sub/deep/w.mP3"))};
    put(QStringLiteral("x.mp3.bak"));
    put(QStringLiteral("notes.txt"));
    put(QStringLiteral(".hidden/h.mp3"));
    put(QStringLiteral("sub/.cache/c.mp3"));
    QDir().mkdir(path(QStringLiteral("folder.mp3")));
    // A link back to the top must not make the scan go round for ever.
    ASSERT_TRUE(QFile::link(dir.path(), path(QStringLiteral("sub/loop"))));
    // One row exists before the scan, so the rows the scan found are those after the first.
    setRows({path(QStringLiteral("earlier.mp3"))});
    Form7->FillFileList();
    // With nothing selected, ADD scans the whole tree instead of adding files.
    Form7->FileListBox1->clearSelection();

    Form7->ADDBtnClick();
    EXPECT_TRUE(Form7->Iterator->Running());
    EXPECT_FALSE(Form7->ADDBtn->isEnabled());
    // The button is disabled and black while the scan runs, and enabled and yellow once it ends.
    EXPECT_EQ(Form7->ADDBtn->FontColor(), cl::Black);
    // A second scan is refused while this one runs, and this one goes on.
    EXPECT_THROW(Form7->FileListBox1KeyUp(45), ClassLibError);
    ASSERT_TRUE(waitScan());

    EXPECT_TRUE(Form7->ADDBtn->isEnabled());
    EXPECT_EQ(Form7->ADDBtn->FontColor(), cl::Yellow);
    const QStringList added = locations().mid(1);
    EXPECT_EQ(QSet<QString>(added.begin(), added.end()), expected);
    EXPECT_EQ(added.size(), expected.size()) << "every file once";
    // Five rows in all: the earlier one and the four found. FilesNum counts only the four, and
    // AddedCount is back at 0.
    EXPECT_EQ(form->Label2->text(), QStringLiteral("5"));
    EXPECT_EQ(Form7->FilesNum->text(), QStringLiteral("4"));
    EXPECT_EQ(Form7->AddedCount, 0);
    // Depth first in the order the folders list their entries: a sub-folder's files
    // come together, so the deepest file directly follows or precedes its folder's.
    const qsizetype z = added.indexOf(path(QStringLiteral("sub/z.Mp2")));
    const qsizetype w = added.indexOf(path(QStringLiteral("sub/deep/w.mP3")));
    EXPECT_EQ(qAbs(z - w), 1);
}

// The names hold bytes that are not valid UTF-8, so everything is compared through toLocalBytes
// and never as text.
TEST_F(AddFilesWindow, NamesThatAreNotUtf8AreListedAddedAndScannedByTheirBytes)
{
    const QByteArray top = toLocalBytes(dir.path());
    ASSERT_EQ(::mkdir((top + "/Dossi\xe9r").constData(), 0755), 0);
    ASSERT_EQ(::rename(toLocalBytes(put(QStringLiteral("a.mp3"))).constData(), (top + "/Caf\xe9.mp3").constData()), 0);
    ASSERT_EQ(::rename(toLocalBytes(put(QStringLiteral("b.mp3"))).constData(),
                       (top + "/Dossi\xe9r/b\xff.mp3").constData()), 0);
    Form7->DirectoryListBox1->Update();
    Form7->FillFileList();
    // Only the top folder's file is listed; the other is in the sub-folder.
    ASSERT_EQ(fileList().size(), 1);
    selectFiles({0});
    QTest::mouseClick(Form7->ADDBtn, Qt::LeftButton);
    ASSERT_EQ(locations().size(), 1);
    EXPECT_EQ(toLocalBytes(rows().first()), "Caf\xe9\t" + top + "/Caf\xe9.mp3");
    // The folder list names the folder so that it can be entered.
    bool entered = false;
    for (int i = 0; i < Form7->DirectoryListBox1->count(); ++i) {
        // A folder item holds its path under Qt::UserRole. It is compared as bytes because its
        // name is not UTF-8.
        const QString folder = Form7->DirectoryListBox1->item(i)->data(Qt::UserRole).toString();
        if (toLocalBytes(folder) == top + "/Dossi\xe9r") {
            Form7->DirectoryListBox1->setDirectory(folder);
            Form7->FillFileList();
            entered = fileList().size() == 1;
        }
    }
    EXPECT_TRUE(entered);

    // A scan of the tree finds both by their bytes.
    Form7->DirectoryListBox1->setDirectory(dir.path());
    Form7->FillFileList();
    Form7->FileListBox1->clearSelection();
    Form7->ADDBtnClick();
    ASSERT_TRUE(waitScan());
    QList<QByteArray> added;
    for (const QString &location : locations().mid(1))
        added << toLocalBytes(location);
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, (QList<QByteArray>{top + "/Caf\xe9.mp3", top + "/Dossi\xe9r/b\xff.mp3"}));
    // Removed by their bytes here, since the toolkit's own removal skips names that are not UTF-8.
    fixtures::removeTree(top + "/Dossi\xe9r");
    ::unlink((top + "/Caf\xe9.mp3").constData());
}

// Three nested folders and no files: the scan ends, adds no row, and the count shows 0.
TEST_F(AddFilesWindow, AnEmptyTreeAddsNothing)
{
    QDir().mkpath(path(QStringLiteral("a/b/c")));
    Form7->FillFileList();
    Form7->ADDBtnClick();
    ASSERT_TRUE(waitScan());
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(form->Label2->text(), QStringLiteral("0"));
}

// A long scan stopped at the player's exit, and a window destroyed while its scan
// runs: neither hangs, and no row comes after the stop.
TEST_F(AddFilesWindow, ALongScanStopsAtOnce)
{
    // 20 folders of 500 files make 10,000 names, so the scan is still running when it is stopped
    // after 5 ms. The files hold "junk", and only their names count to the scan.
    for (int folder = 0; folder < 20; ++folder) {
        QDir().mkpath(path(QStringLiteral("f%1").arg(folder)));
        for (int i = 0; i < 500; ++i)
            fixtures::writeFile(path(QStringLiteral("f%1").arg(folder)), QStringLiteral("s%1.mp3").arg(i), "junk");
    }
    Form7->FillFileList();
    Form7->ADDBtnClick();
    QTest::qWait(5);
    Form7->Iterator->Stop();
    EXPECT_FALSE(Form7->Iterator->Running());
    EXPECT_TRUE(Form7->ADDBtn->isEnabled());
    const int count = list->Count();
    // The 100 ms wait gives anything still queued from the stopped scan time to arrive; the row
    // count must not change.
    QTest::qWait(100);
    EXPECT_EQ(list->Count(), count) << "no row after the stop";

    {
        // A second window destroyed at the end of this block while its scan runs: the destruction
        // must not hang, and no rows may come after it.
        TForm7 other;
        other.DirectoryListBox1->setDirectory(dir.path());
        other.ADDBtnClick();
        EXPECT_TRUE(other.Iterator->Running());
    }
    const int after = list->Count();
    QTest::qWait(100);
    EXPECT_EQ(list->Count(), after);
}

// XDG_DATA_HOME points into the test's own home, so the trash checked below is the test's own and
// not the user's.
TEST_F(AddFilesWindow, DeletingSendsTheSelectedFilesToTheTrash)
{
    const QString a = put(QStringLiteral("a.mp3"));
    const QString b = put(QStringLiteral("b.mp3"));
    Form7->FillFileList();
    selectFiles({0});
    answers.add(QStringLiteral("TFileOperation"), 6); // Yes
    Form7->FileListBox1KeyUp(46); // Delete
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_EQ(fileList(), QStringList{QStringLiteral("b.mp3")});
    EXPECT_EQ(answers.asked.last().title, QStringLiteral("Zelbar  * Delete Files *"));
    const QDir trash(QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Trash/files"));
    EXPECT_TRUE(trash.exists(QStringLiteral("a.mp3")));

    // Cancelled: the disk is unchanged and the list read again all the same.
    selectFiles({0});
    // Answers returns the dialog's cancel result when nothing is queued for its kind.
    Form7->RemoveClick(); // no answer queued: cancelled
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_EQ(fileList(), QStringList{QStringLiteral("b.mp3")});
}

// SaveSettings writes Zelbar.cfg in the program folder. Key Path4 in section Setting holds the
// window's current folder, blank and all.
TEST_F(AddFilesWindow, TheFolderIsSavedAsPath4)
{
    QDir().mkpath(path(QStringLiteral("Music Folder")));
    Form7->DirectoryListBox1->setDirectory(path(QStringLiteral("Music Folder")));
    Form1->SaveSettings();
    IniFile ini(programFile(QStringLiteral("Zelbar.cfg")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Setting"), QStringLiteral("Path4"), QString()),
              path(QStringLiteral("Music Folder")));
}

TEST_F(AddFilesWindow, ADoubleClickOnAFolderEntersItAndOneOnAnUpperFolderGoesBack)
{
    put(QStringLiteral("sub/a.mp3"));
    Form7->show();
    TDirectoryListBox *folders = Form7->DirectoryListBox1;
    folders->Update();
    // Finds the folder's item by its stored path, scrolls it into view and double-clicks its
    // centre. Returns false when the list does not show that folder.
    auto click = [folders](const QString &folder) {
        for (int i = 0; i < folders->count(); ++i) {
            if (folders->item(i)->data(Qt::UserRole).toString() == folder) {
                folders->scrollToItem(folders->item(i));
                QTest::qWait(20); // the list lays its items out when it gets to it
                const QPoint at = folders->visualItemRect(folders->item(i)).center();
                // A double click is a click and then the second press.
                QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(click(path(QStringLiteral("sub"))));
    // The change of folder may come after the click, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders->Directory() == path(QStringLiteral("sub")); }));
    EXPECT_EQ(fileList(), QStringList{QStringLiteral("a.mp3")});
    EXPECT_EQ(folders->currentItem()->data(Qt::UserRole).toString(), path(QStringLiteral("sub")));
    // Inside sub, the test folder is listed as an upper folder, and a double click on it goes
    // back.
    ASSERT_TRUE(click(dir.path()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return folders->Directory() == dir.path(); }));
    Form7->hide();
}

// ADD in the playlist (and its Insert key) makes an open window read its folder and
// file lists again: what came to the folder while it stood open shows.
TEST_F(AddFilesWindow, AddInThePlaylistReReadsAnOpenWindow)
{
    put(QStringLiteral("a.mp3"));
    Form7->show();
    ASSERT_EQ(fileList(), QStringList{QStringLiteral("a.mp3")});
    auto folderShown = [](const QString &folder) {
        for (int i = 0; i < Form7->DirectoryListBox1->count(); ++i)
            if (Form7->DirectoryListBox1->item(i)->data(Qt::UserRole).toString() == folder)
                return true;
        return false;
    };
    // Each case puts a new file and a new folder in while the window is open, then adds through
    // the playlist with the button or with the Insert key (45). Both must show up in the window's
    // lists.
    struct Case {
        const char *name;
        void (*add)();
    };
    const Case cases[] = {
        {"ADD", [] { Form3->ADDClick(); }},
        {"Insert", [] { Form3->FnpListBox1KeyUp(45); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name) + QStringLiteral(".mp3");
        const QString folder = path(QString::fromLatin1(c.name) + QStringLiteral(" folder"));
        put(name);
        QDir().mkdir(folder);
        c.add();
        EXPECT_TRUE(Form7->isVisible());
        EXPECT_TRUE(fileList().contains(name)) << fileList().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(folderShown(folder));
    }
    Form7->hide();
}

} // namespace
