// The playlist window driven through its handlers and controls: drops, Add URL,
// remove, clear, sort, shuffle, the selected time, the tag editor's filling and the
// playing of a row.
#include "PlaylistWindowFixture.h"

#include "support/Fixtures.h"
#include "widgets/InputDlg.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>
#include <QTest>
#include <QUrl>

#include <functional>
#include <map>

using namespace zelbar;
using plwintest::PlaylistWindow;

namespace {

// MPEG 1 Layer III at 32 kbit/s, 48000 Hz: 96-byte frames, 4000 bytes a second.
constexpr std::uint32_t Header32k = 0xFFFB1464;

// An MP3 that lasts the given whole seconds by its size: a few real frame headers at
// its start, then zeros (a sparse file, so even days of play cost no disk).
QString mp3OfSeconds(const QString &dir, const QString &name, qint64 seconds)
{
    // Four zero-filled frames of 96 bytes each, 384 bytes in all; only the first four bytes of
    // each frame receive a header below, so the start of the file looks like real MPEG audio.
    QByteArray frames(96 * 4, '\0');
    for (int i = 0; i < 4; ++i) {
        // The header is stored big-endian, most significant byte first, at the start of each
        // frame: offsets 0, 96, 192 and 288.
        frames[i * 96] = char(Header32k >> 24);
        frames[i * 96 + 1] = char((Header32k >> 16) & 0xFF);
        frames[i * 96 + 2] = char((Header32k >> 8) & 0xFF);
        frames[i * 96 + 3] = char(Header32k & 0xFF);
    }
    const QString path = fixtures::writeFile(dir, name, frames);
    QFile file(path);
    // The size alone sets the length at 4000 bytes a second: 65 seconds gives 260000 bytes, which
    // the window shows as [00:01:05]. A failed resize fails the test, but the path is still
    // returned.
    EXPECT_TRUE(file.resize(seconds * 4000));
    return path;
}

// A short real tone with ID3v1 tags only. The tag editor test reads back these title, artist,
// album, comment and genre values, and the drop test shows its row as "artist - title".
QString taggedMp3(const QString &dir, const QString &name, const QString &artist, const QString &title)
{
    fixtures::ToneSpec spec;
    spec.seconds = 0.3;
    spec.artist = artist;
    spec.title = title;
    spec.album = QStringLiteral("Album");
    spec.year = QStringLiteral("1999");
    spec.comment = QStringLiteral("Note");
    spec.genre = 17; // Rock
    spec.lameArgs = {QStringLiteral("--id3v1-only")};
    return fixtures::makeMp3(dir, name, spec);
}

// Returns a heap-allocated QMimeData carrying local file URLs; dropOn takes it over and deletes
// it.
QMimeData *fileDrag(const QStringList &paths)
{
    auto *mime = new QMimeData;
    QList<QUrl> urls;
    for (const QString &p : paths)
        urls << QUrl::fromLocalFile(p);
    mime->setUrls(urls);
    return mime;
}

// Sends a drag enter, then a drop, straight to the target at (5,5), as a real drag from a file
// manager would. The events do not own the mime data, so it is deleted only after both have been
// handled.
void dropOn(QWidget *target, QMimeData *mime)
{
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    delete mime;
}

} // namespace

// Only files ending in .mp3 in any case become rows, so b.MP3 is kept while the WAV and a folder
// named like an MP3 are left out. A tagged file is named "Band - Song", an untagged one by its
// base name "b".
TEST_F(PlaylistWindow, DropsAppendMp3NamesOnlyWithoutPlaying)
{
    const QString a = taggedMp3(dir.path(), QStringLiteral("a.mp3"), QStringLiteral("Band"), QStringLiteral("Song"));
    const QString b = mp3OfSeconds(dir.path(), QStringLiteral("b.MP3"), 3);
    const QString c = fixtures::writeFile(dir.path(), QStringLiteral("c.wav"), "RIFF");
    // A directory with an .mp3 name, to show that the extension alone does not admit an entry.
    QDir().mkpath(path(QStringLiteral("folder.mp3")));
    const QString folder = path(QStringLiteral("folder.mp3"));

    // Every place a file manager can drop on: the list, the bottom gradient, the window.
    const std::vector<std::pair<const char *, QWidget *>> targets = {
        {"list", list->viewport()}, {"gradient", static_cast<QWidget *>(form->FountainFill2)}, {"window", form}};
    for (const auto &[name, target] : targets) {
        SCOPED_TRACE(name);
        // Each target starts again from a single stream row, whose row text is its URL twice,
        // "url\turl", so every drop is checked against the same list.
        setRows({QStringLiteral("http://radio/one")});
        CurrentIndex = 0;
        dropOn(target, fileDrag({a, b, c, folder}));
        EXPECT_EQ(rows(), QStringList({QStringLiteral("http://radio/one\thttp://radio/one"),
                                       QStringLiteral("Band - Song\t") + a,
                                       QStringLiteral("b\t") + b}));
        EXPECT_EQ(form->Label2->text(), QStringLiteral("3"));
        EXPECT_EQ(CurrentIndex, 0);
        EXPECT_TRUE(Form1->LFileName->text().isEmpty()) << "a drop plays nothing";
    }
}

