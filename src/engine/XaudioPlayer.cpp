// Threading: the component and its event handlers belong to the GUI thread. Commands
// are copied into plain values and queued to the engine thread (EngineThread); the
// queue's mutex is the only lock between the two threads and nothing is called while
// it is held. The engine thread hands each event to the sink set up in the
// constructor, which posts it to this object (queued, so it runs on the GUI thread's
// event loop, one event at a time).
// Stale events: InputOpen, a real seek and Stop start a new input generation on the
// GUI thread before they are queued; the engine stamps the events it makes for that
// input with it, and deliver() drops any event whose generation is older than the
// current one. The engine thread is joined in the destructor before the QObject goes,
// and Qt drops the events still posted to a destroyed object, so no event outlives
// the component.
#include "engine/XaudioPlayer.h"

#include "engine/EngineErrors.h"
#include "engine/EngineMessages.h"
#include "engine/EngineThread.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>

using zelbar::engine::EngineCommand;
using zelbar::engine::EngineEvent;

TXaudioPlayer::TXaudioPlayer(QObject *owner)
    : QObject(owner)
{
    zelbar::engine::initGlobal();
    m_engine = std::make_unique<zelbar::engine::EngineThread>([this](const EngineEvent &event) {
        // Runs on the engine thread; this object outlives the engine thread.
        QMetaObject::invokeMethod(
            this, [this, event] { deliver(event); }, Qt::QueuedConnection);
    });
}

TXaudioPlayer::~TXaudioPlayer()
{
    m_engine.reset(); // ends and joins the engine thread
}

std::uint64_t TXaudioPlayer::nextGeneration()
{
    return ++m_generation;
}

void TXaudioPlayer::send(std::uint8_t code, std::uint64_t generation, int a, int b, int c,
                         const QString &text)
{
    if (m_exited) {
        // The engine is gone; answer on the next turn of the event loop, as the engine
        // would have, rather than from inside the command.
        EngineEvent nack;
        nack.kind = EngineEvent::Nack;
        nack.generation = 0;
        nack.v[0] = code;
        nack.v[1] = ErrorEngineEnded;
        QMetaObject::invokeMethod(
            this, [this, nack] { deliver(nack); }, Qt::QueuedConnection);
        return;
    }
    EngineCommand command;
    command.code = code;
    command.generation = generation;
    command.a = a;
    command.b = b;
    command.c = c;
    command.text = text;
    m_engine->post(std::move(command));
}

void TXaudioPlayer::Play()
{
    send(CommandPlay, m_generation);
}

void TXaudioPlayer::Pause()
{
    send(CommandPause, m_generation);
}

void TXaudioPlayer::Stop()
{
    send(CommandStop, m_exited ? m_generation : nextGeneration());
}

void TXaudioPlayer::InputSeek(unsigned offset, unsigned range)
{
    // A seek within an empty range moves nothing; it must not overtake the events
    // of the input either (the player sends it after every stop).
    if (range == 0) {
        if (m_exited)
            send(CommandInputSeek, m_generation);
        return;
    }
    const unsigned clamped = std::min(offset, range);
    // The arguments travel as int; keep the ratio when the range is beyond int.
    unsigned r = range, o = clamped;
    while (r > 0x7fffffffu) {
        r >>= 1;
        o >>= 1;
    }
    send(CommandInputSeek, m_exited ? m_generation : nextGeneration(), static_cast<int>(o),
         static_cast<int>(std::max(r, 1u)));
}

void TXaudioPlayer::InputOpen(const QString &path)
{
    send(CommandInputOpen, m_exited ? m_generation : nextGeneration(), 0, 0, 0, path);
}

void TXaudioPlayer::OutputReset()
{
    send(CommandOutputReset, m_generation);
}

void TXaudioPlayer::Exit()
{
    if (m_exited)
        return;
    send(CommandExit, m_generation);
    m_exited = true;
}

