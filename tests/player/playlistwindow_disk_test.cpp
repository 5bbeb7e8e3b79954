// The playlist window's copy, move and delete of the selected files: real files in a
// temporary folder, the folder chooser and the confirmations answered through the
// dialog hook, the deletion going to a trash inside the test's folder.
#include "PlaylistWindowFixture.h"

#include "support/Fixtures.h"
#include "components/PathDialog.h"
#include "widgets/Dialogs.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>

#include <QDirIterator>
#include <QFileInfo>

using namespace zelbar;
using plwintest::PlaylistWindow;

namespace {

class PlaylistFiles : public PlaylistWindow {
protected:
    QString a, b, c, target;
    const QString stream = QStringLiteral("http://radio/live");

    void SetUp() override
    {
        PlaylistWindow::SetUp();
        // Clearing the trash first means trashed() lists only what this test deletes, whatever
        // earlier tests left there.
        QDir(plwintest::player().home.filePath(QStringLiteral("data/Trash"))).removeRecursively();
        // The music and target folders are created before any file is written, and target exists
        // so copies and moves have a real destination.
        QDir().mkpath(path(QStringLiteral("music")));
        QDir().mkpath(path(QStringLiteral("target")));
        target = path(QStringLiteral("target"));
        // Each file gets distinct contents, so reading a copy back shows which source it came
        // from; writeFile returns the full path, which the rows and the existence checks use.
        a = fixtures::writeFile(path(QStringLiteral("music")), QStringLiteral("a.mp3"), "song a");
        b = fixtures::writeFile(path(QStringLiteral("music")), QStringLiteral("b.mp3"), "song b");
        c = fixtures::writeFile(path(QStringLiteral("music")), QStringLiteral("c.mp3"), "song c");
        // Rows: a, b, c, a stream and a missing file; all but c selected.
        setRows({a, b, c, stream, path(QStringLiteral("music/gone.mp3"))});
        // Rows 0, 1, 3 and 4 are selected: a, b, the stream and the missing file, leaving c at row
        // 2 as the unselected control.
        select({0, 1, 3, 4});
    }

    // Sorting the names makes the comparison independent of the order in which the directory
    // iterator returns files.
    QStringList trashed() const
    {
        QStringList names;
        // Only plain files directly inside data/Trash/files are listed; subfolders are neither
        // listed nor entered.
        QDirIterator it(plwintest::player().home.filePath(QStringLiteral("data/Trash/files")), QDir::Files);
        while (it.hasNext())
            names << QFileInfo(it.next()).fileName();
        names.sort();
        return names;
    }
};

} // namespace

TEST_F(PlaylistFiles, MoveTakesTheFilesAndTheirRowsAway)
{
    // The queued answer is handed to the next "TPathDialog" request, so the folder chooser returns
    // target without showing a window.
    answers.add(QStringLiteral("TPathDialog"), target);
    // One handler serves all three commands and is told which one by the action passed in.
    form->CopyselectionClick(form->Moveselection);

    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(fixtures::readFile(target + QStringLiteral("/a.mp3")), QByteArray("song a"));
    EXPECT_EQ(fixtures::readFile(target + QStringLiteral("/b.mp3")), QByteArray("song b"));
    EXPECT_EQ(locations(), QStringList{c}) << "moved files, the stream and the missing file leave";
    // Label2 holds the row count, so it drops from 5 to 1 along with the rows.
    EXPECT_EQ(form->Label2->text(), QStringLiteral("1"));

    // The chooser starts in the add-files window's folder, under the window's title.
    ASSERT_EQ(answers.count(QStringLiteral("TPathDialog")), 1);
    // Each request records its title and starting text, so the chooser's first request can be
    // checked here.
    const auto &request = answers.asked.first();
    EXPECT_EQ(request.title, QStringLiteral("Zelbar  ( Please Choose Directory ) .."));
    EXPECT_EQ(request.text, dir.path());
}

TEST_F(PlaylistFiles, CopyKeepsTheRowsOfFilesThatStillExist)
{
    answers.add(QStringLiteral("TPathDialog"), target);
    form->CopyselectionClick(form->Copyselection);

    EXPECT_EQ(fixtures::readFile(target + QStringLiteral("/a.mp3")), QByteArray("song a"));
    EXPECT_EQ(fixtures::readFile(target + QStringLiteral("/b.mp3")), QByteArray("song b"));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/c.mp3"))) << "c was not selected";
    // Even on a copy, the stream row and the missing file's row leave, and only a and b remain
    // selected, now at rows 0 and 1.
    EXPECT_EQ(locations(), QStringList({a, b, c}));
    EXPECT_EQ(selectedRows(), QList<int>({0, 1}));
}

