#include "engine/XaudioPlayer.h"

#include <curl/curl.h>

#include <mutex>

namespace zelbar::engine {

void initGlobal()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace zelbar::engine
