// Threading: the GUI thread owns TXaudioPlayer and calls post(); the engine thread
// (m_thread, started here, joined in the destructor) runs Engine::run() and owns every
// decoding, resampling, output and network handle, which no other thread touches.
// m_mutex guards the command queue and the wake flag and nothing else; it is held
// only to move commands in or out or to set the flag, never while a handle is used or
// an event is sent. The sound server's output calls wake() from libpulse's thread
// while holding libpulse's lock, so the order is libpulse's lock, then m_mutex; the
// engine thread never takes libpulse's lock while holding m_mutex. The peak levels are
// atomics written by the engine thread and read by anyone; the heard timeline has a
// mutex of its own, taken alone. Events leave through the
// sink, which posts them to the GUI thread; there they are dropped when their input
// generation is older than the component's (see XaudioPlayer.cpp).
#include "engine/EngineThread.h"

#include "engine/Engine.h"
#include "engine/XaudioPlayer.h"

namespace zelbar::engine {

EngineThread::EngineThread(Sink sink)
    : m_sink(std::move(sink))
    , m_thread([this] { run(); })
{
}

EngineThread::~EngineThread()
{
    EngineCommand exit;
    exit.code = TXaudioPlayer::CommandExit;
    post(std::move(exit));
    if (m_thread.joinable())
        m_thread.join();
}

void EngineThread::post(EngineCommand command)
{
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(command));
        m_pending.store(true, std::memory_order_release);
    }
    m_wake.notify_one();
}

std::deque<EngineCommand> EngineThread::take(int waitMs)
{
    std::unique_lock lock(m_mutex);
    if (waitMs < 0)
        m_wake.wait(lock, [this] { return !m_queue.empty(); });
    else if (waitMs > 0)
        m_wake.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !m_queue.empty(); });
    std::deque<EngineCommand> taken;
    taken.swap(m_queue);
    m_pending.store(false, std::memory_order_release);
    return taken;
}

void EngineThread::wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_wake.notify_one();
}

void EngineThread::waitForWake(int waitMs)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return !m_queue.empty() || m_woken; });
    m_woken = false;
}

void EngineThread::run()
{
    Engine engine(*this);
    engine.run();
}

} // namespace zelbar::engine
