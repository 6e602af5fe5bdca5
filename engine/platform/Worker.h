#pragma once
// Worker: runs jobs away from the frame, one after another in the order they were posted.
// On the desktop a thread of its own takes them, at a lower priority than the game's
// other threads; in the browser, where the game has no threads, Pump runs one job each
// time it is called (once a frame), on the main thread.
//
// A job must not touch the scene or SDL: it hands its result back through state of its
// own (an atomic flag beside the result) that the main thread reads.

#include <functional>
#include <memory>

namespace hb {

class Worker {
public:
    Worker();
    /// Waits for the job that is running, if any; the jobs not started are dropped.
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// Queues `job`. Main thread.
    void Post(std::function<void()> job);
    /// Once a frame, main thread: runs a queued job where there is no thread (else nothing).
    void Pump();

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace hb