TEST_F(PlaylistWindow, AddUrlTakesOnlyStreamUrls)
{
    struct Case {
        QVariant answer;
        bool added;
    };
    const Case cases[] = {
        {QStringLiteral("http://radio.example/stream"), true},
        {QStringLiteral("FTP://host/x.mp3"), true},
        {QStringLiteral("udp://239.0.0.1:1234"), true},
        {QStringLiteral("https://radio.example/stream"), false}, // not one of the three
        {QStringLiteral("rtsp://host/x"), false},
        {QStringLiteral("http:/host/x"), false},
        {QStringLiteral("http://"), true},
        {QStringLiteral("/home/me/a.mp3"), false},
        {QString(), false},
        {QVariant(), false}, // cancelled
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toString().toStdString());
        // Clears the list before each case, so rows() and the count show only this answer.
        form->CLEARClick();
        // Queues the reply that the next dialog of class Tinputdlg receives in place of a user.
        answers.add(QStringLiteral("Tinputdlg"), c.answer);
        form->ADDURL->Click();
        const QString url = c.answer.toString();
        EXPECT_EQ(rows(), c.added ? QStringList{url + QLatin1Char('\t') + url} : QStringList{});
        EXPECT_EQ(form->Label2->text(), QString::number(c.added ? 1 : 0));
    }
    const auto &request = answers.asked.last();
    EXPECT_EQ(request.title, QStringLiteral("Please Enter The MPEG URL :"));
    EXPECT_EQ(request.text, QStringLiteral("http://"));
}

TEST_F(PlaylistWindow, RemoveTakesTheSelectedRowsAndKeepsTheCurrentIndex)
{
    setRows({QStringLiteral("http://a/0"), QStringLiteral("http://a/1"), QStringLiteral("http://a/2"),
             QStringLiteral("http://a/3"), QStringLiteral("http://a/4")});
    // Row 3 is removed below and only three rows remain, yet the index is expected to stay at 3:
    // removal does not adjust CurrentIndex.
    CurrentIndex = 3;
    select({1, 3});
    form->REMOVE->Click();
    EXPECT_EQ(locations(), QStringList({QStringLiteral("http://a/0"), QStringLiteral("http://a/2"),
                                        QStringLiteral("http://a/4")}));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("3"));
    EXPECT_EQ(CurrentIndex, 3);
    EXPECT_TRUE(selectedRows().isEmpty());

    // The same from the keyboard, and with so many rows that the list is rebuilt.
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << QStringLiteral("http://a/%1").arg(i);
    setRows(many);
    for (int i = 0; i < 2000; i += 2)
        list->setSelected(i, true);
    list->setFocus();
    QTest::keyPress(list, Qt::Key_Delete);
    QTest::keyRelease(list, Qt::Key_Delete);
    ASSERT_EQ(list->Count(), 1000);
    EXPECT_EQ(RowPath(list->Item(0)), QStringLiteral("http://a/1"));
    EXPECT_EQ(RowPath(list->Item(999)), QStringLiteral("http://a/1999"));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("1000"));
}

