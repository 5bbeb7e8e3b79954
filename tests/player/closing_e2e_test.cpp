// The real player ending in the middle of things: a close while a long playlist
// loads at start-up or after a hand-over, a signal while a box asks at start-up,
// hand-overs that come while another is being taken, and a relative program folder
// after the current folder changed. Nothing the user had may be lost, and the
// player must end.
#include "PlayerRun.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>

#include <unistd.h>

using namespace playertest;

namespace {

class ClosingTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // COUNT names in the folder "songs" of the program folder for one short MP3
    // (hard links, so that many are cheap), and an M3U listing them relative to
    // itself, one per line. Reading so many files takes the player a while, which is
    // what these tests need.
    QString makeLongPlaylist(const QString &name, int count)
    {
        const QString songs = file(QStringLiteral("songs"));
        QDir().mkpath(songs);
        // Zero bytes before the first frame make every read scan a while, as files
        // behind a large tag do; the scan lets events run.
        const QString tone = fixtures::makeMp3(songs, QStringLiteral("tone.mp3"), shortTone());
        const QString first =
            fixtures::writeFile(songs, QStringLiteral("padded.mp3"), QByteArray(4096, '\0') + fixtures::readFile(tone));
        QByteArray text;
        for (int i = 0; i < count; ++i) {
            const QString song = QStringLiteral("s%1.mp3").arg(i, 6, 10, QLatin1Char('0'));
            const QString path = songs + QLatin1Char('/') + song;
            if (!QFileInfo::exists(path)) {
                EXPECT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(path).constData()), 0);
            }
            text += "songs/" + song.toUtf8() + "\r\n";
        }
        const QString playlist = file(name);
        QFile f(playlist);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return playlist;
    }

    // The running player has begun to take the hand-over: it empties the value first.
    bool waitHandOverTaken() const
    {
        return waitFor([&] {
            return readText(file(QStringLiteral("registry.ini"))).contains(QStringLiteral("Zelbar Param=sz:\r\n"));
        }, 60000);
    }

    static QStringList linesOf(const QString &path)
    {
        QString text = readText(path);
        text.remove(QLatin1Char('\r'));
        return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static fixtures::ToneSpec shortTone()
    {
        fixtures::ToneSpec spec;
        spec.seconds = 0.2;
        return spec;
    }

    QTemporaryDir m_dir;
};

