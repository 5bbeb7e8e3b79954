// The running player's side of the hand-over and the command-line decision, driven
// in process through the real windows.
#include "PlayerWindows.h"
#include "platform/DialogHook.h"
#include "platform/Registry.h"
#include "support/Eventually.h"
#include "support/Fixtures.h"
#include "widgets/FnpListBox.h"
#include "widgets/TransparentButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace zelbar;

class HandOverTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "handover_test";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        playertest::usePlayerFolders(m_dir.path(), m_dir.filePath(QStringLiteral("out.wav")));
        resetPlayerState();
        playertest::makePlayerWindows();
        // Nothing should start playing in these tests.
        Form2->AutoPlay->setChecked(false);
    }

    void TearDown() override
    {
        playertest::deletePlayerWindows();
        qunsetenv("ZELBAR_HOME");
        qunsetenv("ZELBAR_OUTPUT");
    }

    QString file(const QString &name) const { return m_dir.filePath(name); }

    static void handOver(const QString &value)
    {
        Registry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\"), true));
        reg.WriteString(QStringLiteral("Zelbar Param"), value);
    }
    static QString handOverValue()
    {
        Registry reg;
        reg.OpenKey(QStringLiteral("\\SOFTWARE\\Zelbar\\"), false);
        return reg.ReadString(QStringLiteral("Zelbar Param"), QStringLiteral("<none>"));
    }

    QString song(const QString &name)
    {
        fixtures::ToneSpec tone;
        tone.seconds = 0.5;
        return fixtures::makeMp3(m_dir.path(), name, tone);
    }

    void fillPlaylist(const QStringList &rows)
    {
        for (const QString &row : rows)
            Form3->FnpListBox1->Add(row);
    }

    static bool skinnedTopmost() { return Form8->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

    QTemporaryDir m_dir;
};

TEST_F(HandOverTest, CommandLineDecisionLooksAtTheLastThreeLettersOnly)
{
    struct Case {
        const char *text;
        const char *kind;
    };
    const Case cases[] = {
        {"/m/a.mp3", "MP3"}, {"/m/a.Mp3", "MP3"}, {"mp3", "MP3"},     {"/m/listmp3", "MP3"},
        {"a.M3U", "M3U"},    {"b.pls", "PLS"},    {"a.wav", ""},      {"a.mp3 ", ""},
        {"a b", ""},         {"p3", ""},          {"", ""},           {"a.mp3x", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TForm1::CommandLineKind(QString::fromUtf8(c.text)), QString::fromLatin1(c.kind))
            << c.text;
}

// A single name is the value itself; several go over as a queue that keeps each one
// whole, whatever it holds, also when more are queued after a plain value.
TEST_F(HandOverTest, HandOverValueKeepsEveryNameWhole)
{
    const QStringList names = {
        QStringLiteral("/m/tab\there.mp3"),   QStringLiteral("/m/two\nlines.mp3"),
        QStringLiteral("/m/a b.mp3"),          QStringLiteral(" /m/blank ends.mp3 "),
        QStringLiteral("/m/100% ; [x] =.mp3"), QStringLiteral("http://host/x.mp3"),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(TForm1::HandOverText({name}), name);
        EXPECT_EQ(TForm1::HandOverNames(TForm1::HandOverText({name})), QStringList{name});
    }
    EXPECT_EQ(TForm1::HandOverNames(TForm1::HandOverText(names)), names);
    // Queued after a value that holds one name, or several.
    const QString one = TForm1::HandOverText({names[0]});
    EXPECT_EQ(TForm1::HandOverNames(TForm1::HandOverAppended(one, names.mid(1))), names);
    const QString two = TForm1::HandOverText(names.mid(0, 2));
    EXPECT_EQ(TForm1::HandOverNames(TForm1::HandOverAppended(two, names.mid(2))), names);
    // Empty names name nothing; an empty value holds no name.
    EXPECT_EQ(TForm1::HandOverText({QString()}), QString());
    EXPECT_EQ(TForm1::HandOverAppended(one, {QString()}), one);
    EXPECT_EQ(TForm1::HandOverNames(QString()), QStringList());
}

// A relative name that names an existing file is that file, made absolute, even when
// it reads like a stream URL; one that names no file and reads like one is a stream.
TEST_F(HandOverTest, ARelativeNameOfAnExistingFileIsNeverAStream)
{
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("http:/host"))));
    song(QStringLiteral("http:/host/x.mp3"));
    song(QStringLiteral("b.mp3"));
    struct Case {
        QStringList words;
        QStringList names;
    };
    const Case cases[] = {
        {{QStringLiteral("http://host/x.mp3")}, {file(QStringLiteral("http://host/x.mp3"))}},
        {{QStringLiteral("http:/host/x.mp3")}, {file(QStringLiteral("http:/host/x.mp3"))}},
        {{QStringLiteral("http://elsewhere/x.mp3")}, {QStringLiteral("http://elsewhere/x.mp3")}},
        {{QStringLiteral("http:/host/x.mp3"), QStringLiteral("b.mp3")},
         {file(QStringLiteral("http:/host/x.mp3")), file(QStringLiteral("b.mp3"))}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TForm1::CommandLineNames(c.words, m_dir.path()), c.names) << c.words.join(u'|').toStdString();
}

