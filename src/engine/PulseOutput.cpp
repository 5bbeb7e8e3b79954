#include "engine/PulseOutput.h"

#include "engine/PulseLibrary.h"

#include <chrono>

namespace zelbar::engine {

namespace {
// The library is there whenever a main loop is: open() makes the loop only once the
// library has loaded, and every other call needs the loop.
const PulseLibrary &pa()
{
    return *pulseLibrary();
}

// Longest wait for the server to take the connection, and then the stream: the
// engine thread takes no command meanwhile, and a server this slow is taken as none
// (the next candidate, ALSA, is tried).
constexpr int ConnectTimeoutMs = 3000;
constexpr std::size_t FrameBytes = 2 * sizeof(std::int16_t);

// A finished or failed context or stream does not come back.
bool isFailed(pa_context_state_t s)
{
    return s == PA_CONTEXT_FAILED || s == PA_CONTEXT_TERMINATED;
}
bool isFailed(pa_stream_state_t s)
{
    return s == PA_STREAM_FAILED || s == PA_STREAM_TERMINATED;
}

pa_cvolume channelVolume(double gainLeft, double gainRight)
{
    pa_cvolume volume;
    pa().cvolume_init(&volume);
    volume.channels = 2;
    volume.values[0] = pa().sw_volume_from_linear(gainLeft);
    volume.values[1] = pa().sw_volume_from_linear(gainRight);
    return volume;
}

// Operations whose outcome nobody waits for: their order on the connection is all
// that matters.
void forget(pa_operation *operation)
{
    if (operation)
        pa().operation_unref(operation);
}

// Holds the main loop's lock for a scope.
class LoopLock
{
public:
    explicit LoopLock(pa_threaded_mainloop *loop)
        : m_loop(loop)
    {
        pa().threaded_mainloop_lock(m_loop);
    }
    ~LoopLock() { pa().threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock &) = delete;
    LoopLock &operator=(const LoopLock &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};
} // namespace

PulseOutput::PulseOutput() = default;

PulseOutput::~PulseOutput()
{
    close();
}

void PulseOutput::wake()
{
    pa().threaded_mainloop_signal(m_loop, 0);
    if (m_wake)
        m_wake();
}

void PulseOutput::contextState(pa_context *context, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    if (isFailed(pa().context_get_state(context)))
        out->m_failed = true;
    out->wake();
}

void PulseOutput::streamState(pa_stream *stream, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    if (isFailed(pa().stream_get_state(stream)))
        out->m_failed = true;
    out->wake();
}

void PulseOutput::streamWrite(pa_stream *, std::size_t, void *self)
{
    static_cast<PulseOutput *>(self)->wake();
}

void PulseOutput::drainDone(pa_stream *, int success, void *self)
{
    auto *out = static_cast<PulseOutput *>(self);
    out->m_drained = true;
    if (!success)
        out->m_failed = true;
    out->wake();
}

// Waits, with the lock held, until ready() or the time is up; a timer of the main
// loop wakes the wait at the deadline.
template <typename Ready>
bool PulseOutput::waitUntil(Ready ready, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pa_time_event *timer = pa().context_rttime_new(
        m_context, pa().rtclock_now() + pa_usec_t(timeoutMs) * PA_USEC_PER_MSEC,
        [](pa_mainloop_api *, pa_time_event *, const struct timeval *, void *loop) {
            pa().threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(loop), 0);
        },
        m_loop);
    bool ok = ready();
    while (!ok && !m_failed && std::chrono::steady_clock::now() < deadline) {
        pa().threaded_mainloop_wait(m_loop);
        ok = ready();
    }
    if (timer)
        pa().threaded_mainloop_get_api(m_loop)->time_free(timer);
    return ok;
}

bool PulseOutput::open(const QString &sink, long rate, double gainLeft, double gainRight,
                       std::function<void()> wake)
{
    close();
    if (!pulseLibrary())
        return false;
    m_loop = pa().threaded_mainloop_new();
    if (!m_loop)
        return false;
    m_rate = rate;
    m_failed = false;
    m_drained = false;
    m_corked = false;
    bool ok = false;
    {
        LoopLock lock(m_loop);
        m_context = pa().context_new(pa().threaded_mainloop_get_api(m_loop), "Zelbar");
        if (m_context) {
            pa().context_set_state_callback(m_context, &PulseOutput::contextState, this);
            if (pa().context_connect(m_context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0
                && pa().threaded_mainloop_start(m_loop) >= 0)
                ok = waitUntil([this] { return pa().context_get_state(m_context) == PA_CONTEXT_READY; },
                               ConnectTimeoutMs);
        }
        if (ok) {
            pa_sample_spec spec;
            spec.format = PA_SAMPLE_S16NE;
            spec.rate = static_cast<std::uint32_t>(rate);
            spec.channels = 2;
            pa_channel_map map;
            pa().channel_map_init_stereo(&map);
            pa_proplist *props = pa().proplist_new();
            pa().proplist_sets(props, PA_PROP_MEDIA_ROLE, "music");
            m_stream = pa().stream_new_with_proplist(m_context, "Playback", &spec, &map, props);
            pa().proplist_free(props);
            ok = m_stream != nullptr;
        }
        if (ok) {
            pa().stream_set_state_callback(m_stream, &PulseOutput::streamState, this);
            pa().stream_set_write_callback(m_stream, &PulseOutput::streamWrite, this);
            // A large buffer, refilled a quarter at a time: the server asks for sound
            // four times a second. Playing starts (and after a drop or a run dry starts
            // again) once a quarter is there.
            const auto bytes = [rate](int ms) {
                return static_cast<std::uint32_t>(rate * ms / 1000 * long(FrameBytes));
            };
            pa_buffer_attr attr;
            attr.maxlength = static_cast<std::uint32_t>(-1);
            attr.tlength = bytes(BufferMs);
            attr.prebuf = bytes(RequestMs);
            attr.minreq = bytes(RequestMs);
            attr.fragsize = static_cast<std::uint32_t>(-1);
            const pa_cvolume volume = channelVolume(gainLeft, gainRight);
            const QByteArray device = sink.toLocal8Bit();
            const auto flags = static_cast<pa_stream_flags_t>(
                PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_RELATIVE_VOLUME);
            ok = pa().stream_connect_playback(m_stream, sink.isEmpty() ? nullptr : device.constData(), &attr, flags,
                                            &volume, nullptr)
                     >= 0
                 && waitUntil([this] { return pa().stream_get_state(m_stream) == PA_STREAM_READY; },
                              ConnectTimeoutMs);
        }
        // The wake function is called only once the stream is there: the waits above
        // are for this thread alone.
        if (ok)
            m_wake = std::move(wake);
    }
    if (!ok)
        close();
    return ok;
}

void PulseOutput::close()
{
    if (!m_loop)
        return;
    {
        LoopLock lock(m_loop);
        cancelDrain();
        if (m_stream) {
            pa().stream_set_state_callback(m_stream, nullptr, nullptr);
            pa().stream_set_write_callback(m_stream, nullptr, nullptr);
            pa().stream_disconnect(m_stream);
            pa().stream_unref(m_stream);
            m_stream = nullptr;
        }
        if (m_context) {
            pa().context_set_state_callback(m_context, nullptr, nullptr);
            pa().context_disconnect(m_context);
            pa().context_unref(m_context);
            m_context = nullptr;
        }
    }
    pa().threaded_mainloop_stop(m_loop);
    pa().threaded_mainloop_free(m_loop);
    m_loop = nullptr;
    m_wake = nullptr;
    m_rate = 0;
}

std::int64_t PulseOutput::writableFrames()
{
    if (!m_loop)
        return -1;
    LoopLock lock(m_loop);
    if (m_failed)
        return -1;
    const std::size_t bytes = pa().stream_writable_size(m_stream);
    if (bytes == static_cast<std::size_t>(-1))
        return -1;
    return static_cast<std::int64_t>(bytes / FrameBytes);
}

bool PulseOutput::write(const std::int16_t *samples, std::size_t frames)
{
    if (!m_loop)
        return false;
    LoopLock lock(m_loop);
    if (m_failed)
        return false;
    if (frames == 0)
        return true;
    return pa().stream_write(m_stream, samples, frames * FrameBytes, nullptr, 0, PA_SEEK_RELATIVE) == 0;
}

std::optional<std::int64_t> PulseOutput::latencyFrames()
{
    if (!m_loop)
        return std::nullopt;
    LoopLock lock(m_loop);
    pa_usec_t usec = 0;
    int negative = 0;
    if (m_failed || pa().stream_get_latency(m_stream, &usec, &negative) != 0)
        return std::nullopt; // not told yet (just after a flush, say)
    if (negative)
        return 0;
    return static_cast<std::int64_t>(usec * pa_usec_t(m_rate) / PA_USEC_PER_SEC);
}

void PulseOutput::cancelDrain()
{
    if (m_drain) {
        pa().operation_cancel(m_drain);
        pa().operation_unref(m_drain);
        m_drain = nullptr;
    }
    m_drained = false;
}

void PulseOutput::flush()
{
    if (!m_loop)
        return;
    LoopLock lock(m_loop);
    cancelDrain();
    if (!m_failed)
        forget(pa().stream_flush(m_stream, nullptr, nullptr));
}

void PulseOutput::setCorked(bool corked)
{
    if (!m_loop || corked == m_corked)
        return;
    LoopLock lock(m_loop);
    m_corked = corked;
    if (!m_failed)
        forget(pa().stream_cork(m_stream, corked ? 1 : 0, nullptr, nullptr));
}

void PulseOutput::setVolume(double gainLeft, double gainRight)
{
    if (!m_loop)
        return;
    LoopLock lock(m_loop);
    if (m_failed)
        return;
    const pa_cvolume volume = channelVolume(gainLeft, gainRight);
    forget(pa().context_set_sink_input_volume(m_context, pa().stream_get_index(m_stream), &volume, nullptr, nullptr));
}

void PulseOutput::startDrain()
{
    if (!m_loop)
        return;
    LoopLock lock(m_loop);
    cancelDrain();
    if (!m_failed)
        m_drain = pa().stream_drain(m_stream, &PulseOutput::drainDone, this);
    if (!m_drain)
        m_failed = true;
}

bool PulseOutput::drained()
{
    if (!m_loop)
        return true;
    LoopLock lock(m_loop);
    return m_drained;
}

bool PulseOutput::failed()
{
    if (!m_loop)
        return true;
    LoopLock lock(m_loop);
    return m_failed;
}

} // namespace zelbar::engine
