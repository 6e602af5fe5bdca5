#pragma once
// How a refused tap answers on screen, the same wherever it happens (a node on the level,
// a level on the map, an ability button): a red flash that fades out and, where the
// element can move, a shake that dies down with it.

#include <cmath>

#include "engine/Math.h"

namespace hb::refusal {

inline constexpr Color kFlash{1.0f, 0.2f, 0.28f, 1.0f};
inline constexpr float kShakesPerSecond = 9.0f;

/// `rest` pulled towards the flash by `left` (1 as the refusal starts, 0 when it is over),
/// its alpha kept.
inline Color Flashed(const Color& rest, float left) {
    return Color{rest.r + (kFlash.r - rest.r) * left, rest.g + (kFlash.g - rest.g) * left,
                 rest.b + (kFlash.b - rest.b) * left, rest.a};
}

/// The sideways offset of the shake `elapsed` seconds in, `amplitude` wide at its start and
/// shrinking with `left`.
inline float ShakeOffset(float amplitude, float left, float elapsed) {
    return amplitude * left * std::sin(elapsed * kShakesPerSecond * 6.2831853f);
}

}  // namespace hb::refusal
