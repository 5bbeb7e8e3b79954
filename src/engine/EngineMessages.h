#pragma once
// The two kinds of message that cross between the component (GUI thread) and the
// engine thread: commands going in, events coming out. Both are plain values.
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace zelbar::engine {

struct EngineCommand {
    std::uint8_t code = 0;          // TXaudioPlayer::Command
    std::uint64_t generation = 0;   // input generation current when it was sent
    int a = 0, b = 0, c = 0;        // integer arguments in the order passed
    QString text;                   // text argument
    std::optional<std::array<std::int8_t, 64>> equalizer; // SetCodecEqualizer; none = off
};

struct EngineEvent {
    enum Kind : std::uint8_t {
        Nack,            // v0 command, v1 error code (as signed 16-bit)
        PlayerState,     // v0 state
        InputDuration,   // v0 seconds
        InputPosition,   // v0 offset, v1 range
        InputTimecode,   // v0 hours, v1 minutes, v2 seconds, v3 hundredths
        InputStreamInfo, // v0 level, v1 layer, v2 kbit/s, v3 Hz, v4 mode
        OutputPcmLevel,  // v0 level
        OutputBalance,   // v0 balance
        OutputVolume,    // v0 master, v1 pcm level, v2 balance
    };
    Kind kind = Nack;
    // Generation of the input the event belongs to; 0 for events that are always
    // delivered (volume echoes, refusals of output commands).
    std::uint64_t generation = 0;
    std::array<std::int64_t, 5> v{};
};

} // namespace zelbar::engine
