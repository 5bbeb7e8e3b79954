// The real Zelbar takes every name it is given, whole: at the first start and through
// the hand-over to a running player, names holding a TAB arrive unchanged, a local
// file whose path looks like a stream URL is played as the file (no connection is
// made), a name a playlist cannot hold is refused with a message, and many second
// starts at the same moment each leave all their names with the running player.
#include "PlayerRun.h"
#include "support/Fixtures.h"
#include "support/LoopbackListener.h"

#include "platform/DataFile.h"
#include "platform/Registry.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <ostream>
#include <sys/socket.h>
#include <unistd.h>

using namespace playertest;

// Failures show names and lists of names as text.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
void PrintTo(const QStringList &list, std::ostream *out)
{
    *out << '{';
    for (const QString &text : list) {
        PrintTo(text, out);
        *out << ' ';
    }
    *out << '}';
}

namespace {

// A TCP listener on a free loopback port that no one is meant to reach.
class Listener {
public:
    Listener()
    {
        m_fd = testsupport::listenOnLoopback(SOCK_NONBLOCK, m_port);
    }
    ~Listener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    int port() const { return m_port; }
    // The connections made to it so far (each accepted and closed).
    int connections()
    {
        while (true) {
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                return m_connections;
            ::close(client);
            ++m_connections;
        }
    }

private:
    int m_fd = -1;
    int m_port = 0;
    int m_connections = 0;
};

class HandOverNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(songs.isValid());
        // The registry store of this process is the players' own.
        qputenv("ZELBAR_HOME", home.path().toUtf8());
        fixtures::ToneSpec tone;
        tone.seconds = 1.0;
        m_tone = fixtures::makeMp3(home.path(), QStringLiteral("tone.mp3"), tone);
    }
    void TearDown() override { qunsetenv("ZELBAR_HOME"); }

    // A copy of the tone at this name below the songs folder (folders made as needed).
    QString song(const QString &relative) const
    {
        const QString path = songs.path() + QLatin1Char('/') + relative;
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        EXPECT_TRUE(QFile::copy(m_tone, path)) << path.toStdString();
        return path;
    }

    void settings(bool autoPlay) const
    {
        writeText(home.filePath(QStringLiteral("Zelbar.cfg")),
                  QStringLiteral("[Setting]\r\nLoop=0\r\nAutoPlay=%1\r\n").arg(autoPlay ? 1 : 0));
    }

    // Runs a player that takes `names` at its start, or one started without names that
    // a second start hands them to; relative names are in the songs folder. The
    // running player is returned still running.
    std::unique_ptr<Player> take(const QStringList &names, bool handedOver, const QString &tag)
    {
        auto running = std::make_unique<Player>(home.path(), QStringLiteral("running-") + tag);
        running->start(handedOver ? QStringList{} : names, songs.path());
        EXPECT_TRUE(running->waitListening());
        if (handedOver) {
            Player second(home.path(), QStringLiteral("second-") + tag);
            second.start(names, songs.path());
            EXPECT_EQ(second.finish(), 0);
        }
        return running;
    }

    QTemporaryDir home;
    QTemporaryDir songs;
    QString m_tone;
};

TEST_F(HandOverNames, NamesWithATabArriveWholeAndALocalFileIsNeverAStream)
{
    Listener listener;
    ASSERT_GT(listener.port(), 0);
    const QString host = QStringLiteral("127.0.0.1:%1").arg(listener.port());
    // A folder named "http:" with a folder named for the listener's address in it, as
    // an archive unpacks it; the double slash names the same file.
    const QString named = QStringLiteral("http:/") + host + QStringLiteral("/x.mp3\tz.mp3");
    song(QStringLiteral("tab\there.mp3"));
    song(named);
    const QString names[] = {
        QStringLiteral("tab\there.mp3"),
        named,
        QStringLiteral("http://") + host + QStringLiteral("/x.mp3\tz.mp3"),
    };
    settings(true);
    for (const QString &name : names) {
        for (const bool handedOver : {false, true}) {
            SCOPED_TRACE((name + (handedOver ? QStringLiteral(" handed over") : QStringLiteral(" at start"))).toStdString());
            QFile::remove(home.filePath(QStringLiteral("Zelbar.M3U")));
            const QString tag = QString::number(handedOver) + QString::number(&name - names);
            std::unique_ptr<Player> running = take({name}, handedOver, tag);
            // The file plays: the engine opened the file, not the address.
            EXPECT_TRUE(running->waitSound()) << "the song did not play";
            EXPECT_TRUE(waitFor([] { return handOverValue().isEmpty(); }));
            EXPECT_EQ(running->terminate(), 0);
            EXPECT_EQ(savedPlaylist(home.path()), QStringList{songs.path() + QLatin1Char('/') + name});
            EXPECT_EQ(listener.connections(), 0);
        }
    }
}

