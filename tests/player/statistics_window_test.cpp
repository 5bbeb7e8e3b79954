// The statistics window: counting songs played to their end, both sorts and the rows
// counted after them, moving rows to the playlist, deleting and clearing, and the file
// "Statistics.INF" read when the window is made and written when it goes.
#include "PlaylistWindowFixture.h"
#include "components/CoolLabel.h"
#include "components/FountainFill.h"
#include "platform/ClassLibError.h"
#include "platform/ProgramFolder.h"
#include "support/Eventually.h"
#include "support/Fixtures.h"
#include "widgets/TovikButton.h"

#include <QAction>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <memory>

using namespace zelbar;
using plwintest::PlaylistWindow;

// QPoint is in the global namespace, so GoogleTest finds this PrintTo through argument-dependent
// lookup. A failed position check then prints coordinates rather than raw bytes.
void PrintTo(const QPoint &p, std::ostream *out)
{
    *out << "(" << p.x() << ", " << p.y() << ")";
}

namespace {

// The window under test is the shared Form9. SetUp turns sorting off before clearing, because
// after a sort new rows land in name order. It also removes Statistics.INF from the program folder
// so no test reads rows left by another. TearDown resets the list the same way.
class StatisticsWindow : public PlaylistWindow {
protected:
    TFnpListBox *stats = nullptr;