TEST_F(ClosingTest, SignalDuringTheStartUpLoadEndsThePlayerAndSavesTheWholeList)
{
    writeText(file(QStringLiteral("Zelbar.cfg")), QStringLiteral("[Setting]\r\nAutoPlay=1\r\n"));
    const QString last = makeLongPlaylist(QStringLiteral("Zelbar.M3U"), 40000);

    Player player(m_dir.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    // The rows not yet read when the signal came are saved all the same.
    const QStringList saved = linesOf(last);
    ASSERT_EQ(saved.size(), 40000);
    EXPECT_EQ(saved.first(), QStringLiteral("songs/s000000.mp3"));
    EXPECT_EQ(saved.last(), QStringLiteral("songs/s039999.mp3"));
    EXPECT_TRUE(readText(file(QStringLiteral("Zelbar.cfg"))).contains(QStringLiteral("[This Program]")));
    // Nothing is started on the way out: no engine refusal is shown.
    EXPECT_FALSE(player.dialogs().contains(QStringLiteral("ErrorBox"))) << player.dialogs().toStdString();
}

TEST_F(ClosingTest, SignalDuringAHandedOverLoadSavesEveryRowOfTheNewList)
{
    writeText(file(QStringLiteral("Zelbar.cfg")), QStringLiteral("[Setting]\r\nAutoPlay=1\r\n"));
    const QString big = makeLongPlaylist(QStringLiteral("big.m3u"), 40000);
    fixtures::makeMp3(m_dir.path(), QStringLiteral("old1.mp3"), shortTone());
    fixtures::makeMp3(m_dir.path(), QStringLiteral("old2.mp3"), shortTone());
    const QStringList oldList = {QStringLiteral("old1.mp3"), QStringLiteral("old2.mp3")};
    writeText(file(QStringLiteral("Zelbar.M3U")), oldList.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    Player first(m_dir.path(), QStringLiteral("first"));
    first.start();
    ASSERT_TRUE(first.waitListening());
    QTest::qWait(300);

    Player second(m_dir.path(), QStringLiteral("second"));
    second.start({big});
    EXPECT_EQ(second.finish(), 0);
    ASSERT_TRUE(waitHandOverTaken());
    EXPECT_EQ(first.terminate(), 0);

    // Before the new file's lines are read the list the player had is kept whole;
    // once they are read, the new list is saved whole, also the rows not yet shown.
    const QStringList saved = linesOf(file(QStringLiteral("Zelbar.M3U")));
    if (saved != oldList) {
        ASSERT_EQ(saved.size(), 40000);
        EXPECT_EQ(saved.first(), QStringLiteral("songs/s000000.mp3"));
        EXPECT_EQ(saved.last(), QStringLiteral("songs/s039999.mp3"));
    }
    // The ending player starts nothing: no engine refusal is shown.
    EXPECT_FALSE(first.dialogs().contains(QStringLiteral("ErrorBox"))) << first.dialogs().toStdString();
}

TEST_F(ClosingTest, HandOversThatComeDuringALoadAreTakenInTurn)
{
    writeText(file(QStringLiteral("Zelbar.cfg")), QStringLiteral("[Setting]\r\nAutoPlay=0\r\n"));
    const QString big = makeLongPlaylist(QStringLiteral("big.m3u"), 30000);
    const QString song = fixtures::makeMp3(m_dir.path(), QStringLiteral("later.mp3"), shortTone());
    Player first(m_dir.path(), QStringLiteral("first"));
    first.start();
    ASSERT_TRUE(first.waitListening());

    Player second(m_dir.path(), QStringLiteral("second"));
    second.start({big});
    EXPECT_EQ(second.finish(), 0);
    ASSERT_TRUE(waitHandOverTaken());
    // Several hand-overs of the one song while the list loads; the value is a single
    // slot, so at least the last of them must arrive.
    for (int i = 0; i < 3; ++i) {
        Player third(m_dir.path(), QStringLiteral("third%1").arg(i));
        third.start({song});
        EXPECT_EQ(third.finish(), 0);
    }
    // The song is taken once the list is loaded.
    ASSERT_TRUE(waitHandOverTaken());
    QTest::qWait(300);
    ASSERT_TRUE(first.running()) << "the player ended while taking hand-overs";
    EXPECT_EQ(first.terminate(), 0);

    const QStringList saved = linesOf(file(QStringLiteral("Zelbar.M3U")));
    ASSERT_GE(saved.size(), 30001);
    EXPECT_EQ(saved.first(), QStringLiteral("songs/s000000.mp3"));
    EXPECT_EQ(saved[29999], QStringLiteral("songs/s029999.mp3"));
    EXPECT_EQ(saved.last(), QStringLiteral("later.mp3"));
}

TEST_F(ClosingTest, SignalWhileTheFirstRunQuestionIsOpenEndsThePlayer)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "no X display";
    const QByteArray playlist = "http://127.0.0.1:9/a.mp3\r\n";
    fixtures::writeFile(m_dir.path(), QStringLiteral("Zelbar.M3U"), playlist);
    Player player(m_dir.path());
    player.useRealWindows();
    player.start();
    ASSERT_TRUE(player.waitListening());
    // The question is a real modal box on the X server now; nobody answers it.
    QTest::qWait(1500);
    ASSERT_TRUE(player.running());
    EXPECT_EQ(player.signal(SIGINT), 0);
    // Everything was read before the question: the settings are saved whole, and so
    // is the playlist.
    EXPECT_TRUE(readText(file(QStringLiteral("Zelbar.cfg"))).contains(QStringLiteral("[This Program]")));
    EXPECT_EQ(fixtures::readFile(file(QStringLiteral("Zelbar.M3U"))), playlist);
}

TEST_F(ClosingTest, RelativeProgramFolderStaysTheFolderNamedAtStart)
{
    // The add-files folder (Path4) becomes the current folder at start; a relative
    // ZELBAR_HOME must still mean the folder it named when the player started.
    const QString elsewhere = file(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere + QStringLiteral("/home"));
    QDir().mkpath(file(QStringLiteral("home")));
    const QString cfg = file(QStringLiteral("home/Zelbar.cfg"));
    writeText(cfg, QStringLiteral("[Setting]\r\nAutoPlay=0\r\nPath4=%1\r\n").arg(elsewhere));
    const QString song = fixtures::makeMp3(m_dir.path(), QStringLiteral("song.mp3"), shortTone());

    Player first(file(QStringLiteral("home")), QStringLiteral("first"));
    first.setHomeValue(QStringLiteral("home"));
    first.start({}, m_dir.path());
    ASSERT_TRUE(first.waitListening());
    Player second(file(QStringLiteral("home")), QStringLiteral("second"));
    second.setHomeValue(QStringLiteral("home"));
    second.start({song}, m_dir.path());
    EXPECT_EQ(second.finish(), 0);
    ASSERT_TRUE(waitFor([&] {
        return readText(file(QStringLiteral("home/registry.ini"))).contains(QStringLiteral("Zelbar Param=sz:\r\n"));
    }, 60000)) << "the hand-over was not taken";
    EXPECT_EQ(first.terminate(), 0);

    EXPECT_TRUE(readText(cfg).contains(QStringLiteral("[This Program]")));
    EXPECT_EQ(linesOf(file(QStringLiteral("home/Zelbar.M3U"))), QStringList{song});
    EXPECT_EQ(QDir(elsewhere + QStringLiteral("/home")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
}

TEST_F(ClosingTest, ARelativeNameIsHandedOverAsMeantInTheFolderItWasGivenIn)
{
    writeText(file(QStringLiteral("Zelbar.cfg")), QStringLiteral("[Setting]\r\nAutoPlay=0\r\n"));
    QDir().mkpath(file(QStringLiteral("music")));
    fixtures::makeMp3(file(QStringLiteral("music")), QStringLiteral("song.mp3"), shortTone());
    Player first(m_dir.path(), QStringLiteral("first"));
    first.start();
    ASSERT_TRUE(first.waitListening());
    Player second(m_dir.path(), QStringLiteral("second"));
    second.start({QStringLiteral("song.mp3")}, file(QStringLiteral("music")));
    EXPECT_EQ(second.finish(), 0);
    ASSERT_TRUE(waitHandOverTaken());
    QTest::qWait(200);
    EXPECT_EQ(first.terminate(), 0);
    EXPECT_EQ(linesOf(file(QStringLiteral("Zelbar.M3U"))), QStringList{QStringLiteral("music/song.mp3")});
}

} // namespace