// The 65-second file (260000 bytes) alone gives the selected time, because the stream row adds
// nothing. Clear then resets the rows, the count, the time text and SelectedSeconds together.
TEST_F(PlaylistWindow, ClearEmptiesRowsCountAndTime)
{
    const QString song = mp3OfSeconds(dir.path(), QStringLiteral("long.mp3"), 65);
    setRows({song, QStringLiteral("http://a/1")});
    // Selecting every row also sums their time.
    form->SelectClick(form->Select);
    ASSERT_EQ(form->SongTime->text(), QStringLiteral("[00:01:05]"));
    form->CLEAR->Click();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("0"));
    EXPECT_EQ(form->SongTime->text(), QStringLiteral("[00:00:00]"));
    EXPECT_EQ(SelectedSeconds, 0);
}

// Whole rows are compared without regard to case. "Alpha\t/m/3.mp3" and "alpha\t/m/2.mp3" tie on
// the name, so their paths decide and /m/2 comes first. Sorting also drops the selection and its
// time.
TEST_F(PlaylistWindow, SortOrdersByWholeRowIgnoringCaseOnce)
{
    setRows({QStringLiteral("beta\t/m/1.mp3"), QStringLiteral("Alpha\t/m/3.mp3"),
             QStringLiteral("alpha\t/m/2.mp3"), QStringLiteral("Gamma\t/m/0.mp3")});
    select({0, 2});
    form->SORT->Click();
    EXPECT_EQ(locations(), QStringList({QStringLiteral("/m/2.mp3"), QStringLiteral("/m/3.mp3"),
                                        QStringLiteral("/m/1.mp3"), QStringLiteral("/m/0.mp3")}))
        << "names that differ only in case are ordered by the rest of the row";
    EXPECT_TRUE(selectedRows().isEmpty());
    EXPECT_EQ(form->SongTime->text(), QStringLiteral("[00:00:00]"));
    // Later rows are appended at the end again.
    answers.add(QStringLiteral("Tinputdlg"), QStringLiteral("http://aaa"));
    form->ADDURLClick();
    EXPECT_EQ(RowPath(list->Item(4)), QStringLiteral("http://aaa"));
}

TEST_F(PlaylistWindow, ShuffleKeepsTheRowsClearsTheSelectionAndIsUniform)
{
    // With one row, a shuffle can only keep it, but it still clears the selection and the time.
    setRows({QStringLiteral("http://only")});
    select({0});
    form->RAND->Click();
    EXPECT_EQ(locations(), QStringList{QStringLiteral("http://only")});
    EXPECT_TRUE(selectedRows().isEmpty());
    EXPECT_EQ(form->SongTime->text(), QStringLiteral("[00:00:00]"));

    QStringList fifty;
    for (int i = 0; i < 50; ++i)
        fifty << QStringLiteral("http://s/%1").arg(i);
    setRows(fifty);
    CurrentIndex = 7;
    select({1, 2, 3});
    form->RANDClick();
    QStringList after = locations();
    // Fifty rows coming back in their first order has a chance of 1 in 50!, so a failure here
    // means the rows were not moved.
    EXPECT_NE(after, fifty);
    // A shuffle moves rows but leaves CurrentIndex as it was.
    EXPECT_EQ(CurrentIndex, 7);
    after.sort();
    QStringList before = fifty;
    before.sort();
    EXPECT_EQ(after, before) << "no row lost or doubled";
    EXPECT_TRUE(selectedRows().isEmpty());

    // Every order of three rows comes up about equally often: 6000 shuffles give each
    // of the six orders 1000 times on average, with a spread of about 29.
    std::map<QString, int> seen;
    // The bounds 850 and 1150 are 1000 ± 150, more than five spreads of 29, so a fair shuffle
    // almost never fails while a biased one does.
    for (int i = 0; i < 6000; ++i) {
        setRows({QStringLiteral("a\ta"), QStringLiteral("b\tb"), QStringLiteral("c\tc")});
        form->RANDClick();
        // The locations joined into one key, such as "bca", count each of the six orders.
        ++seen[locations().join(QString())];
    }
    // All six orders must have come up at least once.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto &[order, times] : seen) {
        EXPECT_GT(times, 850) << order.toStdString();
        EXPECT_LT(times, 1150) << order.toStdString();
    }
}

