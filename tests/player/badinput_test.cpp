// Damaged or unwritable files around a real player: it still starts and runs, a
// failed write at exit is shown and the player still ends, and nothing the user had
// is lost.
#include "PlayerRun.h"

#include <QTemporaryDir>

using namespace playertest;

namespace {

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

QByteArray junk(int size)
{
    QByteArray bytes(size, '\0');
    quint32 x = 12345;
    for (char &c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return bytes;
}

TEST_F(BadInputTest, DamagedSettingsFileStillStartsAndKeepsWhatItHeld)
{
    struct Case {
        const char *what;
        QByteArray content;
        const char *loop; // what is written for Loop at exit
    };
    const QList<Case> cases = {
        {"binary junk", junk(64 * 1024), "1"},
        {"a 10 MB line before the section",
         QByteArray(10 * 1024 * 1024, 'x') + "\r\n[Setting]\r\nLoop=0\r\n", "0"},
        {"a 10 MB value", "[Setting]\r\nNail1=" + QByteArray(10 * 1024 * 1024, 'T') + "\r\nLoop=0\r\n", "0"},
        {"no sections at all", "Loop=0\r\nRandom=1\r\n", "1"},
        {"only another section", "[Other]\r\nkey=value\r\n", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString cfg = dir.filePath(QStringLiteral("Zelbar.cfg"));
        QFile f(cfg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        Player player(dir.path());
        player.start();
        ASSERT_TRUE(player.waitListening());
        EXPECT_EQ(player.terminate(), 0);
        // The file existed: no first-run question.
        EXPECT_FALSE(player.dialogs().contains(QStringLiteral("TMsgBox")));
        QFile saved(cfg);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        EXPECT_TRUE(text.contains("\r\nLoop=" + QByteArray(c.loop) + "\r\n") ||
                    text.startsWith("Loop=" + QByteArray(c.loop) + "\r\n"));
        EXPECT_TRUE(text.contains("[This Program]\r\nBy=Dorin Kasvel\r\nVersion=1.4\r\n"));
        // What the file held besides the written keys stays; a written key holds what
        // its control took in, at most 1023 characters of the stored value.
        const QByteArray what(c.what);
        if (what == "a 10 MB line before the section") {
            EXPECT_TRUE(text.startsWith(QByteArray(10 * 1024 * 1024, 'x') + "\r\n[Setting]\r\n"));
        } else if (what == "a 10 MB value") {
            EXPECT_TRUE(text.contains("\r\nNail1=" + QByteArray(1023, 'T') + "\r\n"));
            EXPECT_LT(text.size(), 4096);
        } else if (what == "only another section") {
            EXPECT_TRUE(text.startsWith("[Other]\r\nkey=value\r\n"));
        }
    }
}

TEST_F(BadInputTest, UnreadableRegistryStoreStillStarts)
{
    // A folder where the store should be can be neither read nor written, whoever runs
    // the test.
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("registry.ini"))));
    writeText(file(QStringLiteral("Zelbar.cfg")), QString());
    Player player(m_dir.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_TRUE(player.running());
    EXPECT_EQ(player.terminate(), 0);
    // The player ran its whole start-up and exit: the settings are saved.
    EXPECT_TRUE(readText(file(QStringLiteral("Zelbar.cfg"))).contains(QStringLiteral("[This Program]")));
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("registry.ini"))).isDir());
}

TEST_F(BadInputTest, FailedWritesAtExitAreShownAndThePlayerStillEnds)
{
    // Each data file's name is taken by a folder, so none of them can be written; the
    // folders stand for files the user must not lose.
    for (const char *name : {"Zelbar.cfg", "Zelbar.M3U", "Equalizer.cfg"}) {
        ASSERT_TRUE(QDir().mkpath(file(QString::fromLatin1(name))));
        writeText(file(QString::fromLatin1(name)) + QStringLiteral("/keep"), QStringLiteral("mine"));
    }
    Player player(m_dir.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    const QString shown = player.dialogs();
    for (const char *name : {"Zelbar.cfg", "Zelbar.M3U", "Equalizer.cfg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(shown.contains(QStringLiteral("Unable to write to ") + file(QString::fromLatin1(name))))
            << shown.toStdString();
        EXPECT_EQ(readText(file(QString::fromLatin1(name)) + QStringLiteral("/keep")), QStringLiteral("mine"));
    }
}

TEST_F(BadInputTest, OneFailedWriteDoesNotCostTheOtherFiles)
{
    ASSERT_TRUE(QDir().mkpath(file(QStringLiteral("Zelbar.cfg"))));
    writeText(file(QStringLiteral("Equalizer.cfg")), QString(QStringLiteral("5\r\n")).repeated(24));
    Player player(m_dir.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    EXPECT_TRUE(QFileInfo(file(QStringLiteral("Zelbar.M3U"))).isFile());
    EXPECT_EQ(readText(file(QStringLiteral("Equalizer.cfg"))), QString(QStringLiteral("5\r\n")).repeated(24));
}

TEST_F(BadInputTest, DamagedEqualizerFileIsShownAndLeavesTheSlidersAtZero)
{
    writeText(file(QStringLiteral("Zelbar.cfg")), QString());
    writeText(file(QStringLiteral("Equalizer.cfg")), QStringLiteral("10\r\nten\r\n"));
    Player player(m_dir.path());
    player.start();
    ASSERT_TRUE(player.waitListening());
    EXPECT_EQ(player.terminate(), 0);
    EXPECT_TRUE(player.dialogs().contains(QStringLiteral("'ten' is not a valid integer value")))
        << player.dialogs().toStdString();
    EXPECT_EQ(readText(file(QStringLiteral("Equalizer.cfg"))), QString(QStringLiteral("0\r\n")).repeated(24));
}

} // namespace
