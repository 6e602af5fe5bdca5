#pragma once
// UiRect: where a UI element sits in the logical canvas.
//
// Canvas units, y down, origin at the canvas's top-left corner. `position` is the
// offset of this element's centre from its anchor point on the parent rect (the
// nearest ancestor with a UiRect, else the Canvas); the anchor is given in parent
// fractions, (0.5, 0.5) the parent's centre, (0, 0) its top-left corner. The pivot
// is always the centre. The object's local scale (x, y) scales the element and
// everything below it, so a scale tween opens a whole panel.

#include "engine/Component.h"
#include "engine/Math.h"

namespace hb {

class Canvas;

/// An axis-aligned box by centre and size.
struct UiBox {
    Vec2 center;
    Vec2 size;

    Vec2 Min() const { return {center.x - size.x * 0.5f, center.y - size.y * 0.5f}; }
    Vec2 Max() const { return {center.x + size.x * 0.5f, center.y + size.y * 0.5f}; }
    /// Edges included; an empty box contains nothing.
    bool Contains(Vec2 p) const;
    friend bool operator==(const UiBox&, const UiBox&) = default;
};

class UiRect : public Component {
public:
    Vec2 position;
    Vec2 size{100.0f, 100.0f};
    Vec2 anchor{0.5f, 0.5f};
    /// Whether the pointer raycast can hit this element.
    bool raycastTarget = true;

    /// The canvas this element belongs to (nearest ancestor, itself included), or nullptr.
    Canvas* GetCanvas() const;
    /// The box in canvas units, through every parent. Without a canvas the parent is a
    /// 1920 x 1080 canvas at scale 1.
    UiBox CanvasBox() const;
    /// The box in screen pixels (CanvasBox through the canvas's scale).
    UiBox ScreenBox() const;
    /// Product of the local scales from the canvas down to this element.
    Vec2 AccumulatedScale() const;
};

}  // namespace hb
