// The standard dialog wrappers: filter conversion, the answers through the dialog hook
// for every kind, and the real file dialog and message box driven offscreen.
#include "components/ComponentTestSupport.h"

#include "support/Fixtures.h"
#include "widgets/Dialogs.h"
#include "widgets/InputDlg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zelbar;
using testsupport::driveModal;
using testsupport::HookAnswers;

namespace {

// Every test here shares one application object, made once before the suite's first test; the
// tests make dialogs without making one of their own.
class DialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::app(); }
};

// Builds a hook answerer that gives the same value to every request, whatever it asks. A null
// QVariant still comes back inside the optional, so each "cancelled" case rests on how the wrapper
// reads an invalid value, not on an empty optional.
std::function<std::optional<QVariant>(const dialogs::Request &)> answer(const QVariant &value)
{
    return [value](const dialogs::Request &) { return std::optional<QVariant>(value); };
}

} // namespace

// The cases fix the rules convertFilter keeps. Description and pattern pairs are joined by ";;",
// and a pair's ';'-separated patterns go space-separated in parentheses. Spaces around each part
// are trimmed. A description with no pattern after it is dropped, a pair whose patterns are all
// empty is dropped, and an empty description leaves the bare patterns. For example, "Text | *.a ;
// *.b |All|*.*" gives "Text (*.a *.b);;All (*.*)".
TEST_F(DialogsTest, FiltersBecomeQtFilters)
{
    struct Case {
        QString filter;
        QString qt;
    };
    const QList<Case> cases = {
        {"", ""},
        {"Zelbar mask files.|*.msk", "Zelbar mask files. (*.msk)"},
        {"All supported files|*.MP2;*.MP3;*M3U;*.PLS|Play List files|*.M3U;*.PLS|MPEG files|*MP2;*.MP3",
         "All supported files (*.MP2 *.MP3 *M3U *.PLS);;Play List files (*.M3U *.PLS);;"
         "MPEG files (*MP2 *.MP3)"},
        {"Text | *.a ; *.b |All|*.*", "Text (*.a *.b);;All (*.*)"},
        {"Lonely description", ""},
        {"Text|*.txt|Trailing", "Text (*.txt)"},
        {"Empty patterns|;;|Bitmaps|*.bmp", "Bitmaps (*.bmp)"},
        {"|*.bmp", "*.bmp"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(convertFilter(c.filter), c.qt) << c.filter.toStdString();
}

// The hook's answer decides the outcome. A string is split at '|' only with ofAllowMultiSelect, so
// "/odd|name.m3u" stays one name without it. A list without multi-select keeps only its first
// entry. An invalid value, empty text or an empty list counts as cancelled.
TEST_F(DialogsTest, FileDialogsTakeTheHooksAnswer)
{
    struct Case {
        const char *what;
        bool save;
        TOpenOptions options;
        QVariant answer;
        bool confirmed;
        QStringList files;
    };
    const QList<Case> cases = {
        {"one path", false, ofHideReadOnly, QStringLiteral("/music/a.mp3"), true,
         {"/music/a.mp3"}},
        {"paths separated by | with multi-select", false, ofAllowMultiSelect,
         QStringLiteral("/music/a.mp3|/music/b b.mp3"), true, {"/music/a.mp3", "/music/b b.mp3"}},
        {"a list with multi-select", false, ofAllowMultiSelect,
         QStringList{"/x/1.mp3", "/x/2.mp3", "/x/3.mp3"}, true, {"/x/1.mp3", "/x/2.mp3", "/x/3.mp3"}},
        {"a list without multi-select keeps the first", false, 0, QStringList{"/x/1.mp3", "/x/2.mp3"},
         true, {"/x/1.mp3"}},
        {"a | is part of a single name", false, 0, QStringLiteral("/odd|name.m3u"), true,
         {"/odd|name.m3u"}},
        {"cancelled", false, ofAllowMultiSelect, QVariant(), false, {}},
        {"empty text cancels", false, 0, QStringLiteral(""), false, {}},
        {"empty list cancels", false, ofAllowMultiSelect, QStringList{}, false, {}},
        {"save: one path", true, ofOverwritePrompt, QStringLiteral("/lists/My.M3U"), true,
         {"/lists/My.M3U"}},
        {"save: cancelled", true, ofOverwritePrompt, QVariant(), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HookAnswers hook(answer(c.answer));
        TSaveDialog saveDialog;
        TOpenDialog openDialog;
        // Both dialogs are built every round and a TOpenDialog reference picks one, so the save
        // dialog is driven through the same calls; the request's kind still tells them apart.
        TOpenDialog &dialog = c.save ? saveDialog : openDialog;
        dialog.SetTitle(QStringLiteral("Open file(s)"));
        dialog.SetFileName(QStringLiteral("MyPlayList"));
        dialog.SetOptions(c.options);
        EXPECT_EQ(dialog.Execute(), c.confirmed);
        // Each Execute asks the hook exactly once.
        ASSERT_EQ(hook.requests.size(), 1);
        const dialogs::Request &r = hook.requests.first();
        EXPECT_EQ(r.kind, c.save ? QStringLiteral("TSaveDialog") : QStringLiteral("TOpenDialog"));
        EXPECT_EQ(r.title, QStringLiteral("Open file(s)"));
        EXPECT_EQ(r.text, QStringLiteral("MyPlayList"));
        // File dialog requests carry no cancel value, unlike message boxes, which carry mrCancel.
        EXPECT_FALSE(r.cancel.isValid());
        if (c.confirmed) {
            EXPECT_EQ(dialog.Files(), c.files);
            // After a confirmed answer FileName is the first of Files; on a cancel it keeps the
            // name set before Execute.
            EXPECT_EQ(dialog.FileName(), c.files.first());
        } else {
            EXPECT_EQ(dialog.FileName(), QStringLiteral("MyPlayList")); // unchanged
        }
    }
}

// A colour answer may be an int or a decimal string, a negative one included (here expected to
// equal cl::BtnFace). Empty or non-numeric text counts as cancelled and leaves the colour set
// before, Teal.
TEST_F(DialogsTest, ColourAndFontDialogsTakeTheHooksAnswer)
{
    struct ColourCase {
        QVariant answer;
        bool confirmed;
        TColor color;
    };
    const QList<ColourCase> colours = {
        {255, true, 255},
        {QStringLiteral("16711680"), true, 0xFF0000},
        {QStringLiteral("-2147483633"), true, cl::BtnFace},
        {QVariant(), false, cl::Teal},
        {QStringLiteral(""), false, cl::Teal},
        {QStringLiteral("teal"), false, cl::Teal},
    };
    for (const ColourCase &c : colours) {
        SCOPED_TRACE(c.answer.toString().toStdString());
        HookAnswers hook(answer(c.answer));
        TColorDialog dialog;
        dialog.SetColor(cl::Teal);
        EXPECT_EQ(dialog.Execute(), c.confirmed);
        EXPECT_EQ(dialog.Color(), c.color);
        ASSERT_EQ(hook.requests.size(), 1);
        EXPECT_EQ(hook.requests.first().kind, QStringLiteral("TColorDialog"));
        // The request's text is the current colour as a decimal number, so an answerer can see
        // what the dialog started from.
        EXPECT_EQ(hook.requests.first().text, QString::number(cl::Teal));
    }

    struct FontCase {
        QString answer;
        bool confirmed;
        QString family;
        int size;
    };
    // A font answer is "family,size" with spaces trimmed, and the size is held within the limits
    // set below: 20 becomes 13 and 2 becomes 8. A family alone keeps the current size, and an
    // empty answer cancels, leaving the default font.
    const QList<FontCase> fonts = {
        {"Arial,12", true, "Arial", 12},
        {"Comic Sans MS, 9", true, "Comic Sans MS", 9},
        {"Arial,20", true, "Arial", 13}, // held within the limits 8..13
        {"Arial,2", true, "Arial", 8},
        {"Courier New", true, "Courier New", 8}, // no size: the size stays
        {"", false, "MS Sans Serif", 8},
    };
    for (const FontCase &c : fonts) {
        SCOPED_TRACE(c.answer.toStdString());
        HookAnswers hook(answer(c.answer));
        TFontDialog dialog;
        dialog.SetMinFontSize(8);
        dialog.SetMaxFontSize(13);
        EXPECT_EQ(dialog.Execute(), c.confirmed);
        EXPECT_EQ(dialog.Font().family(), c.family);
        EXPECT_EQ(dialog.Font().pointSize(), c.size);
        ASSERT_EQ(hook.requests.size(), 1);
        EXPECT_EQ(hook.requests.first().kind, QStringLiteral("TFontDialog"));
        // The request's text is the font before the answer, in the same "family,size" form the
        // answer uses.
        EXPECT_EQ(hook.requests.first().text, QStringLiteral("MS Sans Serif,8"));
    }
}

// The message type picks the caption, with mtCustom taking "Zelbar". The hook's integer answer
// comes back as the modal result.
TEST_F(DialogsTest, MessageBoxesAskTheHookWithTheirCaption)
{
    struct Case {
        TMsgDlgType type;
        QString caption;
    };
    const QList<Case> cases = {{mtWarning, "Warning"},     {mtError, "Error"},
                               {mtInformation, "Information"}, {mtConfirmation, "Confirm"},
                               {mtCustom, "Zelbar"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        // The result enum goes through the hook as its integer, since answers are QVariants.
        HookAnswers hook(answer(static_cast<int>(mrYes)));
        EXPECT_EQ(MessageDlg(QStringLiteral("Cannot Open Input (x)"), c.type, {mbYes, mbNo}),
                  mrYes);
        ASSERT_EQ(hook.requests.size(), 1);
        const dialogs::Request &r = hook.requests.first();
        EXPECT_EQ(r.kind, QStringLiteral("MessageBox"));
        EXPECT_EQ(r.title, c.caption);
        EXPECT_EQ(r.text, QStringLiteral("Cannot Open Input (x)"));
        EXPECT_EQ(r.cancel.toInt(), static_cast<int>(mrCancel));
    }

    // An invalid answer makes MessageDlg return mrCancel. ShowMessage asks the same hook under the
    // "Zelbar" caption, so one HookAnswers object sees two requests.
    HookAnswers cancelled(answer(QVariant()));
    EXPECT_EQ(MessageDlg(QStringLiteral("?"), mtConfirmation, {mbOK, mbCancel}), mrCancel);
    ShowMessage(QStringLiteral("Hello"));
    ASSERT_EQ(cancelled.requests.size(), 2);
    EXPECT_EQ(cancelled.requests.last().title, QStringLiteral("Zelbar"));
    EXPECT_EQ(cancelled.requests.last().text, QStringLiteral("Hello"));
}

// driveModal runs the first function, which opens the modal box. While the box is open it hands it
// to the second function, then reports whether a box was seen and whether it was still open
// afterwards.
TEST_F(DialogsTest, TheRealMessageBoxShowsItsButtonsInOrderAndReturnsTheirResults)
{
    struct Case {
        const char *what;
        TMsgDlgButtons buttons;
        std::function<void(QWidget *)> act;
        QStringList captions;
        int result;
    };
    // Finds a push button by its exact text, '&' mnemonic marker included, and clicks it.
    auto click = [](const QString &caption) {
        return [caption](QWidget *box) {
            for (QPushButton *b : box->findChildren<QPushButton *>())
                if (b->text() == caption)
                    b->click();
        };
    };
    // Sends a key to the box itself. The cases show Escape taking Cancel, or No without a Cancel,
    // and Return taking Ok, or Yes without an Ok.
    auto key = [](Qt::Key k) { return [k](QWidget *box) { QTest::keyClick(box, k); }; };
    const QList<Case> cases = {
        {"error box with one Ok", {mbOK}, click("OK"), {"OK"}, mrOk},
        {"buttons show in their fixed order", {mbNo, mbYes}, click("&No"), {"&Yes", "&No"}, mrNo},
        {"Escape takes Cancel", {mbOK, mbCancel}, key(Qt::Key_Escape), {"OK", "Cancel"}, mrCancel},
        {"Escape takes No without Cancel", {mbYes, mbNo}, key(Qt::Key_Escape), {"&Yes", "&No"}, mrNo},
        {"Enter takes Ok", {mbOK, mbCancel}, key(Qt::Key_Return), {"OK", "Cancel"}, mrOk},
        {"Enter takes Yes without Ok", {mbYes, mbNo, mbCancel}, key(Qt::Key_Return),
         {"&Yes", "&No", "Cancel"}, mrYes},
        {"Retry", {mbAbort, mbRetry, mbIgnore}, click("&Retry"), {"&Abort", "&Retry", "&Ignore"},
         mrRetry},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int result = -1;
        QStringList captions;
        QString title, text;
        const auto outcome = driveModal(
            [&] { result = MessageDlg(QStringLiteral("Cannot Open Input (x)"), mtError, c.buttons); },
            [&](QWidget *box) {
                title = box->windowTitle();
                if (auto *m = qobject_cast<QMessageBox *>(box)) {
                    text = m->text();
                    QList<QAbstractButton *> shown = m->buttons();
                    // buttons() does not give screen order, so the buttons are sorted by their x
                    // position within the box to read them left to right; this is what shows the
                    // fixed order regardless of the order in the set.
                    std::sort(shown.begin(), shown.end(), [box](QWidget *a, QWidget *b) {
                        return a->mapTo(box, QPoint()).x() < b->mapTo(box, QPoint()).x();
                    });
                    for (QAbstractButton *b : shown)
                        captions.append(b->text());
                }
                c.act(box);
            });
        // seen means the box appeared; stillOpen false means the action closed it, so the result
        // came from the button or key.
        ASSERT_TRUE(outcome.seen);
        EXPECT_FALSE(outcome.stillOpen);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(title, QStringLiteral("Error"));
        EXPECT_EQ(text, QStringLiteral("Cannot Open Input (x)"));
        EXPECT_EQ(captions, c.captions);
    }
}

// The input dialog as the equalizer's Save shows it: its title whole, the caption as
// its prompt over the edit, and "Ok" and "Cancel"; Ok takes the text typed, Cancel
// leaves the value as it was.
TEST_F(DialogsTest, TheInputDialogShowsItsPromptAndTitleWithOkAndCancel)
{
    const QString caption = QStringLiteral("Enter equalizer file name.");
    // A single dialog serves both rounds, Ok first, so the Cancel round's expected "Rock" is the
    // value the Ok round left behind.
    Tinputdlg input;
    input.setCaption(caption);
    struct Case {
        const char *button;
        bool confirmed;
        QString value;
    };
    for (const Case &c : {Case{"Ok", true, QStringLiteral("Rock")}, Case{"Cancel", false, QStringLiteral("Rock")}}) {
        SCOPED_TRACE(c.button);
        QString title, prompt;
        QStringList buttons;
        int width = 0;
        // confirmed starts opposite to the expected outcome, so an Execute that never assigns it
        // fails the check.
        bool confirmed = !c.confirmed;
        const auto outcome = driveModal([&] { confirmed = input.Execute(); }, [&](QWidget *box) {
            title = box->windowTitle();
            width = box->width();
            // All visible label texts are joined, so expecting exactly the caption also means that
            // no other visible label shows text.
            for (const QLabel *label : box->findChildren<QLabel *>())
                if (label->isVisible())
                    prompt += label->text();
            QAbstractButton *pressed = nullptr;
            for (QAbstractButton *b : box->findChildren<QAbstractButton *>())
                if (b->isVisible()) {
                    buttons << b->text();
                    if (b->text() == QLatin1String(c.button))
                        pressed = b;
                }
            // The edit gets "Rock" in both rounds; only Ok may carry it into Value.
            if (auto *edit = box->findChild<QLineEdit *>())
                edit->setText(QStringLiteral("Rock"));
            if (pressed)
                pressed->click();
        });
        ASSERT_TRUE(outcome.seen);
        EXPECT_FALSE(outcome.stillOpen);
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(input.Value(), c.value);
        EXPECT_EQ(title, caption);
        EXPECT_EQ(prompt, caption);
        // Sorted because the order on screen depends on the style.
        buttons.sort();
        EXPECT_EQ(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Ok")}));
        // Room for the title in a bold title-bar face beside the frame's own buttons.
        QFont bold = QApplication::font();
        bold.setBold(true);
        // Requires 60 pixels beyond the caption's advance in the bold application font, the room
        // kept for the frame's own buttons.
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(caption) + 60);
    }
}

// Drives Qt's widget file dialog. Its name edit is found by the object name "fileNameEdit",
// filled, and accepted with Return.
TEST_F(DialogsTest, TheRealFileDialogReturnsTypedNames)
{
    QTemporaryDir dir;
    for (const char *name : {"a.MP3", "b.mp3", "notes.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    auto typeAndAccept = [](const QString &typed) {
        return [typed](QWidget *box) {
            auto *edit = box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(typed);
            QTest::keyClick(edit, Qt::Key_Return);
        };
    };

    TOpenDialog open;
    open.SetInitialDir(dir.path());
    open.SetFilter(QStringLiteral("MPEG files|*.MP3|Text|*.txt"));
    // The index counts from 1, so 2 picks the second pair, shown as "Text (*.txt)".
    open.SetFilterIndex(2);
    open.SetOptions(ofAllowMultiSelect | ofFileMustExist | ofPathMustExist);
    bool confirmed = false;
    QString shownFilter;
    const auto outcome = driveModal([&] { confirmed = open.Execute(); },
                                    [&](QWidget *box) {
                                        if (auto *fd = qobject_cast<QFileDialog *>(box))
                                            shownFilter = fd->selectedNameFilter();
                                        // Quoted names separated by a space select several files
                                        // at once; Files comes back as full paths in the typed
                                        // order.
                                        typeAndAccept(QStringLiteral("\"a.MP3\" \"b.mp3\""))(box);
                                    });
    ASSERT_TRUE(outcome.seen);
    EXPECT_FALSE(outcome.stillOpen);
    EXPECT_EQ(shownFilter, QStringLiteral("Text (*.txt)"));
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(open.Files(), (QStringList{dir.filePath("a.MP3"), dir.filePath("b.mp3")}));
    EXPECT_EQ(open.FileName(), dir.filePath("a.MP3"));

    // A typed name without extension gets the first extension of the default.
    TSaveDialog save;
    save.SetInitialDir(dir.path());
    save.SetFilter(QStringLiteral("Play List File|*.M3U"));
    // The default's first extension is appended to a name typed without one: "list" becomes
    // "list.M3U".
    save.SetDefaultExt(QStringLiteral("*.M3U"));
    save.SetOptions(ofOverwritePrompt);
    confirmed = false;
    driveModal([&] { confirmed = save.Execute(); }, typeAndAccept(QStringLiteral("list")));
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(save.FileName(), dir.filePath("list.M3U"));

    // Cancelled: nothing changes.
    confirmed = true;
    // Closing the box cancels, and FileName keeps the name saved before.
    driveModal([&] { confirmed = save.Execute(); }, [](QWidget *box) { box->close(); });
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(save.FileName(), dir.filePath("list.M3U"));
}

// Each file dialog opens in a folder of its own: the folder of its own last file,
// else its initial folder, else the current folder; never where another dialog was
// last used. The song dialog does not open among the masks the mask dialog chose.
TEST_F(DialogsTest, EachFileDialogOpensInItsOwnFolder)
{
    // The current folder is switched to Work for the fallback case. The scope guard restores it
    // however the test leaves, an early return from a failed ASSERT included.
    QTemporaryDir root;
    const QString songs = root.filePath(QStringLiteral("Songs"));
    const QString masks = root.filePath(QStringLiteral("Masks"));
    const QString work = root.filePath(QStringLiteral("Work"));
    for (const QString &folder : {songs, masks, work})
        ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &file : {songs + "/a.mp3", masks + "/m.msk"}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));
    const auto restore = qScopeGuard([&] { QDir::setCurrent(before); });

    // Runs the real dialog, notes the folder it shows and chooses `choose` there (a
    // name in that folder), or cancels.
    const auto run = [](TOpenDialog &dialog, const QString &choose) {
        QString shown;
        driveModal([&] { dialog.Execute(); }, [&](QWidget *box) {
            auto *fd = qobject_cast<QFileDialog *>(box);
            ASSERT_NE(fd, nullptr);
            shown = QFileInfo(fd->directory().absolutePath()).canonicalFilePath();
            if (choose.isEmpty()) {
                box->close();
                return;
            }
            auto *edit = box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            edit->setText(choose);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        return shown;
    };
    const auto real = [](const QString &folder) { return QFileInfo(folder).canonicalFilePath(); };

    TOpenDialog song; // no folder of its own yet
    song.SetOptions(ofFileMustExist);
    TOpenDialog mask;
    mask.SetInitialDir(masks);
    mask.SetOptions(ofFileMustExist);
    TSaveDialog list;
    list.SetFileName(QStringLiteral("MyPlayList"));
    // An initial folder that does not exist falls back to the current folder, Work.
    list.SetInitialDir(QStringLiteral("MyPlayList")); // a folder that is not there

    EXPECT_EQ(run(mask, QStringLiteral("m.msk")), real(masks));
    // The song dialog has no folder of its own yet, so it opens in the current folder, not where
    // the mask dialog just chose.
    EXPECT_EQ(run(song, QString()), real(work)) << "not where the mask was chosen";
    EXPECT_EQ(run(list, QString()), real(work));
    song.SetInitialDir(songs);
    EXPECT_EQ(run(song, QStringLiteral("a.mp3")), real(songs));
    // Its own last file counts over its initial folder, and a later choice elsewhere
    // by another dialog moves neither.
    song.SetInitialDir(work);
    EXPECT_EQ(run(mask, QStringLiteral("m.msk")), real(masks));
    // The song dialog's last file, in Songs, counts over its initial folder Work. The mask chosen
    // just before does not move it.
    EXPECT_EQ(run(song, QString()), real(songs));
    EXPECT_EQ(run(mask, QString()), real(masks));
}

// The detail view of the file dialogs shows the size, type and date of each file
// whole: every column is as wide as its widest text and lies inside the view.
TEST_F(DialogsTest, TheFileDialogsColumnsReadWhole)
{
    // Each file is 37000 bytes, so the size column shows a real size text to measure; with the sub
    // folder the view lists four rows.
    QTemporaryDir folder;
    for (const char *name : {"a song with a long name.mp3", "list.m3u", "b.mp3"}) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(37000, 'x'));
    }
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("Sub folder"))));
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        TOpenDialog open;
        TSaveDialog saveDialog;
        TOpenDialog &dialog = save ? saveDialog : open;
        dialog.SetInitialDir(folder.path());
        dialog.SetFilter(QStringLiteral("All supported files|*.MP3;*.M3U"));
        dialog.SetOptions(ofAllowMultiSelect);
        driveModal([&] { dialog.Execute(); }, [&](QWidget *box) {
            auto *tree = box->findChild<QTreeView *>(QStringLiteral("treeView"));
            ASSERT_NE(tree, nullptr);
            // The folder is read on a thread of the model's own, and the columns
            // follow the rows as they come.
            ASSERT_TRUE(QTest::qWaitFor([&] { return tree->model()->rowCount(tree->rootIndex()) == 4; }, 10000));
            QHeaderView *header = tree->header();
            // The widest size hint of a column over its four rows.
            const auto widest = [&](int column) {
                int width = 0;
                for (int row = 0; row < 4; ++row)
                    width = std::max(width, tree->sizeHintForIndex(tree->model()->index(row, column, tree->rootIndex())).width());
                return width;
            };
            // A column reads whole when it is at least as wide as its widest text and ends inside
            // the viewport.
            const auto readsWhole = [&](int column) {
                return header->sectionSize(column) >= widest(column) &&
                       header->sectionViewportPosition(column) + header->sectionSize(column) <= tree->viewport()->width();
            };
            // The header may resize after the rows arrive, so the condition is awaited first. The
            // per-column checks then name any column that fails.
            EXPECT_TRUE(QTest::qWaitFor([&] { return readsWhole(1) && readsWhole(2) && readsWhole(3); }, 5000));
            for (int column = 1; column <= 3; ++column) {
                SCOPED_TRACE(tree->model()->headerData(column, Qt::Horizontal).toString().toStdString());
                EXPECT_GE(header->sectionSize(column), widest(column));
                EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                          tree->viewport()->width());
            }
            box->close();
        });
    }
}

