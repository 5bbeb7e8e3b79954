#pragma once
// Test harness for the engine component: a QCoreApplication for the GUI thread, a
// player whose events are recorded, WAV or FIFO outputs in a temporary folder, and a
// reference decoder that uses libmpg123 directly.
#include "engine/XaudioPlayer.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <mpg123.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace enginetest {

inline QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "engine_test";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

struct Event {
    enum Kind { Nack, State, Duration, Position, Timecode, StreamInfo, PcmLevel, Balance, Volume };
    Kind kind;
    std::vector<long> v;
};

struct Reference {
    long rate = 0;
    std::vector<std::int16_t> samples; // interleaved stereo
    std::size_t frames() const { return samples.size() / 2; }
};

// Decodes the whole file as the engine's decoder is documented to: signed 16-bit on
// two channels at the file's rate, with libmpg123's default settings otherwise.
inline Reference decodeReference(const QString &path)
{
    Reference ref;
    int err = 0;
    mpg123_handle *h = mpg123_new(nullptr, &err);
    EXPECT_NE(h, nullptr);
    if (!h)
        return ref;
    mpg123_param2(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_STEREO, 0.0);
    mpg123_format_none(h);
    const long *rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format2(h, rates[i], MPG123_STEREO, MPG123_ENC_SIGNED_16);
    EXPECT_EQ(mpg123_open(h, QFile::encodeName(path).constData()), MPG123_OK);
    int channels = 0, encoding = 0;
    mpg123_getformat(h, &ref.rate, &channels, &encoding);
    std::vector<unsigned char> buffer(65536);
    for (;;) {
        size_t done = 0;
        const int rc = mpg123_read(h, buffer.data(), buffer.size(), &done);
        const auto *s = reinterpret_cast<const std::int16_t *>(buffer.data());
        ref.samples.insert(ref.samples.end(), s, s + done / 2);
        if (rc != MPG123_OK && rc != MPG123_NEW_FORMAT)
            break;
    }
    mpg123_close(h);
    mpg123_delete(h);
    return ref;
}

// A named pipe used as the engine's WAV output: the engine can write only as fast as
// the test reads, so a test can hold playback at a known point.
class FifoOutput
{
public:
    explicit FifoOutput(const QString &path)
        : m_path(path)
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << std::strerror(errno);
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(m_fd, 0);
    }
    ~FifoOutput()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Reads what is there, at most `limit` bytes. Returns the count read.
    std::size_t read(std::size_t limit = 1 << 20)
    {
        std::size_t total = 0;
        char buffer[16384];
        while (total < limit) {
            const ssize_t n = ::read(m_fd, buffer, std::min(sizeof buffer, limit - total));
            if (n <= 0)
                break;
            m_bytes.append(buffer, n);
            total += static_cast<std::size_t>(n);
        }
        return total;
    }
    // The samples received so far, after the WAV header.
    std::vector<std::int16_t> samples() const
    {
        const qsizetype data = m_bytes.indexOf("data");
        std::vector<std::int16_t> out;
        if (data < 0 || data + 8 > m_bytes.size())
            return out;
        const qsizetype body = data + 8;
        out.resize(static_cast<std::size_t>((m_bytes.size() - body) / 2));
        std::memcpy(out.data(), m_bytes.constData() + body, out.size() * 2);
        return out;
    }
    std::size_t bytes() const { return static_cast<std::size_t>(m_bytes.size()); }
    // True once a writer has written and then closed its end.
    bool closedByWriter()
    {
        char c;
        const ssize_t n = ::read(m_fd, &c, 1);
        if (n == 1) {
            m_bytes.append(c);
            return false;
        }
        return n == 0 && !m_bytes.isEmpty();
    }
    // Runs `action` (which may block until the writer is done) while a helper thread
    // keeps reading, so that a writer blocked on a full pipe can finish.
    template <typename Action>
    void readWhile(Action action)
    {
        std::atomic<bool> done{false};
        std::thread reader([&] {
            while (!done.load()) {
                if (read() == 0)
                    ::usleep(1000);
            }
            read();
        });
        action();
        done.store(true);
        reader.join();
    }

private:
    QString m_path;
    int m_fd = -1;
    QByteArray m_bytes;
};

class EngineHarness
{
public:
    EngineHarness()
    {
        application();
        EXPECT_TRUE(dir.isValid());
        qputenv("ZELBAR_OUTPUT", QByteArray("wav:") + QFile::encodeName(path("out.wav")));
        makePlayer();
    }
    ~EngineHarness() { player.reset(); }

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // Sends the output to the named file from the next opening of the device on.
    void outputTo(const QString &module, const QString &file = QString())
    {
        qputenv("ZELBAR_OUTPUT", (file.isEmpty() ? module : module + QLatin1Char(':') + file).toLocal8Bit());
    }

