// The real Zelbar with names as a Linux shell gives them: a song whose file name is
// not UTF-8 plays, and is kept under its own bytes in "Zelbar.M3U" and
// "Statistics.INF" so that the next start plays and counts it again; several words on
// the command line, each naming a song, are taken in turn, by the command line and by
// the hand-over to a running player.
#include "PlayerRun.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>

#include <cstdio>

using namespace playertest;

namespace {

QString song(const QString &folder, const QString &name, double seconds)
{
    fixtures::ToneSpec spec;
    spec.seconds = seconds;
    return fixtures::makeMp3(folder, name, spec);
}

class LocalNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(songs.isValid());
    }
    void TearDown() override { fixtures::removeTree(QFile::encodeName(songs.path())); }

    QString cfg() const { return home.filePath(QStringLiteral("Zelbar.cfg")); }
    QByteArray homeFile(const char *name) const { return fixtures::readFile(home.filePath(QLatin1String(name))); }

    QTemporaryDir home;
    QTemporaryDir songs;
};

TEST_F(LocalNames, ASongNamedInAnotherCodePagePlaysAndIsKeptAcrossRuns)
{
    const QString made = song(songs.path(), QStringLiteral("tone.mp3"), 1.0);
    const qint64 bytes = decodedBytes(made, home.path());
    const QByteArray folder = QFile::encodeName(songs.path());
    const QByteArray path = folder + "/Caf\xe9.mp3";
    ASSERT_EQ(std::rename(QFile::encodeName(made).constData(), path.constData()), 0);

    // First run: the name from the command line, relative to the working folder.
    writeText(cfg(), QStringLiteral("[Setting]\r\nLoop=0\r\nAutoPlay=1\r\n"));
    Player first(home.path(), QStringLiteral("first"));
    first.startBytes({"Caf\xe9.mp3"}, songs.path());
    ASSERT_TRUE(waitFor([&] { return QFileInfo(first.wavPath()).size() >= bytes + 44; }, 30000))
        << "the song did not play";
    QTest::qWait(1500); // the end of the stream, and the count with it
    ASSERT_EQ(first.terminate(), 0);
    EXPECT_EQ(homeFile("Zelbar.M3U"), path + "\r\n");
    EXPECT_EQ(homeFile("Statistics.INF"), "Caf\xe9\t1\t" + path + "\r\n");

    // Second run without arguments: the last playlist names the song again.
    writeText(cfg(), QStringLiteral("[Setting]\r\nLoop=0\r\nAutoPlay=1\r\n"));
    Player second(home.path(), QStringLiteral("second"));
    second.start();
    ASSERT_TRUE(waitFor([&] { return QFileInfo(second.wavPath()).size() >= bytes + 44; }, 30000))
        << "the song of the last playlist did not play";
    QTest::qWait(1500);
    ASSERT_EQ(second.terminate(), 0);
    EXPECT_EQ(homeFile("Zelbar.M3U"), path + "\r\n");
    EXPECT_EQ(homeFile("Statistics.INF"), "Caf\xe9\t2\t" + path + "\r\n");
}

TEST_F(LocalNames, SeveralWordsEachNamingASongAreTakenInTurn)
{
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
        song(songs.path(), QLatin1String(name), 0.4);
    const QString a = songs.filePath(QStringLiteral("a.mp3"));
    const qint64 bytes = decodedBytes(a, home.path());
    writeText(cfg(), QStringLiteral("[Setting]\r\nLoop=1\r\nAutoPlay=1\r\n"));

    // "Zelbar a.mp3 b.mp3": the first plays, the second follows it.
    Player player(home.path());
    player.start({QStringLiteral("a.mp3"), QStringLiteral("b.mp3")}, songs.path());
    ASSERT_TRUE(player.waitListening());
    ASSERT_TRUE(waitFor([&] { return QFileInfo(player.wavPath()).size() >= 2 * bytes + 44; }, 30000))
        << "the two songs did not play";

    // A second start hands its words over: both rows are added, the first plays.
    Player second(home.path(), QStringLiteral("second"));
    second.start({QStringLiteral("c.mp3"), QStringLiteral("d.mp3"), QStringLiteral("missing.mp3")}, songs.path());
    EXPECT_EQ(second.finish(), 0);
    ASSERT_TRUE(waitFor([&] {
        return QFile::exists(home.filePath(QStringLiteral("registry.ini"))) &&
               !readText(home.filePath(QStringLiteral("registry.ini"))).contains(QStringLiteral(".mp3"));
    })) << "the hand-over was not taken";
    ASSERT_EQ(player.terminate(), 0);
    const QString folder = songs.path();
    EXPECT_EQ(readText(home.filePath(QStringLiteral("Zelbar.M3U"))),
              QStringLiteral("%1/a.mp3\r\n%1/b.mp3\r\n%1/c.mp3\r\n%1/d.mp3\r\n").arg(folder));
    const QString statistics = readText(home.filePath(QStringLiteral("Statistics.INF")));
    EXPECT_TRUE(statistics.contains(QStringLiteral("a\t")) && statistics.contains(QStringLiteral("b\t")))
        << statistics.toStdString();
}

} // namespace
