#include "engine/platform/Worker.h"

#include <deque>
#include <utility>

namespace hb {

// The page has no threads: the jobs run on the main thread, one a frame.
struct Worker::State {
    std::deque<std::function<void()>> jobs;
};

Worker::Worker() : s_(std::make_unique<State>()) {}

Worker::~Worker() = default;

void Worker::Post(std::function<void()> job) {
    s_->jobs.push_back(std::move(job));
}

void Worker::Pump() {
    if (s_->jobs.empty()) return;
    std::function<void()> job = std::move(s_->jobs.front());
    s_->jobs.pop_front();
    job();
}

}  // namespace hb
