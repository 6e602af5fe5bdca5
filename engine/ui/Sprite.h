#pragma once
// A named picture. The id names an entry of the sprite catalogue (assets/); the
// size is the picture's own size in pixels, used for preserveAspect and natural size.

#include <string>

#include "engine/Math.h"

namespace hb {

struct Sprite {
    std::string id;  ///< empty: no picture (an Image then draws a plain coloured box)
    Vec2 size;

    bool IsSet() const { return !id.empty(); }
    friend bool operator==(const Sprite&, const Sprite&) = default;
};

}  // namespace hb
