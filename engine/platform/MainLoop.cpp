#include "engine/platform/MainLoop.h"

#include <thread>
#include <utility>

namespace hb::MainLoop {

// Vsync is not relied on to hold the rate: the software renderer has none, and a hidden
// window may not wait either. The loop sleeps out the rest of each period instead.
void Run(Frames frames) {  // NOLINT(performance-unnecessary-value-param): the web build keeps its copy
    using Clock = std::chrono::steady_clock;
    for (;;) {
        const auto frameStart = Clock::now();
        if (!frames.frame()) break;
        if (frames.period > Clock::duration::zero())
            std::this_thread::sleep_until(frameStart + frames.period);
    }
    if (frames.finish) frames.finish();
}

}  // namespace hb::MainLoop
