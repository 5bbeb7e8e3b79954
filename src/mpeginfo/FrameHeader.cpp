// MPEG audio frame headers: decoding the 32 header bits, the bit-rate and sampling-rate
// tables and the frame length.
#include "mpeginfo/MPEGAudio.h"

#include <algorithm>
#include <cmath>

namespace zelbar {

namespace {

// Sampling rates by version (1 = MPEG 1, 2 = MPEG 2, 3 = MPEG 2.5) and rate index.
constexpr std::int32_t SampleRates[3][4] = {
    {44100, 48000, 32000, 0},
    {22050, 24000, 16000, 0},
    {11025, 12000, 8000, 0},
};

// Bit rates in kbit/s by bit-rate index: MPEG 1 per layer, then the lower sampling
// frequencies (MPEG 2 and 2.5) for Layer I and for Layers II and III.
constexpr std::int32_t Mpeg1BitRates[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
};
constexpr std::int32_t LowRateBitRates[2][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
};

std::int32_t bitRateOf(std::uint8_t version, std::uint8_t layer, unsigned index)
{
    if (layer == 0)
        return 0;
    if (version == 1)
        return Mpeg1BitRates[layer - 1][index];
    return LowRateBitRates[layer == 1 ? 0 : 1][index];
}

} // namespace

bool DecodeFrameHeader(std::uint32_t h, TMPEGFileInfo &info)
{
    info.Version = 0;
    info.Layer = 0;
    info.SampleRate = 0;
    info.BitRate = 0;
    info.Mode = 0;
    info.Copyright = false;
    info.Original = false;
    info.ErrorProt = false;
    info.Padding = false;
    info.FrameLength = 0;
    if ((h & 0xFFE00000u) != 0xFFE00000u)
        return false;

    static constexpr std::uint8_t Versions[4] = {3, 0, 2, 1};
    info.Version = Versions[(h >> 19) & 3];
    if (info.Version != 0) {
        const unsigned layerBits = (h >> 17) & 3;
        info.Layer = layerBits == 0 ? 0 : static_cast<std::uint8_t>(4 - layerBits);
        info.SampleRate = SampleRates[info.Version - 1][(h >> 10) & 3];
        info.ErrorProt = (h >> 16) & 1;
        info.Copyright = (h >> 3) & 1;
        info.Original = (h >> 2) & 1;
        info.Mode = static_cast<std::uint8_t>((h >> 6) & 3);
        info.Padding = (h >> 9) & 1;
        info.BitRate = bitRateOf(info.Version, info.Layer, (h >> 12) & 15);
        if (info.BitRate == 0) {
            info.Duration = 0;
        } else {
            // A play time beyond the 16-bit field (18 hours) is shown as its maximum.
            const std::int64_t seconds =
                std::int64_t{info.FileLength} * 8 / (std::int64_t{info.BitRate} * 1000);
            info.Duration = static_cast<std::uint16_t>(std::clamp<std::int64_t>(seconds, 0, 65535));
        }
        info.FrameLength = CalcFrameLength(info.SampleRate, info.BitRate, info.Padding ? 1 : 0);
    }
    return IsValidInfo(info);
}

std::uint16_t CalcFrameLength(std::int32_t sampleRate, std::int32_t bitRate, int padding)
{
    if (sampleRate <= 0)
        return 0;
    const double length = double(bitRate) * 144000.0 / double(sampleRate) + padding;
    // Whatever the arguments, the truncated value fits 64 bits; the field keeps its low
    // 16 bits.
    return static_cast<std::uint16_t>(static_cast<std::int64_t>(std::trunc(length)));
}

bool IsValidInfo(const TMPEGFileInfo &info)
{
    return info.FileLength > 5 && info.Version > 0 && info.Layer > 0 && info.FileAge != 0 &&
           info.BitRate > 0 && info.SampleRate > 0;
}

} // namespace zelbar
