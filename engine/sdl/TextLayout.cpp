/*
 * Turns a text and its screen quad into one copy in the draw list. Paint asks Plan how to render,
 * fetches the texture from the cache and hands the texture's real size to Place, so alignment
 * follows the rendered block and not an estimate. Plan and Place both read the alignment as row
 * times three plus column, which ties them to the order of that enum.
 */
#include "engine/sdl/TextLayout.h"

#include <cmath>
#include <string>

#include "engine/sdl/QuadPainter.h"
#include "engine/ui/Text.h"

namespace hb {

TextLayout::Request TextLayout::Plan(const Text& t, const ScreenQuad& q, float textScale, bool world) {
    Request r;
    const int px = static_cast<int>(std::lround(t.fontSize * textScale));
    if (t.text.empty() || px < 5) return r;
    const ScreenQuad::Box b = q.Bounds();
    const float bw = b.x1 - b.x0;
    const int col = static_cast<int>(t.alignment) % 3;
    r.pixelSize = px;
    r.align = col == 0   ? TextureCache::Align::Left
              : col == 1 ? TextureCache::Align::Center
                         : TextureCache::Align::Right;
    // Only text with room to break is wrapped: a lone figure never splits.
    const bool canBreak = t.text.find_first_of(" \n") != std::string::npos;
    // Dropping the fraction keeps lines inside the box: 120.7 wraps at 120. Zero turns wrapping
    // off.
    r.wrapWidth = (t.wrap && canBreak && bw >= 1.0f) ? static_cast<int>(bw) : 0;
    r.bold = world || t.fontSize >= 40.0f;
    r.outline = world;
    return r;
}

FloatRect TextLayout::Place(const Text& t, const ScreenQuad& q, int w, int h) {
    const ScreenQuad::Box b = q.Bounds();
    const int col = static_cast<int>(t.alignment) % 3;
    // Alignment 5, for example, is row 1 and column 2: middle height, right edge.
    const int row = static_cast<int>(t.alignment) / 3;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float x = col == 0 ? b.x0 : col == 1 ? (b.x0 + b.x1 - fw) * 0.5f : b.x1 - fw;
    const float y = row == 0 ? b.y0 : row == 1 ? (b.y0 + b.y1 - fh) * 0.5f : b.y1 - fh;
    return {std::floor(x), std::floor(y), fw, fh};
}

void TextLayout::Paint(DrawList& list, TextureCache& cache, int& texts, const Text& t, const ScreenQuad& q,
                       float textScale, bool world, Color tint) {
    if (t.text.empty()) return;
    const Color c = Mul(t.color, tint);
    // Leaving here spares an invisible text the rendering and a cache entry.
    if (c.a <= 0.002f) return;
    const Request r = Plan(t, q, textScale, world);
    if (r.pixelSize == 0) return;
    const TextureCache::Entry* e = cache.Text(t.text, r.pixelSize, r.bold, r.wrapWidth, r.align, r.outline);
    if (!e) return;
    ++texts;
    list.Copy(e->texture, ToDrawColor(c), PixelRect{0, 0, e->w, e->h}, Place(t, q, e->w, e->h));
}

}  // namespace hb
