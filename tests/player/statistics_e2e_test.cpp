// The real Zelbar counts a song played to its end across runs: two runs each play the
// song once into the WAV output and end; the file "Statistics.INF" then holds one row
// with the count 2, and a third run that plays nothing reads it and writes it back.
#include "PlayerRun.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace playertest;

namespace {

TEST(StatisticsEndToEnd, ASongPlayedToItsEndInTwoRunsIsCountedTwice)
{
    QTemporaryDir home;
    QTemporaryDir songs;
    fixtures::ToneSpec spec;
    spec.seconds = 1.0;
    const QString song = fixtures::makeMp3(songs.path(), QStringLiteral("tone.mp3"), spec);
    const qint64 bytes = decodedBytes(song, songs.path());
    const QString statistics = home.filePath(QStringLiteral("Statistics.INF"));
    const QString cfg = home.filePath(QStringLiteral("Zelbar.cfg"));

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        writeText(cfg, QStringLiteral("[Setting]\r\nLoop=0\r\nAutoPlay=1\r\n"));
        Player player(home.path(), QStringLiteral("run%1").arg(run));
        player.start({song});
        ASSERT_TRUE(waitFor([&] { return QFileInfo(player.wavPath()).size() >= bytes + 44; }, 30000));
        // The end of the stream follows the last samples; the count comes with it.
        QTest::qWait(1500);
        ASSERT_EQ(player.terminate(), 0);
        EXPECT_EQ(readText(statistics), QStringLiteral("tone\t%1\t%2\r\n").arg(run).arg(song));
    }

    // A run that plays nothing keeps the counts of the runs before.
    writeText(cfg, QStringLiteral("[Setting]\r\nLoop=0\r\nAutoPlay=0\r\n"));
    Player idle(home.path(), QStringLiteral("idle"));
    idle.start();
    ASSERT_TRUE(idle.waitListening());
    ASSERT_EQ(idle.terminate(), 0);
    EXPECT_EQ(readText(statistics), QStringLiteral("tone\t2\t%1\r\n").arg(song));
}

// A statistics file the player's user may not read (run as a user other than root,
// who could read it anyway): the start says so, and the end leaves the file as it was
// instead of replacing the counts it could not see.
TEST(StatisticsEndToEnd, AFileThatCannotBeReadIsReportedAndKept)
{
    if (const QString why = fixtures::whyNotAsOtherUser(ZelbarProgram); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir home;
    ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), 65534, 65534), 0);
    const QString statistics = home.filePath(QStringLiteral("Statistics.INF"));
    const QByteArray counts = "Song\t7\t/music/Song.mp3\r\n";
    fixtures::writeFile(home.path(), QStringLiteral("Statistics.INF"), counts);
    ASSERT_EQ(::chown(QFile::encodeName(statistics).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(statistics).constData(), 0200), 0);
    writeText(home.filePath(QStringLiteral("Zelbar.cfg")), QStringLiteral("[Setting]\r\nAutoPlay=0\r\n"));
    ASSERT_EQ(::chown(QFile::encodeName(home.filePath(QStringLiteral("Zelbar.cfg"))).constData(), 65534, 65534), 0);

    Player player(home.path());
    player.runAs(65534);
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_TRUE(player.waitDialog(QStringLiteral("ErrorBox")));
    EXPECT_TRUE(player.dialogs().contains(statistics + QStringLiteral(" cannot be read (Permission denied)")))
        << player.dialogs().toStdString();
    EXPECT_EQ(player.terminate(), 0);
    EXPECT_EQ(fixtures::readFile(statistics), counts);
}

} // namespace
