#pragma once
// CurlLibrary: libcurl, loaded the first time a network stream is opened. Most runs of
// the player play local files only; linked at start, the library and the TLS and
// authentication libraries it pulls in would cost every start-up milliseconds and
// megabytes of memory.
#include <curl/curl.h>

namespace zelbar::engine {

struct CurlLibrary {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_pause) easy_pause;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
};

// The library, loaded and initialised on the first call (from any thread); null when
// it is not installed or lacks a function, and then network streams cannot be opened.
const CurlLibrary *curlLibrary();

} // namespace zelbar::engine
