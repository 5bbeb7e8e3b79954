// The tag editor window over real MP3 files: filling it from the playlist's current
// row, saving and removing the tag through its buttons, the playlist row that follows
// the new tag, the read-only question, and files that cannot take a tag.
#include "PlaylistWindowFixture.h"
#include "mpeginfo/Id3v1Writer.h"
#include "platform/ClassLibError.h"
#include "support/Fixtures.h"
#include "widgets/ShakeBtn.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace zelbar;
using plwintest::PlaylistWindow;

namespace {

class TagEditorWindow : public PlaylistWindow {
protected:
    QString makeSong(const QString &name, bool withTag)
    {
        fixtures::ToneSpec spec;
        spec.seconds = 0.5;
        if (withTag) {
            spec.title = QStringLiteral("Old Title");
            spec.artist = QStringLiteral("Old Band");
            spec.genre = 17;
            spec.lameArgs = {QStringLiteral("--id3v1-only"), QStringLiteral("--tn"), QStringLiteral("3")};
        }
        return fixtures::makeMp3(dir.path(), name, spec);
    }
    // The song is the playlist's current row and the editor is filled from it, as a
    // click on the row does.
    void edit(const QString &song)
    {
        setRows({song});
        list->setItemIndex(0);
        form->FnpListBox1Click();
        ASSERT_EQ(Form6->Path->text(), song);
    }
    void chooseGenre(const QString &name) { Form6->ComboBox1->setCurrentIndex(Form6->GenreItemIndex(name)); }
    static QByteArray tagOf(const QString &path) { return fixtures::readFile(path).right(128); }
};

TEST_F(TagEditorWindow, TheGenreListIsAlphabeticalWithAnEmptyEntryLast)
{
    QComboBox *genres = Form6->ComboBox1;
    ASSERT_EQ(genres->count(), 127);
    EXPECT_EQ(genres->itemText(0), QStringLiteral("Acapella"));
    EXPECT_TRUE(genres->itemText(126).isEmpty());
    for (int i = 1; i < 126; ++i)
        EXPECT_LE(QString::compare(genres->itemText(i - 1), genres->itemText(i), Qt::CaseInsensitive), 0) << i;
    EXPECT_EQ(Form6->GenreItemIndex(QStringLiteral("Unknown")), 126);
    EXPECT_EQ(Form6->GenreItemIndex(QString()), 126);
    EXPECT_EQ(genres->itemText(Form6->GenreItemIndex(QStringLiteral("Dance Hall"))), QStringLiteral("Dance Hall"));
}

TEST_F(TagEditorWindow, SavingWritesTheFieldsAndTheRowShowsTheNewTag)
{
    const QString song = makeSong(QStringLiteral("plain.mp3"), false);
    const qint64 size = QFileInfo(song).size();
    edit(song);
    EXPECT_EQ(Form6->MaskEdit1->text(), QStringLiteral("plain.mp3")) << "untagged: the file name as title";
    EXPECT_EQ(Form6->ComboBox1->currentIndex(), 126);
    form->EditTagClick();
    EXPECT_TRUE(Form6->isVisible());

    Form6->MaskEdit1->setText(QStringLiteral("Hello"));
    Form6->MaskEdit2->setText(QStringLiteral("Band"));
    Form6->MaskEdit4->setText(QStringLiteral("1999"));
    Form6->MaskEdit5->setText(QStringLiteral("Note"));
    chooseGenre(QStringLiteral("Blues"));
    QTest::mouseClick(Form6->SaveBtn, Qt::LeftButton);

    EXPECT_EQ(QFileInfo(song).size(), size + 128);
    const QByteArray tag = tagOf(song);
    EXPECT_EQ(tag.left(3 + 30), QByteArray("TAGHello") + QByteArray(25, ' '));
    EXPECT_EQ(tag.mid(33, 30), QByteArray("Band") + QByteArray(26, ' '));
    EXPECT_EQ(tag.mid(63, 30), QByteArray(30, ' '));
    EXPECT_EQ(tag.mid(93, 4), QByteArray("1999"));
    EXPECT_EQ(tag.mid(97, 30), QByteArray("Note") + QByteArray(26, ' '));
    EXPECT_EQ(tag.at(127), 0) << "Blues is genre 0";
    EXPECT_EQ(rows(), QStringList{QStringLiteral("Band - Hello\t") + song});
    EXPECT_EQ(selectedRows(), QList<int>{0});
    EXPECT_FALSE(Form6->isVisible()) << "Save closes the editor";

    // Saved again with other fields: the tag is overwritten, the file does not grow.
    edit(song);
    EXPECT_EQ(Form6->MaskEdit1->text(), QStringLiteral("Hello"));
    EXPECT_EQ(Form6->MaskEdit4->text(), QStringLiteral("1999"));
    EXPECT_EQ(Form6->ComboBox1->currentText(), QStringLiteral("Blues"));
    Form6->MaskEdit1->setText(QString(40, QLatin1Char('T')));
    Form6->MaskEdit2->clear();
    Form6->MaskEdit4->clear();
    chooseGenre(QStringLiteral("Dance Hall"));
    Form6->SaveBtnClick();
    EXPECT_EQ(QFileInfo(song).size(), size + 128);
    EXPECT_EQ(tagOf(song).mid(3, 30), QByteArray(30, 'T'));
    EXPECT_EQ(tagOf(song).mid(93, 4), QByteArray(4, ' ')) << "an empty year is four blanks";
    EXPECT_EQ(static_cast<unsigned char>(tagOf(song).at(127)), 125);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("No Artist - ") + QString(30, QLatin1Char('T')) + QLatin1Char('\t') + song});

    edit(song);
    chooseGenre(QString());
    Form6->SaveBtnClick();
    EXPECT_EQ(static_cast<unsigned char>(tagOf(song).at(127)), 126) << "no genre is written as 126";
}

