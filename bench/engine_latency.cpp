// How long after a command the sound that comes out of PulseAudio shows it: Pause,
// OutputReset followed by Stop (the player's stop), a volume change to 0 and a seek
// into a silent part, each measured until the null sink's monitor falls silent.
// The monitor is recorded by parec with 5 ms fragments; each recorded block is
// stamped when it arrives, so the figures include the recording's own small delay
// and are upper bounds.
//
// usage: engine_latency FILE SINK RUNS
//   FILE: 20 s, a tone for the first 10 s and silence after it
//   SINK: name of the PulseAudio sink the engine plays to (its ".monitor" is read)
#include "engine/XaudioPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

struct Block {
    Clock::time_point arrived;
    int peak;
};

class MonitorRecorder
{
public:
    explicit MonitorRecorder(const std::string &sink)
    {
        int fds[2];
        if (::pipe(fds) != 0) {
            std::perror("pipe");
            std::exit(1);
        }
        const std::string device = "--device=" + sink + ".monitor";
        m_child = ::fork();
        if (m_child == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execlp("parec", "parec", device.c_str(), "--raw", "--format=s16le", "--channels=2", "--rate=44100",
                     "--latency-msec=5", "--process-time-msec=5", static_cast<char *>(nullptr));
            std::_Exit(127);
        }
        ::close(fds[1]);
        m_fd = fds[0];
        m_thread = std::thread([this] {
            std::vector<std::int16_t> buffer(2 * 110); // 2.5 ms
            for (;;) {
                const ssize_t n = ::read(m_fd, buffer.data(), buffer.size() * sizeof(std::int16_t));
                if (n <= 0)
                    break;
                int peak = 0;
                for (ssize_t i = 0; i < n / 2; ++i)
                    peak = std::max(peak, std::abs(int(buffer[i])));
                std::lock_guard lock(m_mutex);
                m_blocks.push_back({Clock::now(), peak});
            }
        });
    }
    ~MonitorRecorder()
    {
        ::kill(m_child, SIGTERM); // the recorder this program started
        m_thread.join();
        ::close(m_fd);
        ::waitpid(m_child, nullptr, 0);
    }
    // Milliseconds from `since` until the first block of a run of silent blocks lasting
    // 20 ms; -1 when none came within `waitMs`.
    double silenceAfter(Clock::time_point since, int waitMs)
    {
        const auto deadline = since + std::chrono::milliseconds(waitMs);
        while (Clock::now() < deadline) {
            QTest::qWait(5);
            std::lock_guard lock(m_mutex);
            for (size_t i = 0; i < m_blocks.size(); ++i) {
                if (m_blocks[i].arrived < since || m_blocks[i].peak > 64)
                    continue;
                size_t j = i;
                while (j < m_blocks.size() && m_blocks[j].peak <= 64
                       && m_blocks[j].arrived - m_blocks[i].arrived < std::chrono::milliseconds(20))
                    ++j;
                if (j < m_blocks.size() && m_blocks[j].arrived - m_blocks[i].arrived >= std::chrono::milliseconds(20))
                    return std::chrono::duration<double, std::milli>(m_blocks[i].arrived - since).count();
            }
        }
        return -1;
    }
    bool soundNow()
    {
        std::lock_guard lock(m_mutex);
        return !m_blocks.empty() && m_blocks.back().peak > 1000;
    }
    std::size_t blocks()
    {
        std::lock_guard lock(m_mutex);
        return m_blocks.size();
    }

private:
    pid_t m_child = -1;
    int m_fd = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<Block> m_blocks;
};

} // namespace

int main(int argc, char **argv)
{
    zelbar::engine::initGlobal();
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: engine_latency FILE SINK RUNS\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int runs = std::atoi(argv[3]);
    MonitorRecorder recorder(argv[2]);
    TXaudioPlayer player;
    int state = 0;
    player.OnNotifyPlayerState = [&state](TXaudioPlayer *, int s) { state = s; };
    player.OnNotifyNack = [](TXaudioPlayer *sender, std::uint8_t command, std::int16_t code) {
        std::fprintf(stderr, "command %d refused: %s\n", command, qPrintable(sender->ErrorString(code)));
        std::exit(1);
    };
    player.SetOutputName(QStringLiteral("/dev/dsound/0"));
    player.InputOpen(file);

    // parec needs a moment to connect before anything is recorded.
    if (!QTest::qWaitFor([&] { return recorder.blocks() > 0; }, 10000)) {
        std::fprintf(stderr, "parec recorded nothing\n");
        return 1;
    }

    const char *names[] = {"Pause", "OutputReset+Stop", "SetOutputVolume(level 0)", "InputSeek(into silence)"};
    std::vector<double> results[4];
    for (int run = 0; run < runs; ++run) {
        for (int what = 0; what < 4; ++what) {
            // Back to a steady tone: full level, from the start, playing for a second.
            player.SetOutputVolume(50, 100, 255);
            player.InputSeek(0, 400);
            player.Play();
            if (!QTest::qWaitFor([&] { return state == TXaudioPlayer::StatePlaying; }, 5000)) {
                std::fprintf(stderr, "the engine did not start playing\n");
                return 1;
            }
            QTest::qWait(1000);
            if (!recorder.soundNow()) {
                std::fprintf(stderr, "no sound on the monitor (%zu blocks recorded)\n", recorder.blocks());
                return 1;
            }
            const Clock::time_point t0 = Clock::now();
            switch (what) {
            case 0: player.Pause(); break;
            case 1:
                player.OutputReset();
                player.Stop();
                break;
            case 2: player.SetOutputVolume(50, 0, 255); break;
            case 3: player.InputSeek(300, 400); break;
            }
            results[what].push_back(recorder.silenceAfter(t0, 3000));
        }
    }
    player.OutputReset();
    player.Exit();
    for (int what = 0; what < 4; ++what) {
        std::vector<double> &r = results[what];
        std::sort(r.begin(), r.end());
        std::printf("%-26s median %6.1f ms   worst %6.1f ms   (%zu runs)\n", names[what], r[r.size() / 2], r.back(),
                    r.size());
    }
    return 0;
}
