// Every test program runs without a display or a sound card unless told otherwise:
// SDL's dummy video and audio drivers and its software renderer (bit-identical output),
// set before any test starts. A value already in the environment wins.

#include <cstdlib>

namespace {

struct HeadlessSdl {
    HeadlessSdl() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_RENDER_DRIVER", "software", 0);
    }
};

const HeadlessSdl kHeadlessSdl;

}  // namespace