// The year field shows the tag's four bytes in their places, a blank for each empty
// one, and Save writes them back as they stand: a tag saved without an edit keeps
// every byte.
TEST_F(TagEditorWindow, TheYearIsWrittenAsItStandsInTheField)
{
    const QString song = makeSong(QStringLiteral("plain.mp3"), false);
    const QByteArray audio = fixtures::readFile(song);
    for (const char *year : {"  99", "1 9 ", " 9 9", "19  ", "1999", "    ", "   7"}) {
        SCOPED_TRACE(year);
        Id3v1Fields fields;
        fields.Title = "Title";
        fields.Artist = "Band";
        fields.Year = year;
        fields.Genre = 0;
        const Id3v1Bytes bytes = BuildId3v1Tag(fields);
        const QByteArray tag(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
        fixtures::writeFile(dir.path(), QStringLiteral("plain.mp3"), audio + tag);
        edit(song);
        EXPECT_EQ(Form6->MaskEdit4->displayText(), QString::fromLatin1(year));
        Form6->SaveBtnClick();
        EXPECT_EQ(tagOf(song).mid(93, 4).toStdString(), year);
        EXPECT_EQ(tagOf(song).toStdString(), tag.toStdString()) << "no byte changed";
    }
    // A year typed into the empty field stands where it was typed.
    edit(song);
    Form6->MaskEdit4->clear();
    Form6->MaskEdit4->setFocus();
    Form6->MaskEdit4->setCursorPosition(2);
    QTest::keyClicks(Form6->MaskEdit4, QStringLiteral("85"));
    EXPECT_EQ(Form6->MaskEdit4->displayText(), QStringLiteral("  85"));
    Form6->SaveBtnClick();
    EXPECT_EQ(tagOf(song).mid(93, 4).toStdString(), "  85");
}

TEST_F(TagEditorWindow, ATrackNumberInTheCommentIsLostOnSaving)
{
    const QString song = makeSong(QStringLiteral("tagged.mp3"), true);
    const QByteArray before = fixtures::readFile(song);
    ASSERT_EQ(before.at(before.size() - 2), 3) << "lame wrote the track number";
    edit(song);
    EXPECT_EQ(Form6->MaskEdit1->text(), QStringLiteral("Old Title"));
    EXPECT_EQ(Form6->ComboBox1->currentText(), QStringLiteral("Rock"));
    Form6->SaveBtnClick();
    const QByteArray after = fixtures::readFile(song);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.left(after.size() - 128), before.left(before.size() - 128));
    EXPECT_EQ(after.mid(after.size() - 128 + 97, 30), QByteArray(30, ' '));
}

TEST_F(TagEditorWindow, TextsOutsideLatin1AreStoredAsQuestionMarks)
{
    const QString song = makeSong(QStringLiteral("plain.mp3"), false);
    edit(song);
    // A lone surrogate is what a broken paste can leave in a line edit.
    Form6->MaskEdit1->setText(QStringLiteral("Caf\u00e9 \u65e5") + QChar(0xD800) + QStringLiteral("x"));
    Form6->SaveBtnClick();
    EXPECT_EQ(tagOf(song).mid(3, 8), QByteArray("Caf\xe9 ??x"));
}

