#pragma once
// Output: one libout123 handle playing signed 16-bit stereo. The device is chosen by
// an ordered list of candidates (module and device name); the first that opens and
// accepts the format wins.
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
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

    // Opens the first candidate that works at this rate. False when none does.
    bool open(const std::vector<OutputTarget> &targets, long rate);
    bool isOpen() const { return static_cast<bool>(m_handle); }
    long rate() const { return m_rate; }
    // A live device (a sound server or card) rather than a file.
    bool isLive() const { return m_live; }
    const OutputTarget &target() const { return m_target; }

    // Plays interleaved stereo frames; blocks while the device is full. False when
    // the device failed.
    bool play(std::int16_t *samples, std::size_t frames);
    // Drops what the device has buffered and not yet played.
    void drop();
    // Waits until what was given has been played.
    void drain();
    void close();

private:
    struct HandleDeleter {
        void operator()(out123_struct *h) const;
    };
    std::unique_ptr<out123_struct, HandleDeleter> m_handle;
    OutputTarget m_target;
    long m_rate = 0;
    bool m_live = false;
};

} // namespace zelbar::engine
