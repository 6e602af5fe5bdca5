/*
 * Buffers pointer events, key presses and text between frames and turns the pointer events into
 * component callbacks. Events wait in events_ until Dispatch replays them in order; OnDown, OnMove
 * and OnUp keep one pointers_ entry per held pointer, which fixes at the press the objects that
 * get its later callbacks. Key presses and text pass from a pending copy to a this-frame copy, so
 * BeginFrame has to run before they are read and EndFrame after. Targets are kept as Ref because a
 * callback may destroy objects.
 */
#include "engine/Input.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/CircleCollider.h"
#include "engine/GuardedCall.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/World.h"

namespace hb {

namespace {

// Handling one callback of a group is enough to claim the whole group: an object with only
// OnPointerUp still takes the press, and its parents do not see it.
constexpr uint16_t kPressCallbacks = detail::kPointerDown | detail::kPointerUp | detail::kPointerClick;
constexpr uint16_t kDragCallbacks = detail::kBeginDrag | detail::kDrag | detail::kEndDrag;

size_t Bit(Key key) {
    return static_cast<size_t>(key);
}

// Keeps Bit(key) inside the key bitsets, which have Key::Count bits; Count itself would be one
// past the end.
bool ValidKey(Key key) {
    return key != Key::Unknown && key < Key::Count;
}

}  // namespace

void Input::PushPointerDown(int pointerId, Vec2 position) {
    events_.push_back({EventKind::Down, pointerId, position});
}
void Input::PushPointerMove(int pointerId, Vec2 position) {
    events_.push_back({EventKind::Move, pointerId, position});
}
void Input::PushPointerUp(int pointerId, Vec2 position) {
    events_.push_back({EventKind::Up, pointerId, position});
}

void Input::SetKeyDown(Key key) {
    if (!ValidKey(key)) return;
    // Has to come before held_ is set, since the old held state is what tells a new press from
    // auto-repeat.
    if (!held_[Bit(key)]) downPending_.set(Bit(key));
    held_.set(Bit(key));
}

void Input::SetKeyUp(Key key) {
    // downPending_ is left alone, so a key pressed and released between two frames still reads as
    // down for one frame, though GetKey is already false.
    if (ValidKey(key)) held_.reset(Bit(key));
}

bool Input::GetKeyDown(Key key) const {
    return ValidKey(key) && downThisFrame_[Bit(key)];
}

bool Input::GetKey(Key key) const {
    return ValidKey(key) && held_[Bit(key)];
}

std::vector<Object*> Input::RaycastUi(Vec2 screenPosition) const {
    if (!uiRaycaster_) return {};
    return uiRaycaster_(screenPosition);
}

bool Input::IsPointerDown(int pointerId) const {
    return pointers_.count(pointerId) != 0;
}

bool Input::IsPressing(const Object& object) const {
    // Asks the raycaster again at the pointer's last position, so the answer turns false when the
    // pointer slides off the object and true when it returns, as long as no drag has begun.
    for (const auto& [id, p] : pointers_)
        if (!p.dragging && p.uiPress.Get() == &object && UiHandler(p.last, kPressCallbacks) == &object)
            return true;
    return false;
}

void Input::BeginFrame() {
    downThisFrame_ = downPending_;
    downPending_.reset();
    // The swap hands over the typed text without copying it; the clear then drops what the
    // previous frame left in the other buffer.
    textThisFrame_.swap(textPending_);
    textPending_.clear();
}

void Input::EndFrame() {
    downThisFrame_.reset();
    textThisFrame_.clear();
}

void Input::Dispatch() {
    std::vector<Event> events;
    events.swap(events_);  // what handlers push now waits for the next frame
    for (const Event& e : events) {
        lastPosition_ = e.position;
        switch (e.kind) {
            case EventKind::Down:
                OnDown(e);
                break;
            case EventKind::Move:
                OnMove(e);
                break;
            case EventKind::Up:
                OnUp(e);
                break;
        }
    }
    // Runs after the pointer events, so it sees the focus already cleared by a press in this
    // frame.
    if (keyNavigator_) keyNavigator_();
}

void Input::SetKeyNavigator(std::function<void()> navigator) {
    keyNavigator_ = std::move(navigator);
    // The focus was chosen under the previous navigator, so it does not carry over to the new one.
    keyFocus_ = {};
}

Object* Input::KeyFocus() const {
    return keyFocus_.Get();
}

void Input::SetKeyFocus(Object* object) {
    keyFocus_ = Ref<Object>(object);
}

void Input::ConsumeKeyDown(Key key) {
    if (key != Key::Count) downThisFrame_.reset(static_cast<size_t>(key));
}

void Input::Tap(Object& target, Vec2 position) {
    // A pointer of its own: the taps of real pointers in flight are not disturbed.
    const PointerEventData data{-1, position, position, Vec2{}};
    // Each delivery asks the Ref again, because the handler of the one before may have destroyed
    // the target.
    const Ref<Object> ref(&target);
    Deliver(ref.Get(), detail::kPointerDown, data);
    Deliver(ref.Get(), detail::kPointerUp, data);
    Deliver(ref.Get(), detail::kPointerClick, data);
}

Object* Input::UiHandler(Vec2 position, uint16_t callbacks) const {
    const std::vector<Object*> hits = RaycastUi(position);
    if (hits.empty()) return nullptr;
    // Only the topmost hit and its parents are searched. When none of them handles the callbacks
    // the result is nullptr, even if an object lower in the hit list would.
    for (Object* o = hits.front(); o; o = o->GetParent()) {
        if (o->IsDestroyRequested()) continue;
        for (const auto& c : o->GetAllComponents())
            if ((c->callbacks_ & callbacks) && c->IsActiveAndEnabled()) return o;
    }
    return nullptr;
}

Object* Input::WorldHit(Vec2 position) const {
    Camera* camera = Camera::Main(world_);
    if (!camera) return nullptr;
    CircleCollider* hit = world_.GetPhysics().ColliderAt(camera->ScreenToWorld(position));
    return hit ? &hit->GetObject() : nullptr;
}

// Calls one callback on each component of the target that handles it. GuardedCall catches what a
// handler throws, so the remaining components still get theirs.
void Input::Deliver(Object* target, uint16_t callback, const PointerEventData& data) {
    if (!target || target->IsDestroyRequested()) return;
    const auto& components = target->GetAllComponents();
    // The count is taken before the first call, so components added by a handler do not get this
    // event; the second test in the loop covers a list that has become shorter.
    const size_t count = components.size();
    for (size_t i = 0; i < count && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!(c->callbacks_ & callback) || !c->IsActiveAndEnabled() || c->IsDestroyRequested()) continue;
        switch (callback) {
            case detail::kPointerDown:
                GuardedCall(*c, "OnPointerDown", [&] { c->OnPointerDown(data); });
                break;
            case detail::kPointerUp:
                GuardedCall(*c, "OnPointerUp", [&] { c->OnPointerUp(data); });
                break;
            case detail::kPointerClick:
                GuardedCall(*c, "OnPointerClick", [&] { c->OnPointerClick(data); });
                break;
            case detail::kBeginDrag:
                GuardedCall(*c, "OnBeginDrag", [&] { c->OnBeginDrag(data); });
                break;
            case detail::kDrag:
                GuardedCall(*c, "OnDrag", [&] { c->OnDrag(data); });
                break;
            case detail::kEndDrag:
                GuardedCall(*c, "OnEndDrag", [&] { c->OnEndDrag(data); });
                break;
            default:
                break;
        }
    }
}

