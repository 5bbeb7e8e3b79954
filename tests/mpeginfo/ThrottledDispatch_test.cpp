// The throttled dispatch callback, on a clock the test moves.
#include "mpeginfo/ThrottledDispatch.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(ThrottledDispatch, DispatchesAtMostOncePerInterval)
{
    Clock::time_point now{};
    int dispatched = 0;
    const auto callback =
        zelbar::throttledDispatch([&] { ++dispatched; }, 5ms, [&] { return now; });
    // Each step: clock moved by so much, then a call; dispatches counted so far.
    struct Step {
        Clock::duration advance;
        int dispatched;
    };
    const Step steps[] = {{0ms, 1}, {0ms, 1}, {4ms, 1}, {1ms, 2}, {4999us, 2},
                          {1us, 3}, {1h, 4},  {0ms, 4}};
    for (const Step &s : steps) {
        now += s.advance;
        callback();
        EXPECT_EQ(dispatched, s.dispatched) << (now - Clock::time_point{}).count();
    }
}

TEST(ThrottledDispatch, CopiesShareTheirTimeAndAnEmptyTargetIsSkipped)
{
    Clock::time_point now{};
    int dispatched = 0;
    const auto callback = zelbar::throttledDispatch([&] { ++dispatched; }, 5ms, [&] { return now; });
    const auto copy = callback;
    callback();
    copy();
    EXPECT_EQ(dispatched, 1);
    const auto empty = zelbar::throttledDispatch(nullptr, 5ms, [&] { return now; });
    empty();
}
