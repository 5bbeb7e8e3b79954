// throttledDispatch: the clock check that lets an event dispatch through once per
// interval.
#include "mpeginfo/ThrottledDispatch.h"

#include <memory>
#include <optional>

namespace zelbar {

std::function<void()> throttledDispatch(std::function<void()> dispatch,
                                        std::chrono::steady_clock::duration interval,
                                        std::function<std::chrono::steady_clock::time_point()> clock)
{
    auto last = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    return [dispatch = std::move(dispatch), interval, clock = std::move(clock), last] {
        const auto now = clock();
        if (*last && now - **last < interval)
            return;
        *last = now;
        if (dispatch)
            dispatch();
    };
}

} // namespace zelbar