void Input::OnDown(const Event& e) {
    keyFocus_ = {};  // the player took the pointer: no keyboard highlight left behind
    Pointer p;
    p.press = p.last = e.position;
    p.uiPress = UiHandler(e.position, kPressCallbacks);
    p.uiDrag = UiHandler(e.position, kDragCallbacks);
    p.world = WorldHit(e.position);
    // A second down with the same id replaces the earlier press, which then gets no up.
    const Pointer& stored = pointers_[e.pointerId] = p;
    const PointerEventData data{e.pointerId, e.position, e.position, Vec2{}};
    Deliver(stored.uiPress.Get(), detail::kPointerDown, data);
    Deliver(stored.world.Get(), detail::kPointerDown, data);
}

void Input::OnMove(const Event& e) {
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;  // hovering: nothing listens
    Pointer& p = it->second;
    // Built before p.last is overwritten, because the delta is measured from the previous event
    // and not from the press.
    const PointerEventData data{e.pointerId, e.position, p.press, e.position - p.last};
    p.last = e.position;
    // Copied out of the map entry so that the deliveries below do not depend on it.
    const Ref<Object> uiDrag = p.uiDrag, world = p.world;
    if (!p.dragging) {
        const Vec2 moved = e.position - p.press;
        // With the default threshold of 10, a press at (100, 100) moved to (106, 108) is exactly
        // 10 pixels away and stays a press. Moving on to (107, 108) gives about 10.6 and begins
        // the drag, with a delta of (1, 0) only. The same move then also delivers the first
        // OnDrag.
        if (std::hypot(moved.x, moved.y) <= dragThreshold) return;
        p.dragging = true;
        Deliver(uiDrag.Get(), detail::kBeginDrag, data);
        Deliver(world.Get(), detail::kBeginDrag, data);
    }
    Deliver(uiDrag.Get(), detail::kDrag, data);
    Deliver(world.Get(), detail::kDrag, data);
}

void Input::OnUp(const Event& e) {
    auto it = pointers_.find(e.pointerId);
    if (it == pointers_.end()) return;
    const Pointer p = it->second;
    // Erased before the callbacks, so IsPointerDown and IsPressing no longer count this pointer
    // while the handlers run.
    pointers_.erase(it);
    const PointerEventData data{e.pointerId, e.position, p.press, e.position - p.last};
    Deliver(p.uiPress.Get(), detail::kPointerUp, data);
    Deliver(p.world.Get(), detail::kPointerUp, data);
    if (!p.dragging) {
        // The Ref is read again after the up callbacks, since one of them may have destroyed the
        // object or covered it with other UI.
        if (Object* ui = p.uiPress.Get(); ui && UiHandler(e.position, kPressCallbacks) == ui)
            Deliver(ui, detail::kPointerClick, data);
        if (Object* hit = p.world.Get(); hit && WorldHit(e.position) == hit)
            Deliver(hit, detail::kPointerClick, data);
    } else {
        Deliver(p.uiDrag.Get(), detail::kEndDrag, data);
        Deliver(p.world.Get(), detail::kEndDrag, data);
    }
}

}  // namespace hb
