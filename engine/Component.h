#pragma once
// Component: behaviour attached to an Object. The runtime calls, in this order:
//   Awake()        creation step: at once inside AddComponent, or, inside Instantiate,
//                  after the whole template was built (every component then exists);
//                  it runs whether or not the object is active
//   Start()        before the first frame after creation, once the component is enabled
//                  and its object active (a component on an inactive object starts in
//                  the first frame it finds itself active)
//   FixedUpdate()  at each fixed step;  Update() once per frame;  LateUpdate() after Update;
//                  only while active and enabled, and never before Start
//   OnDestroy()    when the Destroy request is carried out (end of frame) or the scene
//                  unloads; only for components whose Awake ran
// plus the pointer callbacks below for pointer events that hit this object.
// Within one callback kind, components are called in the order they were added, across
// the whole world. Once a destroy of a component (or its object) is requested, it gets
// no further callbacks and its coroutines are not resumed; OnDestroy follows.
// Everything runs on the main thread; nothing here throws across a frame.

#include <cstdint>
#include <type_traits>

#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class Object;
class World;

/// What a pointer callback learns. Positions are screen pixels, y down.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       ///< where the pointer is now
    Vec2 pressPosition;  ///< where it went down
    Vec2 delta;          ///< movement since the previous pointer event (drags)
};

class Component;

namespace detail {
// Which callbacks a component class overrides, worked out at AddComponent from the
// types of its member pointers: the frame loop only visits components that have an
// Update, and pointer dispatch only looks for handlers of the event at hand.
enum CallbackBit : uint16_t {
    kFixedUpdate = 1 << 0,
    kUpdate = 1 << 1,
    kLateUpdate = 1 << 2,
    kPointerDown = 1 << 3,
    kPointerUp = 1 << 4,
    kPointerClick = 1 << 5,
    kBeginDrag = 1 << 6,
    kDrag = 1 << 7,
    kEndDrag = 1 << 8,
    kAnyPointer = kPointerDown | kPointerUp | kPointerClick | kBeginDrag | kDrag | kEndDrag,
};
template <class T>
constexpr uint16_t CallbackMask();
}  // namespace detail

class Component : public Handleable {
public:
    Component() = default;
    ~Component() override;

    /// The object that carries this component; valid for the component's whole life.
    Object& GetObject() const { return *object_; }
    World& GetWorld() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}

    /// Runs `task` until its first suspension now; later steps are driven by the frame loop.
    /// The coroutine ends when it returns, when stopped, when this component is destroyed,
    /// or when its object stops being active in the hierarchy (disabling the component
    /// does not stop it). On an inactive object nothing starts: an error is logged and 0
    /// returned.
    CoroutineId StartCoroutine(Task task);
    /// Ends one coroutine of this component; an id that already ended is ignored.
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    /// True once Destroy was asked for this component or its object.
    bool IsDestroyRequested() const;

private:
    friend class Object;
    friend class World;
    friend class Scheduler;
    friend class Input;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    uint16_t callbacks_ = 0xFFFF;            // detail::CallbackBit, set by AddComponent
    uint32_t firstCoroutine_ = 0xFFFFFFFFu;  // head of this component's coroutines in the Scheduler
};

namespace detail {
// True when T's member found by `&T::name` is still Component's own. An inaccessible or
// ambiguous name counts as overridden, which only costs a call.
#define HB_DETAIL_INHERITS(name, Sig)                                  \
    requires {                                                         \
        requires std::is_same_v<decltype(&T::name), Sig Component::*>; \
    }
template <class T>
constexpr uint16_t CallbackMask() {
    using Plain = void();
    using Pointer = void(const PointerEventData&);
    uint16_t mask = 0;
    if constexpr (!HB_DETAIL_INHERITS(FixedUpdate, Plain)) mask |= kFixedUpdate;
    if constexpr (!HB_DETAIL_INHERITS(Update, Plain)) mask |= kUpdate;
    if constexpr (!HB_DETAIL_INHERITS(LateUpdate, Plain)) mask |= kLateUpdate;
    if constexpr (!HB_DETAIL_INHERITS(OnPointerDown, Pointer)) mask |= kPointerDown;
    if constexpr (!HB_DETAIL_INHERITS(OnPointerUp, Pointer)) mask |= kPointerUp;
    if constexpr (!HB_DETAIL_INHERITS(OnPointerClick, Pointer)) mask |= kPointerClick;
    if constexpr (!HB_DETAIL_INHERITS(OnBeginDrag, Pointer)) mask |= kBeginDrag;
    if constexpr (!HB_DETAIL_INHERITS(OnDrag, Pointer)) mask |= kDrag;
    if constexpr (!HB_DETAIL_INHERITS(OnEndDrag, Pointer)) mask |= kEndDrag;
    return mask;
}
#undef HB_DETAIL_INHERITS
}  // namespace detail

}  // namespace hb
