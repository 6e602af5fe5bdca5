/*
 * Works out where a UI box goes as plain arithmetic on anchors, centres and sizes. Pin treats each
 * axis separately, the four sibling functions share one calculation that reads the sibling's
 * stored rect, and a Run feeds a growing inset to Pin, so its boxes land in the order they are
 * asked for. Ui hands the finished spot to the element builder.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/Object.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiRect.h"

namespace hb::ui {

namespace {

/// The offset of a box's centre from `point` (0, 0.5 or 1 of the parent) on one axis.
float PinAxis(float point, float size, float inset) {
    // The inset counts inwards from whichever edge is chosen: size 100 and inset 24 give 74 from
    // the left edge and -74 from the right. Exact comparison works because 0, 0.5 and 1 have exact
    // float values.
    if (point == 0.0f) return inset + size * 0.5f;
    if (point == 1.0f) return -inset - size * 0.5f;
    assert(point == 0.5f && "a box is pinned to an edge, a corner or the middle of its parent");
    return inset;
}

/// Lines a box of `size` up with a sibling's span (`centre`, `span`) on one axis.
float Line(float centre, float span, float size, Align align) {
    // For a sibling centred at 100 with span 80, a box of 20 gets its centre at 70 for Start, 130
    // for End and 100 for Centre.
    switch (align) {
        case Align::Start:
            return centre - span * 0.5f + size * 0.5f;
        case Align::End:
            return centre + span * 0.5f - size * 0.5f;
        case Align::Centre:
            break;
    }
    return centre;
}

const UiRect& RectOf(const Object& sibling) {
    const UiRect* rect = sibling.GetComponent<UiRect>();
    assert(rect && "a box is placed beside an element that already has its UiRect");
    return *rect;
}

/// `direction`: +1 or -1 along x (`horizontal`) or y.
Spot Beside(const Object& sibling, Vec2 size, float gap, Align align, bool horizontal, float direction) {
    const UiRect& rect = RectOf(sibling);
    Spot spot{rect.anchor, rect.position, size};
    if (horizontal) {
        // Centres are half of each box plus the gap apart: a sibling at 100, 60 wide, with a gap
        // of 10 and a new width of 40 gives 160 to the right or 40 to the left.
        spot.position.x = rect.position.x + direction * (rect.size.x * 0.5f + gap + size.x * 0.5f);
        spot.position.y = Line(rect.position.y, rect.size.y, size.y, align);
    } else {
        spot.position.y = rect.position.y + direction * (rect.size.y * 0.5f + gap + size.y * 0.5f);
        spot.position.x = Line(rect.position.x, rect.size.x, size.x, align);
    }
    return spot;
}

}  // namespace

Spot Pin(Vec2 point, Vec2 size, Vec2 inset) {
    return {point, {PinAxis(point.x, size.x, inset.x), PinAxis(point.y, size.y, inset.y)}, size};
}

Spot RightOf(const Object& sibling, Vec2 size, float gap, Align align) {
    return Beside(sibling, size, gap, align, true, 1.0f);
}

Spot LeftOf(const Object& sibling, Vec2 size, float gap, Align align) {
    return Beside(sibling, size, gap, align, true, -1.0f);
}

Spot Below(const Object& sibling, Vec2 size, float gap, Align align) {
    return Beside(sibling, size, gap, align, false, 1.0f);
}

Spot Above(const Object& sibling, Vec2 size, float gap, Align align) {
    return Beside(sibling, size, gap, align, false, -1.0f);
}

Vec2 Inside(Vec2 size, Vec2 padding) {
    return {size.x - 2.0f * padding.x, size.y - 2.0f * padding.y};
}

Run Run::Row(Vec2 corner, Vec2 padding, float spacing) {
    return {corner, padding, spacing, true};
}

Run Run::Column(Vec2 corner, Vec2 padding, float spacing) {
    return {corner, padding, spacing, false};
}

Spot Run::Next(Vec2 size) {
    Vec2 inset = padding_;
    (row_ ? inset.x : inset.y) += done_;
    // The spacing is added after each box, ready for the next. With padding 24, spacing 14 and
    // boxes 100 long, the first inset is 24 and the second 138.
    done_ += (row_ ? size.x : size.y) + spacing_;
    return Pin(corner_, size, inset);
}

Spot Run::Middle(Vec2 size, float length) {
    // Taken before done_ changes. With length 500, padding 24 and 114 already used, 338 is left,
    // so a box of 100 gets inset 138 + 119 = 257; afterwards the run stands at 476, right at the
    // far padding.
    const float rest = Rest(length);
    Vec2 inset = padding_;
    (row_ ? inset.x : inset.y) = Reached() + (rest - (row_ ? size.x : size.y)) * 0.5f;
    done_ += rest;
    return Pin(corner_, size, inset);
}

Vec2 Grid::Cell() const {
    const Vec2 room = Inside(area, padding);
    // A count of zero or less is treated as one, which avoids dividing by zero.
    return {room.x / static_cast<float>(std::max(1, columns)),
            room.y / static_cast<float>(std::max(1, rows))};
}

Spot Grid::Centre(int column, int row) const {
    const Vec2 cell = Cell();
    return {at::kTopLeft,
            {padding.x + cell.x * 0.5f + cell.x * static_cast<float>(column),
             padding.y + cell.y * 0.5f + cell.y * static_cast<float>(row)},
            cell};
}

Object& Ui(World& world, Object* parent, std::string name, Spot spot) {
    return Ui(world, parent, std::move(name), spot.anchor, spot.position, spot.size);
}

}  // namespace hb::ui
