#include "engine/sdl/SdlSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/base/Log.h"

namespace hb {

SdlSystem::SdlSystem(bool video) : video_(video) {
    // Mouse and touch arrive as one stream of finger events, on phones and desktops alike;
    // touches must not also come back as mouse events.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(0) != 0 || (video && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)) {
        Log::Error(std::string("SDL does not start: ") + SDL_GetError());
        return;
    }
    if (TTF_Init() != 0) {
        Log::Error(std::string("SDL_ttf does not start: ") + TTF_GetError());
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return;
    }
    ok_ = true;
}

SdlSystem::~SdlSystem() {
    if (!ok_) return;
    TTF_Quit();
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace hb
