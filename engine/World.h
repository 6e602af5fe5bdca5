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
//   3. fixed steps (FixedUpdate, then NextFixedStep coroutines), as many as fit
//   4. pointer events are dispatched (UI first, then world colliders)
//   5. Update(); coroutines waiting for NextFrame / WaitSeconds; LateUpdate()
//   6. the renderer draws
//   7. EndOfFrame coroutines
//   8. Destroy requests are carried out (OnDestroy, coroutines ended), then a
//      requested scene load happens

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
    static bool HasCurrent();

    /// A new empty root object (or child of `parent`).
    Object& CreateObject(std::string name, Object* parent = nullptr);
    /// Builds an object from a template; every Awake of its components has run on return.
    Object& Instantiate(const Template& tmpl, Object* parent = nullptr);
    /// Requests destruction at the end of the frame (at once when no frame is running
    /// and `immediateOutsideFrame` is set). Destroying twice is harmless.
    void Destroy(Object& object);
    /// Removes one component at the end of the frame.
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

    /// Runs one frame of `deltaSeconds`.
    void Frame(float deltaSeconds);
    bool InFrame() const { return inFrame_; }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    SceneManager& Scenes() { return *scenes_; }
    Physics& GetPhysics() { return *physics_; }
    Input& GetInput() { return *input_; }
    Scheduler& GetScheduler() { return *scheduler_; }
    MainThreadQueue& GetMainThreadQueue() { return *mainThread_; }
    /// The renderer is not owned; nullptr draws nothing (headless).
    void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* GetRenderer() const { return renderer_; }

private:
    friend class Object;
    friend class Component;
    friend class SceneManager;
    void OnComponentAttached(Component& c);
    void RunAwake(Object& o);
    void DestroyNow(Object& o);
    void CarryOutDestroys();
    void RunStarts();

    Time time_;
    bool inFrame_ = false;
    int instantiateDepth_ = 0;
    uint64_t nextSerial_ = 1;
    std::vector<std::unique_ptr<Object>> objects_;  // creation order
    std::vector<Ref<Object>> pendingObjectDestroys_;
    std::vector<Ref<Component>> pendingComponentDestroys_;
    std::vector<Ref<Component>> pendingStarts_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<MainThreadQueue> mainThread_;
    Renderer* renderer_ = nullptr;
    World* previous_ = nullptr;
};

// The runtime's operations as the game's components call them.
Object& Instantiate(const Template& tmpl, Object* parent = nullptr);
void Destroy(Object& object);
void Destroy(Component& component);
Object* FindObject(std::string_view name);
const Time& GetTime();

}  // namespace hb
