/*
 * Collects work under a mutex and runs it in batches on the thread that calls Pump.
 */
#include "engine/MainThreadQueue.h"

#include <exception>
#include <string>

#include "engine/base/Log.h"

namespace hb {

void MainThreadQueue::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::Pump() {
    std::vector<std::function<void()>> running;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch lets the work run without the lock, so it can call Post itself
        // without deadlock; what it posts lands in the emptied pending_.
        running.swap(pending_);
    }
    for (auto& work : running) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main thread work threw: ") + e.what());
        } catch (...) {
            Log::Error("Main thread work threw");
        }
    }
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace hb
