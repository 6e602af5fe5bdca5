/*
 * Every Canvas enters a shared registry when constructed, and AllLive() lists those still alive.
 * The size and point conversions all go through ScaleFactor(), computed afresh on each call.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

namespace hb {

namespace {

std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

}  // namespace

Canvas::Canvas() {
    Registry().push_back(Ref<Canvas>(this));
}

std::vector<Canvas*> Canvas::AllLive() {
    auto& all = Registry();
    std::vector<Canvas*> live;
    live.reserve(all.size());
    size_t kept = 0;
    for (const Ref<Canvas>& ref : all) {
        if (Canvas* c = ref.Get()) {
            live.push_back(c);
            // Survivors move forward in place, which keeps creation order; `kept` never passes the
            // entry being read.
            all[kept++] = ref;
        }
    }
    all.resize(kept);  // dead handles are dropped as they are met
    return live;
}

float Canvas::ScaleFactor() const {
    // Keeps log2 and the divisions by the scale away from zero.
    if (screenSize_.x <= 0.0f || screenSize_.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    const float logWidth = std::log2(screenSize_.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize_.y / referenceResolution.y);
    // For 3840 x 1080 the logs are 1 and 0, so a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

Vec2 Canvas::CanvasSize() const {
    const float s = ScaleFactor();
    return {screenSize_.x / s, screenSize_.y / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    return canvasPoint * ScaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPoint) const {
    return screenPoint * (1.0f / ScaleFactor());
}

}  // namespace hb
