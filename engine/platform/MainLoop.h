#pragma once
// MainLoop: who calls the game's frames. On the desktop the program's own loop does,
// holding the frame rate by sleeping; in the browser the page does, once per animation
// frame (the display's refresh), and a program never blocks it.
//
//   MainLoop::Run({.frame = [state] { return state->Frame(); },
//                  .finish = [state] { state->Finish(); },
//                  .period = std::chrono::microseconds(16667)});
//
// Whatever the frames use must outlive Run's caller: in the browser Run returns before
// the first frame (main() returns, and the page keeps the game alive), so the frame and
// finish functions own the game's state, nothing on the caller's stack.

#include <chrono>
#include <functional>

namespace hb::MainLoop {

struct Frames {
    /// One frame; false ends the loop (the game quit or its window closed).
    std::function<bool()> frame;
    /// Once, after the last frame: the game's teardown.
    std::function<void()> finish;
    /// Shortest time from the start of one frame to the start of the next; zero runs
    /// frames back to back (fixed-step runs). In the browser, frames come with the
    /// display's refresh and one is skipped while the period has not passed.
    std::chrono::steady_clock::duration period{};
};

/// Runs the frames (see the file comment). On the desktop it returns after `finish`;
/// in the browser it returns at once.
void Run(Frames frames);

}  // namespace hb::MainLoop
