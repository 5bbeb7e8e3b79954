// The real Zelbar plays songs to their end into a WAV file: a song given on the command
// line, once with Loop off and again with Loop on, and the saved playlist row after
// row with Loop on, passing over the songs the engine refuses (an empty file, a
// stream of garbage, a stream that stalls). The WAV must hold exactly the samples
// libmpg123 decodes (mpg123's own decode of the same file), one song after the other.
#include "PlayerRun.h"
#include "support/Fixtures.h"
#include "support/LoopbackListener.h"

#include "engine/EngineErrors.h"
#include "engine/XaudioPlayer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace playertest;

namespace {

// An HTTP server on 127.0.0.1, on a thread of its own, that answers every request
// with the same bytes; then it closes the connection, or holds it open without another
// byte until the server goes.
class LocalStreamServer {
public:
    LocalStreamServer(const QByteArray &answer, bool hold)
        : m_answer(answer.toStdString()), m_hold(hold)
    {
        m_fd = testsupport::listenOnLoopback(0, m_port);
        if (m_fd < 0)
            return;
        m_thread = std::thread([this] { serve(); });
    }
    ~LocalStreamServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    LocalStreamServer(const LocalStreamServer &) = delete;
    LocalStreamServer &operator=(const LocalStreamServer &) = delete;

