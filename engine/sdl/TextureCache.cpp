/*
 * Keeps textures for sprites, rendered texts and a small white square, made on first request and
 * found again by a string key. Requests stamp an entry with the current frame; EndFrame, called
 * after a frame's requests, advances the counter and now and then drops stale entries. A failed
 * sprite or text is kept as an entry without a texture and answers nullptr, so it is not retried
 * until it is swept or cleared. The epoch rises on every clear and dropped entry, so entry
 * pointers hold only while it is unchanged.
 */
#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SpriteLibrary.h"

namespace hb {

namespace {

// The longest side of a sprite's texture, in pixels; texts are not held to it.
constexpr int kMaxTexture = 4096;

// The surface stays the caller's to free; a null one gives a null texture.
SDL_Texture* Upload(SDL_Renderer* r, SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

// Entries hold raw pointers, so textures are destroyed before the map forgets them.
void DestroyAll(std::unordered_map<std::string, TextureCache::Entry>& map) {
    for (auto& [key, e] : map)
        if (e.texture) SDL_DestroyTexture(e.texture);
    map.clear();
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, SpriteLibrary& sprites, FontLibrary& fonts)
    : renderer_(renderer), sprites_lib_(sprites), fonts_(fonts) {}

// Textures belong to the renderer, so the cache must be destroyed before it.
TextureCache::~TextureCache() {
    Clear();
}

void TextureCache::Clear() {
    ++epoch_;
    DestroyAll(sprites_);
    DestroyAll(texts_);
    if (white_.texture) SDL_DestroyTexture(white_.texture);
    white_ = {};
}

// Rounds up to one of eight steps per doubling, so a slowly growing sprite reuses textures: 100
// pixels lies at step 53.15, goes to 54 and gives 108.
int TextureCache::LadderSize(float pixels) {
    // Written as a negation so that NaN also ends here.
    if (!(pixels > 8.0f)) return 8;
    // The small subtraction keeps a size already on a step, such as 256, from being pushed up by
    // rounding error.
    const float steps = std::ceil(std::log2(pixels) * 8.0f - 1e-4f);
    return std::min(kMaxTexture, static_cast<int>(std::ceil(std::exp2(steps / 8.0f))));
}

const TextureCache::Entry* TextureCache::White() {
    if (!white_.texture) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
        white_.texture = Upload(renderer_, s);
        white_.w = white_.h = 4;
        SDL_FreeSurface(s);
    }
    white_.lastUsed = frame_;
    return &white_;
}

const TextureCache::Entry* TextureCache::Sprite(std::string_view id, float w, float h) {
    int tw, th;
    if (sprites_lib_.IsProcedural(id)) {
        tw = std::clamp(static_cast<int>(std::lround(w)), 1, kMaxTexture);
        th = std::clamp(static_cast<int>(std::lround(h)), 1, kMaxTexture);
    } else {
        // Keep the picture's own aspect and pick the ladder size of its longer side.
        Vec2 natural = sprites_lib_.NaturalSize(id);
        // An unknown size counts as square.
        if (natural.x <= 0.0f || natural.y <= 0.0f) natural = {1.0f, 1.0f};
        // The larger ratio makes the texture cover the box both ways: a 64 x 32 picture for 100 x
        // 20 scales by 1.5625, its long side of 100 goes to 108, and the texture is 108 x 54.
        const float scale = std::max(w / natural.x, h / natural.y);
        const float longSide = std::max(natural.x, natural.y) * scale;
        const int ladder = LadderSize(longSide);
        const float k = static_cast<float>(ladder) / std::max(natural.x, natural.y);
        tw = std::max(1, static_cast<int>(std::lround(natural.x * k)));
        th = std::max(1, static_cast<int>(std::lround(natural.y * k)));
    }
    // The key holds the final size, so requests of 100 and 105 pixels share one texture.
    std::string key(id);
    key += '@';
    key += std::to_string(tw);
    key += 'x';
    key += std::to_string(th);
    auto it = sprites_.find(key);
    if (it == sprites_.end()) {
        Entry e;
        SDL_Surface* s = sprites_lib_.Rasterize(id, tw, th);
        if (s) {
            e.texture = Upload(renderer_, s);
            e.w = s->w;
            e.h = s->h;
            SDL_FreeSurface(s);
        }
        it = sprites_.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

const TextureCache::Entry* TextureCache::Text(std::string_view text, int pixelSize, bool bold, int wrapWidth,
                                              Align align, bool outline) {
    if (text.empty() || pixelSize < 1) return nullptr;
    // Everything that changes the pixels is in the key, ahead of the text. The bar ends that part,
    // so digits in the text cannot be mistaken for it.
    std::string key = std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(wrapWidth) +
                      static_cast<char>('0' + static_cast<int>(align)) + (outline ? "o|" : "|");
    key.append(text);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        Entry e;
        if (TTF_Font* font = fonts_.Get(pixelSize, bold)) {
            const std::string s(text);
            const SDL_Color white{255, 255, 255, 255};
            const SDL_Color dark{2, 4, 8, 255};
            TTF_SetFontWrappedAlign(font, align == Align::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                          : align == Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_LEFT);
            // A width of 0 makes SDL_ttf break at newlines only; negative widths are treated the
            // same.
            const Uint32 wrap = static_cast<Uint32>(std::max(0, wrapWidth));
            SDL_Surface* fill = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), white, wrap);
            SDL_Surface* out = fill;
            if (fill && outline) {
                // A dark rim keeps figures readable over any part of the network.
                const int rim = std::max(1, pixelSize / 14);
                TTF_SetFontOutline(font, rim);
                SDL_Surface* back = TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), dark, wrap);
                // The outline stays set on the font, so it must be reset or later texts would be
                // drawn outlined.
                TTF_SetFontOutline(font, 0);
                if (back) {
                    SDL_Surface* merged = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
                    SDL_FreeSurface(back);
                    SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
                    // The outlined picture is larger by the rim on every side, so the fill is
                    // shifted by it to sit centred. If the rim fails to render, the plain fill is
                    // used.
                    SDL_Rect at{rim, rim, fill->w, fill->h};
                    SDL_BlitSurface(fill, nullptr, merged, &at);
                    SDL_FreeSurface(fill);
                    out = merged;
                }
            }
            if (out) {
                e.texture = Upload(renderer_, out);
                e.w = out->w;
                e.h = out->h;
                SDL_FreeSurface(out);
            }
        }
        it = texts_.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
}

// Entries unused for more than keepFrames frames go at the next sweep, which comes every 60
// frames, so they may stay up to 59 frames longer. The white square is not swept.
void TextureCache::EndFrame(uint64_t keepFrames) {
    // Sweep only now and then: the maps are small and this keeps frames even.
    if (frame_ % 60 == 0) {
        for (auto* map : {&sprites_, &texts_}) {
            for (auto it = map->begin(); it != map->end();) {
                if (frame_ - it->second.lastUsed > keepFrames) {
                    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                    it = map->erase(it);
                    ++epoch_;
                } else {
                    ++it;
                }
            }
        }
    }
    ++frame_;
}

}  // namespace hb