TEST_F(TagEditorWindow, RemovingCutsTheTagAndTheRowShowsTheBaseName)
{
    const QString song = makeSong(QStringLiteral("tagged.mp3"), true);
    const QByteArray before = fixtures::readFile(song);
    edit(song);
    form->EditTagClick();
    QTest::mouseClick(Form6->RemoveBtn, Qt::LeftButton);
    EXPECT_EQ(fixtures::readFile(song), before.left(before.size() - 128));
    for (QLineEdit *field : {Form6->MaskEdit1, Form6->MaskEdit2, Form6->MaskEdit3, Form6->MaskEdit5})
        EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(Form6->ComboBox1->currentIndex(), 126);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("tagged\t") + song});
    EXPECT_TRUE(Form6->isVisible()) << "Remove leaves the editor open";

    // Removing again changes nothing.
    Form6->RemoveBtnClick();
    EXPECT_EQ(fixtures::readFile(song), before.left(before.size() - 128));
}

TEST_F(TagEditorWindow, AReadOnlyFileAsksFirstAndYesMakesItWritable)
{
    const QString song = makeSong(QStringLiteral("locked.mp3"), false);
    const QByteArray before = fixtures::readFile(song);
    ASSERT_EQ(::chmod(QFile::encodeName(song).constData(), 0444), 0);
    edit(song);
    form->EditTagClick();
    Form6->MaskEdit1->setText(QStringLiteral("Hello"));

    answers.add(QStringLiteral("TMsgBox"), 2); // No
    Form6->SaveBtnClick();
    ASSERT_EQ(answers.count(QStringLiteral("TMsgBox")), 1);
    EXPECT_EQ(answers.asked.last().title, QStringLiteral("Zelbar"));
    EXPECT_TRUE(answers.asked.last().text.startsWith(
        QStringLiteral("File is ReadOnly !!\nDo you want to change it to Archive  ?")));
    EXPECT_EQ(fixtures::readFile(song), before);
    EXPECT_EQ(QFileInfo(song).permissions() & QFileDevice::WriteOwner, 0);
    EXPECT_TRUE(Form6->isVisible());

    answers.add(QStringLiteral("TMsgBox"), 1); // Yes
    Form6->SaveBtnClick();
    EXPECT_NE(QFileInfo(song).permissions() & QFileDevice::WriteOwner, 0);
    EXPECT_EQ(QFileInfo(song).size(), before.size() + 128);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("No Artist - Hello\t") + song});
}

// A file that is gone, or something else in its place, between filling and saving:
// an error, nothing made or changed, the row kept and the editor still open.
TEST_F(TagEditorWindow, AFileThatCannotTakeATagIsAnErrorAndNothingChanges)
{
    const QString song = makeSong(QStringLiteral("song.mp3"), false);
    struct Case {
        const char *what;
        std::function<void()> replace;
    };
    const Case cases[] = {
        {"the file vanished", [&] { QFile::remove(song); }},
        {"a folder in its place", [&] { QFile::remove(song); QDir().mkdir(song); }},
        {"a pipe in its place", [&] { QFile::remove(song); ::mkfifo(QFile::encodeName(song).constData(), 0644); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString original = makeSong(QStringLiteral("source.mp3"), false);
        QDir(song).removeRecursively();
        QFile::remove(song);
        ASSERT_TRUE(QFile::copy(original, song));
        edit(song);
        form->EditTagClick();
        const QStringList rowsBefore = rows();
        c.replace();
        for (int remove = 0; remove < 2; ++remove) {
            try {
                if (remove)
                    Form6->RemoveBtnClick();
                else
                    Form6->SaveBtnClick();
                ADD_FAILURE() << "no error";
            } catch (const ClassLibError &e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot open file \"") + song)) << e.message().toStdString();
            }
        }
        EXPECT_EQ(rows(), rowsBefore);
        EXPECT_TRUE(Form6->isVisible());
    }
    QFile::remove(song);
    EXPECT_FALSE(QFileInfo::exists(song));
}

