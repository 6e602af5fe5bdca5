/*
 * Computes where a UI element lies by climbing its ancestors on each call, with no cached layout.
 * CanvasBox recurses through the nearest parent rect until it meets a canvas or falls back to the
 * default one, then applies anchor, offset and scale. ScreenBox converts that result to pixels,
 * which is what pointer tests compare against.
 */
#include "engine/ui/UiRect.h"

#include <cmath>

#include "engine/Object.h"
#include "engine/ui/Canvas.h"

namespace hb {

namespace {

constexpr Vec2 kDefaultCanvas{1920.0f, 1080.0f};

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

Vec2 LocalScale(const Object& o) {
    const Vec3& s = o.GetTransform().localScale;
    return {s.x, s.y};
}

/// Product of local scales from `o` up to, not including, the canvas object.
Vec2 ScaleUpTo(const Object* o) {
    Vec2 s{1.0f, 1.0f};
    // Stops before the canvas object, so the canvas's own local scale never enters the product.
    for (; o && !o->GetComponent<Canvas>(); o = o->GetParent()) s = Mul(s, LocalScale(*o));
    return s;
}

}  // namespace

bool UiBox::Contains(Vec2 p) const {
    if (size.x <= 0.0f || size.y <= 0.0f) return false;
    const Vec2 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

Canvas* UiRect::GetCanvas() const {
    for (const Object* o = &GetObject(); o; o = o->GetParent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Vec2 UiRect::AccumulatedScale() const {
    return ScaleUpTo(&GetObject());
}

UiBox UiRect::CanvasBox() const {
    const Object& self = GetObject();
    if (auto* canvas = self.GetComponent<Canvas>()) {
        const Vec2 size = canvas->CanvasSize();
        return {size * 0.5f, size};
    }
    // The parent rect: the nearest ancestor element, else the canvas (or a default one).
    UiBox parent{kDefaultCanvas * 0.5f, kDefaultCanvas};
    for (const Object* o = self.GetParent(); o; o = o->GetParent()) {
        if (auto* canvas = o->GetComponent<Canvas>()) {
            const Vec2 size = canvas->CanvasSize();
            parent = {size * 0.5f, size};
            break;
        }
        // Objects without a UiRect are passed over here, though their scale still counts through
        // ScaleUpTo. A disabled UiRect still serves as the parent.
        if (auto* rect = o->GetComponent<UiRect>()) {
            parent = rect->CanvasBox();
            break;
        }
    }
    const Vec2 parentScale = ScaleUpTo(self.GetParent());
    // The parent box is already scaled, so the anchor needs no scale, while the offset takes the
    // parents' scale but not the element's own. With a parent box of 200 x 100 centred at (960,
    // 540) and parent scale 0.5, anchor (0, 0) gives (860, 490); position (100, 50) moves the
    // centre to (910, 515), and size 80 x 40 becomes 40 x 20.
    const Vec2 anchorPoint = parent.Min() + Mul(parent.size, anchor);
    const Vec2 scaled = Mul(size, Mul(parentScale, LocalScale(self)));
    // A mirrored element (negative scale) covers the same box.
    return {anchorPoint + Mul(position, parentScale), {std::abs(scaled.x), std::abs(scaled.y)}};
}

UiBox UiRect::ScreenBox() const {
    const UiBox box = CanvasBox();
    const Canvas* canvas = GetCanvas();
    if (!canvas) return box;
    // Size goes through the same conversion as the centre, which holds only while CanvasToScreen
    // is a pure scale without an offset.
    return {canvas->CanvasToScreen(box.center), canvas->CanvasToScreen(box.size)};
}

}  // namespace hb