    void SetUp() override
    {
        PlaylistWindow::SetUp();
        stats = Form9->StatListBox;
        stats->setSorted(false);
        stats->Clear();
        QFile::remove(statisticsFile());
    }
    void TearDown() override
    {
        stats->setSorted(false);
        stats->Clear();
        PlaylistWindow::TearDown();
    }
    static QString statisticsFile() { return programFile(QStringLiteral("Statistics.INF")); }
    // CountPlayedSong takes the song from Form1->LFileName, so a test ends a song at a given path
    // by setting that label first.
    void played(const QString &path)
    {
        Form1->LFileName->setText(path);
        CountPlayedSong();
    }
};

// Rows are keyed by name, and case counts. Two folders share one row, whose path is the last one
// played. "Song" and "song" get two rows. Two streams with the same file name differ by the host
// in their names.
TEST_F(StatisticsWindow, EachSongNameHasOneRowWithItsCountAndLastPath)
{
    const struct {
        const char *what;
        QStringList plays;
        QStringList rows;
    } cases[] = {
        {"a song ended twice",
         {QStringLiteral("/m/Song.mp3"), QStringLiteral("/m/Song.mp3")},
         {QStringLiteral("Song\t2\t/m/Song.mp3")}},
        {"one name in two folders shares a row, with the last path",
         {QStringLiteral("/m/one/Song.mp3"), QStringLiteral("/m/two/Song.mp3")},
         {QStringLiteral("Song\t2\t/m/two/Song.mp3")}},
        {"names differing in case get two rows",
         {QStringLiteral("/m/Song.mp3"), QStringLiteral("/m/song.mp3")},
         {QStringLiteral("Song\t1\t/m/Song.mp3"), QStringLiteral("song\t1\t/m/song.mp3")}},
        {"a stream is counted under the name its URL gives, its host kept",
         {QStringLiteral("http://radio.example/live.mp3"), QStringLiteral("http://other.example/live.mp3")},
         {QStringLiteral("//radio.example/live\t1\thttp://radio.example/live.mp3"),
          QStringLiteral("//other.example/live\t1\thttp://other.example/live.mp3")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The list is cleared for each case, so counts do not add up across cases.
        stats->Clear();
        for (const QString &path : c.plays)
            played(path);
        EXPECT_EQ(stats->Items(), c.rows);
    }
}

// After the first sort, c is played twice and goes from 3 to 5. It stays in place until the next
// sort by number lifts it above b, and the sort by name then puts b back before c.
TEST_F(StatisticsWindow, SortsAndTheRowsCountedAfterThem)
{
    stats->setItems({QStringLiteral("b\t3\t/m/b.mp3"), QStringLiteral("a\t10\t/m/a.mp3"), QStringLiteral("c\t3\t/m/c.mp3")});
    Form9->Sort->trigger();
    EXPECT_EQ(stats->Items(), (QStringList{QStringLiteral("a\t10\t/m/a.mp3"), QStringLiteral("b\t3\t/m/b.mp3"),
                                           QStringLiteral("c\t3\t/m/c.mp3")}));
    played(QStringLiteral("/m/c.mp3"));
    played(QStringLiteral("/m/c.mp3"));
    Form9->Sort->trigger();
    EXPECT_EQ(stats->Items(), (QStringList{QStringLiteral("a\t10\t/m/a.mp3"), QStringLiteral("c\t5\t/m/c.mp3"),
                                           QStringLiteral("b\t3\t/m/b.mp3")}));
    Form9->SortBySongName->trigger();
    EXPECT_EQ(stats->Items(), (QStringList{QStringLiteral("a\t10\t/m/a.mp3"), QStringLiteral("b\t3\t/m/b.mp3"),
                                           QStringLiteral("c\t5\t/m/c.mp3")}));
    // From a sort on, a new song's row lands at its place by name, not at the end.
    played(QStringLiteral("/m/ab.mp3"));
    // With the list sorted, "ab" goes between "a" and "b", at index 1 rather than at the end.
    EXPECT_EQ(stats->Item(1), QStringLiteral("ab\t1\t/m/ab.mp3"));
    EXPECT_EQ(stats->Count(), 4);

    // A damaged count ends the sort by number with the conversion error, the rows by name.
    stats->setItems({QStringLiteral("z\t1\t/z"), QStringLiteral("y\tmany\t/y")});
    // SortClick is called directly, not through the action, so the ClassLibError reaches
    // EXPECT_THROW. The name sort has already run, which leaves "y" first.
    EXPECT_THROW(Form9->SortClick(Form9->Sort), ClassLibError);
    EXPECT_EQ(stats->Items(), (QStringList{QStringLiteral("y\tmany\t/y"), QStringLiteral("z\t1\t/z")}));
}

// Rows 0 and 2 are selected and added from the last up, so "gone" comes before "tagged". The
// existing file shows its tag as "Tester - Tone", while the missing one keeps its statistics name.
// Label2 then shows the playlist's three rows.
TEST_F(StatisticsWindow, MovingSelectedRowsAppendsThemToThePlaylistFromTheLastUp)
{
    fixtures::ToneSpec spec;
    spec.seconds = 0.3;
    spec.title = QStringLiteral("Tone");
    spec.artist = QStringLiteral("Tester");
    spec.lameArgs = {QStringLiteral("--id3v1-only")};
    const QString tagged = fixtures::makeMp3(dir.path(), QStringLiteral("tagged.mp3"), spec);
    const QString missing = path(QStringLiteral("gone.mp3"));
    setRows({path(QStringLiteral("already.mp3"))});
    stats->setItems({StatRow(QStringLiteral("tagged"), 4, tagged), StatRow(QStringLiteral("x"), 1, QStringLiteral("/x.mp3")),
                     StatRow(QStringLiteral("gone"), 2, missing)});
    const QStringList before = stats->Items();
    stats->setSelected(0, true);
    stats->setSelected(2, true);
    QTest::mouseClick(Form9->TovikButton11, Qt::LeftButton);
    EXPECT_EQ(rows(), (QStringList{PlaylistRow(path(QStringLiteral("already.mp3")), path(QStringLiteral("already.mp3"))),
                                   PlaylistRow(QStringLiteral("gone"), missing),
                                   PlaylistRow(QStringLiteral("Tester - Tone"), tagged)}));
    EXPECT_EQ(form->Label2->text(), QStringLiteral("3"));
    EXPECT_EQ(stats->Items(), before) << "the statistics rows stay";
    EXPECT_TRUE(Form1->LFileName->text().isEmpty()) << "nothing is played";
}

// TovikButton12 deletes the selected rows at once, without a message box, while Clear asks first.
// answers queues the reply for the next TMsgBox and records each box asked.
TEST_F(StatisticsWindow, SelectingDeletingAndClearing)
{
    stats->setItems({StatRow(QStringLiteral("a"), 1, QStringLiteral("/a")), StatRow(QStringLiteral("b"), 2, QStringLiteral("/b")),
                     StatRow(QStringLiteral("c"), 3, QStringLiteral("/c"))});
    stats->setSelected(1, true);
    // Inverting flips every row, so only row 1 ends up unselected.
    Form9->InvertSelection->trigger();
    EXPECT_TRUE(stats->Selected(0) && !stats->Selected(1) && stats->Selected(2));
    Form9->UnSelectAll->trigger();
    EXPECT_EQ(stats->SelCount(), 0);
    Form9->SelectAll->trigger();
    EXPECT_EQ(stats->SelCount(), 3);
    stats->setSelected(1, false);
    QTest::mouseClick(Form9->TovikButton12, Qt::LeftButton);
    EXPECT_EQ(stats->Items(), QStringList{StatRow(QStringLiteral("b"), 2, QStringLiteral("/b"))}) << "deleted without a question";
    EXPECT_EQ(answers.count(QStringLiteral("TMsgBox")), 0);

    answers.add(QStringLiteral("TMsgBox"), 2); // Cancel
    Form9->Clear->trigger();
    EXPECT_EQ(stats->Count(), 1);
    ASSERT_EQ(answers.count(QStringLiteral("TMsgBox")), 1);
    EXPECT_EQ(answers.asked.last().title, QStringLiteral("Zelbar - Statistics"));
    EXPECT_EQ(answers.asked.last().text, QStringLiteral("All data on the statistics, will be reset.."));
    answers.add(QStringLiteral("TMsgBox"), 1); // OK
    Form9->Clear->trigger();
    EXPECT_EQ(stats->Count(), 0);
}

// A window made reads the file; a window destroyed writes it, and removes it for an
// empty list, so the next start shows an empty list.
TEST_F(StatisticsWindow, TheFileIsReadAtTheStartAndWrittenAtTheEnd)
{
    // A line with no TABs and a row with a bad count are shown as they stand and raise no error,
    // since reading checks no columns.
    fixtures::writeFile(ProgramFolder(), QStringLiteral("Statistics.INF"),
                        "Song\t1\t/m/Song.mp3\r\nnot a row\r\nOther\tmany\t/m/Other.mp3\r\n");
    auto window = std::make_unique<TForm9>();
    EXPECT_EQ(window->StatListBox->Items(), (QStringList{QStringLiteral("Song\t1\t/m/Song.mp3"), QStringLiteral("not a row"),
                                                         QStringLiteral("Other\tmany\t/m/Other.mp3")}));
    // Only row 0 changes: the count goes from 1 to 2 and the path is replaced. The window writes
    // the list when it is destroyed.
    window->StatListBox->setItem(0, CountedStatRow(window->StatListBox->Item(0), QStringLiteral("/n/Song.mp3")));
    window.reset();
    EXPECT_EQ(fixtures::readFile(statisticsFile()),
              QByteArray("Song\t2\t/n/Song.mp3\r\nnot a row\r\nOther\tmany\t/m/Other.mp3\r\n"))
        << "lines that are no rows go back as they came";

    window = std::make_unique<TForm9>();
    answers.add(QStringLiteral("TMsgBox"), 1);
    window->ClearClick();
    window.reset();
    // A cleared window removes the file when destroyed. The next window starts empty and shows no
    // error box, since a missing file is no error.
    EXPECT_FALSE(QFileInfo::exists(statisticsFile()));
    window = std::make_unique<TForm9>();
    EXPECT_EQ(window->StatListBox->Count(), 0);
    EXPECT_EQ(answers.count(QStringLiteral("ErrorBox")), 0);
}

TEST_F(StatisticsWindow, AFileThatCannotBeReadIsReportedAndKept)
{
    // A folder at the file's path cannot be read. The window opens empty, shows one ErrorBox and
    // keeps the file, so its end neither writes the added row nor removes the folder. The folder
    // is removed by hand afterwards because QFile::remove in SetUp does not remove folders.
    ASSERT_TRUE(QDir().mkdir(statisticsFile()));
    {
        TForm9 window;
        EXPECT_EQ(window.StatListBox->Count(), 0);
        EXPECT_TRUE(window.KeepsFile());
        ASSERT_EQ(answers.count(QStringLiteral("ErrorBox")), 1);
        EXPECT_TRUE(answers.asked.last().text.contains(QStringLiteral("Statistics.INF cannot be read")));
        window.StatListBox->Add(StatRow(QStringLiteral("a"), 1, QStringLiteral("/a")));
    }
    EXPECT_TRUE(QFileInfo(statisticsFile()).isDir());
    EXPECT_EQ(answers.count(QStringLiteral("ErrorBox")), 1) << "the end writes nothing and asks nothing";
    QDir(statisticsFile()).removeRecursively();
}

// The window moves with the mouse while the left button is held on its title strip,
// its title label or its own background, as by a title bar; a press on a control
// (here a button) moves nothing.
TEST_F(StatisticsWindow, MovesWhenDraggedByItsTitleOrItsBackground)
{
    Form9->show();
    const QPoint background(100, 220); // between the list and the buttons
    // The point must have no child widget, or the press would go to that child instead of to Form9
    // itself.
    ASSERT_EQ(Form9->childAt(background), nullptr) << "a point of the window's own background";
    struct Case {
        const char *name;
        QWidget *handle;
        QPoint at;
        bool moves;
    } cases[] = {
        {"title strip", Form9->FountainFill1, {150, 10}, true},
        {"title label", Form9->TitleLabel, {5, 5}, true},
        {"background", Form9, background, true},
        {"button", Form9->TovikButton11, {10, 10}, false},
    };
    // Each case puts the window at (100, 100), presses, moves by (30, 20) and releases, so a drag
    // gives (130, 120). The move event is built by hand so it carries the held left button and a
    // global position from mapToGlobal.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Form9->move(100, 100);
        const QPoint by(30, 20);
        QTest::mousePress(c.handle, Qt::LeftButton, Qt::NoModifier, c.at);
        QMouseEvent move(QEvent::MouseMove, QPointF(c.at + by), QPointF(c.handle->mapToGlobal(c.at + by)),
                         Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.handle, &move);
        QTest::mouseRelease(c.handle, Qt::LeftButton, Qt::NoModifier, c.at + by);
        EXPECT_EQ(Form9->pos(), c.moves ? QPoint(130, 120) : QPoint(100, 100));
    }
    Form9->hide();
}

// S (on the bar and on the skinned window) brings the window to the front when it is
// open already, behind another window.
TEST_F(StatisticsWindow, KeySBringsAnOpenWindowToTheFront)
{
    // The same check runs once with the key sent to Form1 and once with it sent to Form8. Form11
    // is activated first so Form9 is open but behind. Activation goes through the window system,
    // so both waits poll for up to 5000 ms.
    for (const auto &pressS : std::initializer_list<std::function<void()>>{
             [] { Form1->FormKeyUp('S'); }, [] { Form8->FormKeyUp('S'); }}) {
        Form9->show();
        Form11->show();
        Form11->activateWindow();
        ASSERT_EVENTUALLY(QApplication::activeWindow() == Form11, 5000);
        pressS();
        ASSERT_EVENTUALLY(QApplication::activeWindow() == Form9, 5000);
        EXPECT_TRUE(Form9->isVisible());
    }
    Form11->hide();
    Form9->hide();
}

} // namespace
