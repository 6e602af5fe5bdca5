#pragma once
// Scheduler: holds every running coroutine of a World and resumes them at the frame
// steps they wait for (see Coroutine.h for the timing). Components reach it through
// StartCoroutine / StopCoroutine / StopAllCoroutines; the World drives the steps.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Coroutine.h"

namespace hb {

class Component;
class World;

class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs `task` until its first wait and keeps it if it did not finish. Returns its id
    /// (also when it already finished), or 0 when it was not started: an empty task, or
    /// an owner that is destroyed or on an inactive object (the task's frame is destroyed).
    CoroutineId Start(Component& owner, Task task);
    /// Ends the coroutine `id` of `owner`; ids that ended or belong to others are ignored.
    /// A coroutine that stops itself runs on to its next wait, then ends.
    void Stop(Component& owner, CoroutineId id);
    void StopAll(Component& owner);

    /// Frame steps, called by the World.
    void RunFixedStep();
    void RunFrameStep();
    void RunEndOfFrame();

    /// Coroutines started and not yet ended.
    size_t RunningCount() const { return live_; }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    struct Record {
        Task::Handle root;
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint32_t prevOfOwner = kNone;
        uint32_t nextOfOwner = kNone;  // also the free list link
        uint64_t waitFrame = 0;        // frame count when the wait began
        double resumeAt = 0.0;         // game time, for WaitSeconds
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
    };
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    uint32_t Allocate(Component& owner, Task::Handle root);
    void Resume(uint32_t slot);
    void Enqueue(uint32_t slot);
    void Free(uint32_t slot);
    void StopSlot(uint32_t slot);
    bool IsCurrent(Entry e) const {
        const Record& r = records_[e.slot];
        return r.inUse && r.generation == e.generation;
    }
    void RunQueue(std::vector<Entry>& queue, std::vector<Entry>& scratch, bool frameStep);

    World& world_;
    std::vector<Record> records_;
    uint32_t freeHead_ = kNone;
    size_t live_ = 0;
    std::vector<Entry> frameQueue_, endOfFrameQueue_, fixedQueue_;
    std::vector<Entry> frameScratch_, endOfFrameScratch_, fixedScratch_;
};

}  // namespace hb