// Hours are not capped: 360000 seconds is a hundred hours and prints as [100:00:00]. 3725 seconds
// is 1×3600 + 2×60 + 5, giving [01:02:05].
TEST(SelectedTimeText, HoursMinutesSecondsWithAtLeastTwoDigits)
{
    const std::pair<long long, const char *> cases[] = {
        {0, "[00:00:00]"},        {5, "[00:00:05]"},          {59, "[00:00:59]"},
        {60, "[00:01:00]"},       {3599, "[00:59:59]"},       {3725, "[01:02:05]"},
        {359999, "[99:59:59]"},   {360000, "[100:00:00]"},    {3600LL * 1234 + 61, "[1234:01:01]"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(SelectedTimeText(seconds), QString::fromLatin1(text)) << seconds;
}

TEST_F(PlaylistWindow, SelectedTimeSumsTheSelectedFiles)
{
    const QString hour = mp3OfSeconds(dir.path(), QStringLiteral("hour.mp3"), 3600);
    const QString twoMinutes = mp3OfSeconds(dir.path(), QStringLiteral("two.mp3"), 120);
    const QString five = mp3OfSeconds(dir.path(), QStringLiteral("five.mp3"), 5);
    const QString other = mp3OfSeconds(dir.path(), QStringLiteral("other.mp3"), 1000);
    // Rows: 0 is 3600 s, 1 is 1000 s, 2 is 120 s, 3 is a stream, 4 is a file that was never
    // written, and 5 is 5 s.
    setRows({hour, other, twoMinutes, QStringLiteral("http://radio/x"), path(QStringLiteral("gone.mp3")), five});

    // Rows that are streams or missing files add nothing.
    select({0, 2, 3, 4, 5});
    // Rows 0, 2 and 5 give 3600 + 120 + 5 = 3725 seconds; the stream and the missing file count as
    // zero.
    form->SumSelectedTime();
    EXPECT_EQ(form->SongTime->text(), QStringLiteral("[01:02:05]"));
    EXPECT_EQ(SelectedSeconds, 3725);

    // The menu's commands sum again.
    form->SelectClick(form->InvertSelect);
    EXPECT_EQ(selectedRows(), QList<int>({1}));
    EXPECT_EQ(form->SongTime->text(), QStringLiteral("[00:16:40]"));
    form->SelectClick(form->Select);
    EXPECT_EQ(form->SongTime->text(), QStringLiteral("[01:18:45]"));
    form->SelectClick(form->UnSelect);
    EXPECT_EQ(form->SongTime->text(), QStringLiteral("[00:00:00]"));

    // A click in the list sums the selection it leaves.
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const QRect second = list->visualItemRect(list->item(2));
    // A plain click replaces the selection with row 2 alone, so the sum becomes its 120 seconds.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(selectedRows(), QList<int>({2}));
    EXPECT_EQ(form->SongTime->text(), QStringLiteral("[00:02:00]"));
}

TEST_F(PlaylistWindow, HundredHoursShowThreeDigitsOfHours)
{
    // Eight files of twelve and a half hours each.
    QStringList files;
    // 8 × 45000 = 360000 seconds, exactly a hundred hours. Each sparse file is 180,000,000 bytes
    // long at 4000 bytes a second.
    for (int i = 0; i < 8; ++i)
        files << mp3OfSeconds(dir.path(), QStringLiteral("long%1.mp3").arg(i), 45000);
    setRows(files);
    form->SelectClick(form->Select);
    EXPECT_EQ(form->SongTime->text(), QStringLiteral("[100:00:00]"));
}

TEST_F(PlaylistWindow, DoubleClickPlaysTheCurrentRow)
{
    // An empty list: nothing happens.
    CurrentIndex = 4;
    // With no rows, a double click neither moves CurrentIndex, even though 4 is out of range, nor
    // plays anything.
    form->FnpListBox1DblClick();
    EXPECT_EQ(CurrentIndex, 4);
    EXPECT_TRUE(Form1->LFileName->text().isEmpty());

    const QString a = mp3OfSeconds(dir.path(), QStringLiteral("a.mp3"), 2);
    const QString b = mp3OfSeconds(dir.path(), QStringLiteral("b.mp3"), 2);
    setRows({a, b});
    // The list's current item decides what plays: row 1 becomes CurrentIndex, and its path goes to
    // the main window.
    list->setItemIndex(1);
    form->FnpListBox1DblClick();
    EXPECT_EQ(CurrentIndex, 1);
    EXPECT_EQ(Form1->LFileName->text(), b);

    // Rows dragged out of the list and dropped on the gradient play the current row.
    list->setItemIndex(0);
    auto *rowsDrag = new QMimeData;
    // The list's own rows MIME type with an empty payload is enough: the drop on the gradient
    // plays the current row, index 0.
    rowsDrag->setData(TFnpListBox::RowsMimeType, QByteArray());
    dropOn(form->FountainFill2, rowsDrag);
    EXPECT_EQ(CurrentIndex, 0);
    EXPECT_EQ(Form1->LFileName->text(), a);

    // A file that vanished: its row, selected as Next leaves it, goes.
    QFile::remove(b);
    list->UnselectAll();
    list->setSelected(1, true);
    form->FnpListBox1DblClick();
    EXPECT_EQ(locations(), QStringList{a});
    EXPECT_EQ(Form1->LFileName->text(), a);
}

TEST_F(PlaylistWindow, TagEditorFollowsTheCurrentRow)
{
    const QString tagged = taggedMp3(dir.path(), QStringLiteral("t.mp3"), QStringLiteral("Band"), QStringLiteral("Song"));
    const QString plain = mp3OfSeconds(dir.path(), QStringLiteral("plain.mp3"), 2);

    // With no rows the button does nothing.
    form->EditTag->Click();
    // With no rows, the tag editor stays hidden.
    EXPECT_FALSE(Form6->isVisible());

    setRows({tagged, plain, QStringLiteral("http://radio/x")});
    list->setItemIndex(0);
    // The fields are filled from the ID3v1 tag that taggedMp3 wrote: title, artist, album, comment
    // and the genre by name.
    form->EditTag->Click();
    EXPECT_TRUE(Form6->isVisible());
    EXPECT_EQ(Form6->Path->text(), tagged);
    EXPECT_EQ(Form6->MaskEdit1->text(), QStringLiteral("Song"));
    EXPECT_EQ(Form6->MaskEdit2->text(), QStringLiteral("Band"));
    EXPECT_EQ(Form6->MaskEdit3->text(), QStringLiteral("Album"));
    EXPECT_EQ(Form6->MaskEdit5->text(), QStringLiteral("Note"));
    EXPECT_EQ(Form6->ComboBox1->currentText(), QStringLiteral("Rock"));

    // Every change of the selection refills it, shown or not.
    Form6->hide();
    list->setItemIndex(1);
    // A click refills the editor even while it is hidden, and never shows it; for an untagged file
    // the title field falls back to the file name.
    form->FnpListBox1Click();
    EXPECT_EQ(Form6->MaskEdit1->text(), QStringLiteral("plain.mp3")) << "untagged: the file name";
    EXPECT_TRUE(Form6->MaskEdit2->text().isEmpty());
    EXPECT_EQ(Form6->ComboBox1->currentIndex(), 126);
    list->setItemIndex(2);
    form->FnpListBox1Click();
    EXPECT_EQ(Form6->Path->text(), QStringLiteral("http://radio/x"));
    EXPECT_TRUE(Form6->MaskEdit1->text().isEmpty()) << "a stream leaves the fields empty";
    EXPECT_FALSE(Form6->isVisible());
}

TEST_F(PlaylistWindow, LoadAndSaveGoThroughTheirDialogs)
{
    const QString a = mp3OfSeconds(dir.path(), QStringLiteral("a.mp3"), 2);
    // The .M3U extension is matched in any case, and the relative entry "a.mp3" becomes the full
    // path of the song beside the list.
    const QString list3u = fixtures::writeFile(dir.path(), QStringLiteral("list.M3U"), "a.mp3\r\nhttp://radio/x\r\n");
    const QString pls = fixtures::writeFile(dir.path(), QStringLiteral("list.pls"),
                                            "[playlist]\r\nFile1=http://radio/y\r\nNumberOfEntries=1\r\n");
    const QString other = fixtures::writeFile(dir.path(), QStringLiteral("list.txt"), "a.mp3\r\n");

    struct Case {
        QString answer;
        QStringList locations;
    };
    // A PLS list is read through its FileN= entries. A .txt file is read as neither, and the
    // existing row is kept, so a load does not clear the list first.
    const Case cases[] = {
        {list3u, {a, QStringLiteral("http://radio/x")}},
        {pls, {QStringLiteral("http://radio/y")}},
        {other, {QStringLiteral("http://kept")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        setRows({QStringLiteral("http://kept")});
        answers.add(QStringLiteral("TOpenDialog"), c.answer);
        form->LOAD->Click();
        EXPECT_EQ(locations(), c.locations);
    }
    EXPECT_EQ(answers.asked.last().title, QStringLiteral("Open playlist file."));

    setRows({a, QStringLiteral("http://radio/x")});
    // A song beside the saved list is written by its bare name, and a stream by its URL, each line
    // ending in CRLF.
    answers.add(QStringLiteral("TSaveDialog"), path(QStringLiteral("saved.m3u")));
    form->SAVE->Click();
    EXPECT_EQ(fixtures::readFile(path(QStringLiteral("saved.m3u"))), QByteArray("a.mp3\r\nhttp://radio/x\r\n"));

    // A cancelled dialog changes nothing.
    form->LOADClick();
    form->SAVEClick();
    EXPECT_EQ(list->Count(), 2);
}

TEST_F(PlaylistWindow, APlaylistThatNamesItselfLoadsOnce)
{
    const QString a = mp3OfSeconds(dir.path(), QStringLiteral("a.mp3"), 2);
    const QString self = fixtures::writeFile(dir.path(), QStringLiteral("self.m3u"), "self.m3u\r\na.mp3\r\n");
    // The list's own entry becomes a row with its path, but is not expanded again, so the load
    // ends with two rows and no recursion.
    form->LoadM3U(self);
    EXPECT_EQ(locations(), QStringList({self, a}));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("2"));
}

TEST_F(PlaylistWindow, LongPlaylistsStayWorkable)
{
    // 100,000 rows through every command that walks them all.
    QStringList many;
    many.reserve(100000);
    for (int i = 0; i < 100000; ++i)
        many << PlaylistRow(QStringLiteral("Song %1").arg(i), QStringLiteral("/nowhere/%1.mp3").arg(i));
    // Rows are built straight from name and path; none of the /nowhere files exist, so the
    // selected time below stays zero.
    list->setItems(many);
    form->SelectClick(form->Select);
    EXPECT_EQ(form->SongTime->text(), QStringLiteral("[00:00:00]"));
    // Inverting a full selection leaves nothing selected.
    form->SelectClick(form->InvertSelect);
    EXPECT_EQ(list->SelCount(), 0);
    form->RANDClick();
    EXPECT_EQ(list->Count(), 100000);
    // "Song 1\t…" sorts before "Song 10\t…" because a tab, 0x09, is below '0', so rows 0 and 1
    // come back first.
    form->SORTClick();
    EXPECT_EQ(RowPath(list->Item(0)), QStringLiteral("/nowhere/0.mp3"));
    EXPECT_EQ(RowPath(list->Item(1)), QStringLiteral("/nowhere/1.mp3"));
    form->SelectClick(form->Select);
    form->REMOVEClick();
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("0"));

    // A playlist file of 100,000 lines, most of them junk, loads the few that resolve.
    const QString a = mp3OfSeconds(dir.path(), QStringLiteral("a.mp3"), 2);
    QByteArray text;
    for (int i = 0; i < 100000; ++i) {
        if (i % 25000 == 0)
            text += "a.mp3\r\n";
        else if (i % 3 == 0)
            text += QByteArray("\x01\x02\xff\xfe junk \0 line\r\n", 18);
        else
            text += "missing" + QByteArray::number(i) + ".mp3\r\n";
    }
    // A last line of 1,048,576 'x' bytes that resolves to nothing.
    text += QByteArray(1 << 20, 'x') + "\r\n";
    form->LoadM3U(fixtures::writeFile(dir.path(), QStringLiteral("big.m3u"), text));
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(form->Label2->text(), QStringLiteral("4"));
    // After this load, CurrentIndex is expected to be -1.
    EXPECT_EQ(CurrentIndex, -1);
}

TEST_F(PlaylistWindow, WindowsTakeTheirEventsWhileAPlaylistOfSmallFilesLoads)
{
    // Small untagged files: reading each one is quick, but thousands of them are not.
    const QString a = mp3OfSeconds(dir.path(), QStringLiteral("a.mp3"), 1);
    QByteArray text;
    for (int i = 0; i < 5000; ++i) {
        const QString link = dir.filePath(QStringLiteral("l%1.mp3").arg(i));
        // Links to one small file give 5000 distinct entries cheaply.
        ASSERT_TRUE(QFile::link(a, link));
        text += "l" + QByteArray::number(i) + ".mp3\r\n";
    }
    const QString playlist = fixtures::writeFile(dir.path(), QStringLiteral("small.m3u"), text);
    // A save while the rows are not shown yet writes every entry of the file being
    // loaded, after the rows already there.
    list->setItems({PlaylistRow(QStringLiteral("old"), QStringLiteral("http://host/old"))});
    bool loaded = false;
    int seenWhileLoading = 0;
    QStringList savedDuringLoad;
    // A call that posts itself again each time it runs: every pass of the event
    // loop takes it once, whatever else is waiting and however fast the load goes.
    QObject context;
    // Runs in the event loop that LoadM3U must spin; each pass that finds Loading() true is
    // counted.
    std::function<void()> tick = [&] {
        if (loaded)
            return;
        if (form->Loading()) {
            ++seenWhileLoading;
            // The old row is gone once the entries are read and their rows are being made.
            if (savedDuringLoad.isEmpty() && list->Count() == 0) {
                const QString saved = dir.filePath(QStringLiteral("during.m3u"));
                form->SaveM3U(saved);
                savedDuringLoad = QString::fromUtf8(fixtures::readFile(saved)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            }
        }
        // Re-posting is stopped by the loaded flag, and context outlives the loop, so no call runs
        // after this test's state is gone.
        QMetaObject::invokeMethod(&context, tick, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&context, tick, Qt::QueuedConnection);
    form->LoadM3U(playlist);
    loaded = true;
    // At least two passes while loading show that other events kept being handled during the load.
    EXPECT_GE(seenWhileLoading, 2);
    EXPECT_EQ(list->Count(), 5000);
    // The save holds all 5000 entries, by relative name and in file order, without the cleared old
    // row.
    ASSERT_EQ(savedDuringLoad.size(), 5000);
    EXPECT_EQ(savedDuringLoad.first(), QStringLiteral("l0.mp3"));
    EXPECT_EQ(savedDuringLoad.last(), QStringLiteral("l4999.mp3"));
}

TEST_F(PlaylistWindow, ALoadThatThePlayersEndCutsShortMakesNoRowsAndItsSaveKeepsEveryEntry)
{
    // The end comes before the load (a close during start-up, which waits for it) or
    // while the rows of its files are being made; either way the list is not filled
    // for nobody to see, and the end's save writes the whole file, then the rows
    // added afterwards.
    const QString a = mp3OfSeconds(dir.path(), QStringLiteral("a.mp3"), 1);
    QByteArray text;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(QFile::link(a, dir.filePath(QStringLiteral("l%1.mp3").arg(i))));
        // Each i adds two entries, a linked song and a stream URL, 4000 lines in all.
        text += "l" + QByteArray::number(i) + ".mp3\r\nhttp://host/" + QByteArray::number(i) + "\r\n";
    }
    const QString playlist = fixtures::writeFile(dir.path(), QStringLiteral("cut.m3u"), text);
    for (const bool duringRows : {false, true}) {
        SCOPED_TRACE(duringRows ? "while the rows are made" : "before the load");
        resetPlayerState();
        form->CLEARClick();
        // In the first pass the end is requested before the load starts; in the second, the tick
        // below requests it once the load has emptied the list.
        CloseRequested = !duringRows;
        bool loaded = false;
        QObject context;
        std::function<void()> tick = [&] {
            if (loaded)
                return;
            // Sets the flag at most once, while the load runs with no rows made yet.
            if (form->Loading() && list->Count() == 0 && !CloseRequested)
                CloseRequested = true;
            QMetaObject::invokeMethod(&context, tick, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(&context, tick, Qt::QueuedConnection);
        form->LoadM3U(playlist);
        loaded = true;
        EXPECT_TRUE(CloseRequested);
        // Either way the cut-short load leaves the list empty.
        EXPECT_EQ(list->Count(), 0);
        // A row added after the load, so the save shows whether it follows the file's entries.
        form->WMDropFiles({a});
        const QString saved = dir.filePath(QStringLiteral("saved.m3u"));
        form->SaveM3U(saved);
        // The save is the playlist file's text unchanged, followed by the dropped song's line.
        EXPECT_EQ(fixtures::readFile(saved), text + "a.mp3\r\n");
    }
    resetPlayerState();
}
