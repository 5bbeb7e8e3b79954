/*
 * Keeps the played place as an anchor, a count of output frames played at a clock time, which
 * advances at m_rate while running and never passes what was given. add() grows the given count
 * and queues a mark; heard() pops the marks the played place has passed and keeps the last as the
 * current stretch. Each public method takes m_mutex; playedAt() reads the fields without it and is
 * called only with it held.
 */
#include "engine/HeardTimeline.h"

#include <algorithm>
#include <cmath>

namespace zelbar::engine {

void HeardTimeline::start(long rate, std::int64_t inputFrame)
{
    std::lock_guard lock(m_mutex);
    m_active = true;
    m_running = false;
    m_rate = rate;
    m_given = 0;
    m_anchorPlayed = 0;
    m_anchorTime = Clock::now();
    m_marks.clear();
    m_current = Mark{0, inputFrame, 0, 0};
}

void HeardTimeline::stop()
{
    std::lock_guard lock(m_mutex);
    m_active = false;
    m_running = false;
    m_marks.clear();
}

bool HeardTimeline::active() const
{
    std::lock_guard lock(m_mutex);
    return m_active;
}

void HeardTimeline::reset(std::int64_t inputFrame)
{
    std::lock_guard lock(m_mutex);
    m_given = 0;
    m_anchorPlayed = 0;
    m_anchorTime = Clock::now();
    m_marks.clear();
    m_current = Mark{0, inputFrame, 0, 0};
}

void HeardTimeline::add(std::int64_t outputFrames, std::int64_t inputFrame, int peakLeft, int peakRight)
{
    std::lock_guard lock(m_mutex);
    m_given += outputFrames;
    m_marks.push_back(Mark{m_given, inputFrame, peakLeft, peakRight});
}

std::int64_t HeardTimeline::playedAt(Clock::time_point now) const
{
    std::int64_t played = m_anchorPlayed;
    // Example: rate 48000, anchor 1000 frames, 0.5 s since the anchor while running gives 1000 +
    // 500000 × 48000 / 1000000 = 25000 frames, then clamped to the frames given.
    if (m_running && now > m_anchorTime)
        played += std::chrono::duration_cast<std::chrono::microseconds>(now - m_anchorTime).count() * m_rate
                  / 1000000;
    // Nothing is heard before it was given (an output that ran dry waits for more).
    return std::clamp<std::int64_t>(played, 0, m_given);
}

void HeardTimeline::anchor(Clock::time_point now, std::int64_t latencyFrames)
{
    std::lock_guard lock(m_mutex);
    // Given 96000 frames with 48000 still to be heard puts the anchor at 48000; a latency above
    // the given count clamps it to 0.
    m_anchorPlayed = std::clamp<std::int64_t>(m_given - latencyFrames, 0, m_given);
    m_anchorTime = now;
}

void HeardTimeline::setRunning(Clock::time_point now, bool running)
{
    std::lock_guard lock(m_mutex);
    if (running == m_running)
        return;
    // Re-anchors at the place reached so far before flipping, so time spent paused is never
    // counted as played.
    m_anchorPlayed = playedAt(now);
    m_anchorTime = now;
    m_running = running;
}

void HeardTimeline::setGains(double left, double right)
{
    std::lock_guard lock(m_mutex);
    m_gainLeft = left;
    m_gainRight = right;
}

HeardTimeline::Heard HeardTimeline::heard(Clock::time_point now)
{
    std::lock_guard lock(m_mutex);
    const std::int64_t played = playedAt(now);
    // A mark counts only once its whole stretch was played, so the input frame reported is where
    // the last finished stretch ends.
    while (!m_marks.empty() && m_marks.front().end <= played) {
        m_current = m_marks.front();
        m_marks.pop_front();
    }
    Heard out;
    out.inputFrame = m_current.inputFrame;
    if (m_running && played < m_given) {
        out.peakLeft = static_cast<int>(std::lround(m_current.peakLeft * m_gainLeft));
        out.peakRight = static_cast<int>(std::lround(m_current.peakRight * m_gainRight));
    }
    return out;
}

} // namespace zelbar::engine
