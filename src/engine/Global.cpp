// The engine's start-up that runs once per program: libcurl and the sound server's
// latency.
#include "engine/XaudioPlayer.h"

namespace zelbar::engine {

void initGlobal()
{
    // Nothing process-wide is set any more: libcurl is loaded and set up when the
    // first network stream opens (CurlLibrary), and the sound server's stream asks
    // for its own buffer (PulseOutput) instead of the PULSE_LATENCY_MSEC that a
    // libpulse client reads from the environment; a value the user sets there still
    // wins over the stream's own.
}

} // namespace zelbar::engine
