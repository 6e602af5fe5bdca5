/*
 * Owns the objects and drives them through creation, frames and destruction. New components are
 * entered in the per-callback lists on attachment, woken by RunAwakes, started by RunStarts near
 * the beginning of a frame and from then on called by RunList. A destroy request outside frames
 * and callbacks is met at once; otherwise it only marks its target, and CarryOutDestroys removes
 * it later. inFrame_ and callbackDepth_ decide between the two. The lists hold Refs, so a dead
 * entry reads as null until PruneLists drops it.
 */
#include "engine/World.h"

// Sections: current world; creation and Awake; destruction; the frame loop; finding.

#include <algorithm>
#include <utility>

#include "engine/Assert.h"
#include "engine/Camera.h"
#include "engine/CircleCollider.h"
#include "engine/GuardedCall.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/Physics.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace hb {

namespace {

World* g_current = nullptr;

// Frame lengths and fixed steps are written in decimal seconds; summing their float
// values must not lose a fixed step that is due.
constexpr double kTimeEpsilon = 1e-5;

// Pops the build stack when a build (or a run of Awakes) leaves, by return or by throw.
struct PopBuild {
    std::vector<std::vector<Ref<Component>>*>& stack;
    ~PopBuild() { stack.pop_back(); }
};

// A parent comes before its children: with A holding B and C, and B holding D, the order is A, B,
// D, C. DestroyBatch takes its OnDestroy order from this.
void CollectPreorder(Object* o, std::vector<Object*>& out) {
    out.push_back(o);
    for (Object* child : o->GetChildren()) CollectPreorder(child, out);
}

}  // namespace

// ---- current world ---------------------------------------------------------------

World::World()
    : scenes_(std::make_unique<SceneManager>(*this)),
      physics_(std::make_unique<Physics>(*this)),
      input_(std::make_unique<Input>(*this)),
      scheduler_(std::make_unique<Scheduler>(*this)),
      mainThread_(std::make_unique<MainThreadQueue>()),
      previous_(g_current) {
    g_current = this;
}

World::~World() {
    HB_ASSERT(!inFrame_, "a World must not be destroyed from inside its own frame");
    // Everything goes, surviving objects too, each with its OnDestroy. An OnDestroy that
    // keeps creating objects gets a few rounds, then the rest goes without callbacks.
    for (int round = 0; round < 8 && !objects_.empty(); ++round) {
        // The batch below takes every root, so requests still waiting are covered by it. The
        // raised depth makes a Destroy called from an OnDestroy queue up instead of starting a
        // nested batch.
        pendingObjectDestroys_.clear();
        pendingComponentDestroys_.clear();
        ++callbackDepth_;
        DestroyBatch(RootObjects());
        --callbackDepth_;
    }
    // Coroutines go before the objects because the scheduler's records point to their owners, and
    // Free writes to them.
    for (auto& o : objects_)
        for (const auto& c : o->GetAllComponents()) scheduler_->StopAll(*c);
    objects_.clear();
    if (g_current == this) g_current = previous_;
}

World& World::Current() {
    HB_ASSERT(g_current, "World::Current: no world exists");
    return *g_current;
}

World::CallbackScope::CallbackScope(World& world, bool flush) : world_(world), flush_(flush) {
    ++world_.callbackDepth_;
}

World::CallbackScope::~CallbackScope() {
    if (--world_.callbackDepth_ == 0 && flush_ && !world_.inFrame_) world_.CarryOutDestroys();
}

// ---- creation and Awake ------------------------------------------------------------

Object& World::CreateObject(std::string name, Object* parent) {
    HB_ASSERT((!parent || &parent->GetWorld() == this),
              "World::CreateObject: the parent lives in another world");
    std::unique_ptr<Object> owned(new Object(*this, std::move(name), nextSerial_++));
    Object& o = *owned;
    objects_.push_back(std::move(owned));
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.activeInHierarchy_ = parent->activeInHierarchy_;
        o.destroyRequested_ = parent->destroyRequested_;
    }
    return o;
}

