// The real Zelbar leaves alone what it does not change: a run that plays nothing and
// changes no setting ends without rewriting "Zelbar.cfg", "Statistics.INF",
// "Equalizer.cfg", "Zelbar.M3U" or the registry store, whatever line ends they were
// written with (LF, a lone CR, CR LF, none after the last line); and a setting that does change
// rewrites its own line only.
#include "PlayerRun.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>

#include <sys/stat.h>

using namespace playertest;

namespace {

ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The lines of a CR LF file with their ends changed to LF, a lone CR and CR LF in
// turn, and no end after the last line. A line before an empty one ends in LF, since
// a lone CR and the LF of the empty line after it would read as one CR LF.
QByteArray mixedEnds(const QByteArray &crlf)
{
    QList<QByteArray> lines = crlf.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        out += line;
        if (i + 1 == lines.size())
            break;
        const bool nextEmpty = lines[i + 1] == "\r" || lines[i + 1].isEmpty();
        switch (i % 3) {
        case 0:
            out += "\n";
            break;
        case 1:
            out += nextEmpty ? "\n" : "\r";
            break;
        default:
            out += "\r\n";
            break;
        }
    }
    return out;
}

TEST(UntouchedFiles, ARunThatChangesNothingWritesNoDataFile)
{
    QTemporaryDir home;
    const QString cfg = home.filePath(QStringLiteral("Zelbar.cfg"));
    const QString store = home.filePath(QStringLiteral("registry.ini"));
    const QString statistics = home.filePath(QStringLiteral("Statistics.INF"));
    const QString equalizer = home.filePath(QStringLiteral("Equalizer.cfg"));
    const QString playlist = home.filePath(QStringLiteral("Zelbar.M3U"));
    QTemporaryDir music;
    const QByteArray songA = fixtures::writeFile(music.path(), QStringLiteral("a.mp3"), "").toUtf8();
    const QByteArray songB = fixtures::writeFile(music.path(), QStringLiteral("b.mp3"), "").toUtf8();

    // A first run writes the settings and the store as the player writes them.
    writeText(cfg, QStringLiteral("[Setting]\r\nLoop=0\r\nAutoPlay=0\r\n"));
    {
        Player first(home.path(), QStringLiteral("first"));
        first.start();
        ASSERT_TRUE(first.waitListening());
        ASSERT_EQ(first.terminate(), 0);
    }
    ASSERT_TRUE(fixtures::readFile(cfg).contains("[This Program]\r\n"));
    ASSERT_TRUE(QFileInfo(store).isFile());

    // Then the files are changed by hand: other line ends, a section of the user's own,
    // statistics rows and equalizer values written elsewhere.
    const QByteArray cfgBytes = mixedEnds(fixtures::readFile(cfg) + "\r\n[Mine]\r\nkeep=this\r\n");
    const QByteArray storeBytes = mixedEnds(fixtures::readFile(store));
    const QByteArray statisticsBytes = "Song A\t3\t/music/a.mp3\nSong B\t1\t/music/b.mp3\rSong C\t2\t/music/c.mp3";
    QByteArray equalizerBytes = QByteArray("-4\n").repeated(12) + QByteArray("6\r").repeated(11) + "6";
    const QByteArray playlistBytes = songA + "\n" + songB + "\r";
    const QList<std::pair<QString, QByteArray>> files = {{cfg, cfgBytes},
                                                         {store, storeBytes},
                                                         {statistics, statisticsBytes},
                                                         {equalizer, equalizerBytes},
                                                         {playlist, playlistBytes}};
    std::vector<ino_t> inodes;
    for (const auto &[path, bytes] : files) {
        fixtures::writeFile(home.path(), QFileInfo(path).fileName(), bytes);
        inodes.push_back(inodeOf(path));
    }

    Player idle(home.path(), QStringLiteral("idle"));
    idle.start();
    ASSERT_TRUE(idle.waitListening());
    ASSERT_EQ(idle.terminate(), 0);
    EXPECT_FALSE(idle.dialogs().contains(QStringLiteral("ErrorBox"))) << idle.dialogs().toStdString();
    for (std::size_t i = 0; i < std::size_t(files.size()); ++i) {
        const auto &[path, bytes] = files[qsizetype(i)];
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(fixtures::readFile(path), bytes);
        EXPECT_EQ(inodeOf(path), inodes[i]) << "the file was written";
    }
}

TEST(UntouchedFiles, TheKeysASaveAddsEndInCrLfAndTheLinesItLeavesKeepTheirEnds)
{
    QTemporaryDir home;
    const QString cfg = home.filePath(QStringLiteral("Zelbar.cfg"));
    const QByteArray head = "; kept\n[Setting]\rLoop=1\nAutoPlay=0\r\n";
    fixtures::writeFile(home.path(), QStringLiteral("Zelbar.cfg"), head + "[Mine]\nkeep=this");
    Player player(home.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    ASSERT_EQ(player.terminate(), 0);
    const QByteArray after = fixtures::readFile(cfg);
    // The keys the file lacked come after the last key of their section; the last line
    // of the file, no longer the last, gets an end before the section that follows.
    EXPECT_TRUE(after.startsWith(head + "BackMask=1\r\nMaskUsed=\r\n")) << after.toStdString();
    EXPECT_TRUE(after.endsWith("\r\n[Mine]\nkeep=this\r\n\r\n[This Program]\r\nBy=Dorin Kasvel\r\nVersion=1.4\r\n"))
        << after.toStdString();
    EXPECT_EQ(after.count('\n') - after.count("\r\n"), 3) << "an LF of the file was lost or one was added";
    EXPECT_EQ(after.count('\r') - after.count("\r\n"), 1) << "the lone CR was lost or one was added";
}

} // namespace
