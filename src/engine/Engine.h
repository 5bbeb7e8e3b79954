#pragma once
// Engine: the state machine that the engine thread runs. It owns the input (a
// decoder, and for a stream its source), the sound shaper and the output, and
// answers every command. Everything here runs on the engine thread only.
#include "engine/Decoder.h"
#include "engine/EngineMessages.h"
#include "engine/Output.h"
#include "engine/SoundShaper.h"
#include "engine/StreamSource.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace zelbar::engine {

class EngineThread;

class Engine
{
public:
    explicit Engine(EngineThread &thread);
    ~Engine();

    // Runs until Exit.
    void run();

private:
    struct Input {
        QString location;
        bool stream = false;
        std::unique_ptr<Decoder> decoder;
        std::unique_ptr<StreamSource> source;
        bool ready = false;       // format known and announced
        bool heard = false;       // some of it reached the output
        std::uint8_t openCommand = 0; // whose refusal reports a failed open
        std::int64_t lengthFrames = -1;
        std::int64_t streamFrames = 0; // frames played of a stream
        std::int64_t fedBytes = 0;     // bytes given to the decoder before it was ready
    };

    void handle(const EngineCommand &command);
    void play(const EngineCommand &command);
    void pause();
    void stop();
    void seek(int offset, int range);
    void open(const QString &location);
    void setOutputName(const QString &name);
    void setOutputVolume(int balance, int pcmLevel, int masterLevel);
    void registerModule(const QString &text);
    void setEnvironment(const QString &name, int value);

    void startStream(std::uint8_t openCommand);
    void pumpOpening();
    void playChunk();
    // The queued output: waits for room (or a command), then the time code follows.
    void waitForOutput(int waitMs);
    // Brings the heard timeline up to what the queued output tells of its latency.
    void followOutput();
    // A drain's wait starts again from now: the end is told once the sink has played
    // what it holds, or at the latest after the stream's buffer and a slack.
    void restartDrainWait();
    void awaitDrain();
    void finishEnd();
    // Drops what the output holds; what is heard next is the input where it stands.
    void dropOutput();
    void closeOutput();
    std::int64_t writtenInputFrame() const;
    // Gives the decoder what the source holds; false when the source is done and empty.
    bool feedDecoder(int waitMs, std::size_t *fed = nullptr);
    void announce();
    void endOfStream();
    void stopOnOutputFailure(int error);
    bool ensureOutput(long rate);
    void releaseLiveOutput();

    void setState(int state);
    void nack(std::uint8_t command, int error, bool ofInput);
    void tick(bool force);
    void sendEvent(EngineEvent::Kind kind, bool ofInput, std::initializer_list<std::int64_t> values);

    bool opening() const { return m_input && m_input->stream && m_input->source && !m_input->ready; }

    EngineThread &m_thread;
    std::uint64_t m_generation = 0;
    bool m_exit = false;
    int m_state = 0;
    bool m_playWhenReady = false;
    // The end of the input was reached and the queued output is playing out what it
    // holds: first until the server has taken it all (m_output.drained()), then until
    // the sink has played it (m_heardBy), at the latest by m_drainDeadline.
    bool m_draining = false;
    std::optional<std::chrono::steady_clock::time_point> m_heardBy;
    std::chrono::steady_clock::time_point m_drainDeadline;
    std::unique_ptr<Input> m_input;
    Output m_output;
    QString m_outputName = QStringLiteral("/dev/dsound/0");
    SoundShaper m_shaper;
    std::optional<EqualizerTable> m_equalizer;
    StreamTimeouts m_timeouts;
    std::vector<std::int16_t> m_pcm;
    std::vector<unsigned char> m_bytes;
    std::chrono::steady_clock::time_point m_lastTick;
    std::chrono::steady_clock::time_point m_lastPeaks;
};

} // namespace zelbar::engine