    QString url(const QString &name) const
    {
        return QStringLiteral("http://127.0.0.1:%1/").arg(m_port) + name;
    }
    bool listening() const { return m_port > 0; }

private:
    void serve()
    {
        std::vector<int> held;
        while (!m_stop) {
            pollfd listener {m_fd, POLLIN, 0};
            if (::poll(&listener, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // The request's head, waited for a few seconds at most.
            std::string request;
            for (int turn = 0; turn < 100 && !m_stop && request.find("\r\n\r\n") == std::string::npos;
                 ++turn) {
                pollfd p {client, POLLIN, 0};
                if (::poll(&p, 1, 50) <= 0)
                    continue;
                char buffer[4096];
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, std::size_t(n));
            }
            for (std::size_t sent = 0; sent < m_answer.size();) {
                const ssize_t n = ::send(client, m_answer.data() + sent, m_answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += std::size_t(n);
            }
            if (m_hold) {
                held.push_back(client);
            } else {
                ::shutdown(client, SHUT_WR);
                ::close(client);
            }
        }
        for (const int client : held)
            ::close(client);
    }

    std::string m_answer;
    bool m_hold;
    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

const QByteArray StreamHead = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n";

// The streams of these tests are on this machine: no proxy, and a short stall.
struct LocalStreams {
    LocalStreams()
    {
        qputenv("no_proxy", "127.0.0.1,localhost");
        qputenv("ZELBAR_STREAM_STALL_MS", "700");
    }
    ~LocalStreams() { qunsetenv("ZELBAR_STREAM_STALL_MS"); }
};

// The refusals the player showed, one box a line.
QStringList refusals(const Player &player)
{
    QStringList boxes;
    for (const QString &line : player.dialogs().split(QLatin1Char('\n')))
        if (line.section(QLatin1Char('\t'), 2).startsWith(QLatin1String("Cannot ")))
            boxes << line.section(QLatin1Char('\t'), 2);
    return boxes;
}

struct Decoded {
    fixtures::Wav wav;
    qint64 bytes() const { return qint64(wav.samples.size()) * 2; }
};

// The reference decode of an MP3 by the mpg123 program.
Decoded decode(const QString &mp3, const QString &folder)
{
    const QString out = folder + QStringLiteral("/ref-") + QFileInfo(mp3).completeBaseName() +
                        QStringLiteral(".wav");
    EXPECT_EQ(fixtures::run(QStringLiteral("mpg123"), {QStringLiteral("-q"), QStringLiteral("-w"), out, mp3}), 0);
    Decoded d{fixtures::readWav(out)};
    EXPECT_GT(d.wav.frames(), 0u);
    return d;
}

// True when the samples of the WAV from frame `at` on begin with the song.
bool holdsAt(const fixtures::Wav &wav, std::size_t at, const fixtures::Wav &song)
{
    const std::size_t start = at * std::size_t(wav.channels);
    if (wav.channels != song.channels || wav.samples.size() < start + song.samples.size())
        return false;
    return std::equal(song.samples.begin(), song.samples.end(), wav.samples.begin() + long(start));
}

class Playthrough : public ::testing::Test {
protected:
    QTemporaryDir home;
    QTemporaryDir songs;

    QString makeSong(const char *name, double frequency)
    {
        fixtures::ToneSpec spec;
        spec.seconds = 1.0;
        spec.frequency = frequency;
        return fixtures::makeMp3(songs.path(), QString::fromLatin1(name), spec);
    }
    void settings(bool loop)
    {
        writeText(home.filePath(QStringLiteral("Zelbar.cfg")),
                  QStringLiteral("[Setting]\r\nLoop=%1\r\nAutoPlay=1\r\n").arg(loop ? 1 : 0));
    }
    // Waits until the WAV holds at least that many sample bytes, then closes the player.
    fixtures::Wav playUntil(Player &player, qint64 bytes)
    {
        EXPECT_TRUE(waitFor([&] { return QFileInfo(player.wavPath()).size() >= bytes + 44; }, 30000))
            << "the WAV holds " << QFileInfo(player.wavPath()).size() << " bytes";
        EXPECT_EQ(player.terminate(), 0);
        return fixtures::readWav(player.wavPath());
    }
};

TEST_F(Playthrough, ASongOnTheCommandLinePlaysToItsEndIntoTheWav)
{
    const QString a = makeSong("first.mp3", 440);
    const Decoded ref = decode(a, songs.path());
    settings(false);
    Player player(home.path());
    player.start({a});
    const fixtures::Wav wav = playUntil(player, ref.bytes());
    // Closed once the whole song is written: the WAV holds the song exactly.
    EXPECT_EQ(wav.sampleRate, ref.wav.sampleRate);
    EXPECT_EQ(wav.frames(), ref.wav.frames());
    EXPECT_TRUE(holdsAt(wav, 0, ref.wav));
    EXPECT_EQ(readText(home.filePath(QStringLiteral("Zelbar.M3U"))), a + QStringLiteral("\r\n"));
    EXPECT_TRUE(player.dialogs().indexOf(QStringLiteral("Cannot")) < 0) << player.dialogs().toStdString();
}

TEST_F(Playthrough, WithLoopOnTheCommandLineSongStartsAgainAsTheOnlyRow)
{
    const QString a = makeSong("only.mp3", 660);
    const Decoded ref = decode(a, songs.path());
    // A fresh program folder: Loop is on by default.
    Player player(home.path());
    player.start({a});
    const fixtures::Wav wav = playUntil(player, 2 * ref.bytes());
    EXPECT_TRUE(holdsAt(wav, 0, ref.wav));
    EXPECT_TRUE(holdsAt(wav, ref.wav.frames(), ref.wav));
}

TEST_F(Playthrough, WithLoopOnTheSavedPlaylistPlaysRowAfterRow)
{
    const QString a = makeSong("one.mp3", 440);
    const QString b = makeSong("two.mp3", 880);
    const Decoded refA = decode(a, songs.path());
    const Decoded refB = decode(b, songs.path());
    settings(true);
    writeText(home.filePath(QStringLiteral("Zelbar.M3U")), a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n"));
    Player player(home.path());
    player.start();
    const fixtures::Wav wav = playUntil(player, refA.bytes() + refB.bytes());
    EXPECT_TRUE(holdsAt(wav, 0, refA.wav));
    EXPECT_TRUE(holdsAt(wav, refA.wav.frames(), refB.wav));
    // The playlist is saved again as it was.
    EXPECT_EQ(readText(home.filePath(QStringLiteral("Zelbar.M3U"))),
              a + QStringLiteral("\r\n") + b + QStringLiteral("\r\n"));
}

// With Loop on, an empty file and a stream of garbage between two songs: each says why
// it cannot open, in one box, and is passed over, and the song after them plays. Their
// rows stay.
TEST_F(Playthrough, WithLoopOnSongsThatCannotOpenArePassedOverAfterTheirBoxes)
{
    LocalStreams local;
    const QString first = makeSong("first.mp3", 440);
    const QString third = makeSong("third.mp3", 880);
    const QString empty = fixtures::writeFile(songs.path(), QStringLiteral("empty.mp3"), QByteArray());
    LocalStreamServer garbage(StreamHead + QByteArray("this is no song at all\n").repeated(3000), false);
    ASSERT_TRUE(garbage.listening());
    const QString stream = garbage.url(QStringLiteral("garbage.mp3"));
    const Decoded refFirst = decode(first, songs.path());
    const Decoded refThird = decode(third, songs.path());
    settings(true);
    const QString list = QStringList{first, empty, stream, third}.join(QStringLiteral("\r\n")) +
                         QStringLiteral("\r\n");
    writeText(home.filePath(QStringLiteral("Zelbar.M3U")), list);
    Player player(home.path());
    player.start();
    const fixtures::Wav wav = playUntil(player, refFirst.bytes() + refThird.bytes());
    EXPECT_TRUE(holdsAt(wav, 0, refFirst.wav));
    EXPECT_TRUE(holdsAt(wav, refFirst.wav.frames(), refThird.wav));
    const QStringList boxes = refusals(player);
    ASSERT_GE(boxes.size(), 2) << player.dialogs().toStdString();
    for (const QString &box : boxes)
        EXPECT_TRUE(box.startsWith(QLatin1String("Cannot Open Input ("))) << box.toStdString();
    EXPECT_EQ(readText(home.filePath(QStringLiteral("Zelbar.M3U"))), list);
}

// A stream that sends 4 KB of a song and then nothing while it holds the connection
// stalls: one box says so, the song is not counted as played to its end, and with Loop
// on the next song plays and is counted.
TEST_F(Playthrough, AStreamThatStallsSaysSoAndIsNotCountedAsPlayed)
{
    LocalStreams local;
    fixtures::ToneSpec spec;
    spec.seconds = 3.0;
    spec.lameArgs = {QStringLiteral("-b"), QStringLiteral("128")};
    const QString song = fixtures::makeMp3(songs.path(), QStringLiteral("long.mp3"), spec);
    LocalStreamServer stalling(StreamHead + fixtures::readFile(song).left(4096), true);
    ASSERT_TRUE(stalling.listening());
    const QString next = makeSong("next.mp3", 660);
    settings(true);
    writeText(home.filePath(QStringLiteral("Zelbar.M3U")),
              stalling.url(QStringLiteral("stall.mp3")) + QStringLiteral("\r\n") + next + QStringLiteral("\r\n"));
    Player player(home.path());
    player.start();
    const QString stalled = QStringLiteral("Cannot Play Stream (") +
                            zelbar::engine::errorText(TXaudioPlayer::ErrorStreamStalled) + QLatin1Char(')');
    // The second box comes once the next song has played to its end and Loop has
    // come round to the stream again.
    ASSERT_TRUE(waitFor([&] { return refusals(player).count(stalled) >= 2; }, 30000))
        << player.dialogs().toStdString();
    EXPECT_EQ(refusals(player).count(stalled), refusals(player).size()) << player.dialogs().toStdString();
    EXPECT_EQ(player.terminate(), 0);
    const QStringList counts = readText(home.filePath(QStringLiteral("Statistics.INF"))).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(std::none_of(counts.begin(), counts.end(),
                             [](const QString &row) { return row.startsWith(QLatin1String("stall\t")); }))
        << counts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(std::any_of(counts.begin(), counts.end(),
                            [](const QString &row) { return row.startsWith(QLatin1String("next\t")); }))
        << counts.join(QLatin1Char('|')).toStdString();
}

} // namespace