// The rows of the edited file get the name of its new tag, whichever row is current
// by then: the transport moves the current row by code, which does not refill the
// editor. The file may stand in several rows; the current row alone ends selected.
TEST_F(TagEditorWindow, TheRowsOfTheEditedFileAreRebuiltWhicheverRowIsCurrent)
{
    const QString a = makeSong(QStringLiteral("a.mp3"), false);
    const QString b = makeSong(QStringLiteral("b.mp3"), false);
    const QString rowA = PlaylistRow(QStringLiteral("a"), a), rowB = PlaylistRow(QStringLiteral("b"), b);
    setRows({rowA, rowB, rowA});
    CurrentIndex = 0;
    list->setItemIndex(0);
    form->FnpListBox1Click();
    form->EditTagClick();
    ASSERT_EQ(Form6->Path->text(), a);
    // The song of row 0 ended: the transport goes on to row 1.
    Form1->NextBtnClick();
    ASSERT_EQ(list->ItemIndex(), 1);
    ASSERT_EQ(Form6->Path->text(), a) << "the editor still holds the file it was filled from";
    list->item(2)->setSelected(true); // a selection beside the current row
    Form6->MaskEdit1->setText(QStringLiteral("Hello"));
    Form6->SaveBtnClick();
    EXPECT_EQ(fixtures::readFile(a).right(128).left(8), QByteArray("TAGHello"));
    const QString hello = PlaylistRow(QStringLiteral("No Artist - Hello"), a);
    EXPECT_EQ(rows(), (QStringList{hello, rowB, hello}));
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(selectedRows(), QList<int>{1});

    // Removing the tag gives both rows their base name back, as it stays open.
    form->EditTagClick(); // filled from the current row, b
    Form6->FillTagEditor(a);
    Form6->RemoveBtnClick();
    EXPECT_EQ(rows(), (QStringList{rowA, rowB, rowA}));
    EXPECT_TRUE(Form6->isVisible());

    // A file no longer in the playlist is written; the rows and the selection stay.
    setRows({rowB});
    list->setItemIndex(0);
    list->UnselectAll();
    Form6->MaskEdit1->setText(QStringLiteral("Gone"));
    Form6->SaveBtnClick();
    EXPECT_EQ(fixtures::readFile(a).right(128).left(7), QByteArray("TAGGone"));
    EXPECT_EQ(rows(), QStringList{rowB});
    EXPECT_TRUE(selectedRows().isEmpty());
    Form1->StopBtnClick();
}

// Permissions as a user other than root, who may write only what is his: the test
// runs itself again as that user on two files. A file of another owner is refused
// with the system's reason and without the question (its owner may write it, so it is
// not read-only); the user's own read-only file asks, and Yes makes it writable.
TEST_F(TagEditorWindow, AsAUserFilesOfOthersAreRefusedAndOwnReadOnlyFilesAsk)
{
    const QByteArray child = qgetenv("ZELBAR_TAGEDIT_FILES");
    if (!child.isEmpty()) {
        const QStringList files = QString::fromUtf8(child).split(QLatin1Char('\n'));
        ASSERT_EQ(files.size(), 2);
        const QString others = files[0];
        const QString own = files[1];
        const QByteArray before = fixtures::readFile(others);
        edit(others);
        Form6->MaskEdit1->setText(QStringLiteral("Hello"));
        try {
            Form6->SaveBtnClick();
            ADD_FAILURE() << "another user's file was written";
        } catch (const ClassLibError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Permission denied"))) << e.message().toStdString();
        }
        EXPECT_THROW(Form6->RemoveBtnClick(), ClassLibError);
        EXPECT_EQ(fixtures::readFile(others), before);
        EXPECT_EQ(answers.count(QStringLiteral("TMsgBox")), 0);

        edit(own);
        Form6->MaskEdit1->setText(QStringLiteral("Mine"));
        answers.add(QStringLiteral("TMsgBox"), 1);
        Form6->SaveBtnClick();
        EXPECT_EQ(answers.count(QStringLiteral("TMsgBox")), 1);
        return;
    }
    const QString self = QCoreApplication::applicationFilePath();
    if (const QString why = fixtures::whyNotAsOtherUser(self); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), 65534, 65534), 0);
    const QString others = makeSong(QStringLiteral("others.mp3"), false);
    const QString own = makeSong(QStringLiteral("own.mp3"), false);
    ASSERT_EQ(::chmod(QFile::encodeName(others).constData(), 0644), 0);
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0444), 0);
    const QByteArray othersBefore = fixtures::readFile(others);
    const qint64 ownSize = QFileInfo(own).size();

    qputenv("ZELBAR_TAGEDIT_FILES", (others + QLatin1Char('\n') + own).toUtf8());
    QByteArray output;
    const int rc = fixtures::run(
        QStringLiteral("setpriv"),
        {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), self,
         QStringLiteral("--gtest_filter=TagEditorWindow.AsAUserFilesOfOthersAreRefusedAndOwnReadOnlyFilesAsk")},
        120000, &output);
    qunsetenv("ZELBAR_TAGEDIT_FILES");
    EXPECT_EQ(rc, 0) << output.constData();
    EXPECT_EQ(fixtures::readFile(others), othersBefore);
    EXPECT_EQ(QFileInfo(own).size(), ownSize + 128);
    EXPECT_NE(QFileInfo(own).permissions() & QFileDevice::WriteOwner, 0);
    EXPECT_EQ(fixtures::readFile(own).right(128).left(7), QByteArray("TAGMine"));
}

} // namespace