// Run in a child process by the test below: the answers come from the environment's
// answer file, which a process reads once.
TEST_F(DialogsTest, ChildTakesAnswersFromTheEnvironment)
{
    // Runs only when the parent test below has set the variable; in a normal run it skips.
    if (qEnvironmentVariableIsEmpty("ZELBAR_DIALOGS_CHILD"))
        GTEST_SKIP() << "runs only as the child of EnvironmentAnswersReachEveryDialog";
    TOpenDialog open;
    open.SetOptions(ofAllowMultiSelect);
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.Files(), (QStringList{"/m/a.mp3", "/m/b b.mp3"}));
    TSaveDialog save;
    // The answer file's empty TSaveDialog value counts as cancelled.
    EXPECT_FALSE(save.Execute()); // an empty answer
    TColorDialog colour;
    ASSERT_TRUE(colour.Execute());
    EXPECT_EQ(colour.Color(), 255);
    // Each kind's answer is used once. A second request of that kind is cancelled, but it is still
    // logged: the parent expects two TColorDialog and two MessageBox lines.
    EXPECT_FALSE(colour.Execute()); // no answer left: cancelled, nothing shown
    EXPECT_EQ(colour.Color(), 255);
    TFontDialog font;
    ASSERT_TRUE(font.Execute());
    EXPECT_EQ(font.Font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(font.Font().pointSize(), 12);
    // The answer file's MessageBox value is expected to come back as mrYes; the second box finds
    // no answer left and returns mrCancel.
    EXPECT_EQ(MessageDlg(QStringLiteral("Replace?"), mtConfirmation, {mbYes, mbNo}), mrYes);
    EXPECT_EQ(MessageDlg(QStringLiteral("Again?"), mtConfirmation, {mbYes, mbNo}), mrCancel);
}

