/*
 * Each paint call reduces its colour to 8 bits first and ends early when the alpha comes out as
 * zero, before anything is counted or appended. PaintImage decides on a texture and a fitted quad,
 * then expresses a straight fill as a u/v range for Textured and a round one as an angle for
 * Radial. Plain takes the same road as Textured with the cache's white texture. The screen size
 * given through SetScreen only matters for upright white boxes.
 */
#include "engine/sdl/QuadPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/sdl/DrawList.h"
#include "engine/sdl/SpriteLibrary.h"
#include "engine/sdl/TextureCache.h"
#include "engine/ui/Image.h"

namespace hb {

namespace {

constexpr float kPi = 3.14159265358979f;

uint8_t Channel(float v) {
    // Clamping comes before the cast, since a channel above 1 would otherwise wrap round in 8
    // bits. 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

DrawColor ToDrawColor(Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

void QuadPainter::Textured(SDL_Texture* tex, int tw, int th, const ScreenQuad& q, float u0, float v0,
                           float u1, float v1, Color c) {
    const DrawColor col = ToDrawColor(c);
    if (col.a == 0) return;
    ++images_;
    if (q.AxisAligned()) {
        const Vec2 a = q.Uv(u0, v0);
        const Vec2 b = q.Uv(u1, v1);
        // Both edges are rounded and the width is their difference, so neighbouring cuts share an
        // edge. With 10 texels cut at u = 0.25, the left part reads 0 to 3 and the right part 3 to
        // 10.
        PixelRect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                      static_cast<int>(std::lround(v0 * static_cast<float>(th))), 0, 0};
        // A thin slice can round to no texels at all: a fill of 0.01 on 20 texels gives 0. It
        // still reads one.
        src.w = std::max(1, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(v1 * static_cast<float>(th))) - src.y);
        FloatRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
        const TextureCache::Entry* white = cache_.White();
        // A plain box reads the whole white texture: it is one colour, and a part of its
        // 4 pixels picked by u/v would fall outside it near the right or bottom edge (the
        // last cells of a segmented slider vanished).
        if (white && tex == white->texture) src = PixelRect{0, 0, tw, th};
        // Each axis is cut on its own, and only when the box reaches both edges. On a 1920 wide
        // screen, x = -100 with width 2200 becomes 0 and 1920.
        if (white && tex == white->texture && screenW_ > 0.0f && screenH_ > 0.0f) {
            // A plain box across the whole screen (a dim behind a dialog) is copied as the
            // screen: the same pixels on every renderer, without stretching over what
            // nobody sees.
            if (dst.x <= 0.0f && dst.x + dst.w >= screenW_) dst.x = 0.0f, dst.w = screenW_;
            if (dst.y <= 0.0f && dst.y + dst.h >= screenH_) dst.y = 0.0f, dst.h = screenH_;
        }
        list_.Copy(tex, col, src, dst);
        return;
    }
    DrawVertex vx[4];
    // Corners run top left, top right, bottom right, bottom left; the two triangles share the
    // diagonal from 0 to 2.
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) vx[i] = DrawVertex{q.Uv(us[i], vs[i]), col, {us[i], vs[i]}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    list_.Geometry(tex, vx, 4, idx, 6);
}

void QuadPainter::Radial(SDL_Texture* tex, const ScreenQuad& q, int fillOrigin, bool clockwise, float amount,
                         Color c) {
    const DrawColor col = ToDrawColor(c);
    if (col.a == 0) return;
    ++images_;
    // Angles in the picture's own plane, y up: where the sweep starts, and which way it goes.
    static const float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    // With starts from -90 to 180 and a sweep of up to one turn either way, angles lie within -450
    // to 540; these corners span -495 to 585.
    for (int k = -6; k <= 6; ++k) {
        // Corners of the square, so the cut follows its edges exactly.
        const float corner = 45.0f + 90.0f * static_cast<float>(k);
        // The fraction of the sweep at which the corner is passed. From 90 over -90, corner 45
        // gives 0.5 and is kept, while 135 gives -0.5 and is not.
        const float rel = sweep != 0.0f ? (corner - start) / sweep : -1.0f;
        if (rel > 0.0f && rel < 1.0f) angles.push_back(corner);
    }
    angles.push_back(start + sweep);
    // Ordering by fraction of the sweep, not by angle, serves both directions.
    std::sort(angles.begin(), angles.end(),
              [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    std::vector<DrawVertex> vx;
    vx.reserve(angles.size() + 1);
    auto vertex = [&](float u, float v) { vx.push_back(DrawVertex{q.Uv(u, v), col, {u, v}}); };
    vertex(0.5f, 0.5f);
    for (float a : angles) {
        const float r = a * kPi / 180.0f;
        const float dx = std::cos(r), dy = std::sin(r);
        // Stretches the direction until its larger part is 0.5, which lands on the square's edge.
        // At 45 degrees t is about 0.707, giving u = 1, v = 0.
        const float t = 0.5f / std::max(std::abs(dx), std::abs(dy));
        vertex(0.5f + dx * t, 0.5f - dy * t);
    }
    std::vector<int> idx;
    // Vertex 0 is the centre. A quarter with one corner has three rim points and so two triangles:
    // 0 1 2 and 0 2 3.
    for (size_t i = 1; i + 1 < vx.size(); ++i)
        idx.insert(idx.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
    list_.Geometry(tex, vx.data(), vx.size(), idx.data(), idx.size());
}

void QuadPainter::Plain(const ScreenQuad& q, float u0, float v0, float u1, float v1, Color c) {
    if (const TextureCache::Entry* white = cache_.White())
        Textured(white->texture, white->w, white->h, q, u0, v0, u1, v1, c);
}

void QuadPainter::PaintImage(const Image& img, const ScreenQuad& box, Color tint) {
    const Color c = Mul(img.color, tint);
    const float fill = img.FillAmount();
    if (c.a <= 0.002f || fill <= 0.0f) return;
    const TextureCache::Entry* e = nullptr;
    ScreenQuad q = box;
    if (img.sprite.IsSet()) {
        if (img.preserveAspect) {
            // The size set on the sprite wins over the catalogue's. If neither is positive, the
            // picture fills the box without regard to aspect.
            Vec2 natural = img.sprite.size;
            if (natural.x <= 0.0f || natural.y <= 0.0f) natural = cache_.Sprites().NaturalSize(img.sprite.id);
            if (natural.x > 0.0f && natural.y > 0.0f) {
                const float bw = box.Width(), bh = box.Height();
                // The smaller ratio lets the whole picture fit. 200 x 100 in a 100 x 100 box gives
                // k = 0.5, so ax keeps its length and ay is halved. Scaling the axes keeps centre,
                // turn and mirroring.
                const float k = std::min(bw / natural.x, bh / natural.y);
                if (bw > 0.0f && bh > 0.0f) {
                    q.ax = q.ax * (natural.x * k / bw);
                    q.ay = q.ay * (natural.y * k / bh);
                }
            }
        }
        // Asked for after the aspect fit, so the cache is given the size really drawn. A null
        // answer falls through to the white texture.
        e = cache_.Sprite(img.sprite.id, q.Width(), q.Height());
    }
    if (!e) e = cache_.White();
    if (!e) return;
    if (fill >= 1.0f) {
        Textured(e->texture, e->w, e->h, q, 0.0f, 0.0f, 1.0f, 1.0f, c);
        return;
    }
    // v grows downwards, so a vertical fill from origin 1 keeps the top and the other origins keep
    // the bottom. A horizontal fill of 0.25 from origin 1 keeps u from 0.75 to 1.
    switch (img.fillMethod) {
        case FillMethod::Horizontal:
            if (img.fillOrigin == 1)
                Textured(e->texture, e->w, e->h, q, 1.0f - fill, 0.0f, 1.0f, 1.0f, c);
            else
                Textured(e->texture, e->w, e->h, q, 0.0f, 0.0f, fill, 1.0f, c);
            break;
        case FillMethod::Vertical:
            if (img.fillOrigin == 1)
                Textured(e->texture, e->w, e->h, q, 0.0f, 0.0f, 1.0f, fill, c);
            else
                Textured(e->texture, e->w, e->h, q, 0.0f, 1.0f - fill, 1.0f, 1.0f, c);
            break;
        case FillMethod::Radial360:
            // The fill is strictly between 0 and 1 here, so the sweep is neither empty nor a full
            // turn.
            Radial(e->texture, q, img.fillOrigin, img.fillClockwise, fill, c);
            break;
    }
}

}  // namespace hb
