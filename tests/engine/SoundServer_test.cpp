// Playing through the sound server: the engine's PulseAudio stream on a private
// server with a null sink, whose monitor is recorded. The song is a tone whose level
// rises evenly from silence, so that the level of each recorded stretch tells which
// moment of the song it is: the recording shows what was lost, what the server still
// played after a command, and what was heard when.
// labels: realtime
#include "EngineHarness.h"
#include "support/EndWithTest.h"
#include "support/Eventually.h"

#include <QLocalServer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cmath>
#include <string>

using enginetest::EngineHarness;
using enginetest::Event;

namespace {

constexpr double RampSeconds = 3.0;
constexpr double RampTop = 0.9 * 32767; // the level at the song's end
constexpr int Rate = 44100;
constexpr std::size_t BlockFrames = Rate / 100; // the recording is judged in 10 ms stretches
constexpr int Quiet = 150;                      // a stretch below this is silence

// The song's moment (seconds) that a stretch of full-volume sound at this peak is.
double momentOf(int peak)
{
    return peak / RampTop * RampSeconds;
}

// The last `count` peaks of a recording, for the message of a failed check.
std::string lastPeaks(const std::vector<int> &peaks, std::size_t count)
{
    std::string text = "last peaks:";
    for (std::size_t i = peaks.size() > count ? peaks.size() - count : 0; i < peaks.size(); ++i)
        text += ' ' + std::to_string(peaks[i]);
    return text;
}

// A private sound server with one null sink "test", reached only through a socket in
// a temporary folder, and a recording of the sink's monitor. The recording asks for
// a short latency, which keeps the sink's own buffer short, so that the monitor shows
// the sink's sound within a few milliseconds of its being played.
class PrivateServer
{
public:
    PrivateServer()
    {
        EXPECT_TRUE(m_dirHolder.isValid());
        const QString socket = m_dir.filePath(QStringLiteral("native"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.remove(QStringLiteral("PULSE_SERVER"));
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        testsupport::endWithTest(m_server);
        m_server.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                        QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=error"),
                        QStringLiteral("-L"),
                        QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket),
                        QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=test")});
        EXPECT_TRUE(m_server.waitForStarted(10000)) << "pulseaudio did not start";
        m_address = QStringLiteral("unix:") + socket;
        // The engine's libpulse finds the server here.
        qputenv("PULSE_SERVER", m_address.toLocal8Bit());
        qunsetenv("PULSE_LATENCY_MSEC");
    }
    ~PrivateServer()
    {
        stopRecording();
        kill();
    }

    // Ends the server at once, as a crash would.
    void kill()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.kill();
            m_server.waitForFinished(10000);
        }
    }

    // Starts parec on the monitor once the server takes connections; true once it
    // records.
    bool startRecording()
    {
        ZELBAR_WAIT_FOR_(QFile::exists(m_dir.filePath(QStringLiteral("native"))), 10000);
        QObject::connect(&m_recorder, &QProcess::readyReadStandardOutput, [this] { take(); });
        // The socket can be there a moment before the server answers on it: a
        // recorder that could not connect is started again.
        testsupport::endWithTest(m_recorder);
        for (int attempt = 0; attempt < 20 && m_peaks.empty(); ++attempt) {
            m_recorder.start(QStringLiteral("parec"),
                             {QStringLiteral("--server=") + m_address, QStringLiteral("--device=test.monitor"),
                              QStringLiteral("--raw"), QStringLiteral("--format=s16le"),
                              QStringLiteral("--channels=2"), QStringLiteral("--rate=44100"),
                              QStringLiteral("--latency-msec=10"), QStringLiteral("--process-time-msec=5")});
            if (!m_recorder.waitForStarted(10000))
                return false;
            ZELBAR_WAIT_FOR_(!m_peaks.empty() || m_recorder.state() == QProcess::NotRunning, 5000);
            if (m_recorder.state() == QProcess::NotRunning)
                QTest::qWait(100);
        }
        return !m_peaks.empty();
    }
    void stopRecording()
    {
        if (m_recorder.state() != QProcess::NotRunning) {
            m_recorder.kill();
            m_recorder.waitForFinished(10000);
        }
    }

