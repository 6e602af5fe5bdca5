/*
 * Stores coroutines in reusable slots and resumes them when the wait they asked for is over. Start
 * runs a task to its first suspension; Resume then frees the slot or passes it to Enqueue, which
 * files it in one of three queues. The World's step calls drain these through RunQueue, and
 * whatever suspends again is queued anew. Queues and ids name a slot together with its generation,
 * so an entry left behind by a stopped coroutine is skipped when met rather than searched for and
 * removed.
 */
#include "engine/Scheduler.h"

#include <exception>
#include <string>

#include "engine/Assert.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Log.h"

namespace hb {

namespace {

// See Coroutine.h: waits written in decimal seconds meet frames written in decimal seconds.
constexpr double kTimeEpsilon = 1e-5;

// Generation 2 in slot 3 gives 0x0000000200000003. Generations start at 1 and skip 0, so an id is
// never 0, the value Start returns for a refusal.
CoroutineId MakeId(uint32_t slot, uint32_t generation) {
    return (static_cast<uint64_t>(generation) << 32) | slot;
}

}  // namespace

Scheduler::~Scheduler() {
    // Components stop their coroutines as they go; whatever is left has no owner.
    for (Record& r : records_)
        if (r.inUse && r.root) std::exchange(r.root, {}).destroy();
}

CoroutineId Scheduler::Start(Component& owner, Task task) {
    if (!task.Valid() || owner.IsDestroyRequested()) return 0;
    if (!owner.GetObject().IsActiveInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the object '" + owner.GetObject().GetName() +
                   "' is inactive");
        return 0;
    }
    const uint32_t slot = Allocate(owner, task.Release());
    const CoroutineId id = MakeId(slot, records_[slot].generation);
    World::CallbackScope scope(world_);
    Resume(slot);
    return id;
}

