#pragma once
// The drawing back end of a World. World::Frame calls Render once per frame, after
// Update and before the end-of-frame coroutines. Back ends: the SDL window, the
// offscreen surface that writes screenshots, and NullRenderer for headless runs.

#include "engine/Math.h"

namespace hb {

class World;

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws the world's active objects. Main thread only.
    virtual void Render(World& world) = 0;
    /// The drawable size in pixels (what the UI canvas scales to).
    virtual Vec2 ScreenSize() const = 0;
};

}  // namespace hb
