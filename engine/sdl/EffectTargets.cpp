/*
 * Draws a frame into a texture so that effects can read it back, then sends it to the real output.
 * Begin must have returned true before the passes or End run. Each pass copies what it needs from
 * frame_ to copy_ and draws back into frame_, because a texture cannot be read while it is the
 * render target.
 */
#include "engine/sdl/EffectTargets.h"

#include <SDL.h>

#include <cstdint>

#include "engine/render/Material.h"
#include "engine/sdl/PostProcess.h"
#include "engine/sdl/SpriteLibrary.h"

namespace hb {

EffectTargets::~EffectTargets() {
    for (SDL_Texture* t : {frame_, copy_, temp_})
        if (t) SDL_DestroyTexture(t);
}

bool EffectTargets::Begin(int w, int h) {
    // A target missing after a failed call makes this true again, so the next Begin retries even
    // at the same size.
    if (!(frame_ && copy_ && temp_ && w_ == w && h_ == h)) {
        for (SDL_Texture** t : {&frame_, &copy_, &temp_}) {
            if (*t) SDL_DestroyTexture(*t);
            *t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        }
        w_ = w;
        h_ = h;
        if (!(frame_ && copy_ && temp_)) return false;
    }
    SDL_SetRenderTarget(renderer_, frame_);
    return true;
}

void EffectTargets::End(SDL_Texture* output) {
    SDL_SetRenderTarget(renderer_, output);
    // Blending off makes the frame replace the output, whatever its alpha holds.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_BLEND);
}

const std::vector<unsigned char>& EffectTargets::DisplacementRows(const std::string& id) {
    for (auto& [key, rows] : displacementRows_)
        if (key == id) return rows;
    std::vector<unsigned char> rows;
    if (SDL_Surface* s = sprites_.Rasterize(id, 4, 128)) {
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            // Pitch counts bytes, so the row is found through a byte pointer. Bits 16 to 23 of the
            // leftmost pixel are the row's value: 0xFF804020 gives 0x80, 128.
            const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                               static_cast<ptrdiff_t>(y) * s->pitch);
            rows.push_back(static_cast<unsigned char>((px[0] >> 16) & 0xFFu));
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
    }
    // An empty result is stored too, so an id that fails to rasterize is not tried again. The
    // returned reference holds only until another id is added.
    displacementRows_.emplace_back(id, std::move(rows));
    return displacementRows_.back().second;
}

void EffectTargets::Glitch(const Material& m) {
    SDL_SetRenderTarget(renderer_, copy_);
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, frame_);
    const std::vector<unsigned char>* rows = nullptr;
    if (auto tex = m.GetTexture("_DispTex")) rows = &DisplacementRows(*tex);
    postprocess::Glitch(renderer_, copy_, temp_, rows && !rows->empty() ? rows->data() : nullptr,
                        rows ? static_cast<int>(rows->size()) : 0, m, w_, h_);
}

void EffectTargets::Distort(PixelRect area, float offset) {
    if (area.w <= 0 || area.h <= 0) return;
    const SDL_Rect r{area.x, area.y, area.w, area.h};
    SDL_SetRenderTarget(renderer_, copy_);
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, frame_, &r, &r);
    SDL_SetRenderTarget(renderer_, frame_);
    postprocess::Distort(renderer_, copy_, r, offset);
}

}  // namespace hb
