// The folder chooser: the Directory rule, the dialog hook, and the real dialog with
// its selection events and OK switch while it is open.
#include "ComponentTestApp.h"
#include "components/PathDialog.h"
#include "platform/DialogHook.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>

using namespace zelbar;

namespace {

// Each test gets its own temporary folder, resolved to `root`, with two subfolders `alpha` and
// `beta`. `TearDown` passes an empty answerer to `dialogs::setAnswerer`, so no test's answers
// carry over into the next.
class PathDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        componenttest::app();
        // The variable is removed so that no value of `ZELBAR_DIALOG_ANSWERS` from the environment
        // is present while these tests run.
        qunsetenv("ZELBAR_DIALOG_ANSWERS");
        ASSERT_TRUE(dir.isValid());
        // `root` is taken as a canonical path because the open dialog's folder is compared in
        // canonical form, and `root` is also compared to `Directory()` and to the recorded request
        // text.
        root = QDir(dir.path()).canonicalPath();
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("alpha")));
        ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("beta")));
    }
    void TearDown() override { dialogs::setAnswerer({}); }

    // Answers the folder dialog (nothing: the real one runs) and records every request.
    void answer(std::optional<QVariant> folder)
    {
        // Each request is stored as `kind|title|text`. For example, the title test expects
        // `TPathDialog|Zelbar  ( Please Choose Directory ) ..|` followed by `root`. Requests of
        // kind `TPathDialog` get `folder`, where `std::nullopt` lets the real dialog run. Every
        // other kind gets `1`.
        dialogs::setAnswerer([this, folder](const dialogs::Request &r) -> std::optional<QVariant> {
            requests << r.kind + QLatin1Char('|') + r.title + QLatin1Char('|') + r.text;
            if (r.kind == QLatin1String("TPathDialog"))
                return folder;
            return QVariant(1); // any message box: OK
        });
    }

    // Builds a path under the test folder, so `path("alpha")` gives `root` + `/alpha`.
    QString path(const char *name) const { return root + QLatin1Char('/') + QLatin1String(name); }

    QTemporaryDir dir;
    QString root;
    QStringList requests;
};

TEST_F(PathDialog, DirectoryLosesOneTrailingSlashAndEmptyIsTheCurrentFolder)
{
    // Only one trailing slash is dropped: `Music//` keeps one slash, `/` stays as it is, and an
    // empty string is read back as `QDir::currentPath()`.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("/home/user/Music/"), QStringLiteral("/home/user/Music")},
        {QStringLiteral("/home/user/Music//"), QStringLiteral("/home/user/Music/")},
        {QStringLiteral("/home/user/Music"), QStringLiteral("/home/user/Music")},
        {QStringLiteral("/"), QStringLiteral("/")}, // the root keeps its slash
        {QStringLiteral("relative/"), QStringLiteral("relative")},
        {QString(), QDir::currentPath()},
    };
    TPathDialog d;
    for (const auto &[written, stored] : cases) {
        d.SetDirectory(written);
        EXPECT_EQ(d.Directory(), stored) << written.toStdString();
    }
}

// Before `Execute` there is no window, so `EnableOK` returns false whichever way it is switched.
// The status text is only stored, and the defaults read `Tag` 0, `riMyComputer` and an empty
// title.
TEST_F(PathDialog, WhileClosedNothingReachesAWindow)
{
    TPathDialog d;
    EXPECT_FALSE(d.EnableOK(true));
    EXPECT_FALSE(d.EnableOK(false));
    d.SetShowStatus(true);
    d.SetStatusText(QStringLiteral("Choose"));
    EXPECT_EQ(d.StatusText(), QStringLiteral("Choose"));
    EXPECT_EQ(d.Browser(), nullptr);
    EXPECT_EQ(d.Tag, 0);
    EXPECT_EQ(d.RootItem(), riMyComputer);
    EXPECT_TRUE(d.Title().isEmpty());
}

