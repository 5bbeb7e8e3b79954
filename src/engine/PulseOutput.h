#pragma once
// PulseOutput: one playback stream on the PulseAudio server through libpulse's
// asynchronous API (a threaded main loop of its own, a context and a stream) for
// signed 16-bit stereo. The stream keeps a large buffer on the server, so that the
// caller and the server wake only a few times a second; what it holds is still
// changed at once when asked: pause corks the stream (nothing is lost), drop flushes
// it, and the volume is the stream's volume on the server, which applies to what is
// already buffered.
//
// Every method is called from one thread (the engine thread). Writes never block:
// writableFrames() tells how much the stream takes now, and the wake function given
// to open() is called (from libpulse's thread) when that grows, when a drain is over
// and when the stream or the connection fails; the caller waits for it. Every wait on
// the server inside this class is bounded by a time-out.
//
// Threading: libpulse's objects are used only under the main loop's lock; its
// callbacks run on the main loop's thread with that lock held, and only set the flags
// below and call the wake function (which must not take that lock).
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;

namespace zelbar::engine {

class PulseOutput
{
public:
    // The stream's buffer on the server, and the part of it that must be free before
    // the server asks for more.
    static constexpr int BufferMs = 1000;
    static constexpr int RequestMs = 250;

    PulseOutput();
    ~PulseOutput();
    PulseOutput(const PulseOutput &) = delete;
    PulseOutput &operator=(const PulseOutput &) = delete;

    // Connects to the server (the default one, or PULSE_SERVER's) and opens a stream
    // to `sink` (empty: the default sink) at `rate` with the given channel gains.
    // False when there is no server or it refuses, within six seconds at most.
    bool open(const QString &sink, long rate, double gainLeft, double gainRight, std::function<void()> wake);
    void close();
    bool isOpen() const { return m_loop != nullptr; }

    // Frames the stream takes now; -1 once the stream or the server failed.
    std::int64_t writableFrames();
    // Queues interleaved stereo frames; false when the stream failed.
    bool write(const std::int16_t *samples, std::size_t frames);
    // Frames given that are not heard yet (the stream's buffer and the sink's), when
    // the server has told.
    std::optional<std::int64_t> latencyFrames();

    // Drops what the stream holds (and a drain under way).
    void flush();
    void setCorked(bool corked);
    void setVolume(double gainLeft, double gainRight);
    // Asks the server to play out what it holds; drained() turns true once it has.
    void startDrain();
    bool drained();
    bool failed();

private:
    static void contextState(pa_context *context, void *self);
    static void streamState(pa_stream *stream, void *self);
    static void streamWrite(pa_stream *stream, std::size_t bytes, void *self);
    static void drainDone(pa_stream *stream, int success, void *self);
    void wake();
    template <typename Ready>
    bool waitUntil(Ready ready, int timeoutMs);
    void cancelDrain();

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr;
    pa_operation *m_drain = nullptr;
    std::function<void()> m_wake;
    long m_rate = 0;
    bool m_corked = false;
    // Set by the callbacks, under the main loop's lock.
    bool m_failed = false;
    bool m_drained = false;
};

} // namespace zelbar::engine
