#pragma once
// Layout: the words a screen is arranged in, so that its builder reads as the picture it
// draws and no position is a sum worked out by hand.
//
//   Pin(at::kTopLeft, size, {24, 24})        a box 24 in from its parent's top-left corner
//   RightOf(back, size, 30)                  beside a sibling, 30 between the facing edges
//   Below(tree, size, 24, Align::Start)      under a sibling, left edges lined up
//   Run::Row(at::kTopRight, {24, 24}, 14)    a row of boxes 14 apart, from the top right
//                                            corner leftwards (Next(size) for each box)
//   Run::Column(at::kTopLeft, padding, 8)    a column, downwards from the top
//   Grid{area, padding, columns, rows}       equal cells, Centre(column, row) of each
//   Inside(size, padding)                    what a padded box leaves for its contents
//   CanvasFit (engine/ui/CanvasFit.h)        the whole arrangement kept on any screen shape,
//                                            16:9 or a 20:9 phone
//
// Every word answers a Spot: the UiRect's anchor, the offset of the box's centre from it and
// the box's size (engine/ui/UiRect.h), which Ui(world, parent, name, spot) puts on a new element.
// A sibling's spot shares the sibling's anchor, so the pair moves together when the parent
// changes shape; the sibling must already have its UiRect.

#include <string>

#include "engine/Math.h"

namespace hb {

class Object;
class World;

namespace ui {

/// Where an element sits on its parent and how big it is: the anchor (in parent fractions),
/// the offset of the element's centre from it and the size, as UiRect keeps them.
struct Spot {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position;
    Vec2 size;

    /// The same spot moved by `by` (positive: right or down).
    Spot Moved(Vec2 by) const { return {anchor, {position.x + by.x, position.y + by.y}, size}; }
    /// A box of `other` size on the same centre.
    Spot Sized(Vec2 other) const { return {anchor, position, other}; }
    friend bool operator==(const Spot&, const Spot&) = default;
};

/// The nine points of a box that an element is pinned to, as parent fractions.
namespace at {
inline constexpr Vec2 kTopLeft{0.0f, 0.0f};
inline constexpr Vec2 kTop{0.5f, 0.0f};
inline constexpr Vec2 kTopRight{1.0f, 0.0f};
inline constexpr Vec2 kLeft{0.0f, 0.5f};
inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kRight{1.0f, 0.5f};
inline constexpr Vec2 kBottomLeft{0.0f, 1.0f};
inline constexpr Vec2 kBottom{0.5f, 1.0f};
inline constexpr Vec2 kBottomRight{1.0f, 1.0f};
}  // namespace at

/// A box of `size` at `point` of its parent (one of `at::`), its edges `inset` in from the
/// parent's edges there. On an axis where the point is the middle, `inset` moves the box's
/// centre from the middle (positive: right or down). Any other point is a programmer error.
Spot Pin(Vec2 point, Vec2 size, Vec2 inset = {});

/// How a box lines up with a sibling across the direction it is placed in: by the top (or
/// left) edges, the centres, or the bottom (or right) edges.
enum class Align { Start, Centre, End };

/// A box of `size` beside `sibling` (an element under the same parent), `gap` between the
/// facing edges, lined up by `align`; it shares the sibling's anchor.
Spot RightOf(const Object& sibling, Vec2 size, float gap, Align align = Align::Centre);
Spot LeftOf(const Object& sibling, Vec2 size, float gap, Align align = Align::Centre);
Spot Below(const Object& sibling, Vec2 size, float gap, Align align = Align::Centre);
Spot Above(const Object& sibling, Vec2 size, float gap, Align align = Align::Centre);

/// The room a box of `size` leaves inside `padding` on every side (x on the left and the
/// right, y at the top and the bottom).
Vec2 Inside(Vec2 size, Vec2 padding);

/// Boxes one after another from a corner of the parent, `spacing` between neighbours: a row
/// runs away from the corner's side (rightwards from a left corner, leftwards from a right
/// one), a column likewise downwards or upwards; the first box sits `padding` in from both
/// edges of the corner, and each box lines up with the corner's edge across the run.
class Run {
public:
    static Run Row(Vec2 corner, Vec2 padding, float spacing);
    static Run Column(Vec2 corner, Vec2 padding, float spacing);

    /// The spot of the next box of `size`; the run moves on past it.
    Spot Next(Vec2 size);
    /// A box of `size` in the middle of what the run leaves of a parent `length` long
    /// along it (the far side's padding kept); the run moves on past the whole rest.
    Spot Middle(Vec2 size, float length);
    /// Leaves `space` more before the next box.
    void Skip(float space) { done_ += space; }
    /// How far from the corner's edge the next box would begin.
    float Reached() const { return (row_ ? padding_.x : padding_.y) + done_; }
    /// What the run leaves of a parent `length` long along it, the far side's padding kept.
    float Rest(float length) const { return length - Reached() - (row_ ? padding_.x : padding_.y); }

private:
    Run(Vec2 corner, Vec2 padding, float spacing, bool row)
        : corner_(corner), padding_(padding), spacing_(spacing), row_(row) {}
    Vec2 corner_;
    Vec2 padding_;
    float spacing_;
    bool row_;
    float done_ = 0.0f;  // the length taken so far along the run, spacing included
};

/// Equal cells over an area of `area` with `padding` on every side: `columns` by `rows`
/// (at least one each). Positions are from the area's top-left corner.
struct Grid {
    Vec2 area;
    Vec2 padding;
    int columns = 1;
    int rows = 1;

    /// The size of one cell.
    Vec2 Cell() const;
    /// Cell (`column`, `row`), 0-based from the top left, at its centre and of its size.
    Spot Centre(int column, int row) const;
};

/// An object under `parent` with a UiRect at `spot`, in canvas units.
Object& Ui(World& world, Object* parent, std::string name, Spot spot);

}  // namespace ui
}  // namespace hb
