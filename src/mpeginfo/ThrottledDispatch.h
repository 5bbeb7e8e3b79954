#pragma once
// throttledDispatch: a ProcessPendingMessages callback for TMPEGAudio that hands the
// program's event processing on at most once per interval. A scan calls the callback
// once for every 300 bytes read, a thousand times through a 300 KB ID3v2 picture;
// processing the events of an idle GUI costs a few microseconds each time, so calling
// it every time would add milliseconds to every such file. Through this wrapper a call
// costs one clock reading, and waiting input is still handled every few milliseconds.
// The first call always dispatches.
//
//     MpegInfo.ProcessPendingMessages =
//         zelbar::throttledDispatch([] { QCoreApplication::processEvents(); });
#include <chrono>
#include <functional>

namespace zelbar {

std::function<void()> throttledDispatch(
    std::function<void()> dispatch,
    std::chrono::steady_clock::duration interval = std::chrono::milliseconds(5),
    std::function<std::chrono::steady_clock::time_point()> clock = std::chrono::steady_clock::now);

} // namespace zelbar