TEST_F(HandOverNames, ANameWithALineBreakIsRefusedWithAMessageAndTheOthersArrive)
{
    const QString broken = QStringLiteral("new\nline.mp3");
    song(broken);
    const QString plain = song(QStringLiteral("plain.mp3"));
    settings(false);
    for (const bool handedOver : {false, true}) {
        SCOPED_TRACE(handedOver ? "handed over" : "at start");
        QFile::remove(home.filePath(QStringLiteral("Zelbar.M3U")));
        const QString tag = QString::number(handedOver);
        std::unique_ptr<Player> running = take({broken, QStringLiteral("plain.mp3")}, handedOver, tag);
        ASSERT_TRUE(running->waitDialog(QStringLiteral("ErrorBox")));
        const QString said = running->dialogs();
        EXPECT_TRUE(said.contains(QStringLiteral("Cannot take")) && said.contains(QStringLiteral("line.mp3")))
            << said.toStdString();
        EXPECT_TRUE(waitFor([] { return handOverValue().isEmpty(); }));
        EXPECT_EQ(running->terminate(), 0);
        EXPECT_EQ(savedPlaylist(home.path()), QStringList{plain});
    }
}

TEST_F(HandOverNames, ManySecondStartsAtOnceEachLeaveAllTheirNames)
{
    constexpr int Starts = 20;
    QStringList expected;
    for (int i = 0; i < Starts; ++i)
        for (const char *part : {"a", "b"})
            expected << song(QStringLiteral("s%1%2.mp3").arg(i, 2, 10, QLatin1Char('0')).arg(QLatin1String(part)));
    settings(false);
    Player running(home.path(), QStringLiteral("running"));
    running.start({}, songs.path());
    ASSERT_TRUE(running.waitListening());

    std::vector<std::unique_ptr<Player>> seconds;
    for (int i = 0; i < Starts; ++i) {
        seconds.push_back(std::make_unique<Player>(home.path(), QStringLiteral("second%1").arg(i)));
        seconds.back()->start({QFileInfo(expected[2 * i]).fileName(), QFileInfo(expected[2 * i + 1]).fileName()},
                              songs.path());
    }
    for (const auto &second : seconds)
        EXPECT_EQ(second->finish(), 0);
    EXPECT_TRUE(waitFor([] { return handOverValue().isEmpty(); }, 30000)) << handOverValue().size();
    ASSERT_EQ(running.terminate(), 0);

    const QStringList saved = savedPlaylist(home.path());
    QStringList sorted = saved;
    sorted.sort();
    EXPECT_EQ(sorted, expected);
    // The two names of one start stay in their order.
    for (int i = 0; i < Starts; ++i)
        EXPECT_LT(saved.indexOf(expected[2 * i]), saved.indexOf(expected[2 * i + 1])) << i;
}

} // namespace