    // Takes what the recorder has written and the test has not read yet, so that
    // the peaks reach as close to the sound heard now as the recorder allows.
    void catchUp() { take(); }

    // Peaks of the recorded stretches, in order.
    const std::vector<int> &peaks() const { return m_peaks; }
    int latestPeak() const { return m_peaks.empty() ? 0 : m_peaks.back(); }
    int highestPeak() const { return m_peaks.empty() ? 0 : *std::max_element(m_peaks.begin(), m_peaks.end()); }
    // True when the last `stretches` recorded are silent.
    bool silentFor(std::size_t stretches) const
    {
        return m_peaks.size() >= stretches
               && std::all_of(m_peaks.end() - std::ptrdiff_t(stretches), m_peaks.end(),
                              [](int p) { return p < Quiet; });
    }
    // Seconds of sound recorded.
    double soundSeconds() const
    {
        return double(std::count_if(m_peaks.begin(), m_peaks.end(), [](int p) { return p >= Quiet; })) / 100;
    }

private:
    void take()
    {
        m_pending.append(m_recorder.readAllStandardOutput());
        const qsizetype blockBytes = qsizetype(BlockFrames * 4);
        qsizetype used = 0;
        for (; m_pending.size() - used >= blockBytes; used += blockBytes) {
            const auto *s = reinterpret_cast<const std::int16_t *>(m_pending.constData() + used);
            int peak = 0;
            for (std::size_t i = 0; i < BlockFrames * 2; ++i)
                peak = std::max(peak, std::abs(int(s[i])));
            m_peaks.push_back(peak);
        }
        m_pending.remove(0, used);
    }

    QTemporaryDir m_dirHolder;
    QDir m_dir{m_dirHolder.path()};
    QProcess m_server;
    QProcess m_recorder;
    QString m_address;
    QByteArray m_pending;
    std::vector<int> m_peaks;
};

// The engine harness playing to the private server.
struct ServerHarness : EngineHarness {
    ServerHarness()
    {
        outputTo(QStringLiteral("pulse"));
        EXPECT_TRUE(server.startRecording()) << "nothing recorded from the sink's monitor";
        song = makeRamp();
    }
    ~ServerHarness() { player.reset(); }

    QString makeRamp()
    {
        const QString wav = path(QStringLiteral("ramp.wav"));
        const QString mp3 = path(QStringLiteral("ramp.mp3"));
        QByteArray out;
        EXPECT_EQ(fixtures::run(QStringLiteral("sox"),
                                {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(Rate),
                                 QStringLiteral("-c"), QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"),
                                 wav,
                                 QStringLiteral("synth"), QString::number(RampSeconds), QStringLiteral("sine"),
                                 QStringLiteral("1000"), QStringLiteral("vol"), QStringLiteral("0.9"),
                                 QStringLiteral("fade"), QStringLiteral("t"), QString::number(RampSeconds)},
                                60000, &out),
                  0)
            << out.constData();
        EXPECT_EQ(fixtures::run(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"),
                                                         QStringLiteral("192"), wav, mp3},
                                60000, &out),
                  0)
            << out.constData();
        return mp3;
    }

    // Seconds of the last time code told.
    double timecodeSeconds() const
    {
        const std::vector<Event> codes = of(Event::Timecode);
        if (codes.empty())
            return -1;
        const std::vector<long> &v = codes.back().v;
        return v[0] * 3600.0 + v[1] * 60.0 + v[2] + v[3] / 100.0;
    }
    bool refused(int error) const
    {
        for (const Event &e : of(Event::Nack))
            if (e.v[1] == error)
                return true;
        return false;
    }

    PrivateServer server;
    QString song;
};