void TXaudioPlayer::OutputModuleRegister(const QString &entryAtLibrary)
{
    send(CommandOutputModuleRegister, 0, 0, 0, 0, entryAtLibrary);
}

void TXaudioPlayer::SetPlayerEnvironmentInteger(const QString &name, int value)
{
    send(CommandSetPlayerEnvironmentInteger, 0, value, 0, 0, name);
}

void TXaudioPlayer::SetOutputName(const QString &name)
{
    send(CommandSetOutputName, 0, 0, 0, 0, name);
}

void TXaudioPlayer::SetOutputVolume(int balance, int pcmLevel, int masterLevel)
{
    send(CommandSetOutputVolume, 0, balance, pcmLevel, masterLevel);
}

void TXaudioPlayer::SetOutputChannels(int channels)
{
    send(CommandSetOutputChannels, 0, channels);
}

void TXaudioPlayer::SetCodecEqualizer(const std::array<std::int8_t, 64> *table)
{
    if (m_exited) {
        send(CommandSetCodecEqualizer, 0);
        return;
    }
    EngineCommand command;
    command.code = CommandSetCodecEqualizer;
    if (table)
        command.equalizer = *table; // the caller's table lives only during this call
    m_engine->post(std::move(command));
}

QString TXaudioPlayer::ErrorString(int code) const
{
    return zelbar::engine::errorText(code);
}

TXaudioPlayer::Peaks TXaudioPlayer::OutputPeaks() const
{
    if (!m_engine)
        return {};
    const auto [left, right] = m_engine->peaks();
    return Peaks{left, right};
}

void TXaudioPlayer::deliver(const EngineEvent &event)
{
    if (event.generation != 0 && event.generation < m_generation)
        return; // made for an input that a later open, seek or stop has replaced
    const auto &v = event.v;
    auto u8 = [](std::int64_t x) { return static_cast<std::uint8_t>(std::clamp<std::int64_t>(x, 0, 255)); };
    auto u16 = [](std::int64_t x) { return static_cast<std::uint16_t>(std::clamp<std::int64_t>(x, 0, 65535)); };
    auto u32 = [](std::int64_t x) {
        return static_cast<std::uint32_t>(std::clamp<std::int64_t>(x, 0, 0xffffffffLL));
    };
    switch (event.kind) {
    case EngineEvent::Nack:
        if (OnNotifyNack)
            OnNotifyNack(this, u8(v[0]),
                         static_cast<std::int16_t>(std::clamp<std::int64_t>(v[1], -32768, 32767)));
        break;
    case EngineEvent::PlayerState:
        if (OnNotifyPlayerState)
            OnNotifyPlayerState(this, static_cast<int>(v[0]));
        break;
    case EngineEvent::InputDuration:
        if (OnNotifyInputDuration)
            OnNotifyInputDuration(this, u32(v[0]));
        break;
    case EngineEvent::InputPosition:
        if (OnNotifyInputPosition)
            OnNotifyInputPosition(this, u32(v[0]), u32(v[1]));
        break;
    case EngineEvent::InputTimecode:
        if (OnNotifyInputTimecode)
            OnNotifyInputTimecode(this, u8(v[0]), u8(v[1]), u8(v[2]), u8(v[3]));
        break;
    case EngineEvent::InputStreamInfo:
        if (OnNotifyInputStreamInfo)
            OnNotifyInputStreamInfo(this, u8(v[0]), u8(v[1]), u16(v[2]), u16(v[3]), u8(v[4]));
        break;
    case EngineEvent::OutputPcmLevel:
        if (OnNotifyOutputPcmLevel)
            OnNotifyOutputPcmLevel(this, u8(v[0]));
        break;
    case EngineEvent::OutputBalance:
        if (OnNotifyOutputBalance)
            OnNotifyOutputBalance(this, u8(v[0]));
        break;
    case EngineEvent::OutputVolume:
        if (OnNotifyOutputVolume)
            OnNotifyOutputVolume(this, u8(v[0]), u8(v[1]), u8(v[2]));
        break;
    }
}
