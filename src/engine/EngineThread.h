#pragma once
// The engine thread: takes commands from a queue and runs input, decoding, sound
// shaping and output. Its events go to a sink that must be safe to call from that
// thread (the component posts them to the GUI thread).
#include "engine/EngineMessages.h"
#include "engine/HeardTimeline.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace zelbar::engine {

class EngineThread
{
public:
    using Sink = std::function<void(const EngineEvent &)>;

    explicit EngineThread(Sink sink);
    // Ends the thread (if Exit was not sent yet) and waits for it.
    ~EngineThread();

    EngineThread(const EngineThread &) = delete;
    EngineThread &operator=(const EngineThread &) = delete;

    // Queues a command; returns at once. Safe from any thread.
    void post(EngineCommand command);

    // Peak levels (0..32767) of the sound heard now: from the timeline while it
    // follows an output that buffers ahead, else of the sound most recently written.
    std::pair<int, int> peaks()
    {
        if (m_timeline.active()) {
            const HeardTimeline::Heard heard = m_timeline.heard(HeardTimeline::Clock::now());
            return {heard.peakLeft, heard.peakRight};
        }
        return {m_peakLeft.load(std::memory_order_relaxed), m_peakRight.load(std::memory_order_relaxed)};
    }

    // What of the sound written is heard now; the engine fills it, anyone reads it.
    HeardTimeline &timeline() { return m_timeline; }

    // Called by the engine's own code on its thread.
    void setPeaks(int left, int right)
    {
        m_peakLeft.store(left, std::memory_order_relaxed);
        m_peakRight.store(right, std::memory_order_relaxed);
    }

    // Takes the queued commands. With waitMs < 0 waits until there is one; with
    // waitMs >= 0 waits at most that long (0: does not wait).
    std::deque<EngineCommand> take(int waitMs);
    // True when a command waits; cheap enough to ask for every block of sound.
    bool pending() const { return m_pending.load(std::memory_order_acquire); }
    // Waits at most waitMs until a command is queued or wake() is called (a wake that
    // came since the last wait counts).
    void waitForWake(int waitMs);
    // Ends a waitForWake(). Safe from any thread (the output's own thread calls it).
    void wake();

    void notify(const EngineEvent &event) const { m_sink(event); }

private:
    void run();

    Sink m_sink;
    mutable std::mutex m_mutex; // guards m_queue and m_woken only
    std::condition_variable m_wake;
    std::deque<EngineCommand> m_queue;
    bool m_woken = false;
    std::atomic<bool> m_pending{false};
    std::atomic<int> m_peakLeft{0};
    std::atomic<int> m_peakRight{0};
    HeardTimeline m_timeline;
    std::thread m_thread; // last: starts after the members above exist
};

} // namespace zelbar::engine
