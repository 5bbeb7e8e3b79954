#pragma once
// PulseLibrary: libpulse, loaded the first time the engine opens the sound server's
// stream. Linked at start, the library and the sound file, codec and system libraries
// it pulls in would cost every start-up milliseconds and megabytes of memory, also
// where the sound goes elsewhere (ALSA, a WAV file) or nothing is played.
#include <pulse/pulseaudio.h>

namespace zelbar::engine {

struct PulseLibrary {
    decltype(&::pa_channel_map_init_stereo) channel_map_init_stereo;
    decltype(&::pa_context_connect) context_connect;
    decltype(&::pa_context_disconnect) context_disconnect;
    decltype(&::pa_context_get_state) context_get_state;
    decltype(&::pa_context_new) context_new;
    decltype(&::pa_context_rttime_new) context_rttime_new;
    decltype(&::pa_context_set_sink_input_volume) context_set_sink_input_volume;
    decltype(&::pa_context_set_state_callback) context_set_state_callback;
    decltype(&::pa_context_unref) context_unref;
    decltype(&::pa_cvolume_init) cvolume_init;
    decltype(&::pa_operation_cancel) operation_cancel;
    decltype(&::pa_operation_unref) operation_unref;
    decltype(&::pa_proplist_free) proplist_free;
    decltype(&::pa_proplist_new) proplist_new;
    decltype(&::pa_proplist_sets) proplist_sets;
    decltype(&::pa_rtclock_now) rtclock_now;
    decltype(&::pa_stream_connect_playback) stream_connect_playback;
    decltype(&::pa_stream_cork) stream_cork;
    decltype(&::pa_stream_disconnect) stream_disconnect;
    decltype(&::pa_stream_drain) stream_drain;
    decltype(&::pa_stream_flush) stream_flush;
    decltype(&::pa_stream_get_index) stream_get_index;
    decltype(&::pa_stream_get_latency) stream_get_latency;
    decltype(&::pa_stream_get_state) stream_get_state;
    decltype(&::pa_stream_new_with_proplist) stream_new_with_proplist;
    decltype(&::pa_stream_set_state_callback) stream_set_state_callback;
    decltype(&::pa_stream_set_write_callback) stream_set_write_callback;
    decltype(&::pa_stream_unref) stream_unref;
    decltype(&::pa_stream_writable_size) stream_writable_size;
    decltype(&::pa_stream_write) stream_write;
    decltype(&::pa_sw_volume_from_linear) sw_volume_from_linear;
    decltype(&::pa_threaded_mainloop_free) threaded_mainloop_free;
    decltype(&::pa_threaded_mainloop_get_api) threaded_mainloop_get_api;
    decltype(&::pa_threaded_mainloop_lock) threaded_mainloop_lock;
    decltype(&::pa_threaded_mainloop_new) threaded_mainloop_new;
    decltype(&::pa_threaded_mainloop_signal) threaded_mainloop_signal;
    decltype(&::pa_threaded_mainloop_start) threaded_mainloop_start;
    decltype(&::pa_threaded_mainloop_stop) threaded_mainloop_stop;
    decltype(&::pa_threaded_mainloop_unlock) threaded_mainloop_unlock;
    decltype(&::pa_threaded_mainloop_wait) threaded_mainloop_wait;
};

// The library, loaded on the first call (from any thread); null when it is not
// installed or lacks a function, and then the sound server's stream cannot be opened.
const PulseLibrary *pulseLibrary();

} // namespace zelbar::engine
