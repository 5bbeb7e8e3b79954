#pragma once
// Output: where the engine's signed 16-bit stereo goes. The "pulse" module is the
// engine's own stream on the PulseAudio server (PulseOutput); every other module
// ("alsa", "wav", "test", ...) is one libout123 handle. The device is chosen by an
// ordered list of candidates (module and device name); the first that opens and
// accepts the format wins.
//
// The two kinds are driven differently. A libout123 output blocks in play() while
// the device is full, and plays out what it holds when writing stops. The sound
// server's stream (queued() true) holds about a second and never blocks: the engine
// writes what writableFrames() allows and waits for the wake function; pause corks
// it, drain is started and then awaited, the channel gains are its volume on the
// server, and latencyFrames() tells how much of what was written is still to be heard.
#include "engine/PulseOutput.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct out123_struct;

namespace zelbar::engine {

struct OutputTarget {
    QString module;  // libout123 module: "pulse", "alsa", "wav", "test", ...
    QString device;  // device or file name; empty for the module's default
    bool operator==(const OutputTarget &o) const { return module == o.module && device == o.device; }
};

// The candidates for an output name ("/dev/dsound/0", "/dev/wave/0"), or for the
// value of ZELBAR_OUTPUT when that is set. Empty for an unknown name.
std::vector<OutputTarget> outputTargets(const QString &outputName);
bool isKnownOutputName(const QString &outputName);

class Output
{
public:
    Output();
    ~Output();
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    // Opens the first candidate that works at this rate. False when none does. The
    // gains are used by an output that applies them itself; `wake` is called from
    // another thread when a queued output can take more, has drained or failed.
    bool open(const std::vector<OutputTarget> &targets, long rate, double gainLeft = 1.0, double gainRight = 1.0,
              std::function<void()> wake = {});
    bool isOpen() const { return static_cast<bool>(m_handle) || m_pulse.isOpen(); }
    // The sound server's stream: written without blocking, and applying the gains itself.
    bool queued() const { return m_pulse.isOpen(); }
    long rate() const { return m_rate; }
    // A live device (a sound server or card) rather than a file.
    bool isLive() const { return m_live; }
    const OutputTarget &target() const { return m_target; }

    // Plays interleaved stereo frames; blocks while a libout123 device is full. False
    // when the device failed.
    bool play(std::int16_t *samples, std::size_t frames);
    // Drops what the device has buffered and not yet played.
    void drop();
    // Waits until what was given has been played (libout123 outputs).
    void drain();
    void close();

    // Queued output only (the others answer as a device that is never full and plays
    // at once): frames it takes now, -1 once it failed;
    std::int64_t writableFrames();
    // frames written and not heard yet, when known;
    std::optional<std::int64_t> latencyFrames();
    // pausing keeps what it holds;
    void setPaused(bool paused);
    void setVolume(double gainLeft, double gainRight);
    // playing out what it holds: started, then asked until it is over (or failed).
    void startDrain();
    bool drained();
    bool failed();

private:
    struct HandleDeleter {
        void operator()(out123_struct *h) const;
    };
    std::unique_ptr<out123_struct, HandleDeleter> m_handle;
    PulseOutput m_pulse;
    OutputTarget m_target;
    long m_rate = 0;
    bool m_live = false;
};

} // namespace zelbar::engine
