#pragma once
// Input: the pointer stream and the keys of one World.
//
// The platform back end (or a test) pushes pointer events in screen pixels and key
// presses between frames; the frame loop dispatches them at step 4 (World.h).
//
// Pointer dispatch goes down two independent channels, each to the components of one
// object (only to those that are active and enabled):
// - UI: the UI raycaster lists the UI objects under the pointer, topmost first. The
//   first of them is hit; the press (down, up, click) goes to the nearest object, from
//   it up through its parents, with a component that handles a press callback, and the
//   drag (begin, drag, end) to the nearest with a drag callback. A UI object with no
//   handler blocks the UI below it.
// - World: the topmost collider under the pointer (Physics::ColliderAt through the main
//   Camera) gets every pointer callback, whether or not UI covers it; game code asks
//   RaycastUi when it must ignore presses under the interface.
// Per pointer: down goes to what is under the press; up goes to the same objects; a
// click follows an up when the pointer did not drag and the same object is under it
// again; a drag begins once the pointer has moved more than `dragThreshold` pixels
// from the press, and ends (after the up) on release.

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class Object;
class World;
struct PointerEventData;

/// Keys the game tests, free of any platform's key codes.
enum class Key : uint16_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Shift,
    Count
};

class Input {
public:
    using UiRaycaster = std::function<std::vector<Object*>(Vec2 screenPosition)>;

    explicit Input(World& world) : world_(world) {}
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// Pointer events in screen pixels (y down); dispatched at the next frame's step 4.
    void PushPointerDown(int pointerId, Vec2 position);
    void PushPointerMove(int pointerId, Vec2 position);
    void PushPointerUp(int pointerId, Vec2 position);

    /// A key went down / up. A key that went down before a frame reads as down during it;
    /// a key that is already held (auto-repeat) does not go down again before SetKeyUp.
    void SetKeyDown(Key key);
    void SetKeyUp(Key key);
    /// True only during the frame in which the key went down.
    bool GetKeyDown(Key key) const;
    /// True while the key is held.
    bool GetKey(Key key) const;

    /// Text typed by the player (UTF-8, as the platform composed it); readable during the
    /// next frame through TypedText(), then gone.
    void PushText(std::string_view utf8) { textPending_ += utf8; }
    const std::string& TypedText() const { return textThisFrame_; }

    /// Installed by the UI: lists the UI objects under a screen point, topmost first,
    /// counting only those that catch the pointer.
    void SetUiRaycaster(UiRaycaster raycaster) { uiRaycaster_ = std::move(raycaster); }
    /// Installed by the UI: moves and uses the keyboard focus (Tab, arrows, Return, space),
    /// run at step 4 right after the pointer events, before any Update reads the keys.
    void SetKeyNavigator(std::function<void()> navigator);
    /// The UI object holding the keyboard focus, or nullptr (none, or it is gone).
    Object* KeyFocus() const;
    void SetKeyFocus(Object* object);
    /// Makes GetKeyDown(key) false for the rest of this frame: the key has been used.
    void ConsumeKeyDown(Key key);
    /// Down, up and click on `target` at `position`, as a tap that went down and up on
    /// it (the keyboard's way to press a focused button).
    void Tap(Object& target, Vec2 position);

    /// The UI raycaster's answer (empty without one): "is the pointer over UI".
    std::vector<Object*> RaycastUi(Vec2 screenPosition) const;
    /// Where the last pointer event of any pointer was, in screen pixels.
    Vec2 GetPointerPosition() const { return lastPosition_; }
    /// Whether pointer `pointerId` is down (as dispatched so far).
    bool IsPointerDown(int pointerId) const;
    /// Whether a pointer went down on `object` (its UI press went there), is still down, has
    /// not become a drag and is over `object` again: releasing it now would click it.
    bool IsPressing(const Object& object) const;

    /// Movement in pixels from the press after which a press becomes a drag.
    float dragThreshold = 10.0f;

private:
    friend class World;
    enum class EventKind : uint8_t { Down, Move, Up };
    struct Event {
        EventKind kind;
        int pointerId;
        Vec2 position;
    };
    struct Pointer {
        Vec2 press;
        Vec2 last;
        Ref<Object> uiPress, uiDrag, world;
        bool dragging = false;
    };

    void BeginFrame();
    void Dispatch();
    void EndFrame();
    void OnDown(const Event& e);
    void OnMove(const Event& e);
    void OnUp(const Event& e);
    Object* UiHandler(Vec2 position, uint16_t callbacks) const;
    Object* WorldHit(Vec2 position) const;
    static void Deliver(Object* target, uint16_t callback, const PointerEventData& data);

    World& world_;
    UiRaycaster uiRaycaster_;
    std::function<void()> keyNavigator_;
    Ref<Object> keyFocus_;
    std::vector<Event> events_;
    std::unordered_map<int, Pointer> pointers_;
    Vec2 lastPosition_;
    std::bitset<static_cast<size_t>(Key::Count)> held_, downPending_, downThisFrame_;
    std::string textPending_, textThisFrame_;
};

}  // namespace hb
