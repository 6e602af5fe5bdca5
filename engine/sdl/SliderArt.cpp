/*
 * Draws a slider as flat quads laid over one another: the rim, the well, then either a row of
 * cells or a single bar. SliderArt::Paint first reduces the value and its preview to 0..1, so both
 * styles share the same inset, colours and fractions of the screen quad. Nothing is kept between
 * calls, and the order of painting matters because later quads cover earlier ones.
 */
#include "engine/sdl/SliderArt.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/QuadPainter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace hb {

void SliderArt::Paint(QuadPainter& painter, const Slider& s, const Image* look, const ScreenQuad& q,
                      Color tint) {
    const Color fillColor = Mul(look ? look->color : Color{0.13f, 0.9f, 1.0f, 1.0f}, tint);
    // Track: a dark well with a rim in the fill's colour.
    const Color rim{fillColor.r * 0.55f, fillColor.g * 0.55f, fillColor.b * 0.55f, fillColor.a};
    painter.Plain(q, 0.0f, 0.0f, 1.0f, 1.0f, rim);
    const float bw = std::max(q.Width(), 1.0f), bh = std::max(q.Height(), 1.0f);
    // The border is 8% of the height, held to 1 to 3 pixels: 20 high gives 1.6, 50 high gives 3.
    // Dividing it by width and height separately keeps the rim equally thick on both axes.
    const float border = std::clamp(bh * 0.08f, 1.0f, 3.0f);
    const float iu = border / bw, iv = border / bh;
    painter.Plain(q, iu, iv, 1.0f - iu, 1.0f - iv,
                  Mul(Color{0.025f, 0.05f, 0.09f, 0.95f}, Color{1, 1, 1, tint.a}));
    const float value = s.NormalizedValue();
    const float range = s.MaxValue() - s.MinValue();
    const float preview =
        range > 0.0f ? std::clamp((s.PreviewValue() - s.MinValue()) / range, 0.0f, 1.0f) : 0.0f;
    // The ghost of what is coming: halfway between the fill and white, a little translucent.
    const Color ghost{(fillColor.r + 1.0f) * 0.5f, (fillColor.g + 1.0f) * 0.5f, (fillColor.b + 1.0f) * 0.5f,
                      fillColor.a * 0.7f};
    const float pad = Slider::TrackInset(bh);  // where the slider reads a pointer too
    const float pu = pad / bw, pv = pad / bh;
    const float inner = 1.0f - 2.0f * pu;
    // A range of 10 on 200 pixels gives 20 pixels a cell and is segmented; a range of 40 there
    // leaves 5, so it becomes a bar.
    const bool segmented =
        range >= 1.0f && range <= 40.0f && std::abs(range - std::round(range)) < 1e-3f && bw / range >= 8.0f;
    if (segmented) {
        // One cell per point, like a terminal's block meter.
        const int n = static_cast<int>(std::lround(range));
        // The small addend keeps rounding error, such as 2.9999 for 3, from losing a cell.
        const int lit = static_cast<int>(std::floor(value * static_cast<float>(n) + 1e-3f));
        const int coming = static_cast<int>(std::floor(preview * static_cast<float>(n) + 1e-3f));
        const float gap = std::min(4.0f, bw / static_cast<float>(n) * 0.2f) / bw;
        for (int i = 0; i < n; ++i) {
            const float a = pu + inner * static_cast<float>(i) / static_cast<float>(n);
            const float b = pu + inner * static_cast<float>(i + 1) / static_cast<float>(n) - gap;
            const Color cell = i < lit ? fillColor
                               : i < coming
                                   ? ghost
                                   : Color{fillColor.r, fillColor.g, fillColor.b, fillColor.a * 0.12f};
            painter.Plain(q, a, pv, b, 1.0f - pv, cell);
        }
    } else {
        // A preview at or below the value draws no ghost.
        if (preview > value) painter.Plain(q, pu + inner * value, pv, pu + inner * preview, 1.0f - pv, ghost);
        if (value > 0.0f) painter.Plain(q, pu, pv, pu + inner * value, 1.0f - pv, fillColor);
    }
}

}  // namespace hb