// A queue of names from several second starts is taken in order: songs are appended
// (the first of them plays), a playlist is loaded where it stands, a name that holds a
// line break is refused with one message, and other endings are passed over.
TEST_F(HandOverTest, AQueueOfNamesIsTakenInOrder)
{
    const QString a = song(QStringLiteral("a.mp3"));
    const QString b = song(QStringLiteral("b.mp3"));
    const QString c = song(QStringLiteral("c.mp3"));
    const QString broken = song(QStringLiteral("new\nline.mp3"));
    fixtures::writeFile(m_dir.path(), QStringLiteral("list.m3u"), "b.mp3\r\n");
    fillPlaylist({QStringLiteral("old\t/x/old.mp3")});
    QStringList said;
    dialogs::setAnswerer([&](const dialogs::Request &request) -> std::optional<QVariant> {
        said << request.kind + QLatin1Char(':') + request.text;
        return request.cancel;
    });
    handOver(TForm1::HandOverText({a, broken, file(QStringLiteral("x.wav")), file(QStringLiteral("list.m3u")), c}));
    Form1->TakeHandOverParam();
    dialogs::setAnswerer({});
    // The list replaced what came before it; the song after it joined it.
    EXPECT_EQ(Form3->FnpListBox1->Items(), QStringList({QStringLiteral("b\t") + b, QStringLiteral("c\t") + c}));
    EXPECT_EQ(CurrentIndex, 1);
    EXPECT_EQ(Form1->LFileName->text(), c);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith(QStringLiteral("ErrorBox:Cannot take")) && said[0].contains(QStringLiteral("line.mp3")))
        << said[0].toStdString();
    EXPECT_EQ(handOverValue(), QString());
}

TEST_F(HandOverTest, EmptyValueChangesNothing)
{
    fillPlaylist({QStringLiteral("one\t/x/one.mp3")});
    CurrentIndex = 0;
    Form8->OnTop->setCaption(QStringLiteral("T"));
    Form8->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    handOver(QString());
    Form1->TakeHandOverParam();
    EXPECT_EQ(Form3->FnpListBox1->Count(), 1);
    EXPECT_EQ(CurrentIndex, 0);
    // The skinned window's topmost state is left alone although OnTop says "T".
    EXPECT_FALSE(skinnedTopmost());
    EXPECT_EQ(handOverValue(), QString());
}

TEST_F(HandOverTest, SongIsAppendedSelectedAndBecomesCurrent)
{
    fillPlaylist({QStringLiteral("one\t/x/one.mp3"), QStringLiteral("two\t/x/two.mp3")});
    Form3->FnpListBox1->setSelected(0, true);
    // The sum of the selected time of an earlier selection goes with the selection.
    SelectedSeconds = 125;
    Form3->SongTime->setText(SelectedTimeText(125));
    CurrentIndex = 0;
    PlayedCount = 3;
    const QString path = song(QStringLiteral("handed.mp3"));
    handOver(path);
    Form1->TakeHandOverParam();
    TFnpListBox *list = Form3->FnpListBox1;
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->Item(2), QStringLiteral("handed\t") + path);
    EXPECT_EQ(CurrentIndex, 2);
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_TRUE(list->Selected(2));
    EXPECT_EQ(Form3->Label2->text(), QStringLiteral("3"));
    // Only a new playlist resets the played count.
    EXPECT_EQ(PlayedCount, 3);
    EXPECT_EQ(Form1->LFileName->text(), path);
    EXPECT_EQ(handOverValue(), QString());
    EXPECT_EQ(SelectedSeconds, 0);
    EXPECT_EQ(Form3->SongTime->text(), QStringLiteral("[00:00:00]"));
}

