/*
 * Turns SDL events into pointer, key and text calls on the engine's Input. Handle sorts the events
 * by type, scales positions to the size its caller passes, and asks PointerId or KeyFromSdl for
 * the engine's own id or key. The finger map is the only state kept between events: a finger's
 * down adds its entry, moves look it up, and its up removes it.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

namespace hb {

Key SdlInput::KeyFromSdl(int32_t k) {
    // Plain offsets carry the ranges, so Key must keep A to Z, Num0 to Num9 and F1 to F12
    // consecutive and in SDL's order: SDLK_c is two past SDLK_a and gives Key::A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return Key::Shift;
        default:
            return Key::Unknown;
    }
}

// The mouse's touch device is always 0 and never enters the map. A known finger keeps its id; an
// unknown one gets a new id only with `create`, otherwise -1.
int SdlInput::PointerId(int64_t touchId, int64_t fingerId, bool create) {
    if (touchId == static_cast<int64_t>(SDL_MOUSE_TOUCHID)) return 0;
    const auto key = std::make_pair(touchId, fingerId);
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest id no finger holds now.
    int id = 1;
    // With ids 1 and 3 held, 1 is taken, 2 is free and the loop breaks before ++id could skip it.
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; });
        if (!taken) break;
    }
    fingers_[key] = id;
    return id;
}

bool SdlInput::Handle(const SDL_Event& e, Input& input, Vec2 size) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const Vec2 p{e.tfinger.x * size.x, e.tfinger.y * size.y};
            const int id = PointerId(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return true;  // a finger that went down before we listened
            if (e.type == SDL_FINGERDOWN) {
                input.PushPointerDown(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                input.PushPointerMove(id, p);
            } else {
                input.PushPointerUp(id, p);
                // Erased only after the up is pushed, which frees the id for the next finger. For
                // the mouse there is no entry and this does nothing.
                fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            // A mouse moving with no button held is a hover (pointer 0 moves, nothing is
            // pressed): what the level previews. With a button held, or a touch's copy of
            // itself, the finger events above already carry it.
            if (e.motion.state != 0 || e.motion.which == SDL_TOUCH_MOUSEID) return true;
            // Mouse positions come in window units, not normalised: x 200 in an 800 wide window
            // becomes 400 when `size` is 1600 wide. An unknown window leaves 0 here and the move
            // is dropped.
            int w = 0, h = 0;
            if (SDL_Window* window = SDL_GetWindowFromID(e.motion.windowID))
                SDL_GetWindowSize(window, &w, &h);
            if (w <= 0 || h <= 0) return true;
            input.PushPointerMove(0, {static_cast<float>(e.motion.x) / static_cast<float>(w) * size.x,
                                      static_cast<float>(e.motion.y) / static_cast<float>(h) * size.y});
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyFromSdl(e.key.keysym.sym);
            if (key == Key::Unknown) return false;
            if (e.type == SDL_KEYDOWN) {
                if (!e.key.repeat) input.SetKeyDown(key);
            } else {
                input.SetKeyUp(key);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            input.PushText(e.text.text);
            return true;
        default:
            return false;
    }
}

}  // namespace hb
