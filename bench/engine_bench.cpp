// The sound shaper's cost per block of 1102 stereo frames (25 ms at 44100 Hz): the
// untouched path, software gain with balance, a mono mode, and the pitch resampler.
#include "engine/SoundShaper.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::vector<std::int16_t> tone(std::size_t frames)
{
    std::vector<std::int16_t> s(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        s[2 * i] = std::int16_t(12000 * std::sin(i * 0.0627));
        s[2 * i + 1] = std::int16_t(12000 * std::sin(i * 0.0913));
    }
    return s;
}

void shape(benchmark::State &state, int balance, int level, int mode, int pitch)
{
    constexpr std::size_t Frames = 1102;
    std::vector<std::int16_t> input = tone(Frames);
    zelbar::engine::SoundShaper shaper;
    shaper.setVolume(balance, level, 255);
    shaper.setChannels(mode);
    shaper.setPitch(pitch);
    for (auto _ : state) {
        const zelbar::engine::ShapedSound out = shaper.process(input.data(), Frames, 44100, 44100);
        benchmark::DoNotOptimize(out.peakLeft);
    }
    state.SetItemsProcessed(state.iterations() * Frames);
}

} // namespace

BENCHMARK_CAPTURE(shape, untouched, 50, 100, 0, 1000);
BENCHMARK_CAPTURE(shape, levelAndBalance, 30, 70, 0, 1000);
BENCHMARK_CAPTURE(shape, monoMix, 50, 100, 3, 1000);
BENCHMARK_CAPTURE(shape, pitch1500, 50, 100, 0, 1500);
BENCHMARK_CAPTURE(shape, pitch500, 50, 100, 0, 500);

BENCHMARK_MAIN();
