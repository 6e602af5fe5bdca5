#include "engine/platform/MainLoop.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>

namespace hb::MainLoop {

namespace {

using Clock = std::chrono::steady_clock;

struct Loop {
    Frames frames;
    Clock::time_point lastFrame{};
    bool started = false;
};

// The one loop of the page; it lives until the game ends (and then to the page's end).
std::unique_ptr<Loop> g_loop;

// The main-thread time of the last frames run, in milliseconds (performance.now() before and
// after each), for measurements: the page reads them through Module.frameTimes (web/pre.js).
std::array<double, 1024> g_frameMs{};
uint32_t g_framesTimed = 0;

void OnAnimationFrame(void*) {
    Loop& loop = *g_loop;
    const auto now = Clock::now();
    // A frame a little early still counts: animation frames come at the display's pace,
    // and a cap of 30 on a 60 Hz display should run every other one, not every third.
    constexpr auto kSlack = std::chrono::milliseconds(2);
    if (loop.started && now - loop.lastFrame + kSlack < loop.frames.period) return;
    loop.started = true;
    loop.lastFrame = now;
    const double start = emscripten_get_now();  // performance.now()
    const bool more = loop.frames.frame();
    g_frameMs[g_framesTimed++ % g_frameMs.size()] = emscripten_get_now() - start;
    if (more) return;
    emscripten_cancel_main_loop();
    // As on the desktop, what the frames own goes once they have ended: the game is torn
    // down (its managers store what they keep at their end) before the page hears of it.
    Frames ended = std::move(loop.frames);
    loop.frames = {};
    if (ended.finish) ended.finish();
    ended = {};
    // Tells the page that the game has ended (it says so to the player).
    // clang-format off
    EM_ASM({
        if (Module["onGameEnded"]) Module["onGameEnded"]();
    });
    // clang-format on
}

}  // namespace

extern "C" {
/// Frames timed since the page opened.
EMSCRIPTEN_KEEPALIVE uint32_t hb_frames_timed() {
    return g_framesTimed;
}
/// The main-thread milliseconds of frame `frame` (counted from 0), or -1 once the ring has
/// dropped it (or before it ran).
EMSCRIPTEN_KEEPALIVE double hb_frame_ms(uint32_t frame) {
    if (frame >= g_framesTimed || g_framesTimed - frame > g_frameMs.size()) return -1.0;
    return g_frameMs[frame % g_frameMs.size()];
}
}

void Run(Frames frames) {
    g_loop = std::make_unique<Loop>();
    g_loop->frames = std::move(frames);
    // fps 0: the browser's requestAnimationFrame; no simulated infinite loop, so Run
    // returns and main() with it, the stack unwound normally.
    emscripten_set_main_loop_arg(OnAnimationFrame, nullptr, 0, 0);
}

}  // namespace hb::MainLoop