Object& World::Instantiate(const Template& tmpl, Object* parent) {
    std::vector<Ref<Component>> added;
    // While this list is on top, OnComponentAttached collects components here, so they wake only
    // after build has returned. A child template instantiated by build has a list of its own, so
    // its Awakes run before the parent's.
    buildStack_.push_back(&added);
    Object* built = nullptr;
    {
        PopBuild pop{buildStack_};
        CallbackScope scope(*this);
        built = &CreateObject(tmpl.name, parent);
        if (tmpl.build) tmpl.build(*built);
    }
    RunAwakes(added);
    return *built;
}

void World::OnComponentAttached(Component& c) {
    const Ref<Component> ref(&c);
    if (c.callbacks_ & detail::kFixedUpdate) fixedUpdaters_.push_back(ref);
    if (c.callbacks_ & detail::kUpdate) updaters_.push_back(ref);
    if (c.callbacks_ & detail::kLateUpdate) lateUpdaters_.push_back(ref);
    // Entered whatever callbacks_ says: RunList calls only components with started_ set, and
    // RunStarts is what sets it.
    pendingStarts_.push_back(ref);
    if (auto* collider = dynamic_cast<CircleCollider*>(&c)) physics_->Add(*collider);
    if (dynamic_cast<Camera*>(&c)) cameras_.push_back(ref);
    if (buildStack_.empty() || buildStack_.back() == nullptr) {
        std::vector<Ref<Component>> one{ref};
        RunAwakes(one);
    } else {
        buildStack_.back()->push_back(ref);
    }
}

void World::RunAwakes(std::vector<Ref<Component>>& list) {
    buildStack_.push_back(nullptr);  // what an Awake adds wakes at once
    PopBuild pop{buildStack_};
    CallbackScope scope(*this);
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].Get();
        if (!c || c->awoken_ || c->IsDestroyRequested()) continue;
        // This flag also decides whether OnDestroy is owed: a component that never woke is removed
        // without it.
        c->awoken_ = true;
        GuardedCall(*c, "Awake", [c] { c->Awake(); });
    }
}

// ---- destruction -------------------------------------------------------------------

void World::Destroy(Object& object) {
    HB_ASSERT(&object.GetWorld() == this, "World::Destroy: the object lives in another world");
    if (object.beingDestroyed_) return;
    if (CanDestroyAtOnce()) {
        CallbackScope scope(*this, true);
        DestroyBatch({&object});
        return;
    }
    // A child marked through its parent has the flag but no entry of its own, so the flag alone
    // does not prove a duplicate. It gets an entry here, which CarryOutDestroys passes over while
    // the parent is doomed too.
    if (object.destroyRequested_ && std::any_of(pendingObjectDestroys_.begin(), pendingObjectDestroys_.end(),
                                                [&](const Ref<Object>& r) { return r.Get() == &object; }))
        return;
    MarkDestroyRequested(object);
    pendingObjectDestroys_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    HB_ASSERT(&component.GetWorld() == this, "World::Destroy: the component lives in another world");
    if (component.GetObject().beingDestroyed_) return;
    if (CanDestroyAtOnce()) {
        CallbackScope scope(*this, true);
        DestroyComponentNow(component);
        return;
    }
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    pendingComponentDestroys_.emplace_back(&component);
}

void World::MarkDestroyRequested(Object& o) {
    // Marking the whole subtree stops its Update calls for the rest of the frame and lets
    // CarryOutDestroys recognise the children of a doomed parent.
    o.destroyRequested_ = true;
    for (Object* child : o.children_) MarkDestroyRequested(*child);
}

void World::CarryOutDestroys() {
    ++callbackDepth_;
    // Repeats because an OnDestroy may ask for more. Each pass works on swapped-out lists, so
    // requests made meanwhile never change the one being walked.
    while (!pendingObjectDestroys_.empty() || !pendingComponentDestroys_.empty()) {
        std::vector<Ref<Object>> objects;
        objects.swap(pendingObjectDestroys_);
        std::vector<Object*> roots;
        for (const Ref<Object>& r : objects) {
            Object* o = r.Get();
            // A child whose parent goes too is destroyed with the parent.
            if (o && !o->beingDestroyed_ && !(o->parent_ && o->parent_->destroyRequested_))
                roots.push_back(o);
        }
        if (!roots.empty()) DestroyBatch(roots);

        // Taken after the objects: a component whose object has just gone has a dead Ref by now
        // and is skipped.
        std::vector<Ref<Component>> components;
        components.swap(pendingComponentDestroys_);
        for (const Ref<Component>& r : components)
            if (Component* c = r.Get()) DestroyComponentNow(*c);
    }
    --callbackDepth_;
    if (listsNeedPruning_) PruneLists();
}

