#pragma once
// Time as the frame loop sees it. The main loop (or a test) passes each frame's
// duration to World::Frame; the values below are stable for the whole frame.

#include <cstdint>

namespace hb {

struct Time {
    float deltaTime = 0.0f;        ///< duration of the current frame, seconds
    float fixedDeltaTime = 0.02f;  ///< duration of one fixed step, seconds
    double time = 0.0;             ///< game time at the start of the current frame
    uint64_t frameCount = 0;       ///< frames begun so far
    float maximumDeltaTime =
        0.3333f;  ///< longer frames are clamped, so a stall does not run hundreds of fixed steps
};

}  // namespace hb
