/*
 * Sets the Canvas on the same object to follow either width or height, chosen again on each
 * Update.
 */
#include "engine/ui/CanvasFit.h"

#include "engine/Object.h"
#include "engine/ui/Canvas.h"

namespace hb {

void CanvasFit::Update() {
    Canvas* canvas = GetObject().GetComponent<Canvas>();
    if (canvas == nullptr) return;
    const Vec2 screen = canvas->ScreenSize();
    const Vec2 layout = canvas->referenceResolution;
    if (screen.x <= 0.0f || screen.y <= 0.0f || layout.x <= 0.0f || layout.y <= 0.0f) return;
    // Compares aspect ratios without dividing: 2400 x 1080 gives 2592000 >= 2073600, so height.
    canvas->matchWidthOrHeight = screen.x * layout.y >= layout.x * screen.y ? 1.0f : 0.0f;
}

}  // namespace hb
