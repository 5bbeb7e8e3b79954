// Streams: HTTP from a test server and UDP from a test sender on 127.0.0.1, and the
// ways a server can fail (not found, refused, silent, stalling, garbage, redirects).
// The stream time-outs are shortened through the environment.
#include "EngineHarness.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

using enginetest::EngineHarness;
using enginetest::Event;

namespace {

enum class Serve { Song, IcySong, NotFound, HeadersOnly, StallAfterStart, Html, Random, RedirectLoop, RedirectToFile };

// A one-page HTTP server on 127.0.0.1 that answers every request in one way.
class TestHttpServer
{
public:
    TestHttpServer(Serve mode, QByteArray body = {})
        : m_mode(mode)
        , m_body(std::move(body))
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                ++connections;
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                    request->append(socket->readAll());
                    if (request->contains("\r\n\r\n") && !socket->property("answered").toBool()) {
                        socket->setProperty("answered", true);
                        answer(socket);
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/song.mp3").arg(m_server.serverPort()); }
    int connections = 0;

private:
    void answer(QTcpSocket *socket)
    {
        const QByteArray ok = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n";
        switch (m_mode) {
        case Serve::Song:
            socket->write(ok + "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
            socket->disconnectFromHost();
            break;
        case Serve::IcySong:
            // The status line of internet radio servers of the Shoutcast kind.
            socket->write("ICY 200 OK\r\nicy-name: Test Radio\r\nContent-Type: audio/mpeg\r\n\r\n" + m_body);
            socket->disconnectFromHost();
            break;
        case Serve::NotFound:
            socket->write("HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nNot found");
            socket->disconnectFromHost();
            break;
        case Serve::HeadersOnly:
            socket->write(ok + "\r\n");
            break; // and nothing more, the connection held open
        case Serve::StallAfterStart:
            socket->write(ok + "\r\n" + m_body.left(24 * 1024));
            break;
        case Serve::Html:
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n"
                          + QByteArray("<html><body><p>This station has moved.</p></body></html>\n").repeated(200));
            socket->disconnectFromHost();
            break;
        case Serve::Random: {
            QRandomGenerator random(5);
            QByteArray noise(700 * 1024, '\0');
            for (char &b : noise)
                b = char(random.bounded(256));
            socket->write(ok + "\r\n" + noise);
            socket->disconnectFromHost();
            break;
        }
        case Serve::RedirectLoop:
            socket->write("HTTP/1.0 302 Found\r\nLocation: /again.mp3\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
            break;
        case Serve::RedirectToFile:
            socket->write("HTTP/1.0 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
            break;
        }
    }

    QTcpServer m_server;
    Serve m_mode;
    QByteArray m_body;
};

// Shortens the time-outs for the engines made while it lives.
struct ShortTimeouts {
    explicit ShortTimeouts(int stallMs = 700)
    {
        qputenv("ZELBAR_STREAM_STALL_MS", QByteArray::number(stallMs));
        qputenv("ZELBAR_STREAM_CONNECT_MS", "3000");
        qputenv("no_proxy", "127.0.0.1,localhost");
    }
    ~ShortTimeouts()
    {
        qunsetenv("ZELBAR_STREAM_STALL_MS");
        qunsetenv("ZELBAR_STREAM_CONNECT_MS");
    }
};

QString song(EngineHarness &h, double seconds)
{
    fixtures::ToneSpec spec;
    spec.seconds = seconds;
    spec.lameArgs = {QStringLiteral("-b"), QStringLiteral("128")};
    return fixtures::makeMp3(h.dir.path(), QStringLiteral("song.mp3"), spec);
}

// A stream plays as the file would, says it has no duration and reports position 0,
// while its time codes count the time played.
TEST(HttpStream, PlaysWithoutDurationOrPosition)
{
    ShortTimeouts timeouts;
    EngineHarness h;
    const QString mp3 = song(h, 2.0);
    const enginetest::Reference ref = enginetest::decodeReference(mp3);
    TestHttpServer server(Serve::Song, fixtures::readFile(mp3));
    h.player->InputOpen(server.url());
    h.player->Play();
    ASSERT_TRUE(h.waitFor([&] { return h.hasNack() || h.hasState(TXaudioPlayer::StateEndOfStream); }));
    ASSERT_FALSE(h.hasNack()) << h.of(Event::Nack)[0].v[1];
    EXPECT_EQ(h.states(), (std::vector<long>{1, 3}));
    const std::vector<long> info = h.of(Event::StreamInfo).at(0).v;
    EXPECT_EQ(info, (std::vector<long>{1, 3, 128, 44100, 1}));
    EXPECT_EQ(h.of(Event::Duration).at(0).v[0], 0);
    for (const Event &e : h.of(Event::Position))
        EXPECT_EQ(e.v, (std::vector<long>{0, 400}));
    const std::vector<long> last = h.of(Event::Timecode).back().v;
    EXPECT_NEAR(last[2] * 100 + last[3], 200, 5);
    // A seek is refused: a stream cannot seek.
    h.player->InputSeek(100, 400);
    ASSERT_TRUE(h.waitFor([&] { return h.hasNack(); }));
    EXPECT_EQ(h.of(Event::Nack)[0].v, (std::vector<long>{TXaudioPlayer::CommandInputSeek, TXaudioPlayer::ErrorNotSeekable}));

    const fixtures::Wav wav = h.finish();
    ASSERT_LE(wav.frames(), ref.frames());
    EXPECT_GE(wav.frames() + 1152, ref.frames()) << "at most the last frame may be missing";
    EXPECT_TRUE(std::equal(wav.samples.begin(), wav.samples.end(), ref.samples.begin()));
}

// A radio server that answers "ICY 200 OK" plays like any other.
TEST(HttpStream, IcyServerPlays)
{
    ShortTimeouts timeouts;
    EngineHarness h;
    TestHttpServer server(Serve::IcySong, fixtures::readFile(song(h, 1.0)));
    h.player->InputOpen(server.url());
    h.player->Play();
    ASSERT_TRUE(h.waitFor([&] { return h.hasNack() || h.hasState(TXaudioPlayer::StateEndOfStream); }));
    EXPECT_FALSE(h.hasNack());
    EXPECT_EQ(h.states(), (std::vector<long>{1, 3}));
    EXPECT_GT(h.finish().frames(), std::size_t(40000));
}

// Stop closes the connection; Play connects again and plays.
TEST(HttpStream, StopThenPlayConnectsAgain)
{
    ShortTimeouts timeouts(30000);
    EngineHarness h;
    TestHttpServer server(Serve::StallAfterStart, fixtures::readFile(song(h, 3.0)));
    h.player->InputOpen(server.url());
    h.player->Play();
    ASSERT_TRUE(h.waitState(TXaudioPlayer::StatePlaying));
    h.player->Stop();
    ASSERT_TRUE(h.waitState(TXaudioPlayer::StateStopped));
    h.player->Play();
    ASSERT_TRUE(h.waitFor([&] { return h.states().size() >= 3; }));
    EXPECT_EQ(h.states(), (std::vector<long>{1, 0, 1}));
    EXPECT_EQ(server.connections, 2);
    EXPECT_FALSE(h.hasNack());
}

struct FailureCase {
    const char *name;
    Serve mode;
    bool noServer;   // connect to a port where nobody listens
    std::uint8_t command; // whose refusal ends it: the open, or the Play once it plays
    int error;       // of that refusal
    bool eitherWay;  // refusal or end of stream are both right
};

class FailingServer : public ::testing::TestWithParam<FailureCase> {};

// Every failing server ends in a refusal within the time-outs: of the open while no
// sound was found, of the Play when the stream fails after it played (a stall is no
// end of the stream). The engine answers other commands meanwhile.
TEST_P(FailingServer, EndsInRefusalOrEndOfStream)
{
    const FailureCase &c = GetParam();
    ShortTimeouts timeouts;
    EngineHarness h;
    QString url;
    std::unique_ptr<TestHttpServer> server;
    if (c.noServer) {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        url = QStringLiteral("http://127.0.0.1:%1/song.mp3").arg(probe.serverPort());
    } else {
        server = std::make_unique<TestHttpServer>(c.mode, fixtures::readFile(song(h, 4.0)));
        url = server->url();
    }
    h.player->InputOpen(url);
    h.player->Play();
    h.player->SetOutputVolume(50, 80, 255);
    ASSERT_TRUE(h.waitFor([&] { return h.hasNack() || h.hasState(TXaudioPlayer::StateEndOfStream); }, 15000));
    // A refused connection fails at once, and its refusal may come before the answer to
    // the volume command sent after it; the answer comes all the same.
    ASSERT_TRUE(h.waitFor([&] { return !h.of(Event::Volume).empty(); }, 5000))
        << "the engine did not answer while the stream failed";
    // The Play sent after a refused open is refused for want of an input, once, whether
    // the refusal came before the engine took it or while it waited for the stream.
    std::vector<Event> nacks;
    int playsWithoutInput = 0;
    for (const Event &e : h.of(Event::Nack)) {
        if (e.v[0] == TXaudioPlayer::CommandPlay && e.v[1] == TXaudioPlayer::ErrorNoInput)
            ++playsWithoutInput;
        else
            nacks.push_back(e);
    }
    if (c.eitherWay && nacks.empty())
        return;
    ASSERT_EQ(nacks.size(), 1u);
    EXPECT_EQ(nacks[0].v[0], c.command);
    if (!c.eitherWay) {
        EXPECT_EQ(nacks[0].v[1], c.error) << h.player->ErrorString(int(nacks[0].v[1])).toStdString();
    }
    if (c.command == TXaudioPlayer::CommandPlay) {
        // It played, then stopped: no end of stream. The stop is told after the
        // refusal, and may reach the GUI thread after it on a loaded machine.
        EXPECT_EQ(playsWithoutInput, 0);
        EXPECT_TRUE(h.waitState(TXaudioPlayer::StateStopped, 5000));
        EXPECT_EQ(h.states(), (std::vector<long>{1, 0}));
        EXPECT_GT(h.finish().frames(), 0u);
        return;
    }
    EXPECT_EQ(playsWithoutInput, 1);
    EXPECT_TRUE(h.states().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Servers, FailingServer,
    ::testing::Values(FailureCase{"notFound", Serve::NotFound, false, TXaudioPlayer::CommandInputOpen,
                                  TXaudioPlayer::ErrorServerRefused, false},
                      FailureCase{"connectionRefused", Serve::Song, true, TXaudioPlayer::CommandInputOpen,
                                  TXaudioPlayer::ErrorConnectionRefused, false},
                      FailureCase{"silentAfterHeaders", Serve::HeadersOnly, false, TXaudioPlayer::CommandInputOpen,
                                  TXaudioPlayer::ErrorStreamStalled, false},
                      FailureCase{"stallsAfterTheFirstKilobytes", Serve::StallAfterStart, false,
                                  TXaudioPlayer::CommandPlay, TXaudioPlayer::ErrorStreamStalled, false},
                      FailureCase{"htmlPage", Serve::Html, false, TXaudioPlayer::CommandInputOpen,
                                  TXaudioPlayer::ErrorNotMpegStream, false},
                      FailureCase{"randomBytes", Serve::Random, false, TXaudioPlayer::CommandInputOpen,
                                  TXaudioPlayer::ErrorNotMpegStream, true},
                      FailureCase{"redirectLoop", Serve::RedirectLoop, false, TXaudioPlayer::CommandInputOpen,
                                  TXaudioPlayer::ErrorTooManyRedirects, false},
                      FailureCase{"redirectToLocalFile", Serve::RedirectToFile, false,
                                  TXaudioPlayer::CommandInputOpen, TXaudioPlayer::ErrorUnsupportedProtocol,
                                  false}),
    [](const ::testing::TestParamInfo<FailureCase> &tp) { return std::string(tp.param.name); });

// Ending the engine while a server holds the connection open does not wait for it.
TEST(HttpStream, ExitWhileTheServerHoldsTheConnection)
{
    ShortTimeouts timeouts(60000);
    EngineHarness h;
    TestHttpServer server(Serve::HeadersOnly);
    h.player->InputOpen(server.url());
    h.player->Play();
    ASSERT_TRUE(h.waitFor([&] { return server.connections == 1; }));
    h.player->OutputReset();
    h.player->Exit();
    h.player.reset(); // joins the engine thread
    EXPECT_TRUE(h.events.empty());
}

// A UDP stream from a local sender plays; when the sender falls silent the stream
// ends after the stall time-out.
TEST(UdpStream, PlaysFromALocalSender)
{
    ShortTimeouts timeouts(500);
    EngineHarness h;
    const QByteArray bytes = fixtures::readFile(song(h, 2.0));
    quint16 port = 0;
    {
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
        port = probe.localPort();
    }
    h.player->InputOpen(QStringLiteral("udp://127.0.0.1:%1").arg(port));
    h.player->Play();

    // The sender repeats the song in datagrams until the engine plays, then sends it
    // once more to its end and falls silent.
    QUdpSocket sender;
    qsizetype offset = 0;
    int roundsAfterPlaying = -1;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (roundsAfterPlaying >= 1)
            return;
        for (int i = 0; i < 8; ++i) {
            sender.writeDatagram(bytes.mid(offset, 1024), QHostAddress::LocalHost, port);
            offset += 1024;
            if (offset >= bytes.size()) {
                offset = 0;
                if (roundsAfterPlaying >= 0)
                    ++roundsAfterPlaying;
                else if (h.hasState(TXaudioPlayer::StatePlaying))
                    roundsAfterPlaying = 0;
            }
        }
    });
    timer.start(5);
    ASSERT_TRUE(h.waitFor([&] { return h.hasNack() || h.hasState(TXaudioPlayer::StateEndOfStream); }, 30000));
    ASSERT_FALSE(h.hasNack()) << h.of(Event::Nack)[0].v[1];
    EXPECT_EQ(roundsAfterPlaying, 1);
    EXPECT_EQ(h.states(), (std::vector<long>{1, 3}));
    EXPECT_EQ(h.of(Event::StreamInfo).at(0).v, (std::vector<long>{1, 3, 128, 44100, 1}));
    EXPECT_EQ(h.of(Event::Duration).at(0).v[0], 0);
    EXPECT_GE(h.finish().frames(), std::size_t(44100));
}

} // namespace
