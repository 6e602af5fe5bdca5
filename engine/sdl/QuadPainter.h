#pragma once
// QuadPainter: the geometry of a frame. Turns a texture on a ScreenQuad into draw-list
// commands: a plain rectangle copy when the quad is upright, two triangles when it is
// turned or mirrored, and a fan cut along the square's edges for a radial fill. Images
// are painted here too: the sprite at the size it is drawn (or a plain box), kept to
// its aspect when asked, cut by its fill. An upright plain box that spans the screen is
// cut to it (a dim behind a dialog may be many times the screen's size).
//
// Engine-internal: only engine/sdl uses it.

#include "engine/Math.h"
#include "engine/sdl/DrawList.h"
#include "engine/sdl/ScreenQuad.h"

struct SDL_Texture;

namespace hb {

class Image;
class TextureCache;

class QuadPainter {
public:
    /// Appends to `list`; counts every texture copy it appends in `images`.
    QuadPainter(DrawList& list, TextureCache& cache, int& images)
        : list_(list), cache_(cache), images_(images) {}

    /// The screen plain boxes are cut to, in pixels.
    void SetScreen(float w, float h) {
        screenW_ = w;
        screenH_ = h;
    }

    /// Texels [u0, u1] x [v0, v1] of a `tw` x `th` texture onto the same part of the quad.
    void Textured(SDL_Texture* tex, int tw, int th, const ScreenQuad& q, float u0, float v0, float u1,
                  float v1, Color c);
    /// The part of the picture a radial fill of `amount` leaves, swept from `fillOrigin`.
    void Radial(SDL_Texture* tex, const ScreenQuad& q, int fillOrigin, bool clockwise, float amount, Color c);
    /// An Image component on the quad, tinted.
    void PaintImage(const Image& img, const ScreenQuad& box, Color tint);
    /// A plain box of colour `c` over texels [u0, u1] x [v0, v1] of the quad.
    void Plain(const ScreenQuad& q, float u0, float v0, float u1, float v1, Color c);

private:
    DrawList& list_;
    TextureCache& cache_;
    int& images_;
    float screenW_ = 0.0f;
    float screenH_ = 0.0f;
};

/// Float colour to 8-bit channels, clamped.
DrawColor ToDrawColor(Color c);
/// Channel-wise product (tints).
inline Color Mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace hb
