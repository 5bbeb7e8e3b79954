#pragma once
// Looking up one function of a library the engine loads at first use (libcurl for
// network streams, libpulse for the sound server), so that neither is linked into
// every start of the program.
#include <dlfcn.h>

namespace zelbar::engine {

// Sets `function` to the library's symbol `name`; false when the library lacks it.
template <typename F> bool resolveSymbol(void *library, const char *name, F &function)
{
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}

} // namespace zelbar::engine
