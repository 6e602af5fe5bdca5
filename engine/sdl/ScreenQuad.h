#pragma once
// ScreenQuad: an element's box on the screen, in pixels, possibly turned. Point (a, b) of
// the unit square, a from left (-1) to right (1) and b from the picture's top (-1) to its
// bottom (1), is c + ax * a + ay * b.
//
// Engine-internal: only engine/sdl uses it.

#include <cmath>

#include "engine/Math.h"

namespace hb {

struct ScreenQuad {
    Vec2 c;
    Vec2 ax;
    Vec2 ay;

    Vec2 At(float a, float b) const { return {c.x + ax.x * a + ay.x * b, c.y + ax.y * a + ay.y * b}; }
    /// At() of texture coordinates u, v in [0, 1].
    Vec2 Uv(float u, float v) const { return At(u * 2.0f - 1.0f, v * 2.0f - 1.0f); }
    /// Not turned and not mirrored: drawable as a plain rectangle copy.
    bool AxisAligned() const { return ax.y == 0.0f && ay.x == 0.0f && ax.x >= 0.0f && ay.y >= 0.0f; }
    float Width() const { return 2.0f * std::hypot(ax.x, ax.y); }
    float Height() const { return 2.0f * std::hypot(ay.x, ay.y); }

    /// The axis-aligned rectangle around the quad.
    struct Box {
        float x0, y0, x1, y1;
    };
    Box Bounds() const {
        const float ex = std::abs(ax.x) + std::abs(ay.x);
        const float ey = std::abs(ax.y) + std::abs(ay.y);
        return {c.x - ex, c.y - ey, c.x + ex, c.y + ey};
    }
    /// Whether the rectangle around the quad, grown by `margin` pixels, misses a w x h screen.
    bool OffScreen(float w, float h, float margin) const {
        const Box b = Bounds();
        return b.x1 < -margin || b.y1 < -margin || b.x0 > w + margin || b.y0 > h + margin;
    }
};

}  // namespace hb
