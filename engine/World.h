#pragma once
// World: the running game. Owns every object, runs the frame loop, the scenes,
// the coroutine scheduler, the physics index and the input queue.
//
// One World is current at a time (the constructor makes it current, the
// destructor restores the previous one). Game code reaches it through the free
// functions at the bottom, which is how the game's components were written.
//
// Frame order (World::Frame):
//   1. time advances; HTTP completions queued by worker threads are delivered
//   2. Start() of components created since the last frame
//   3. fixed steps (FixedUpdate, then NextFixedStep coroutines), as many as fit:
//      an accumulator of frame time, Time::fixedDeltaTime per step
//   4. pointer events are dispatched (UI objects first, then world colliders; Input.h)
//   5. Update(); coroutines waiting for NextFrame / WaitSeconds; LateUpdate()
//   6. the renderer draws
//   7. EndOfFrame coroutines
//   8. Destroy requests are carried out (OnDestroy, coroutines ended), then a
//      requested scene load happens
//
// Destroy: during a frame it waits for step 8. Outside a frame it happens at once,
// unless it is asked from inside a callback of the runtime (an Awake during
// Instantiate, a scene builder, an OnDestroy, a coroutine's first run): then it
// happens when the outermost Destroy or scene load returns, or at step 8 of the next
// frame, so that an Instantiate never returns an object that has already gone.
// OnDestroy runs parent first, then children, components in the order they were
// added; every Ref into the destroyed objects stays alive until all those OnDestroy
// calls are done, and is dead afterwards. A World's own end destroys everything left,
// surviving objects included, with their OnDestroy.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Time.h"

namespace hb {

class Physics;
class Input;
class Renderer;
class Scheduler;
class SceneManager;
class MainThreadQueue;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world. Must not be called when none exists.
    static World& Current();

    /// A new empty root object (or child of `parent`).
    Object& CreateObject(std::string name, Object* parent = nullptr);
    /// Builds an object from a template; every Awake of its components has run on return.
    Object& Instantiate(const Template& tmpl, Object* parent = nullptr);
    /// Requests destruction (see "Destroy" above). Destroying twice is harmless.
    void Destroy(Object& object);
    /// Removes one component, with the same timing as destroying an object.
    void Destroy(Component& component);

    /// First active object with this exact name, in creation order, or nullptr.
    Object* Find(std::string_view name) const;
    /// Every live object, roots and children, in creation order.
    std::vector<Object*> AllObjects() const;
    std::vector<Object*> RootObjects() const;
    template <class T>
    T* FindObjectOfType() const {
        for (Object* o : AllObjects())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    /// Runs one frame of `deltaSeconds` (negative counts as 0, longer than
    /// Time::maximumDeltaTime is clamped). Must not be called from inside a frame.
    void Frame(float deltaSeconds);
    bool InFrame() const { return inFrame_; }
    /// Number of live objects.
    size_t ObjectCount() const { return objects_.size(); }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    SceneManager& Scenes() { return *scenes_; }
    Physics& GetPhysics() { return *physics_; }
    Input& GetInput() { return *input_; }
    Scheduler& GetScheduler() { return *scheduler_; }
    MainThreadQueue& GetMainThreadQueue() { return *mainThread_; }
    /// The renderer is not owned; it draws at step 6 of every frame (Renderer::Render).
    /// nullptr draws nothing (headless).
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* GetRenderer() const { return renderer_; }

private:
    friend class Object;
    friend class Component;
    friend class SceneManager;
    friend class Camera;
    friend class Scheduler;
    friend class Input;
    friend class Physics;
    // Counts a runtime callback on the stack, so that a Destroy asked from it waits;
    // with `flush`, the outermost scope outside a frame carries out what waited.
    class CallbackScope {
    public:
        explicit CallbackScope(World& world, bool flush = false);
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;

    private:
        World& world_;
        bool flush_;
    };
    void OnComponentAttached(Component& c);
    void RunAwakes(std::vector<Ref<Component>>& list);
    void MarkDestroyRequested(Object& o);
    void DestroyBatch(const std::vector<Object*>& roots);
    void DestroyComponentNow(Component& c);
    void CarryOutDestroys();
    void RunStarts();
    void RunFixedUpdates();
    void RunList(std::vector<Ref<Component>>& list, void (Component::*call)(), const char* what);
    void PruneLists();
    bool CanDestroyAtOnce() const { return !inFrame_ && callbackDepth_ == 0; }

    Time time_;
    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
    int callbackDepth_ = 0;  // runtime callbacks on the stack outside a frame
    bool listsNeedPruning_ = false;
    uint64_t nextSerial_ = 1;
    std::vector<std::unique_ptr<Object>> objects_;  // creation order
    // One list per Instantiate being built (innermost last); nullptr while Awakes are
    // being dispatched, when a new component wakes at once.
    std::vector<std::vector<Ref<Component>>*> buildStack_;
    std::vector<Ref<Object>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<Component>> fixedUpdaters_;  // the order components were added
    std::vector<Ref<Component>> updaters_;
    std::vector<Ref<Component>> lateUpdaters_;
    std::vector<Ref<Component>> cameras_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<MainThreadQueue> mainThread_;
    Renderer* renderer_ = nullptr;
    World* previous_ = nullptr;
};

// The runtime's operations as the game's components call them, on the current world.
Object& Instantiate(const Template& tmpl, Object* parent = nullptr);
void Destroy(Object& object);
Object* FindObject(std::string_view name);
const Time& GetTime();

}  // namespace hb
