// Loads libpulse by its soname and resolves the functions the sound server's stream
// calls.
#include "engine/PulseLibrary.h"

#include "engine/LibrarySymbol.h"

#include <dlfcn.h>
#include <mutex>

namespace zelbar::engine {

// Every caller gets the same static table, and the outcome of the single load holds for the rest
// of the process: a missing library or function is not looked for again on later calls, which
// return null at once.
const PulseLibrary *pulseLibrary()
{
    // The load runs inside std::call_once, so callers on several threads at once see exactly one
    // attempt; the others block until it has finished and then read `loaded`, which call_once
    // orders after the writes made inside it.
    static std::once_flag once;
    static PulseLibrary pulse;
    static bool loaded = false;
    std::call_once(once, [] {
        // RTLD_NOW makes the loader resolve the library's own dependencies now, so a broken
        // install fails here and not at the first stream call; RTLD_LOCAL keeps its symbols from
        // being used to resolve libraries loaded later.
        void *library = ::dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        // Without the library `loaded` stays false. Below, the && chain stops at the first name
        // the library lacks, leaving `loaded` false and the fields after it unset, which no caller
        // can reach because the function then returns null.
        if (!library)
            return;
        // The library stays loaded to the end of the process: a stream's main loop
        // thread may still be ending when its output is dropped.
        loaded = resolveSymbol(library, "pa_channel_map_init_stereo", pulse.channel_map_init_stereo) &&
                 resolveSymbol(library, "pa_context_connect", pulse.context_connect) &&
                 resolveSymbol(library, "pa_context_disconnect", pulse.context_disconnect) &&
                 resolveSymbol(library, "pa_context_get_state", pulse.context_get_state) &&
                 resolveSymbol(library, "pa_context_new", pulse.context_new) &&
                 resolveSymbol(library, "pa_context_rttime_new", pulse.context_rttime_new) &&
                 resolveSymbol(library, "pa_context_set_sink_input_volume", pulse.context_set_sink_input_volume) &&
                 resolveSymbol(library, "pa_context_set_state_callback", pulse.context_set_state_callback) &&
                 resolveSymbol(library, "pa_context_unref", pulse.context_unref) &&
                 resolveSymbol(library, "pa_cvolume_init", pulse.cvolume_init) &&
                 resolveSymbol(library, "pa_operation_cancel", pulse.operation_cancel) &&
                 resolveSymbol(library, "pa_operation_unref", pulse.operation_unref) &&
                 resolveSymbol(library, "pa_proplist_free", pulse.proplist_free) &&
                 resolveSymbol(library, "pa_proplist_new", pulse.proplist_new) &&
                 resolveSymbol(library, "pa_proplist_sets", pulse.proplist_sets) &&
                 resolveSymbol(library, "pa_rtclock_now", pulse.rtclock_now) &&
                 resolveSymbol(library, "pa_stream_connect_playback", pulse.stream_connect_playback) &&
                 resolveSymbol(library, "pa_stream_cork", pulse.stream_cork) &&
                 resolveSymbol(library, "pa_stream_disconnect", pulse.stream_disconnect) &&
                 resolveSymbol(library, "pa_stream_drain", pulse.stream_drain) &&
                 resolveSymbol(library, "pa_stream_flush", pulse.stream_flush) &&
                 resolveSymbol(library, "pa_stream_get_index", pulse.stream_get_index) &&
                 resolveSymbol(library, "pa_stream_get_latency", pulse.stream_get_latency) &&
                 resolveSymbol(library, "pa_stream_get_state", pulse.stream_get_state) &&
                 resolveSymbol(library, "pa_stream_new_with_proplist", pulse.stream_new_with_proplist) &&
                 resolveSymbol(library, "pa_stream_set_state_callback", pulse.stream_set_state_callback) &&
                 resolveSymbol(library, "pa_stream_set_write_callback", pulse.stream_set_write_callback) &&
                 resolveSymbol(library, "pa_stream_unref", pulse.stream_unref) &&
                 resolveSymbol(library, "pa_stream_writable_size", pulse.stream_writable_size) &&
                 resolveSymbol(library, "pa_stream_write", pulse.stream_write) &&
                 resolveSymbol(library, "pa_sw_volume_from_linear", pulse.sw_volume_from_linear) &&
                 resolveSymbol(library, "pa_threaded_mainloop_free", pulse.threaded_mainloop_free) &&
                 resolveSymbol(library, "pa_threaded_mainloop_get_api", pulse.threaded_mainloop_get_api) &&
                 resolveSymbol(library, "pa_threaded_mainloop_lock", pulse.threaded_mainloop_lock) &&
                 resolveSymbol(library, "pa_threaded_mainloop_new", pulse.threaded_mainloop_new) &&
                 resolveSymbol(library, "pa_threaded_mainloop_signal", pulse.threaded_mainloop_signal) &&
                 resolveSymbol(library, "pa_threaded_mainloop_start", pulse.threaded_mainloop_start) &&
                 resolveSymbol(library, "pa_threaded_mainloop_stop", pulse.threaded_mainloop_stop) &&
                 resolveSymbol(library, "pa_threaded_mainloop_unlock", pulse.threaded_mainloop_unlock) &&
                 resolveSymbol(library, "pa_threaded_mainloop_wait", pulse.threaded_mainloop_wait);
    });
    // A non-null result means every field was resolved, so code holding it may call any of them;
    // the table is static and lives to the end of the process, so the pointer never dangles.
    return loaded ? &pulse : nullptr;
}

} // namespace zelbar::engine
