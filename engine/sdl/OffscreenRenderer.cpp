/*
 * Runs the scene drawer without a window: an SDL software renderer draws into a surface held in
 * memory, which can then be saved as PNG or read pixel by pixel. The constructor builds system,
 * surface, renderer, libraries and drawer in that order and stops at the first SDL failure. The
 * drawer is made last, so its presence is what Ok, Render and Submit test.
 */
#include "engine/sdl/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/base/Log.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/sdl/SdlSystem.h"
#include "engine/sdl/SpriteLibrary.h"

namespace hb {

struct OffscreenRenderer::State {
    // Declared first, so it is destroyed last, after the sprite library that the destructor leaves
    // to State.
    SdlSystem system{false};
    int w = 0;
    int h = 0;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SpriteLibrary> sprites;
    std::unique_ptr<FontLibrary> fonts;
    std::unique_ptr<SceneDrawer> drawer;
};

OffscreenRenderer::OffscreenRenderer(int width, int height) : s_(std::make_unique<State>()) {
    s_->w = std::max(1, width);
    s_->h = std::max(1, height);
    if (!s_->system.Ok()) return;
    s_->surface = SDL_CreateRGBSurfaceWithFormat(0, s_->w, s_->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s_->surface) s_->renderer = SDL_CreateSoftwareRenderer(s_->surface);
    if (!s_->renderer) {
        Log::Error(std::string("offscreen renderer: ") + SDL_GetError());
        return;
    }
    s_->sprites = std::make_unique<SpriteLibrary>();
    s_->fonts = std::make_unique<FontLibrary>();
    s_->drawer = std::make_unique<SceneDrawer>(s_->renderer, *s_->sprites, *s_->fonts);
}

OffscreenRenderer::~OffscreenRenderer() {
    // The drawer owns textures of this renderer, so it goes before the renderer, and the renderer
    // goes before the surface it draws into.
    s_->drawer.reset();
    s_->fonts.reset();
    if (s_->renderer) SDL_DestroyRenderer(s_->renderer);
    if (s_->surface) SDL_FreeSurface(s_->surface);
}

bool OffscreenRenderer::Ok() const {
    return s_->drawer != nullptr;
}

void OffscreenRenderer::Render(World& world) {
    if (!s_->drawer) return;
    s_->drawer->Draw(world, s_->w, s_->h);
    // SDL may batch draw calls; flushing puts the finished frame in the surface before Pixel or
    // SavePng reads it.
    SDL_RenderFlush(s_->renderer);
}

Vec2 OffscreenRenderer::ScreenSize() const {
    return {static_cast<float>(s_->w), static_cast<float>(s_->h)};
}

std::optional<std::string> OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
    if (!s_->surface) return "no surface to save";
    // The surface keeps whatever alpha the drawing left; a screenshot is opaque.
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(s_->surface, SDL_PIXELFORMAT_RGB888, 0);
    if (!copy) return std::string(SDL_GetError());
    const int rc = IMG_SavePNG(copy, file.string().c_str());
    SDL_FreeSurface(copy);
    if (rc != 0) return std::string("cannot write ") + file.string() + ": " + IMG_GetError();
    return std::nullopt;
}

uint32_t OffscreenRenderer::Pixel(int x, int y) const {
    if (!s_->surface || x < 0 || y < 0 || x >= s_->w || y >= s_->h) return 0;
    // pitch is the length of a row in bytes, padding included, so the row is found through a byte
    // pointer: with a pitch of 400, row 2 starts 800 bytes in.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s_->surface->pixels) +
                                                        static_cast<ptrdiff_t>(y) * s_->surface->pitch);
    return row[x];
}

// Needs Ok() to be true, as there is no drawer to refer to otherwise.
SceneDrawer& OffscreenRenderer::Drawer() {
    return *s_->drawer;
}

bool OffscreenRenderer::Submit(const DrawList& list) {
    if (!s_->drawer) return false;
    s_->drawer->Submit(list);
    SDL_RenderFlush(s_->renderer);
    return true;
}

}  // namespace hb
