/*
 * Builds two image distortions out of plain SDL texture copies. Distort redraws one area in
 * sideways-shifted bands straight into the current target. Glitch works in up to two stages: bands
 * and mirrored strips go into the scratch texture, then the result is copied to the original
 * target, split into colour channels when the offset is at least a pixel. Both change the blend
 * mode and modulation of the textures they are given and leave them in blend mode with neutral
 * colour.
 */
#include "engine/sdl/PostProcess.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"

namespace hb::postprocess {

namespace {

constexpr int kGlitchBands = 36;
constexpr int kDistortBands = 24;

// The colour split, in pixels along "direction".
float SplitPixels(const Material& m, float screenHeight) {
    // The radius is given for an image 360 pixels high and scales with the height: 3 becomes 6
    // pixels at 720.
    return m.GetFloat("filterRadius") * screenHeight / 360.0f;
}

bool Flipping(const Material& m) {
    // The resting values are 0 for flip_up and 1 for flip_down, hence the default of 1; the small
    // margins ignore strips too thin to matter.
    return m.GetFloat("flip_up") > 0.0005f || m.GetFloat("flip_down", 1.0f) < 0.9995f;
}

void CopyRow(SDL_Renderer* r, SDL_Texture* src, int y, int h, int w, int shift) {
    SDL_Rect s{0, y, w, h};
    SDL_Rect d{shift, y, w, h};
    SDL_RenderCopy(r, src, &s, &d);
    if (shift != 0) {
        // Wrap the band around so no empty edge shows.
        d.x = shift > 0 ? shift - w : shift + w;
        SDL_RenderCopy(r, src, &s, &d);
    }
}

}  // namespace

bool GlitchIsVisible(const Material& m, float screenHeight) {
    const Vec4 dir = m.GetVector("direction", {1.0f, 1.0f, 1.0f, 0.0f});
    const float split = std::abs(SplitPixels(m, screenHeight)) * std::max(std::abs(dir.x), std::abs(dir.y));
    // Glitch rounds the offsets to whole pixels, so a split under half a pixel would move nothing.
    return split >= 0.5f || m.GetFloat("displace") > 0.0f || Flipping(m);
}

float DistortBandShare(int index) {
    // Alternate the direction and vary the size, so the jolt reads as a torn signal.
    const float wave = 0.45f + 0.55f * std::abs(std::sin(static_cast<float>(index) * 2.17f + 0.4f));
    // Even bands get 0.45 to 1, odd ones -0.27 to -0.6: band 0 gives about 0.66 and band 1 about
    // -0.45.
    return (index % 2 == 0) ? wave : -0.6f * wave;
}

void Distort(SDL_Renderer* r, SDL_Texture* source, const SDL_Rect& area, float offset) {
    if (area.w <= 0 || area.h <= 0) return;
    // The bands must replace what is in the target, not mix with it, and a tint left by an earlier
    // draw must not colour them.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    // Bands are at least 4 pixels high where the area allows: a height of 40 gives 10 bands, 200
    // gives the full 24.
    const int bands = std::max(1, std::min(kDistortBands, area.h / 4));
    for (int i = 0; i < bands; ++i) {
        // Both edges come from the same formula, so neighbouring bands meet without gap or overlap
        // even when the height does not divide evenly.
        const int y0 = area.y + area.h * i / bands;
        const int y1 = area.y + area.h * (i + 1) / bands;
        const int shift =
            static_cast<int>(std::lround(offset * DistortBandShare(i) * static_cast<float>(area.w)));
        SDL_Rect s{area.x, y0, area.w, y1 - y0};
        SDL_Rect d{area.x + shift, y0, area.w, y1 - y0};
        // A shifted band reaches past the area's side; the clip keeps it from painting over its
        // surroundings.
        SDL_RenderSetClipRect(r, &area);
        SDL_RenderCopy(r, source, &s, &d);
        if (shift != 0) {
            d.x = shift > 0 ? d.x - area.w : d.x + area.w;
            SDL_RenderCopy(r, source, &s, &d);
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
}

int GlitchBandShift(const Material& m, const unsigned char* rows, int rowCount, int band, int bands, int w) {
    const float displace = m.GetFloat("displace");
    // Written as a negated comparison so that a NaN is refused as well.
    if (!(displace > 0.0f) || !rows || rowCount <= 0 || bands <= 0) return 0;
    // The band's centre in the map, stretched by "scale" and wrapped, as a texture repeats.
    const float v = (static_cast<float>(band) + 0.5f) / static_cast<float>(bands) * m.GetFloat("scale", 1.0f);
    float f = v - std::floor(v);
    const int row = std::clamp(static_cast<int>(f * static_cast<float>(rowCount)), 0, rowCount - 1);
    const float n = static_cast<float>(rows[row]) / 255.0f;
    // The map's 0 to 255 becomes -1 to 1, and a displace of 1 moves a band by at most 12% of the
    // width. A value of 255 with displace 0.5 on a width of 1000 gives 60 pixels.
    return static_cast<int>(std::lround((n - 0.5f) * 2.0f * displace * 0.12f * static_cast<float>(w)));
}

void Glitch(SDL_Renderer* r, SDL_Texture* source, SDL_Texture* scratch, const unsigned char* displacementRows,
            int rowCount, const Material& m, int w, int h) {
    SDL_Texture* target = SDL_GetRenderTarget(r);
    SDL_Texture* image = source;
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);

    const float displace = m.GetFloat("displace");
    const bool flipping = Flipping(m);
    // Without a scratch texture the bands and flips are left out and only the colour split is
    // drawn.
    if ((displace > 0.0f || flipping) && scratch) {
        SDL_SetRenderTarget(r, scratch);
        for (int i = 0; i < kGlitchBands; ++i) {
            const int y0 = h * i / kGlitchBands;
            const int y1 = h * (i + 1) / kGlitchBands;
            CopyRow(r, source, y0, y1 - y0, w,
                    GlitchBandShift(m, displacementRows, rowCount, i, kGlitchBands, w));
        }
        if (flipping) {
            // uv.y grows upwards: flip_up mirrors the bottom strip, flip_down the top one.
            const float up = std::clamp(m.GetFloat("flip_up"), 0.0f, 1.0f);
            const float down = std::clamp(m.GetFloat("flip_down", 1.0f), 0.0f, 1.0f);
            if (up > 0.0005f) {
                // With flip_up 0.25 and a height of 400, rows 300 to 400 are mirrored in place.
                // The strip is read from the source, so it covers the shifted bands there with
                // unshifted pixels.
                const int strip = static_cast<int>(std::lround(up * static_cast<float>(h)));
                SDL_Rect s{0, h - strip, w, strip};
                SDL_Rect d = s;
                SDL_RenderCopyEx(r, source, &s, &d, 0.0, nullptr, SDL_FLIP_VERTICAL);
            }
            if (down < 0.9995f) {
                const int strip = static_cast<int>(std::lround((1.0f - down) * static_cast<float>(h)));
                SDL_Rect s{0, 0, w, strip};
                SDL_Rect d = s;
                SDL_RenderCopyEx(r, source, &s, &d, 0.0, nullptr, SDL_FLIP_VERTICAL);
            }
        }
        // The second stage reads the scratch texture, so it must no longer be the target.
        SDL_SetRenderTarget(r, target);
        image = scratch;
        SDL_SetTextureBlendMode(image, SDL_BLENDMODE_NONE);
    }

    const Vec4 dir = m.GetVector("direction", {1.0f, 1.0f, 1.0f, 0.0f});
    const float split = SplitPixels(m, static_cast<float>(h));
    const int dx = static_cast<int>(std::lround(dir.x * split));
    const int dy = static_cast<int>(std::lround(dir.y * split));
    SDL_Rect full{0, 0, w, h};
    if (dx != 0 || dy != 0) {
        // Channel by channel: green in place, red and blue pushed apart.
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_SetTextureBlendMode(image, SDL_BLENDMODE_ADD);
        SDL_SetTextureColorMod(image, 0, 255, 0);
        SDL_RenderCopy(r, image, nullptr, &full);
        // Screen y grows downwards, so the vertical part of the direction is negated for red and
        // mirrored for blue.
        SDL_Rect red{dx, -dy, w, h};
        SDL_SetTextureColorMod(image, 255, 0, 0);
        SDL_RenderCopy(r, image, nullptr, &red);
        SDL_Rect blue{-dx, dy, w, h};
        SDL_SetTextureColorMod(image, 0, 0, 255);
        SDL_RenderCopy(r, image, nullptr, &blue);
        SDL_SetTextureColorMod(image, 255, 255, 255);
    } else {
        SDL_RenderCopy(r, image, nullptr, &full);
    }
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    if (image != source) SDL_SetTextureBlendMode(image, SDL_BLENDMODE_BLEND);
}

}  // namespace hb::postprocess
