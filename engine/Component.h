#pragma once
// Component: behaviour attached to an Object. The runtime calls, in this order:
//   Awake()        creation step: at once inside Instantiate / AddComponent, after
//                  every component of the template exists
//   Start()        before the first frame after creation, if the object is active
//   FixedUpdate()  at each fixed step;  Update() once per frame;  LateUpdate() after Update
//   OnDestroy()    when the Destroy request is carried out (end of frame) or the scene unloads
// plus the pointer callbacks below for pointer events that hit this object.
// Everything runs on the main thread; nothing here throws across a frame.

#include <cstdint>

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
    /// The coroutine ends when it returns, when stopped, or when this component is destroyed.
    CoroutineId StartCoroutine(Task task);
    /// Ends one coroutine of this component; an id that already ended is ignored.
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
};

}  // namespace hb
