#pragma once
// SdlInput: SDL's events into the engine's Input. Mouse and touch share one path: with
// SDL_HINT_MOUSE_TOUCH_EVENTS set (SdlSystem does), mouse buttons arrive as finger
// events of the mouse's touch device, so the game sees one stream of pointers in
// drawable pixels (y down): the mouse is pointer 0, fingers are 1, 2, ... in the order
// they touched. Keys go to SetKeyDown / SetKeyUp (repeats are dropped).
//
// Engine-internal: the window uses it; tests feed it events by hand.

#include <cstdint>
#include <map>

#include "engine/Input.h"
#include "engine/Math.h"

union SDL_Event;

namespace hb {

class SdlInput {
public:
    /// Handles one event. `drawableSize` turns SDL's normalised finger positions into
    /// drawable pixels. Returns true when the event was pointer or key input.
    bool Handle(const SDL_Event& e, Input& input, Vec2 drawableSize);

    /// The engine key of an SDL keycode, Key::Unknown for keys the game does not test.
    static Key KeyFromSdl(int32_t keycode);

private:
    int PointerId(int64_t touchId, int64_t fingerId, bool create);
    std::map<std::pair<int64_t, int64_t>, int> fingers_;
};

}  // namespace hb
