// Output: opening, playing to, dropping, draining and closing one libout123 handle.
#include "engine/Output.h"

#include <out123.h>

namespace zelbar::engine {

namespace {
// Sound buffered in a libout123 device (ALSA and the like): small, so that pause,
// seek, reset and volume changes are heard quickly, yet enough to ride over a busy
// moment of the machine. Such a device cannot be corked, flushed at once or given
// its volume; the sound server's stream can, and keeps far more (PulseOutput).
constexpr double DeviceBufferSeconds = 0.08;

const QString DirectSoundName = QStringLiteral("/dev/dsound/0");
const QString WaveName = QStringLiteral("/dev/wave/0");
} // namespace

bool isKnownOutputName(const QString &outputName)
{
    return outputName == DirectSoundName || outputName == WaveName;
}

std::vector<OutputTarget> outputTargets(const QString &outputName)
{
    const QString forced = qEnvironmentVariable("ZELBAR_OUTPUT");
    if (!forced.isEmpty()) {
        // "MODULE" or "MODULE:DEVICE"; "wav:FILE" writes a WAV file.
        const qsizetype colon = forced.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return {OutputTarget{forced, QString()}};
        return {OutputTarget{forced.left(colon), forced.mid(colon + 1)}};
    }
    const OutputTarget pulse{QStringLiteral("pulse"), QString()};
    const OutputTarget alsa{QStringLiteral("alsa"), QString()};
    if (outputName == DirectSoundName)
        return {pulse, alsa};
    if (outputName == WaveName)
        return {alsa, pulse};
    return {};
}

void Output::HandleDeleter::operator()(out123_struct *h) const
{
    out123_del(h); // closes the device; a WAV file gets its final header
}

Output::Output() = default;

Output::~Output() = default;

bool Output::open(const std::vector<OutputTarget> &targets, long rate, double gainLeft, double gainRight,
                  std::function<void()> wake)
{
    close();
    for (const OutputTarget &target : targets) {
        if (target.module == QLatin1String("pulse")) {
            if (!m_pulse.open(target.device, rate, gainLeft, gainRight, wake))
                continue;
            m_live = true;
            m_target = target;
            m_rate = rate;
            return true;
        }
        std::unique_ptr<out123_struct, HandleDeleter> handle(out123_new());
        if (!handle)
            return false;
        out123_param2(handle.get(), OUT123_FLAGS, OUT123_QUIET | OUT123_KEEP_PLAYING, 0.0, nullptr);
        out123_param2(handle.get(), OUT123_DEVICEBUFFER, 0, DeviceBufferSeconds, nullptr);
        const QByteArray module = target.module.toLocal8Bit();
        const QByteArray device = target.device.toLocal8Bit();
        if (out123_open(handle.get(), module.constData(),
                        target.device.isEmpty() ? nullptr : device.constData()) != OUT123_OK)
            continue;
        if (out123_start(handle.get(), rate, 2, MPG123_ENC_SIGNED_16) != OUT123_OK)
            continue;
        long flags = 0;
        out123_getparam2(handle.get(), OUT123_PROPFLAGS, &flags, nullptr, nullptr);
        m_live = (flags & OUT123_PROP_LIVE) != 0;
        m_handle = std::move(handle);
        m_target = target;
        m_rate = rate;
        return true;
    }
    return false;
}

bool Output::play(std::int16_t *samples, std::size_t frames)
{
    if (m_pulse.isOpen())
        return m_pulse.write(samples, frames);
    if (!m_handle)
        return false;
    const size_t bytes = frames * 2 * sizeof(std::int16_t);
    if (bytes == 0)
        return true;
    return out123_play(m_handle.get(), samples, bytes) == bytes;
}

void Output::drop()
{
    m_pulse.flush();
    if (m_handle)
        out123_drop(m_handle.get());
}

void Output::drain()
{
    if (m_handle)
        out123_drain(m_handle.get());
}

std::int64_t Output::writableFrames()
{
    if (m_pulse.isOpen())
        return m_pulse.writableFrames();
    return m_handle ? std::int64_t(m_rate) : -1;
}

std::optional<std::int64_t> Output::latencyFrames()
{
    if (m_pulse.isOpen())
        return m_pulse.latencyFrames();
    return 0;
}

void Output::setPaused(bool paused)
{
    m_pulse.setCorked(paused);
}

void Output::setVolume(double gainLeft, double gainRight)
{
    m_pulse.setVolume(gainLeft, gainRight);
}

void Output::startDrain()
{
    if (m_pulse.isOpen())
        m_pulse.startDrain();
    else
        drain();
}

bool Output::drained()
{
    return !m_pulse.isOpen() || m_pulse.drained();
}

bool Output::failed()
{
    return m_pulse.isOpen() ? m_pulse.failed() : !m_handle;
}

void Output::close()
{
    m_pulse.close();
    m_handle.reset();
    m_rate = 0;
    m_live = false;
    m_target = {};
}

} // namespace zelbar::engine
