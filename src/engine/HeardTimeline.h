#pragma once
// HeardTimeline: what of the sound given to a buffering output (the sound server's
// stream) is being heard now. The engine thread adds a mark for every stretch it
// writes (where it ends in the output, the input frame it ends at, its peaks) and
// tells from time to time how far the output has played (from the stream's latency);
// between those reports the played place advances with the clock at the output's
// rate, and stands still while paused. Readers on any thread ask for the input frame
// and the peaks of the stretch heard now, so that the time code and the VU meter
// follow the sound and not the decoding a second ahead of it. One mutex guards all.
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>

namespace zelbar::engine {

class HeardTimeline
{
public:
    using Clock = std::chrono::steady_clock;

    struct Heard {
        std::int64_t inputFrame = 0;
        int peakLeft = 0; // 0..32767, with the output's gains applied
        int peakRight = 0;
    };

    // Follows an output of `rate` frames a second from now on: nothing given yet,
    // paused, and the input heard up to `inputFrame`.
    void start(long rate, std::int64_t inputFrame);
    // No output to follow: active() turns false.
    void stop();
    bool active() const;

    // The output dropped what it held: nothing given since, the input heard up to
    // `inputFrame`. Running or paused stays as it was.
    void reset(std::int64_t inputFrame);
    // `outputFrames` more frames were given; they end at `inputFrame` of the input and
    // their peaks (before the output's gains) are as given.
    void add(std::int64_t outputFrames, std::int64_t inputFrame, int peakLeft, int peakRight);
    // At `now`, `latencyFrames` of what was given are still to be heard.
    void anchor(Clock::time_point now, std::int64_t latencyFrames);
    // Pausing freezes the played place; running lets it go on from where it stood.
    void setRunning(Clock::time_point now, bool running);
    // The gains the output applies (the peaks are scaled by them).
    void setGains(double left, double right);

    // The stretch heard at `now`. Its peaks are 0 while paused and once everything
    // given has been heard.
    Heard heard(Clock::time_point now);

private:
    struct Mark {
        std::int64_t end = 0; // output frames given up to the end of this stretch
        std::int64_t inputFrame = 0;
        int peakLeft = 0, peakRight = 0;
    };
    std::int64_t playedAt(Clock::time_point now) const;

    mutable std::mutex m_mutex;
    bool m_active = false;
    bool m_running = false;
    long m_rate = 0;
    std::int64_t m_given = 0;
    // The played place: m_anchorPlayed frames at m_anchorTime, advancing while running.
    std::int64_t m_anchorPlayed = 0;
    Clock::time_point m_anchorTime;
    std::deque<Mark> m_marks;
    Mark m_current;
    double m_gainLeft = 1.0, m_gainRight = 1.0;
};

} // namespace zelbar::engine