TEST_F(PathDialog, HookAnswersAreTakenAsGivenWhenTheyAreFolders)
{
    TPathDialog d;
    d.SetTitle(QStringLiteral("Zelbar  ( Please Choose Directory ) .."));
    // An answer that names an existing folder is kept exactly as given, so `beta/` keeps its slash
    // here, unlike after `SetDirectory`. A missing folder, an empty string or an invalid
    // `QVariant` gives false and leaves `Directory()` at `root`.
    struct Case {
        QVariant answer;
        bool result;
        QString directory;
    } cases[] = {
        {path("alpha"), true, path("alpha")},
        {QStringLiteral("/"), true, QStringLiteral("/")},
        {path("beta") + QLatin1Char('/'), true, path("beta") + QLatin1Char('/')},
        {path("missing"), false, QString()},
        {QString(), false, QString()},
        {QVariant(), false, QString()},
    };
    for (const Case &k : cases) {
        // The start folder is reset on every pass, so a refused answer can be checked against
        // `root` and not against the previous case's result.
        d.SetDirectory(root);
        answer(k.answer);
        EXPECT_EQ(d.Execute(), k.result) << k.answer.toString().toStdString();
        EXPECT_EQ(d.Directory(), k.result ? k.directory : root) << k.answer.toString().toStdString();
    }
    // The request text carries the folder the dialog starts in, here `root`, together with the
    // title given to `SetTitle`.
    EXPECT_EQ(requests.first(),
              QStringLiteral("TPathDialog|Zelbar  ( Please Choose Directory ) ..|") + root);
}

TEST_F(PathDialog, AnEmptyDirectoryOpensAtTheCurrentFolder)
{
    TPathDialog d;
    answer(QVariant()); // cancelled
    EXPECT_FALSE(d.Execute());
    // An unset directory is offered as `QDir::currentPath()`, and after a cancel `Directory()`
    // still reads that path.
    EXPECT_EQ(requests, QStringList{QStringLiteral("TPathDialog||") + QDir::currentPath()});
    EXPECT_EQ(d.Directory(), QDir::currentPath());
}

// Makes a folder of the dialog's list the current item, as a click on it does, once
// the dialog has read the folder; false when it never shows up.
bool clickFolder(QFileDialog *browser, const QString &name)
{
    // The folder list is found by its object name. If no child has that name, no click is possible
    // and the result is false.
    auto *list = browser->findChild<QListView *>(QStringLiteral("listView"));
    if (!list)
        return false;
    QModelIndex found;
    // `qWaitFor` keeps processing events for up to 10 s, because the model fills the folder over
    // time. Each poll scans every row again, and the last row whose name matches wins.
    const bool listed = QTest::qWaitFor([&] {
        QAbstractItemModel *model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, list->rootIndex());
            if (index.data().toString() == name)
                found = index;
        }
        return found.isValid();
    }, 10000);
    if (listed)
        list->setCurrentIndex(found);
    return listed;
}

QPushButton *okButton(QFileDialog *browser)
{
    // The confirm button is looked up under the `Open` role. The result is null when the dialog
    // has no button box.
    auto *box = browser->findChild<QDialogButtonBox *>();
    return box ? box->button(QDialogButtonBox::Open) : nullptr;
}