// Takes the head of the free list or grows records_, then links the slot in at the front of the
// owner's list, so StopAll meets the newest coroutine first.
uint32_t Scheduler::Allocate(Component& owner, Task::Handle root) {
    uint32_t slot;
    if (freeHead_ != kNone) {
        slot = freeHead_;
        freeHead_ = records_[slot].nextOfOwner;
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r.root = root;
    r.root.promise().innermost = root;
    r.owner = &owner;
    r.inUse = true;
    r.running = false;
    r.stopRequested = false;
    r.prevOfOwner = kNone;
    r.nextOfOwner = owner.firstCoroutine_;
    if (owner.firstCoroutine_ != kNone) records_[owner.firstCoroutine_].prevOfOwner = slot;
    owner.firstCoroutine_ = slot;
    ++live_;
    return slot;
}

void Scheduler::Free(uint32_t slot) {
    Record& r = records_[slot];
    const Task::Handle frame = r.root;
    if (r.prevOfOwner != kNone)
        records_[r.prevOfOwner].nextOfOwner = r.nextOfOwner;
    else
        r.owner->firstCoroutine_ = r.nextOfOwner;
    if (r.nextOfOwner != kNone) records_[r.nextOfOwner].prevOfOwner = r.prevOfOwner;
    r.root = {};
    r.owner = nullptr;
    r.inUse = false;
    r.running = false;
    r.stopRequested = false;
    // The new generation makes the ids and queue entries that name this slot stale at once. A wrap
    // to 0 becomes 1 to keep ids nonzero.
    r.generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
    r.prevOfOwner = kNone;
    r.nextOfOwner = freeHead_;
    freeHead_ = slot;
    --live_;
    // Last: the frame's destructors may start or stop coroutines themselves.
    frame.destroy();
}

void Scheduler::Resume(uint32_t slot) {
    {
        Record& r = records_[slot];
        r.running = true;
        Task::promise_type& p = r.root.promise();
        // Cleared first, so a suspension that sets no wait reaches the None case in Enqueue
        // instead of repeating the previous wait.
        p.waitKind = WaitKind::None;
        // Execution continues in the innermost task, while completion and the exception are read
        // from root below.
        const Task::Handle innermost = p.innermost;
        innermost.resume();
    }
    Record& r = records_[slot];  // the coroutine may have started others: the list may have moved
    r.running = false;
    if (r.root.done()) {
        if (std::exception_ptr thrown = r.root.promise().exception) {
            std::string what = "unknown exception";
            try {
                std::rethrow_exception(thrown);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            Log::Error("Coroutine on '" + r.owner->GetObject().GetName() +
                       "' ended by an exception: " + what);
        }
        Free(slot);
        return;
    }
    // Set by StopSlot while the coroutine was on the stack; only now that it is suspended can its
    // frame be destroyed.
    if (r.stopRequested) {
        Free(slot);
        return;
    }
    Enqueue(slot);
}

void Scheduler::Enqueue(uint32_t slot) {
    Record& r = records_[slot];
    const Task::promise_type& p = r.root.promise();
    const Time& time = world_.GetTime();
    r.waitFrame = time.frameCount;
    const Entry entry{slot, r.generation};
    switch (p.waitKind) {
        case WaitKind::Seconds:
            r.resumeAt = time.time + p.waitSeconds;
            frameQueue_.push_back(entry);
            break;
        case WaitKind::NextFrame:
            r.resumeAt = time.time;
            frameQueue_.push_back(entry);
            break;
        case WaitKind::EndOfFrame:
            endOfFrameQueue_.push_back(entry);
            break;
        case WaitKind::NextFixedStep:
            fixedQueue_.push_back(entry);
            break;
        case WaitKind::None:
            HB_ASSERT(false, "a coroutine suspended without saying what it waits for");
            Free(slot);
            break;
    }
}

void Scheduler::StopSlot(uint32_t slot) {
    Record& r = records_[slot];
    if (r.running) {
        r.stopRequested = true;  // it ends at its next wait; its frame is in use right now
        return;
    }
    Free(slot);
}

void Scheduler::Stop(Component& owner, CoroutineId id) {
    const auto slot = static_cast<uint32_t>(id & 0xFFFFFFFFu);
    const auto generation = static_cast<uint32_t>(id >> 32);
    if (id == 0 || slot >= records_.size()) return;
    const Record& r = records_[slot];
    if (!r.inUse || r.generation != generation || r.owner != &owner) return;
    World::CallbackScope scope(world_, true);  // the frame's destructors are game code
    StopSlot(slot);
}

void Scheduler::StopAll(Component& owner) {
    if (owner.firstCoroutine_ == kNone) return;
    std::vector<Entry> mine;
    // Entries are copied first because freeing a slot rewrites the links being walked, and a
    // frame's destructors may stop further coroutines; IsCurrent skips those.
    for (uint32_t s = owner.firstCoroutine_; s != kNone; s = records_[s].nextOfOwner)
        mine.push_back({s, records_[s].generation});
    World::CallbackScope scope(world_, true);
    for (const Entry& e : mine)
        if (IsCurrent(e)) StopSlot(e.slot);
}

void Scheduler::RunQueue(std::vector<Entry>& queue, std::vector<Entry>& scratch, bool frameStep) {
    scratch.swap(queue);  // what suspends from here on waits for the next step
    const Time& time = world_.GetTime();
    for (const Entry e : scratch) {
        if (!IsCurrent(e)) continue;  // stopped meanwhile
        const Record& r = records_[e.slot];
        // The frame check holds a wait begun in this frame's Update back to the next one, even for
        // zero seconds. The epsilon absorbs rounding: with resumeAt 1.1, a frame at 1.099995 is
        // due, since adding 0.00001 gives 1.100005. The fixed and end-of-frame queues have no such
        // test.
        const bool due =
            !frameStep || (r.waitFrame < time.frameCount && time.time + kTimeEpsilon >= r.resumeAt);
        // A kept entry retains its old waitFrame and resumeAt. A coroutine whose owner is to be
        // destroyed is not resumed; it stays queued until it is stopped.
        if (!due || r.owner->IsDestroyRequested()) {
            queue.push_back(e);
            continue;
        }
        Resume(e.slot);
    }
    scratch.clear();
}

void Scheduler::RunFixedStep() {
    RunQueue(fixedQueue_, fixedScratch_, false);
}
void Scheduler::RunFrameStep() {
    RunQueue(frameQueue_, frameScratch_, true);
}
void Scheduler::RunEndOfFrame() {
    RunQueue(endOfFrameQueue_, endOfFrameScratch_, false);
}

}  // namespace hb
