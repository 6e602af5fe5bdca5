#pragma once
// MainThreadQueue: work posted from any thread (HTTP completions, mostly) and run on
// the main thread at the start of the next frame, in the order it was posted.

#include <functional>
#include <mutex>
#include <vector>

namespace hb {

class MainThreadQueue {
public:
    /// Thread-safe. `work` runs on the main thread at the next Pump.
    void Post(std::function<void()> work);
    /// Main thread only (frame step 1). Runs everything posted before the call, in
    /// order; work posted meanwhile waits for the next Pump. An exception thrown by
    /// one piece of work is logged and the rest still runs.
    void Pump();
    /// Thread-safe. Work posted and not yet run.
    size_t PendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace hb