// The real dialog: selecting "alpha" makes the owner disable OK, so confirming is
// refused; selecting "beta" enables it again and confirms that folder.
TEST_F(PathDialog, SelectionEventsAndTheOkSwitchWorkWhileTheDialogIsOpen)
{
    // With no answer the real dialog runs, while requests are still recorded.
    answer(std::nullopt);
    TPathDialog d;
    // The one trailing slash is dropped, so the browser opens at `root`, as checked in `OnShow`.
    d.SetDirectory(root + QLatin1Char('/'));
    d.SetShowStatus(true);
    d.SetStatusText(QStringLiteral("Pick a folder"));
    QStringList selected;
    // While the dialog is open, `EnableOK` returns true. Any selected path ending in `alpha`
    // switches OK off.
    d.OnSelect = [&](const QString &p) {
        selected << p;
        EXPECT_TRUE(d.EnableOK(!p.endsWith(QLatin1String("alpha"))));
    };
    bool shown = false;
    // `Execute` blocks until the dialog ends, so every check and the final confirm happen inside
    // `OnShow`.
    d.OnShow = [&] {
        shown = true;
        QFileDialog *browser = d.Browser();
        ASSERT_NE(browser, nullptr);
        ASSERT_TRUE(browser->isVisible());
        EXPECT_EQ(QDir(browser->directory()).canonicalPath(), root);
        bool statusShown = false;
        for (QLabel *label : browser->findChildren<QLabel *>())
            statusShown = statusShown || label->text() == QStringLiteral("Pick a folder");
        EXPECT_TRUE(statusShown);
        // Changing the status text while the dialog is open updates the shown label straight away.
        d.SetStatusText(QStringLiteral("Now this"));
        bool updated = false;
        for (QLabel *label : browser->findChildren<QLabel *>())
            updated = updated || label->text() == QStringLiteral("Now this");
        EXPECT_TRUE(updated);

        QPushButton *ok = okButton(browser);
        ASSERT_NE(ok, nullptr);
        ASSERT_TRUE(clickFolder(browser, QStringLiteral("alpha")));
        EXPECT_TRUE(selected.contains(path("alpha")));
        EXPECT_FALSE(ok->isEnabled());
        // Accepting while OK is off is refused, and the test checks that by the dialog still being
        // visible.
        static_cast<QDialog *>(browser)->accept();
        EXPECT_TRUE(browser->isVisible()); // OK is off: no confirming

        ASSERT_TRUE(clickFolder(browser, QStringLiteral("beta")));
        EXPECT_TRUE(ok->isEnabled());
        // With OK back on, this accept ends the dialog, so `Execute` returns true with `beta` as
        // the result.
        static_cast<QDialog *>(browser)->accept();
    };
    EXPECT_TRUE(d.Execute());
    EXPECT_TRUE(shown);
    // The result is stored without a trailing slash.
    EXPECT_EQ(d.Directory(), path("beta"));
    // Once closed, the browser is gone, and `EnableOK` returns false again as it did before
    // opening.
    EXPECT_EQ(d.Browser(), nullptr);
    EXPECT_FALSE(d.EnableOK(true));
}

// The title is a line of text above the folders, across the dialog; the window's
// caption stays the dialog's own. The texts read whole.
TEST_F(PathDialog, TheTitleStandsAboveTheFolders)
{
    answer(std::nullopt);
    const QString title = QStringLiteral("Zelbar  ( Please Choose Directory ) ..");
    TPathDialog d;
    d.SetTitle(title);
    d.SetDirectory(root);
    bool shown = false;
    d.OnShow = [&] {
        shown = true;
        QFileDialog *browser = d.Browser();
        ASSERT_NE(browser, nullptr);
        // Closed whatever the checks find.
        const auto close = qScopeGuard([browser] { browser->reject(); });
        // Only compares the caption with the title and asserts they differ.
        EXPECT_NE(browser->windowTitle().toStdString(), title.toStdString());
        QLabel *line = nullptr;
        for (QLabel *label : browser->findChildren<QLabel *>())
            if (label->text() == title)
                line = label;
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isVisible());
        auto *folders = browser->findChild<QListView *>(QStringLiteral("listView"));
        ASSERT_NE(folders, nullptr);
        // Both rectangles are mapped into the browser's coordinates. The title's bottom edge must
        // lie at or above the top edge of the folder list.
        const QRect lineRect(line->mapTo(browser, QPoint(0, 0)), line->size());
        const QRect folderRect(folders->mapTo(browser, QPoint(0, 0)), folders->size());
        EXPECT_LE(lineRect.bottom(), folderRect.top());
        // A width of at least the size hint means the label is not cut.
        EXPECT_GE(lineRect.width(), line->sizeHint().width()) << "the whole title shows";
        // The places beside the folders ("/", "Computer", the home folder) read whole.
        auto *places = browser->findChild<QListView *>(QStringLiteral("sidebar"));
        ASSERT_NE(places, nullptr);
        // The sidebar's viewport must be at least as wide as its widest entry in column 0.
        EXPECT_GE(places->viewport()->width(), places->sizeHintForColumn(0));
    };
    // `OnShow` rejects the dialog, so `Execute` reports a cancel.
    EXPECT_FALSE(d.Execute());
    EXPECT_TRUE(shown);
}

