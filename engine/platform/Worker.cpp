/*
 * Runs posted jobs on one thread, oldest first, through a queue guarded by a mutex and a condition
 * variable. Post adds a job and wakes the thread. The destructor sets the stop flag, drops the
 * queue and joins, so State outlives the thread that uses it by raw pointer.
 */
#include "engine/platform/Worker.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace hb {

struct Worker::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> jobs;
    bool stopping = false;
    std::thread thread;

    void Run() {
        // Below the frame's threads: on a busy machine the jobs wait, not the frame.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !jobs.empty(); });
                if (stopping) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs unlocked, so Post does not wait for a long job.
            job();
        }
    }
};

Worker::Worker() : s_(std::make_unique<State>()) {
    s_->thread = std::thread([state = s_.get()] { state->Run(); });
}

Worker::~Worker() {
    {
        std::lock_guard lock(s_->mutex);
        s_->stopping = true;
        s_->jobs.clear();
    }
    s_->wake.notify_one();
    // Joined after the lock is released: the thread needs the mutex to wake up and see `stopping`.
    s_->thread.join();
}

void Worker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(s_->mutex);
        s_->jobs.push_back(std::move(job));
    }
    s_->wake.notify_one();
}

void Worker::Pump() {}

}  // namespace hb