    void makePlayer()
    {
        player = std::make_unique<TXaudioPlayer>();
        TXaudioPlayer *p = player.get();
        auto check = [p](TXaudioPlayer *sender) { EXPECT_EQ(sender, p); };
        player->OnNotifyNack = [this, check](TXaudioPlayer *s, std::uint8_t c, std::int16_t code) {
            check(s);
            add(Event::Nack, {c, code});
        };
        player->OnNotifyPlayerState = [this, check](TXaudioPlayer *s, int state) {
            check(s);
            add(Event::State, {state});
        };
        player->OnNotifyInputDuration = [this, check](TXaudioPlayer *s, std::uint32_t d) {
            check(s);
            add(Event::Duration, {long(d)});
        };
        player->OnNotifyInputPosition = [this, check](TXaudioPlayer *s, std::uint32_t o, std::uint32_t r) {
            check(s);
            add(Event::Position, {long(o), long(r)});
        };
        player->OnNotifyInputTimecode = [this, check](TXaudioPlayer *s, std::uint8_t h, std::uint8_t m,
                                                      std::uint8_t sec, std::uint8_t f) {
            check(s);
            add(Event::Timecode, {h, m, sec, f});
        };
        player->OnNotifyInputStreamInfo = [this, check](TXaudioPlayer *s, std::uint8_t level, std::uint8_t layer,
                                                        std::uint16_t bitrate, std::uint16_t frequency,
                                                        std::uint8_t mode) {
            check(s);
            add(Event::StreamInfo, {level, layer, bitrate, frequency, mode});
        };
        player->OnNotifyOutputPcmLevel = [this, check](TXaudioPlayer *s, std::uint8_t v) {
            check(s);
            add(Event::PcmLevel, {v});
        };
        player->OnNotifyOutputBalance = [this, check](TXaudioPlayer *s, std::uint8_t v) {
            check(s);
            add(Event::Balance, {v});
        };
        player->OnNotifyOutputVolume = [this, check](TXaudioPlayer *s, std::uint8_t m, std::uint8_t p2,
                                                     std::uint8_t b) {
            check(s);
            add(Event::Volume, {m, p2, b});
        };
    }

    std::vector<Event> of(Event::Kind kind) const
    {
        std::vector<Event> out;
        for (const Event &e : events)
            if (e.kind == kind)
                out.push_back(e);
        return out;
    }
    std::vector<long> states() const
    {
        std::vector<long> out;
        for (const Event &e : of(Event::State))
            out.push_back(e.v[0]);
        return out;
    }
    bool hasState(long state) const
    {
        for (long s : states())
            if (s == state)
                return true;
        return false;
    }
    bool hasNack() const { return !of(Event::Nack).empty(); }

    // Runs the event loop until the predicate holds or the time is up.
    template <typename Predicate>
    bool waitFor(Predicate predicate, int ms = 20000)
    {
        return QTest::qWaitFor(predicate, ms);
    }
    bool waitState(long state, int ms = 20000)
    {
        return waitFor([&] { return hasState(state); }, ms);
    }

    // Ends the engine (closing its output, which completes the WAV file) and reads it.
    fixtures::Wav finish(const QString &name = QStringLiteral("out.wav"))
    {
        player.reset();
        return fixtures::readWav(path(name));
    }

    // Plays the file to its end with the given set-up and returns what was written.
    template <typename Setup>
    fixtures::Wav playThrough(const QString &file, Setup setup)
    {
        setup(*player);
        player->InputOpen(file);
        player->Play();
        EXPECT_TRUE(waitFor([&] { return hasState(TXaudioPlayer::StateEndOfStream) || hasNack(); }));
        EXPECT_FALSE(hasNack());
        return finish();
    }

    QTemporaryDir dir;
    std::unique_ptr<TXaudioPlayer> player;
    std::vector<Event> events;

private:
    void add(Event::Kind kind, std::vector<long> v) { events.push_back(Event{kind, std::move(v)}); }
};

// A harness whose WAV output is a named pipe read by the test.
struct PipedHarness : EngineHarness {
    PipedHarness()
        : fifo(path(QStringLiteral("pipe.wav")))
    {
        outputTo(QStringLiteral("wav"), path(QStringLiteral("pipe.wav")));
    }
    ~PipedHarness() { fifo.readWhile([this] { player.reset(); }); }
    // Waits for the state while reading the pipe a little at a time.
    bool readUntilState(long state, std::size_t step = 8192)
    {
        return waitFor([&] {
            fifo.read(step);
            return hasState(state);
        });
    }
    FifoOutput fifo;
};

// A stereo MP3 whose left channel carries one tone and whose right another (0 Hz is
// silence), encoded with separate channels so that neither leaks into the other.
inline QString makeTwoToneMp3(const QString &dir, const QString &name, double seconds, double leftHz,
                              double rightHz, int rate = 44100)
{
    const QString wav = QDir(dir).filePath(name + QStringLiteral(".wav"));
    const QString mp3 = QDir(dir).filePath(name);
    QByteArray out;
    EXPECT_EQ(fixtures::run(QStringLiteral("sox"),
                            {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(rate), QStringLiteral("-c"),
                             QStringLiteral("2"), QStringLiteral("-b"), QStringLiteral("16"), wav,
                             QStringLiteral("synth"), QString::number(seconds), QStringLiteral("sine"),
                             QString::number(leftHz), QStringLiteral("sine"), QString::number(rightHz),
                             QStringLiteral("vol"), QStringLiteral("0.5")},
                            60000, &out),
              0)
        << out.constData();
    EXPECT_EQ(fixtures::run(QStringLiteral("lame"),
                            {QStringLiteral("--quiet"), QStringLiteral("-m"), QStringLiteral("s"),
                             QStringLiteral("-b"), QStringLiteral("192"), wav, mp3},
                            60000, &out),
              0)
        << out.constData();
    QFile::remove(wav);
    return mp3;
}

} // namespace enginetest
