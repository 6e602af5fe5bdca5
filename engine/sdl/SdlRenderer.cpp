#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/PictureCache.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/SpriteLibrary.h"

namespace hb {

SdlRenderer::SdlRenderer(SDL_Window* window, bool preferSoftware) : window_(window) {
    if (!preferSoftware)
        renderer_ = SDL_CreateRenderer(
            window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) {
        if (!preferSoftware)
            Log::Info(std::string("no accelerated renderer (") + SDL_GetError() + "), drawing in software");
        // The window's own pixels (X11's shared memory), not a texture that OpenGL draws again:
        // a frame that changed a small area then shows only that area.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        software_ = renderer_ != nullptr;
    }
    if (!renderer_) {
        Log::Error(std::string("no renderer for the window: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        name_ = info.name ? info.name : "";
    }
    Log::Info("renderer: " + name_);
    sprites_ = std::make_unique<SpriteLibrary>();
    fonts_ = std::make_unique<FontLibrary>();
    drawer_ = std::make_unique<SceneDrawer>(renderer_, *sprites_, *fonts_);
    // The software renderer draws into the window's surface, which keeps its pixels.
    drawer_->SetOutputKept(software_);
}

// The drawer goes first because it was built on the renderer and both libraries; the renderer is
// destroyed last of these, after its users.
SdlRenderer::~SdlRenderer() {
    drawer_.reset();
    fonts_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
}

void SdlRenderer::KeepPicturesIn(const std::filesystem::path& folder) {
    if (sprites_) sprites_->KeepPicturesIn(std::make_unique<PictureCache>(folder));
}

Vec2 SdlRenderer::ScreenSize() const {
    int w = 0, h = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlRenderer::Render(World& world) {
    if (!drawer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised
    drawer_->Build(world, w, h);
    const uint64_t now = SDL_GetTicks64();
    if (skipUnchanged_ && !redraw_ && drawer_->SameAsPrevious()) {
        ++skipped_;
        // Keep the pace a shown frame would have kept (vsync): an idle screen must not spin.
        SDL_DisplayMode mode;
        const int hz =
            SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        const uint64_t next = lastShown_ + static_cast<uint64_t>(1000 / hz);
        if (next > now) SDL_Delay(static_cast<Uint32>(next - now));
        lastShown_ = SDL_GetTicks64();
        return;
    }
    if (redraw_) drawer_->DrawWholeNextFrame();
    redraw_ = false;
    drawer_->Submit();
    const PixelRect area = drawer_->LastStats().area;
    if (software_ && (area.w != w || area.h != h)) {
        // Only that area changed: the window shows it alone.
        SDL_RenderFlush(renderer_);
        const SDL_Rect r{area.x, area.y, area.w, area.h};
        if (area.w > 0 && area.h > 0) SDL_UpdateWindowSurfaceRects(window_, &r, 1);
    } else {
        SDL_RenderPresent(renderer_);
    }
    lastShown_ = SDL_GetTicks64();
}

}  // namespace hb
