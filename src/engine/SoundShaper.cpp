// SoundShaper: the channel mode, the balance and level gains and the pitch resampling
// that decoded frames pass through.
#include "engine/SoundShaper.h"

#include <syn123.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zelbar::engine {

// The level is squared, so the curve is quadratic: level 50 gives 0.5 × 0.5 = 0.25, level 100 or
// more gives 1.0, and 0 or less gives 0.
double levelGain(int pcmLevel)
{
    const double p = std::clamp(pcmLevel, 0, 100) / 100.0;
    return p * p;
}

// The channel on the side the balance leans to stays at 1.0 and the other falls linearly. For
// example, balance 75 gives left (100 - 75) / 50 = 0.5 and right 1.0, balance 50 gives both 1.0,
// and balance 0 silences the right.
void balanceGains(int balance, double &left, double &right)
{
    const int b = std::clamp(balance, 0, 100);
    left = b <= 50 ? 1.0 : (100 - b) / 50.0;
    right = b >= 50 ? 1.0 : b / 50.0;
}

void SoundShaper::HandleDeleter::operator()(syn123_struct *h) const
{
    syn123_del(h);
}

SoundShaper::SoundShaper() = default;
SoundShaper::~SoundShaper() = default;

void SoundShaper::setVolume(int balance, int pcmLevel, int masterLevel)
{
    double left = 1.0, right = 1.0;
    balanceGains(balance, left, right);
    // The master level scales linearly over 0..255 on top of the squared PCM level. For example,
    // PCM 50 with master 127 gives 0.25 × 127 / 255 ≈ 0.125.
    const double gain = levelGain(pcmLevel) * std::clamp(masterLevel, 0, 255) / 255.0;
    m_gainLeft = left * gain;
    m_gainRight = right * gain;
}

void SoundShaper::setChannels(int mode)
{
    m_mode = std::clamp(mode, 0, 3);
}

void SoundShaper::setPitch(int pitch)
{
    m_pitch = std::clamp(pitch, 10, 2000);
}

void SoundShaper::reset()
{
    // A new setup with anything but the rates changed clears the history; dropping
    // the handle does the same more plainly.
    m_resampler.reset();
    m_resamplerRate = 0;
    m_resamplerOutputRate = 0;
    m_resamplerPitch = 0;
}

// The handle is made lazily and set up again only when the input rate, output rate or pitch
// differs from the last successful setup. A failed setup drops the handle, so the next call starts
// from a new one.
bool SoundShaper::setupResampler(long rate, long outputRate)
{
    if (!m_resampler) {
        int err = 0;
        m_resampler.reset(syn123_new(rate, 2, MPG123_ENC_FLOAT_32, 0, &err));
        if (!m_resampler)
            return false;
        // A new handle has had no setup, so the stored rate is zeroed. This makes the cache check
        // below fail even when the stored values still match an earlier setup.
        m_resamplerRate = 0;
    }
    if (m_resamplerRate == rate && m_resamplerOutputRate == outputRate && m_resamplerPitch == m_pitch)
        return true;
    // Taking input frames as if they were at rate*pitch/1000 and resampling them to the
    // output's rate makes the sound pitch/1000 times as fast.
    if (syn123_setup_resample(m_resampler.get(), rate * m_pitch, outputRate * 1000L, 2, 0, 1) != SYN123_OK) {
        m_resampler.reset();
        return false;
    }
    m_resamplerRate = rate;
    m_resamplerOutputRate = outputRate;
    m_resamplerPitch = m_pitch;
    return true;
}

namespace {
// Rounds to the nearest integer and clamps to the 16-bit range, so gain or resampler overshoot
// saturates instead of wrapping.
inline std::int16_t toSample(double x)
{
    const long v = std::lround(x);
    return static_cast<std::int16_t>(std::clamp<long>(v, -32768, 32767));
}

} // namespace

// The absolute value of -32768 is 32768, hence the cap at 32767. Zero frames give 0 for both
// channels.
void measurePeaks(const std::int16_t *s, std::size_t frames, int &left, int &right)
{
    int l = 0, r = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        l = std::max(l, std::abs(int(s[2 * i])));
        r = std::max(r, std::abs(int(s[2 * i + 1])));
    }
    left = std::min(l, 32767);
    right = std::min(r, 32767);
}

ShapedSound SoundShaper::process(std::int16_t *input, std::size_t frames, long rate, long outputRate,
                                 bool measure)
{
    ShapedSound out;
    // When the output applies the gains, the samples are scaled by 1.0 so the gains are not
    // applied twice.
    const double gainLeft = m_gainAtOutput ? 1.0 : m_gainLeft;
    const double gainRight = m_gainAtOutput ? 1.0 : m_gainRight;
    // The gains are compared exactly, so only balance 50, PCM level 100 and master level 255 (or
    // gains at the output) pass the samples on untouched.
    const bool unity = gainLeft == 1.0 && gainRight == 1.0 && m_mode == 0;
    // No resampling is needed here. An existing resampler is dropped so its history cannot leak
    // into a later pitched stretch.
    if (m_pitch == 1000 && rate == outputRate) {
        if (m_resampler)
            reset();
        if (unity) {
            // The result aliases the caller's buffer, which must stay alive while it is used.
            out.samples = input;
            out.frames = frames;
        } else {
            m_shaped.resize(frames * 2);
            for (std::size_t i = 0; i < frames; ++i) {
                double l = input[2 * i], r = input[2 * i + 1];
                switch (m_mode) {
                case 1: r = l; break;
                case 2: l = r; break;
                // Averaging instead of summing keeps the mono mix within the 16-bit range.
                case 3: l = r = (l + r) * 0.5; break;
                default: break;
                }
                m_shaped[2 * i] = toSample(l * gainLeft);
                m_shaped[2 * i + 1] = toSample(r * gainRight);
            }
            out.samples = m_shaped.data();
            out.frames = frames;
        }
        if (measure)
            measurePeaks(out.samples, out.frames, out.peakLeft, out.peakRight);
        return out;
    }

    // On failure the result has zero frames and a null sample pointer.
    if (!setupResampler(rate, outputRate))
        return out; // no resampler: nothing can be played at this pitch
    m_in.resize(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        float l = input[2 * i], r = input[2 * i + 1];
        switch (m_mode) {
        case 1: r = l; break;
        case 2: l = r; break;
        case 3: l = r = (l + r) * 0.5f; break;
        default: break;
        }
        // Samples are scaled to about -1..1 to match the resampler's 32-bit float encoding.
        m_in[2 * i] = l * float(gainLeft) / 32768.0f;
        m_in[2 * i + 1] = r * float(gainRight) / 32768.0f;
    }
    // Sizes the output for the frame count the library predicts for this many input frames at this
    // ratio, plus one frame.
    const std::size_t capacity = syn123_resample_count(rate * m_pitch, outputRate * 1000L, frames) + 1;
    m_out.resize(capacity * 2);
    const std::size_t produced = syn123_resample(m_resampler.get(), m_out.data(), m_in.data(), frames);
    m_shaped.resize(produced * 2);
    for (std::size_t i = 0; i < produced * 2; ++i)
        m_shaped[i] = toSample(double(m_out[i]) * 32768.0);
    out.samples = m_shaped.data();
    out.frames = produced;
    if (measure)
        measurePeaks(out.samples, out.frames, out.peakLeft, out.peakRight);
    return out;
}

} // namespace zelbar::engine
