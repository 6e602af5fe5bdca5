#include "engine/ui/Layout.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBuild.h"
#include "engine/ui/UiRect.h"

namespace hb {
namespace {

using namespace ui;

// Every word is judged by where the box lands on the canvas, so that a spot and the
// UiRect's reading of it have to agree. A 2400 x 1080 screen: the canvas is wider than the
// reference (the canvas follows the height, as CanvasFit makes it), so a box pinned to the
// right follows the right edge.
class LayoutTest : public ::testing::Test {
protected:
    LayoutTest() {
        canvas_.SetScreenSize({2400.0f, 1080.0f});
        canvas_.matchWidthOrHeight = 1.0f;
    }

    Object& Box(Spot spot, Object* parent = nullptr) {
        return Ui(world_, parent ? parent : &canvas_.GetObject(), "Box", spot);
    }
    static UiBox On(const Object& o) { return o.GetComponent<UiRect>()->CanvasBox(); }
    /// Left, top, right, bottom.
    static std::array<float, 4> Edges(const Object& o) {
        const UiBox box = On(o);
        return {box.Min().x, box.Min().y, box.Max().x, box.Max().y};
    }

    World world_;
    Canvas& canvas_ = MakeCanvas(world_, "Canvas", 0);
};

TEST_F(LayoutTest, PinnedBoxesKeepTheirInsetFromTheEdgesTheyArePinnedTo) {
    const Vec2 canvas = canvas_.CanvasSize();
    const Vec2 size{200.0f, 100.0f};
    struct Case {
        Vec2 point;
        std::array<float, 4> edges;
    };
    const Case cases[] = {
        {at::kTopLeft, {10.0f, 20.0f, 210.0f, 120.0f}},
        {at::kTopRight, {canvas.x - 210.0f, 20.0f, canvas.x - 10.0f, 120.0f}},
        {at::kBottomLeft, {10.0f, canvas.y - 120.0f, 210.0f, canvas.y - 20.0f}},
        {at::kBottomRight, {canvas.x - 210.0f, canvas.y - 120.0f, canvas.x - 10.0f, canvas.y - 20.0f}},
        // On a middle axis the inset moves the centre from the middle.
        {at::kTop, {canvas.x * 0.5f - 90.0f, 20.0f, canvas.x * 0.5f + 110.0f, 120.0f}},
        {at::kCentre,
         {canvas.x * 0.5f - 90.0f, canvas.y * 0.5f - 30.0f, canvas.x * 0.5f + 110.0f,
          canvas.y * 0.5f + 70.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.point.x << "," << c.point.y);
        EXPECT_EQ(Edges(Box(Pin(c.point, size, {10.0f, 20.0f}))), c.edges);
    }
}

TEST_F(LayoutTest, SiblingsSitBesideEachOtherWithTheGapAndTheAlignmentAsked) {
    // The sibling is pinned to the bottom right, so its neighbours must follow that corner.
    Object& anchor = Box(Pin(at::kBottomRight, {100.0f, 100.0f}, {50.0f, 50.0f}));
    const auto [l, t, r, b] = Edges(anchor);
    const Vec2 size{40.0f, 20.0f};
    struct Case {
        Spot spot;
        std::array<float, 4> edges;
    };
    const Case cases[] = {
        {LeftOf(anchor, size, 8.0f), {l - 48.0f, t + 40.0f, l - 8.0f, t + 60.0f}},
        {RightOf(anchor, size, 8.0f, Align::Start), {r + 8.0f, t, r + 48.0f, t + 20.0f}},
        {Above(anchor, size, 8.0f, Align::End), {r - 40.0f, t - 28.0f, r, t - 8.0f}},
        {Below(anchor, size, 8.0f, Align::Start), {l, b + 8.0f, l + 40.0f, b + 28.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.spot.anchor, at::kBottomRight);
        EXPECT_EQ(Edges(Box(c.spot)), c.edges);
    }
}

TEST_F(LayoutTest, RunsGoAwayFromTheirCornerAndLeaveWhatIsLeft) {
    // A row from the top right corner runs leftwards, each box 10 from the one before it.
    ui::Run row = ui::Run::Row(at::kTopRight, {24.0f, 16.0f}, 10.0f);
    const float right = canvas_.CanvasSize().x;
    EXPECT_EQ(Edges(Box(row.Next({100.0f, 50.0f}))),
              (std::array{right - 124.0f, 16.0f, right - 24.0f, 66.0f}));
    EXPECT_EQ(Edges(Box(row.Next({60.0f, 30.0f}))),
              (std::array{right - 194.0f, 16.0f, right - 134.0f, 46.0f}));

    // A column up from the foot of a 300-tall panel; the last box takes the middle of the rest.
    Object& panel = Box(Pin(at::kTopLeft, {200.0f, 300.0f}));
    ui::Run column = ui::Run::Column(at::kBottom, {0.0f, 8.0f}, 2.0f);
    EXPECT_EQ(Edges(Box(column.Next({200.0f, 30.0f}), &panel)), (std::array{0.0f, 262.0f, 200.0f, 292.0f}));
    column.Skip(10.0f);
    EXPECT_EQ(column.Reached(), 50.0f);
    EXPECT_EQ(column.Rest(300.0f), 242.0f);
    EXPECT_EQ(Edges(Box(column.Middle({100.0f, 100.0f}, 300.0f), &panel)),
              (std::array{50.0f, 79.0f, 150.0f, 179.0f}));
}

TEST_F(LayoutTest, GridCellsShareThePaddedArea) {
    const Grid grid{{1000.0f, 420.0f}, {20.0f, 10.0f}, 3, 2};
    EXPECT_EQ(grid.Cell(), (Vec2{320.0f, 200.0f}));
    EXPECT_EQ(grid.Centre(0, 0), (Spot{at::kTopLeft, {180.0f, 110.0f}, {320.0f, 200.0f}}));
    EXPECT_EQ(grid.Centre(2, 1), (Spot{at::kTopLeft, {820.0f, 310.0f}, {320.0f, 200.0f}}));
    // No columns or rows still means one cell.
    EXPECT_EQ((Grid{{100.0f, 100.0f}, {}, 0, 0}).Cell(), (Vec2{100.0f, 100.0f}));
}

}  // namespace
}  // namespace hb