TEST_F(PlaylistFiles, DeleteSendsTheFilesToTheTrashAfterTheConfirmation)
{
    // The confirmation's answer is queued as a plain int holding the modal result.
    answers.add(QStringLiteral("TFileOperation"), int(mrYes));
    form->CopyselectionClick(form->Deleteselection);

    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_TRUE(QFileInfo::exists(c));
    EXPECT_EQ(trashed(), QStringList({QStringLiteral("a.mp3"), QStringLiteral("b.mp3")}));
    EXPECT_EQ(locations(), QStringList{c});
    EXPECT_EQ(answers.count(QStringLiteral("TPathDialog")), 0) << "delete needs no folder";
    ASSERT_EQ(answers.count(QStringLiteral("TFileOperation")), 1);
    EXPECT_EQ(answers.asked.first().title, QStringLiteral("Zelbar"));
}

TEST_F(PlaylistFiles, RefusalsLeaveTheDiskAsItWas)
{
    // A cancelled chooser ends the command before anything happens.
    form->CopyselectionClick(form->Moveselection);
    // With no answer queued, the chooser is cancelled and all five rows stay, including the stream
    // and the missing file.
    EXPECT_EQ(list->Count(), 5);
    EXPECT_TRUE(QFileInfo::exists(a));

    // A refused deletion keeps the files and their rows; the rows that name no file
    // leave all the same.
    answers.add(QStringLiteral("TFileOperation"), int(mrNo));
    form->CopyselectionClick(form->Deleteselection);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(QFileInfo::exists(b));
    EXPECT_TRUE(trashed().isEmpty());
    // From here on the list holds three rows, because the refused deletion still dropped the
    // stream and missing-file rows.
    EXPECT_EQ(locations(), QStringList({a, b, c}));

    // A move into a folder that is not there moves nothing.
    answers.add(QStringLiteral("TPathDialog"), path(QStringLiteral("nowhere")));
    form->CopyselectionClick(form->Moveselection);
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_EQ(locations(), QStringList({a, b, c}));
}

TEST_F(PlaylistFiles, NothingHappensOnAnEmptyList)
{
    form->CLEARClick();
    for (QAction *item : {form->Copyselection, form->Moveselection, form->Deleteselection})
        form->CopyselectionClick(item);
    // None of the three commands asks for anything once the list is empty: no chooser and no
    // confirmation.
    EXPECT_TRUE(answers.asked.isEmpty());
}

TEST_F(PlaylistFiles, ManySelectedStreamRowsLeaveWhileTheFilesStaySelected)
{
    // Enough rows to leave that the list is rebuilt in one go.
    QStringList entries{a, b, c};
    // With a, b and c, the list holds 603 rows, and the 600 stream rows all leave in one command.
    for (int i = 0; i < 600; ++i)
        entries << QStringLiteral("http://radio/%1").arg(i);
    setRows(entries);
    // Everything is selected except c (row 2), and the current item is row 1.
    list->SelectAll();
    list->setSelected(2, false);
    list->setItemIndex(1);
    answers.add(QStringLiteral("TPathDialog"), target);
    form->CopyselectionClick(form->Copyselection);
    EXPECT_EQ(locations(), QStringList({a, b, c}));
    EXPECT_EQ(selectedRows(), QList<int>({0, 1}));
    // After the 600 rows go, the current item and the selection still point at a and b, and the
    // count label shows 3.
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("3"));
}

TEST_F(PlaylistFiles, FoldersBeginningWithATurnTheChoosersOkOff)
{
    // The real chooser, with nothing to answer it.
    zelbar::dialogs::setAnswerer([](const zelbar::dialogs::Request &request) -> std::optional<QVariant> {
        if (request.kind == QLatin1String("TPathDialog"))
            return std::nullopt;
        return request.cancel;
    });
    // EnableOK reports false when no browser is open, so it can be called before the chooser is
    // shown.
    EXPECT_FALSE(form->PathDialog1->EnableOK(false)) << "no chooser open";
    std::vector<bool> okEnabled;
    bool opened = false;
    // The zero-delay timer is queued before the click and fires from the event loop while the
    // chooser opened by the click is running.
    QTimer::singleShot(0, form, [&] {
        QFileDialog *browser = form->PathDialog1->Browser();
        if (!browser)
            return;
        opened = true;
        QAbstractButton *ok = nullptr;
        // The OK button is found as the button with the accept role in the dialog's button box.
        if (auto *box = browser->findChild<QDialogButtonBox *>())
            for (QAbstractButton *button : box->buttons())
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    ok = button;
        if (ok) {
            for (const QString &selected : {QStringLiteral("A/floppy"), target, QStringLiteral("Archive")}) {
                form->PathDialog1Select(selected);
                okEnabled.push_back(ok->isEnabled());
            }
        }
        // Rejecting the browser cancels the copy, so the list must keep all five rows.
        browser->reject();
    });
    form->CopyselectionClick(form->Copyselection);
    // If no browser was found, the callback returns early and this assertion fails instead of the
    // OK check passing with an empty vector.
    ASSERT_TRUE(opened);
    EXPECT_EQ(okEnabled, std::vector<bool>({false, true, false}));
    EXPECT_EQ(list->Count(), 5) << "the cancelled chooser changed nothing";
}
