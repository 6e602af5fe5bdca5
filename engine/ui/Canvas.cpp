#include "engine/ui/Canvas.h"

#include <cmath>

namespace hb {

float Canvas::ScaleFactor() const {
    if (screenSize_.x <= 0.0f || screenSize_.y <= 0.0f || referenceResolution.x <= 0.0f ||
        referenceResolution.y <= 0.0f)
        return 1.0f;
    const float logWidth = std::log2(screenSize_.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize_.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight);
}

Vec2 Canvas::CanvasSize() const {
    const float s = ScaleFactor();
    return {screenSize_.x / s, screenSize_.y / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }

Vec2 Canvas::ScreenToCanvas(Vec2 screenPoint) const { return screenPoint * (1.0f / ScaleFactor()); }

}  // namespace hb