// The size, type and date columns of the folder list read whole, headings included:
// the toolkit's own widths cut "Date Modified" and today's dates.
TEST_F(PathDialog, TheColumnsOfTheFoldersReadWhole)
{
    answer(std::nullopt);
    TPathDialog d;
    d.SetDirectory(root);
    bool shown = false;
    d.OnShow = [&] {
        shown = true;
        QFileDialog *browser = d.Browser();
        ASSERT_NE(browser, nullptr);
        const auto close = qScopeGuard([browser] { browser->reject(); });
        auto *tree = browser->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->isVisible());
        // The folder is read on a thread of the model's own.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 2; }, 10000));
        QHeaderView *header = tree->header();
        // The width a column needs is the larger of its heading's hint and the hints of the two
        // rows.
        const auto wanted = [&](int column) {
            int width = header->sectionSizeHint(column);
            for (int row = 0; row < 2; ++row)
                width = std::max(width,
                                 tree->sizeHintForIndex(tree->model()->index(row, column, tree->rootIndex())).width());
            return width;
        };
        const auto readsWhole = [&](int column) {
            // A column reads whole when it is at least as wide as it needs and its right edge lies
            // within the viewport.
            return header->sectionSize(column) >= wanted(column) &&
                   header->sectionViewportPosition(column) + header->sectionSize(column) <= tree->viewport()->width();
        };
        // The widths can settle after the first layout, so the check is polled for up to 5 s. The
        // loop below then repeats the check per column, naming its heading on failure.
        EXPECT_TRUE(QTest::qWaitFor([&] { return readsWhole(1) && readsWhole(2) && readsWhole(3); }, 5000));
        for (int column = 1; column <= 3; ++column) {
            SCOPED_TRACE(tree->model()->headerData(column, Qt::Horizontal).toString().toStdString());
            EXPECT_GE(header->sectionSize(column), wanted(column));
        }
    };
    EXPECT_FALSE(d.Execute());
    EXPECT_TRUE(shown);
}

// `OnShow` throws straight away. A zero-delay timer with the browser as context then runs inside
// the dialog's loop, clicks `alpha` so that `OnSelect` throws, and rejects the dialog.
TEST_F(PathDialog, ExceptionsOfTheEventsAreShownAndTheDialogGoesOn)
{
    answer(std::nullopt);
    TPathDialog d;
    d.SetDirectory(root);
    d.OnShow = [&] {
        QTimer::singleShot(0, d.Browser(), [&] {
            clickFolder(d.Browser(), QStringLiteral("alpha"));
            d.Browser()->reject();
        });
        throw std::runtime_error("Show went wrong");
    };
    d.OnSelect = [&](const QString &) { throw std::runtime_error("Select went wrong"); };
    EXPECT_FALSE(d.Execute());
    // At least two requests are expected: the dialog request itself, plus the message boxes that
    // report the exceptions.
    ASSERT_GE(requests.size(), 2);
    EXPECT_TRUE(requests[0].startsWith(QStringLiteral("TPathDialog|")));
    // The show error must be reported exactly once. The select error is checked only as present,
    // not counted.
    EXPECT_TRUE(requests.filter(QStringLiteral("Show went wrong")).size() == 1);
    EXPECT_FALSE(requests.filter(QStringLiteral("Select went wrong")).isEmpty());
    // After the cancel, `Directory()` still reads the start folder `root`.
    EXPECT_EQ(d.Directory(), root); // a cancelled dialog leaves the start folder
}

} // namespace