TEST_F(HandOverTest, PlaylistReplacesTheRowsEmptiesTheValueAndAppliesTopmost)
{
    fillPlaylist({QStringLiteral("old\t/x/old.mp3")});
    CurrentIndex = 0;
    PlayedCount = 2;
    song(QStringLiteral("a.mp3"));
    song(QStringLiteral("b.mp3"));
    fixtures::writeFile(m_dir.path(), QStringLiteral("list.M3U"), "a.mp3\r\nmissing.mp3\r\nb.mp3\r\n");
    Form8->OnTop->setCaption(QStringLiteral("T"));
    Form8->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    handOver(file(QStringLiteral("list.M3U")));
    Form1->TakeHandOverParam();
    EXPECT_EQ(Form3->FnpListBox1->Items(),
              QStringList({QStringLiteral("a\t") + file(QStringLiteral("a.mp3")),
                           QStringLiteral("b\t") + file(QStringLiteral("b.mp3"))}));
    EXPECT_EQ(CurrentIndex, -1);
    EXPECT_EQ(PlayedCount, 0);
    EXPECT_EQ(Form3->Label2->text(), QStringLiteral("2"));
    EXPECT_EQ(handOverValue(), QString());
    EXPECT_TRUE(skinnedTopmost());
}

TEST_F(HandOverTest, UnknownEndingAndMissingPlaylistOnlyEmptyTheValue)
{
    for (const QString &value : {QStringLiteral("a b"), file(QStringLiteral("gone.m3u"))}) {
        SCOPED_TRACE(value.toStdString());
        Form3->FnpListBox1->Clear();
        fillPlaylist({QStringLiteral("old\t/x/old.mp3")});
        CurrentIndex = 0;
        handOver(value);
        Form1->TakeHandOverParam();
        EXPECT_EQ(Form3->FnpListBox1->Count(), 1);
        EXPECT_EQ(CurrentIndex, 0);
        EXPECT_EQ(handOverValue(), QString());
    }
}

TEST_F(HandOverTest, ACloseDuringAHandOverWaitsForItAndKeepsEveryName)
{
    // Songs that take a while to read each, so that the close comes while the rows
    // are still being made.
    const QString tone = song(QStringLiteral("tone.mp3"));
    const QString padded = fixtures::writeFile(m_dir.path(), QStringLiteral("padded.mp3"),
                                               QByteArray(4096, '\0') + fixtures::readFile(tone));
    QStringList names;
    QByteArray lines;
    for (int i = 0; i < 1000; ++i) {
        names << file(QStringLiteral("s%1.mp3").arg(i));
        ASSERT_TRUE(QFile::link(padded, names.last()));
        lines += QStringLiteral("s%1.mp3\r\n").arg(i).toUtf8(); // saved beside the list
    }
    handOver(TForm1::HandOverText(names));
    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    Form1->AppEvents1Activate();
    // The take went on to its end; the close follows it.
    EXPECT_TRUE(CloseRequested);
    EXPECT_EQ(Form3->FnpListBox1->Count(), 1000);
    ASSERT_EVENTUALLY(PlayerClosing, 10000);
    EXPECT_EQ(fixtures::readFile(file(QStringLiteral("Zelbar.M3U"))), lines);
}

TEST_F(HandOverTest, AWindowCloseDuringTheStartUpLoadWaitsForItAndKeepsEveryRow)
{
    // Files that take a while to read each (zero bytes before the first frame), many
    // of them: the start-up load lets events run, and the close comes among them.
    const QString tone = song(QStringLiteral("tone.mp3"));
    const QString padded = fixtures::writeFile(m_dir.path(), QStringLiteral("padded.mp3"),
                                               QByteArray(4096, '\0') + fixtures::readFile(tone));
    QByteArray lines;
    for (int i = 0; i < 3000; ++i) {
        const QString name = QStringLiteral("s%1.mp3").arg(i);
        ASSERT_TRUE(QFile::link(padded, file(name)));
        lines += name.toUtf8() + "\r\n";
    }
    fixtures::writeFile(m_dir.path(), QStringLiteral("Zelbar.M3U"), lines);
    fixtures::writeFile(m_dir.path(), QStringLiteral("Zelbar.cfg"), "[Setting]\r\nAutoPlay=0\r\n");

    QTimer::singleShot(0, Form1, [] { Form1->close(); });
    Form1->LoadSettings();
    // The close waited: start-up ended with the whole list held for the save (no rows
    // are made for nobody to see), and nothing was saved yet.
    EXPECT_TRUE(CloseRequested);
    EXPECT_FALSE(PlayerClosing);
    EXPECT_EQ(Form3->FnpListBox1->Count(), 0);
    EXPECT_EQ(fixtures::readFile(file(QStringLiteral("Zelbar.M3U"))), lines);

    // The entry closes the player once start-up is over: every row is saved.
    Form1->close();
    EXPECT_TRUE(PlayerClosing);
    EXPECT_EQ(fixtures::readFile(file(QStringLiteral("Zelbar.M3U"))), lines);
}

} // namespace