// Destroys whole subtrees in phases: all OnDestroy calls, then coroutines, then links from
// surviving parents, then all handles, and only then the memory. Finishing each phase for the
// whole batch lets objects refer to one another until the last OnDestroy is done. No root may lie
// inside another's subtree, or its objects would be collected twice.
void World::DestroyBatch(const std::vector<Object*>& roots) {
    std::vector<Object*> all;
    for (Object* root : roots) CollectPreorder(root, all);
    for (Object* o : all) {
        o->destroyRequested_ = true;
        o->beingDestroyed_ = true;
    }
    // Parent first, components in the order they were added; every Ref into the batch
    // still answers while these run.
    for (Object* o : all) {
        // Indexed with a fresh size, since an OnDestroy may add components and move the vector.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->awoken_) continue;
            c->awoken_ = false;  // OnDestroy once
            GuardedCall(*c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    // An OnDestroy may have added children to a dying object: they go too, silently.
    all.clear();
    for (Object* root : roots) CollectPreorder(root, all);
    for (Object* o : all) {
        o->destroyRequested_ = true;
        o->beingDestroyed_ = true;
        for (const auto& c : o->components_) scheduler_->StopAll(*c);
    }
    for (Object* root : roots) {
        if (Object* parent = root->parent_; parent && !parent->beingDestroyed_) {
            auto& siblings = parent->children_;
            siblings.erase(std::find(siblings.begin(), siblings.end(), root));
        }
    }
    for (Object* o : all) {
        for (const auto& c : o->components_) c->ReleaseHandleEarly();
        o->ReleaseHandleEarly();
    }
    for (Object* o : all) {
        o->children_.clear();
        while (!o->components_.empty()) o->PopComponent();
    }
    // Survivors close up in place and keep creation order: A, B, C, D with B dying leaves A, C, D.
    // The dead are freed only after objects_ is consistent again, so code reached from an Object's
    // destructor does not meet them there.
    std::vector<std::unique_ptr<Object>> graveyard;
    graveyard.reserve(all.size());
    size_t kept = 0;
    for (auto& owned : objects_) {
        if (owned->beingDestroyed_)
            graveyard.push_back(std::move(owned));
        else
            objects_[kept++] = std::move(owned);
    }
    objects_.resize(kept);
    graveyard.clear();
    listsNeedPruning_ = true;
}

void World::DestroyComponentNow(Component& c) {
    c.destroyRequested_ = true;
    if (c.awoken_) {
        c.awoken_ = false;
        GuardedCall(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
    scheduler_->StopAll(c);
    c.ReleaseHandleEarly();
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == list.end()) return;
    // Moved out so that its destructor runs after both lists have lost the entry; componentTypes_
    // runs parallel to components_, hence the shared index.
    std::unique_ptr<Component> owned = std::move(*it);
    c.object_->componentTypes_.erase(c.object_->componentTypes_.begin() + (it - list.begin()));
    list.erase(it);
    owned.reset();
    listsNeedPruning_ = true;
}

void World::PruneLists() {
    listsNeedPruning_ = false;
    auto prune = [](std::vector<Ref<Component>>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Component>& r) { return !r; }),
                   list.end());
    };
    prune(fixedUpdaters_);
    prune(updaters_);
    prune(lateUpdaters_);
    prune(pendingStarts_);
    prune(cameras_);
}

// ---- the frame loop ----------------------------------------------------------------