namespace {

// A playlist file in the songs folder that holds these songs.
QString playlist(const QTemporaryDir &songs, const QString &name, const QStringList &rows)
{
    return fixtures::writeFile(songs.path(), name, (rows.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

TEST_F(HandOverNames, SeveralNamesAreTakenAsADropOfThemIs)
{
    const QString a = song(QStringLiteral("a.mp3"));
    const QString b = song(QStringLiteral("b.mp3"));
    const QString c = song(QStringLiteral("c.mp3"));
    playlist(songs, QStringLiteral("one.m3u"), {b});
    playlist(songs, QStringLiteral("two.m3u"), {c, a});
    fixtures::writeFile(songs.path(), QStringLiteral("three.pls"),
                        (QStringLiteral("[playlist]\r\nFile1=") + c + QStringLiteral("\r\nNumberOfEntries=1\r\n")).toUtf8());
    // The songs become rows; a playlist loads only when it is the last name, and then
    // takes the place of those rows.
    const struct {
        QStringList names;
        QStringList rows;
    } cases[] = {
        {{QStringLiteral("a.mp3"), QStringLiteral("one.m3u")}, {b}},
        {{QStringLiteral("one.m3u"), QStringLiteral("two.m3u")}, {c, a}},
        {{QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("three.pls")}, {c}},
        {{QStringLiteral("one.m3u"), QStringLiteral("a.mp3"), QStringLiteral("c.mp3")}, {a, c}},
    };
    settings(false);
    for (const auto &test : cases) {
        for (const bool handedOver : {false, true}) {
            SCOPED_TRACE((test.names.join(QLatin1Char(' ')) +
                          (handedOver ? QStringLiteral(" handed over") : QStringLiteral(" at start")))
                             .toStdString());
            QFile::remove(home.filePath(QStringLiteral("Zelbar.M3U")));
            const QString tag = QString::number(handedOver) + QString::number(&test - cases);
            std::unique_ptr<Player> running = take(test.names, handedOver, tag);
            EXPECT_TRUE(waitFor([] { return handOverValue().isEmpty(); }));
            // The running player has taken the value; the playlist it saves at its exit
            // holds what it loaded.
            EXPECT_EQ(running->terminate(), 0);
            EXPECT_EQ(savedPlaylist(home.path()), test.rows);
        }
    }
}

TEST_F(HandOverNames, NamesThatLookLikeOptionsAreNames)
{
    const QString reverse = song(QStringLiteral("-reverse.mp3"));
    const QString style = song(QStringLiteral("-style=x.mp3"));
    const struct {
        QStringList words;
        QStringList rows;
    } cases[] = {
        {{QStringLiteral("-reverse.mp3")}, {reverse}},
        {{QStringLiteral("-style=x.mp3")}, {style}},
        {{QStringLiteral("--"), QStringLiteral("-style=x.mp3")}, {style}},
        {{QStringLiteral("-reverse.mp3"), QStringLiteral("-style=x.mp3")}, {reverse, style}},
    };
    settings(false);
    for (const auto &test : cases) {
        for (const bool handedOver : {false, true}) {
            SCOPED_TRACE((test.words.join(QLatin1Char(' ')) +
                          (handedOver ? QStringLiteral(" handed over") : QStringLiteral(" at start")))
                             .toStdString());
            QFile::remove(home.filePath(QStringLiteral("Zelbar.M3U")));
            const QString tag = QString::number(handedOver) + QString::number(&test - cases);
            std::unique_ptr<Player> running = take(test.words, handedOver, tag);
            EXPECT_TRUE(waitFor([] { return handOverValue().isEmpty(); }));
            EXPECT_EQ(running->terminate(), 0);
            EXPECT_EQ(savedPlaylist(home.path()), test.rows);
        }
    }
}

// A file manager's "Open with" of a large folder: more names than the registry store
// takes at once. They all arrive, in order, the store stays readable, and the next
// hand-over works as ever.
TEST_F(HandOverNames, MoreNamesThanTheStoreHoldsAllArriveAndTheStoreStaysReadable)
{
    constexpr int Names = 5000;
    constexpr int PathBytes = 238;
    const QString folder = songs.path() + QLatin1Char('/') + QString(160 - songs.path().size(), QLatin1Char('f'));
    ASSERT_TRUE(QDir().mkpath(folder));
    QStringList names;
    for (int i = 0; i < Names; ++i) {
        QString name = folder + QStringLiteral("/%1-").arg(i, 5, 10, QLatin1Char('0'));
        name += QString(PathBytes - name.size() - 4, QLatin1Char('n')) + QStringLiteral(".mp3");
        ASSERT_EQ(::link(QFile::encodeName(m_tone).constData(), QFile::encodeName(name).constData()), 0);
        names << name;
    }
    ASSERT_EQ(names.first().toUtf8().size(), PathBytes);
    settings(false);
    Player running(home.path(), QStringLiteral("running"));
    running.start({}, songs.path());
    ASSERT_TRUE(running.waitListening());

    Player second(home.path(), QStringLiteral("second"));
    second.start(names, songs.path());
    EXPECT_EQ(second.finish(), 0);
    const QString store = home.filePath(QStringLiteral("registry.ini"));
    EXPECT_LE(QFileInfo(store).size(), zelbar::RegistryStoreLimit);
    EXPECT_EQ(zelbar::Registry().StoreError(), QString());
    EXPECT_TRUE(waitFor([] { return handOverValue().isEmpty(); }, 60000));

    const QString later = song(QStringLiteral("later.mp3"));
    Player third(home.path(), QStringLiteral("third"));
    third.start({QStringLiteral("later.mp3")}, songs.path());
    EXPECT_EQ(third.finish(), 0);
    EXPECT_TRUE(waitFor([] { return handOverValue().isEmpty(); }, 60000));
    EXPECT_EQ(running.terminate(), 0);
    EXPECT_EQ(zelbar::Registry().StoreError(), QString());
    // Compared whole, but reported by count: the list is over a megabyte.
    const QStringList saved = savedPlaylist(home.path());
    EXPECT_EQ(saved.size(), Names + 1);
    EXPECT_TRUE(saved == names + QStringList{later});
    EXPECT_EQ(running.dialogs(), QString());
    EXPECT_EQ(second.dialogs(), QString());
}

} // namespace
