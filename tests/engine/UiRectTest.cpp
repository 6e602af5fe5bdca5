/*
 * Checks how a UiRect's box follows from its anchor, position and size, the scales above it and
 * the canvas's screen size, and also the edge rules of UiBox and the clamping of an image's fill.
 * Boxes are worked out on the canvas first and then scaled to the screen. Expected values are
 * written as parent edge plus offset, so the sums can be followed.
 */
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace hb {
namespace {

class UiRectTest : public ::testing::Test {
protected:
    UiRect& Element(const char* name, Object* parent, Vec2 position, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
        Object& o = world_.CreateObject(name, parent);
        auto& r = o.AddComponent<UiRect>();
        r.position = position;
        r.size = size;
        r.anchor = anchor;
        return r;
    }

    // The order matters: members are initialized as declared, and each of these needs the one
    // before it.
    World world_;
    Object& canvasObject_ = world_.CreateObject("Canvas");
    Canvas& canvas_ = canvasObject_.AddComponent<Canvas>();
};

TEST_F(UiRectTest, BoxesFollowParentsAnchorsAndScales) {
    // The canvas centre is (960, 540), so the panel's centre is (1060, 490) and it spans 660 to
    // 1460 across and 290 to 690 down.
    UiRect& panel = Element("Panel", &canvasObject_, {100, -50}, {800, 400});
    UiRect& corner = Element("Corner", &panel.GetObject(), {20, 10}, {40, 20}, {0, 0});
    Object& plain = world_.CreateObject("Plain", &panel.GetObject());  // no UiRect: passes through
    // Anchor {1, 1} is the bottom-right corner of the panel, (1460, 690), as the plain object
    // between them has no box of its own.
    UiRect& deep = Element("Deep", &plain, {0, 100}, {10, 10}, {1, 1});

    EXPECT_EQ(panel.CanvasBox(), (UiBox{{1060, 490}, {800, 400}}));
    EXPECT_EQ(corner.CanvasBox(), (UiBox{{660 + 20, 290 + 10}, {40, 20}}));
    EXPECT_EQ(deep.CanvasBox(), (UiBox{{1460, 690 + 100}, {10, 10}}));

    // Scaling the panel scales everything under it about the panel's centre.
    panel.GetObject().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(panel.CanvasBox(), (UiBox{{1060, 490}, {400, 200}}));
    // The halved panel starts at (860, 390), and the corner's offset of (20, 10) is halved along
    // with its size.
    EXPECT_EQ(corner.CanvasBox(), (UiBox{{860 + 10, 390 + 5}, {20, 10}}));
    EXPECT_EQ(corner.AccumulatedScale(), (Vec2{0.5f, 0.5f}));
    plain.SetLocalScale({0, 0, 1});
    // A zero scale leaves an empty box, which doesn't contain even its own centre.
    EXPECT_FALSE(deep.CanvasBox().Contains(deep.CanvasBox().center));

    // On a half-size screen the screen box is half the canvas box.
    canvas_.SetScreenSize({960, 540});
    EXPECT_EQ(panel.ScreenBox(), (UiBox{{530, 245}, {200, 100}}));
    EXPECT_EQ(corner.GetCanvas(), &canvas_);
}

TEST_F(UiRectTest, EdgeAnchorsFollowTheEdgeOfAWiderCanvas) {
    UiRect& topRight = Element("Zoom", &canvasObject_, {-50, 50}, {100, 100}, {1, 0});
    // The height is unchanged, so the canvas gets wider instead of larger: the right edge moves to
    // 2400, and the box reaches it with 2400 - 50 + 50.
    canvas_.SetScreenSize({2400, 1080});
    const UiBox box = topRight.ScreenBox();
    EXPECT_NEAR(box.Max().x, 2400.0f, 0.01f);
    EXPECT_NEAR(box.Min().y, 0.0f, 0.01f);
}

TEST(UiBoxTest, ContainsIncludesEdgesAndEmptyBoxesContainNothing) {
    // Spans 8 to 12 across and 9 to 11 down; points exactly on those edges count as inside.
    const UiBox box{{10, 10}, {4, 2}};
    struct Case {
        Vec2 p;
        bool inside;
    };
    for (const Case& c : {Case{{10, 10}, true}, Case{{8, 9}, true}, Case{{12, 11}, true},
                          Case{{12.01f, 10}, false}, Case{{10, 8.99f}, false}})
        EXPECT_EQ(box.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
    // Without width the box is empty, and that outweighs the rule that edges count.
    EXPECT_FALSE((UiBox{{0, 0}, {0, 5}}).Contains({0, 0}));
}

TEST(ImageTest, FillAmountIsClamped) {
    World world;
    Image& image = world.CreateObject("Bar").AddComponent<Image>();
    EXPECT_EQ(image.FillAmount(), 1.0f);
    struct Case {
        float in, out;
    };
    for (const Case& c :
         {Case{0.25f, 0.25f}, Case{-1, 0}, Case{3, 1}, Case{std::nanf(""), 0}, Case{1, 1}, Case{0, 0}}) {
        // NaN must become 0. It fails every ordered comparison, so a plain clamp would let it
        // through.
        image.SetFillAmount(c.in);
        EXPECT_EQ(image.FillAmount(), c.out) << c.in;
    }
}

}  // namespace
}  // namespace hb
