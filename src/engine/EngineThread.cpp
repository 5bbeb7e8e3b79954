#include "engine/EngineThread.h"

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

void EngineThread::run()
{
    for (;;) {
        for (const EngineCommand &command : take(-1)) {
            if (command.code == TXaudioPlayer::CommandExit)
                return;
        }
    }
}

} // namespace zelbar::engine