TEST_F(DialogsTest, EnvironmentAnswersReachEveryDialog)
{
    // The parent skips when it is itself the child, so the child does not start another child.
    if (!qEnvironmentVariableIsEmpty("ZELBAR_DIALOGS_CHILD"))
        GTEST_SKIP();
    QTemporaryDir dir;
    const QString answers = dir.filePath(QStringLiteral("answers"));
    const QString log = dir.filePath(QStringLiteral("log"));
    QFile f(answers);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TOpenDialog=/m/a.mp3|/m/b b.mp3\n"
            "TSaveDialog=\n"
            "TColorDialog=255\n"
            "TFontDialog=Arial,12\n"
            "MessageBox=6\n");
    f.close();

    // Set before the run so the child inherits them, and unset afterwards so later tests in this
    // process do not read answers from the file.
    qputenv("ZELBAR_DIALOG_ANSWERS", answers.toLocal8Bit());
    qputenv("ZELBAR_DIALOG_LOG", log.toLocal8Bit());
    qputenv("ZELBAR_DIALOGS_CHILD", "1");
    QByteArray output;
    // Runs this same program again, filtered to the child test, for at most 60000 ms, and collects
    // its output.
    const int code = fixtures::run(QCoreApplication::applicationFilePath(),
                                   {QStringLiteral("--gtest_filter=DialogsTest.ChildTakesAnswersFromTheEnvironment")},
                                   60000, &output);
    qunsetenv("ZELBAR_DIALOG_ANSWERS");
    qunsetenv("ZELBAR_DIALOG_LOG");
    qunsetenv("ZELBAR_DIALOGS_CHILD");
    EXPECT_EQ(code, 0) << output.toStdString();
    // The passed count proves that the child test ran rather than skipped, which an exit code of 0
    // alone would not show.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();

    QFile logged(log);
    ASSERT_TRUE(logged.open(QIODevice::ReadOnly));
    // Each log line holds tab-separated fields, and its first field is the request's kind.
    const QStringList lines = QString::fromUtf8(logged.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList kinds;
    for (const QString &line : lines)
        kinds.append(line.section(QLatin1Char('\t'), 0, 0));
    EXPECT_EQ(kinds, (QStringList{"TOpenDialog", "TSaveDialog", "TColorDialog", "TColorDialog",
                                  "TFontDialog", "MessageBox", "MessageBox"}));
    // The sixth line is the first message box: its kind, the mtConfirmation caption "Confirm" and
    // the text asked.
    EXPECT_EQ(lines.value(5), QStringLiteral("MessageBox\tConfirm\tReplace?"));
}
