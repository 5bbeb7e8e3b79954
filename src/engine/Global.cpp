// The engine's start-up that runs once per program: libcurl and the sound server's
// latency.
#include "engine/XaudioPlayer.h"

#include <cstdlib>
#include <mutex>

namespace zelbar::engine {

void initGlobal()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The sound server's buffer for this program: short, so that pause, volume
        // and seeks are heard within a fraction of a second. A value the user set wins.
        ::setenv("PULSE_LATENCY_MSEC", "100", 0);
    });
}

} // namespace zelbar::engine