void World::Frame(float deltaSeconds) {
    HB_ASSERT(!inFrame_, "World::Frame must not be called from inside a frame");
    if (inFrame_) return;
    float dt = deltaSeconds > 0.0f ? deltaSeconds : 0.0f;  // also turns NaN into 0
    dt = std::min(dt, time_.maximumDeltaTime);
    inFrame_ = true;
    time_.deltaTime = dt;
    time_.time += dt;
    ++time_.frameCount;

    input_->BeginFrame();
    mainThread_->Pump();
    RunStarts();
    if (time_.fixedDeltaTime > 0.0f) {
        // With steps of 0.02, a frame of 0.05 runs two and leaves 0.01; the next 0.05 makes 0.06
        // and runs three.
        fixedAccumulator_ += dt;
        const double step = time_.fixedDeltaTime;
        while (fixedAccumulator_ + kTimeEpsilon >= step) {
            fixedAccumulator_ -= step;
            RunFixedUpdates();
            scheduler_->RunFixedStep();
        }
        // A step admitted by the epsilon can leave a tiny negative remainder, for instance
        // 0.019995 minus 0.02; it is reset to 0 instead of being owed by the next frame.
        fixedAccumulator_ = std::max(fixedAccumulator_, 0.0);
    }
    input_->Dispatch();
    RunList(updaters_, &Component::Update, "Update");
    scheduler_->RunFrameStep();
    RunList(lateUpdaters_, &Component::LateUpdate, "LateUpdate");
    if (renderer_) renderer_->Render(*this);
    scheduler_->RunEndOfFrame();
    CarryOutDestroys();
    scenes_->RunPendingLoads();
    input_->EndFrame();
    inFrame_ = false;
}

void World::RunStarts() {
    const size_t count = pendingStarts_.size();
    std::vector<Ref<Component>> waiting;
    for (size_t i = 0; i < count; ++i) {
        // Copied because a Start that adds components can move the storage of pendingStarts_.
        const Ref<Component> ref = pendingStarts_[i];
        Component* c = ref.Get();
        if (!c || c->started_ || c->IsDestroyRequested()) continue;
        // A disabled or inactive component is not dropped but checked again each frame, so its
        // Start comes in the first frame that finds it awake, enabled and active.
        if (!c->awoken_ || !c->enabled_ || !c->object_->activeInHierarchy_) {
            waiting.push_back(ref);
            continue;
        }
        c->started_ = true;
        GuardedCall(*c, "Start", [c] { c->Start(); });
    }
    // Components added by a Start wait for the next frame, after those still waiting.
    waiting.insert(waiting.end(), pendingStarts_.begin() + static_cast<std::ptrdiff_t>(count),
                   pendingStarts_.end());
    pendingStarts_.swap(waiting);
}

void World::RunFixedUpdates() {
    RunList(fixedUpdaters_, &Component::FixedUpdate, "FixedUpdate");
}

void World::RunList(std::vector<Ref<Component>>& list, void (Component::*call)(), const char* what) {
    const size_t count = list.size();  // what is added meanwhile has not started anyway
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i].Get();
        if (!c) {
            listsNeedPruning_ = true;
            continue;
        }
        // started_ keeps Update from running before Start, and the destroy flags silence a
        // component as soon as the request is made, even later in this same pass.
        if (!c->started_ || !c->enabled_ || c->destroyRequested_ || !c->object_->activeInHierarchy_ ||
            c->object_->destroyRequested_)
            continue;
        GuardedCall(*c, what, [c, call] { (c->*call)(); });
    }
}

// ---- finding -----------------------------------------------------------------------

Object* World::Find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

std::vector<Object*> World::AllObjects() const {
    std::vector<Object*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_) out.push_back(o.get());
    return out;
}

// The result is a copy in creation order, so DestroyBatch can shrink objects_ while the destructor
// passes it this list.
std::vector<Object*> World::RootObjects() const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (!o->parent_) out.push_back(o.get());
    return out;
}

Object& Instantiate(const Template& tmpl, Object* parent) {
    return World::Current().Instantiate(tmpl, parent);
}
// Goes to whichever World is current, so the assertion in World::Destroy fires if the object
// belongs to another one.
void Destroy(Object& object) {
    World::Current().Destroy(object);
}
Object* FindObject(std::string_view name) {
    return World::Current().Find(name);
}
const Time& GetTime() {
    return World::Current().GetTime();
}

}  // namespace hb
