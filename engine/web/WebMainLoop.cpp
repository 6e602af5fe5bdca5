#include "engine/platform/MainLoop.h"

#include <emscripten.h>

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

void OnAnimationFrame(void*) {
    Loop& loop = *g_loop;
    const auto now = Clock::now();
    // A frame a little early still counts: animation frames come at the display's pace,
    // and a cap of 30 on a 60 Hz display should run every other one, not every third.
    constexpr auto kSlack = std::chrono::milliseconds(2);
    if (loop.started && now - loop.lastFrame + kSlack < loop.frames.period) return;
    loop.started = true;
    loop.lastFrame = now;
    if (loop.frames.frame()) return;
    emscripten_cancel_main_loop();
    if (loop.frames.finish) loop.frames.finish();
    // Tells the page that the game has ended (it says so to the player).
    // clang-format off
    EM_ASM({
        if (Module["onGameEnded"]) Module["onGameEnded"]();
    });
    // clang-format on
}

}  // namespace

void Run(Frames frames) {
    g_loop = std::make_unique<Loop>();
    g_loop->frames = std::move(frames);
    // fps 0: the browser's requestAnimationFrame; no simulated infinite loop, so Run
    // returns and main() with it, the stack unwound normally.
    emscripten_set_main_loop_arg(OnAnimationFrame, nullptr, 0, 0);
}

}  // namespace hb::MainLoop
