// Loads libcurl by its soname and resolves the functions the stream sources call.
#include "engine/CurlLibrary.h"

#include "engine/LibrarySymbol.h"

#include <dlfcn.h>
#include <mutex>

namespace zelbar::engine {

// Loading happens once per process under std::call_once, so callers on several threads wait for
// the first one and then all get the same result. It is null when dlopen fails, a symbol is
// missing, or curl_global_init does not return CURLE_OK.
const CurlLibrary *curlLibrary()
{
    static std::once_flag once;
    static CurlLibrary curl;
    static bool loaded = false;
    std::call_once(once, [] {
        // RTLD_NOW binds every symbol at load, so a broken install fails here rather than in a
        // later call; RTLD_LOCAL keeps libcurl's symbols out of the process-wide namespace.
        void *library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        // The init function is called only once, below, so it is kept out of the struct.
        decltype(&::curl_global_init) global_init = nullptr;
        // The && chain stops at the first symbol not found, leaving all false.
        const bool all = resolveSymbol(library, "curl_global_init", global_init) &&
                         resolveSymbol(library, "curl_easy_init", curl.easy_init) &&
                         resolveSymbol(library, "curl_easy_setopt", curl.easy_setopt) &&
                         resolveSymbol(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                         resolveSymbol(library, "curl_easy_pause", curl.easy_pause) &&
                         resolveSymbol(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                         resolveSymbol(library, "curl_multi_init", curl.multi_init) &&
                         resolveSymbol(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                         resolveSymbol(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                         resolveSymbol(library, "curl_multi_perform", curl.multi_perform) &&
                         resolveSymbol(library, "curl_multi_poll", curl.multi_poll) &&
                         resolveSymbol(library, "curl_multi_info_read", curl.multi_info_read) &&
                         resolveSymbol(library, "curl_multi_cleanup", curl.multi_cleanup);
        // The library stays loaded to the end of the process: handles may outlive
        // any one stream.
        loaded = all && global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
    // A failed load is never retried: every later call returns null.
    return loaded ? &curl : nullptr;
}

} // namespace zelbar::engine
