#pragma once
// SoundShaper: turns decoded stereo frames into what the output plays: the channel
// mode, then the balance and level gains (see XaudioPlayer.h for the curves), then
// the pitch (a change of speed through the libsyn123 resampler), which also brings
// the sound to the output's rate when that differs from the input's. At full level,
// centre balance, stereo, normal pitch and equal rates it hands the samples on
// untouched.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct syn123_struct;

namespace zelbar::engine {

struct ShapedSound {
    std::int16_t *samples = nullptr; // interleaved stereo
    std::size_t frames = 0;
    int peakLeft = 0;  // 0..32767
    int peakRight = 0;
};

// The gain of a PCM level 0..100 (values above count as 100, below as 0).
double levelGain(int pcmLevel);
// Gains of the left and right channel for a balance 0..100.
void balanceGains(int balance, double &left, double &right);
// The largest magnitude of each channel of interleaved stereo frames (0..32767).
void measurePeaks(const std::int16_t *samples, std::size_t frames, int &left, int &right);

class SoundShaper
{
public:
    SoundShaper();
    ~SoundShaper();
    SoundShaper(const SoundShaper &) = delete;
    SoundShaper &operator=(const SoundShaper &) = delete;

    void setVolume(int balance, int pcmLevel, int masterLevel);
    double gainLeft() const { return m_gainLeft; }
    double gainRight() const { return m_gainRight; }
    // True: the output applies the gains, the samples are not scaled by them.
    void setGainAtOutput(bool atOutput) { m_gainAtOutput = atOutput; }
    void setChannels(int mode); // 0 stereo, 1 mono left, 2 mono right, 3 mono mix
    void setPitch(int pitch);   // 10..2000, 1000 normal
    int pitch() const { return m_pitch; }
    // Forgets the resampler's history (after a seek or a drop).
    void reset();

    // Shapes frames of the input rate for an output at outputRate. The result points
    // into `input` when nothing changes the sound, else into a buffer of the shaper
    // valid until the next call. The peaks are measured only when asked for.
    ShapedSound process(std::int16_t *input, std::size_t frames, long rate, long outputRate,
                        bool measure = true);

private:
    struct HandleDeleter {
        void operator()(syn123_struct *h) const;
    };
    bool setupResampler(long rate, long outputRate);

    double m_gainLeft = 1.0, m_gainRight = 1.0;
    bool m_gainAtOutput = false;
    int m_mode = 0;
    int m_pitch = 1000;
    std::unique_ptr<syn123_struct, HandleDeleter> m_resampler;
    long m_resamplerRate = 0;
    long m_resamplerOutputRate = 0;
    int m_resamplerPitch = 0;
    std::vector<float> m_in, m_out;
    std::vector<std::int16_t> m_shaped;
};

} // namespace zelbar::engine