// Pause corks the stream: the second it holds is kept, and after Play the recording
// holds the whole song, every moment of it; the song's last sound is heard before
// the end of stream is told. What the player shows while the server still holds a
// second of sound is what is being heard: the VU peaks and the time code.
TEST(SoundServer, PauseKeepsTheHeldSoundAndTheEndIsHeardBeforeEndOfStream)
{
    ServerHarness h;
    h.player->InputOpen(h.song);
    h.player->Play();
    const int pausePeak = int(RampTop / RampSeconds * 1.0); // a second into the song
    ASSERT_EVENTUALLY(h.server.latestPeak() >= pausePeak, 15000);
    // The sound written is a second ahead of the sound heard, and a third higher.
    EXPECT_NEAR(h.player->OutputPeaks().left, h.server.latestPeak(), 0.12 * RampTop);
    h.player->Pause();
    ASSERT_EVENTUALLY(h.server.silentFor(20), 5000);
    ASSERT_EVENTUALLY(h.hasState(TXaudioPlayer::StatePaused), 5000);
    EXPECT_EQ(h.player->OutputPeaks().left, 0);
    const double heard = momentOf(h.server.highestPeak());
    ASSERT_EVENTUALLY(h.timecodeSeconds() >= 0, 5000);
    EXPECT_NEAR(h.timecodeSeconds(), heard, 0.35) << "the time code follows what was heard";

    h.player->Play();
    ASSERT_EVENTUALLY(h.hasState(TXaudioPlayer::StateEndOfStream), 15000);
    EXPECT_GT(h.server.highestPeak(), 0.97 * RampTop) << "the song's end was heard before the end of stream";
    EXPECT_FALSE(h.hasNack());
    EXPECT_NEAR(h.timecodeSeconds(), RampSeconds, 0.05);

    // Every tenth of a second of the song was heard at least once.
    std::vector<bool> heardTenth(std::size_t(RampSeconds * 10), false);
    for (int peak : h.server.peaks()) {
        const std::size_t tenth = std::size_t(momentOf(peak) * 10);
        if (tenth < heardTenth.size())
            heardTenth[tenth] = true;
    }
    for (std::size_t tenth = 1; tenth < heardTenth.size(); ++tenth)
        EXPECT_TRUE(heardTenth[tenth]) << "nothing heard of the song between " << tenth / 10.0 << " and "
                                       << (tenth + 1) / 10.0 << " s";
}

// Stop, a seek and a volume change reach the sound that the server already holds:
// once the command has been taken, the old place of the song at the old volume goes
// on for a moment at most, not for the second the stream holds.
TEST(SoundServer, TheHeldSoundGivesWayToACommand)
{
    struct Case {
        const char *name;
        std::function<void(TXaudioPlayer &)> command;
        // The moment of the song after which nothing of it may be heard at full
        // volume, seen from where it stood when the command was sent.
        double notHeardAfter;
        double notHeardBefore; // ... up to this moment
        // The case is over once the engine has told it and the recording, which can
        // lag behind the sink on a busy machine, has reached the silence after it.
        std::function<bool(ServerHarness &)> done;
    };
    const Case cases[] = {
        {"Stop", [](TXaudioPlayer &p) { p.OutputReset(); p.Stop(); }, 0.5, RampSeconds + 1,
         [](ServerHarness &h) { return h.hasState(TXaudioPlayer::StateStopped) && h.server.silentFor(30); }},
        {"seek to 3/4", [](TXaudioPlayer &p) { p.InputSeek(300, 400); }, 0.5, 0.7 * RampSeconds,
         [](ServerHarness &h) { return h.hasState(TXaudioPlayer::StateEndOfStream) && h.server.silentFor(30); }},
        {"level 50", [](TXaudioPlayer &p) { p.SetOutputVolume(50, 50, 255); }, 0.5, RampSeconds + 1,
         [](ServerHarness &h) { return h.hasState(TXaudioPlayer::StateEndOfStream) && h.server.silentFor(30); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ServerHarness h;
        h.player->InputOpen(h.song);
        h.player->Play();
        ASSERT_EVENTUALLY(h.server.latestPeak() >= int(RampTop * 0.2), 15000);
        // Where the song stands when the command is sent: the recording and the time
        // code told can each lag behind the sink on a busy machine; the later of the
        // two is the nearer.
        h.server.catchUp();
        const double sentAt = std::max(momentOf(h.server.highestPeak()), h.timecodeSeconds());
        c.command(*h.player);
        ASSERT_EVENTUALLY(c.done(h), 15000);
        EXPECT_FALSE(h.hasNack());
        std::vector<int> sounding;
        const std::vector<int> &peaks = h.server.peaks();
        for (std::size_t i = 0; i < peaks.size(); ++i) {
            const int peak = peaks[i];
            if (peak >= Quiet)
                sounding.push_back(peak);
            // A stretch in which a louder sound begins (the new place after a seek)
            // holds only its first samples, whose peak can stand anywhere below that
            // sound's level: it tells no moment of the song. The ramp itself rises by
            // far less than this from one stretch to the next.
            if (i + 1 < peaks.size() && peaks[i + 1] > peak + int(0.05 * RampTop))
                continue;
            const double moment = momentOf(peak);
            EXPECT_FALSE(moment > sentAt + c.notHeardAfter && moment < c.notHeardBefore)
                << "still heard at " << moment << " s of the song after the command sent at " << sentAt
                << " s (stretch " << i << " of " << peaks.size() << ", next "
                << (i + 1 < peaks.size() ? peaks[i + 1] : -1) << ")";
        }
        // The level at the song's end: the highest of its last 0.3 s heard, since the
        // last stretch may hold only the first samples of its 10 ms.
        const int latest = sounding.empty() ? 0
                                            : *std::max_element(sounding.end() - std::min<std::ptrdiff_t>(30, std::ssize(sounding)),
                                                                sounding.end());
        if (std::string(c.name) == "seek to 3/4") {
            EXPECT_GT(latest, 0.97 * RampTop) << "the song goes on from the new place to its end\n"
                                              << lastPeaks(h.server.peaks(), 120);
        }
        if (std::string(c.name) == "level 50") {
            EXPECT_NEAR(latest, RampTop / 4, 0.03 * RampTop) << "the song goes on at a quarter of its level\n"
                                                              << lastPeaks(h.server.peaks(), 120);
        }
    }
}

// A server that goes away while the song plays is a failed write, as from a device:
// the play is refused with ErrorOutputWrite and the engine pauses. With no server
// the next Play is refused with ErrorOutputOpen, and the engine still takes commands.
TEST(SoundServer, AServerThatGoesAwayFailsTheOutput)
{
    ServerHarness h;
    h.player->InputOpen(h.song);
    h.player->Play();
    ASSERT_EVENTUALLY(h.server.latestPeak() >= int(RampTop * 0.1), 15000);
    h.server.kill();
    ASSERT_EVENTUALLY(h.refused(TXaudioPlayer::ErrorOutputWrite), 10000);
    ASSERT_EVENTUALLY(h.hasState(TXaudioPlayer::StatePaused), 5000);
    h.player->Play();
    ASSERT_EVENTUALLY(h.refused(TXaudioPlayer::ErrorOutputOpen), 10000);
    h.player->Stop();
    ASSERT_EVENTUALLY(h.hasState(TXaudioPlayer::StateStopped), 5000);
}

// A server that takes the connection and then never answers is no server: Play is
// refused with ErrorOutputOpen after the connection's time-out, and the engine goes
// on taking commands.
TEST(SoundServer, AServerThatNeverAnswersIsNone)
{
    EngineHarness h;
    h.outputTo(QStringLiteral("pulse"));
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(h.path(QStringLiteral("native"))));
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + silent.fullServerName()).toLocal8Bit());
    fixtures::ToneSpec spec;
    spec.seconds = 1.0;
    h.player->InputOpen(fixtures::makeMp3(h.dir.path(), QStringLiteral("t.mp3"), spec));
    h.player->Play();
    ASSERT_EVENTUALLY(h.hasNack(), 20000);
    EXPECT_EQ(h.of(Event::Nack).front().v, (std::vector<long>{TXaudioPlayer::CommandPlay,
                                                               TXaudioPlayer::ErrorOutputOpen}));
    h.player->SetOutputVolume(50, 80, 255);
    ASSERT_EVENTUALLY(!h.of(Event::Volume).empty(), 5000);
}

} // namespace
