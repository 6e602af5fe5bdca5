/*
 * Checks the two steps that find room for the world between interface elements. CoverOverWorld
 * collects the screen boxes of elements that are drawn or take touches over the world, leaving out
 * full-screen layers, backdrops and dialogs. LargestClearBox takes such boxes and a picture's
 * aspect, and returns the clear rectangle in which that picture can be shown largest. The first is
 * tested on a built world with canvases, the second on plain boxes.
 */
#include "engine/ui/ScreenCover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace hb {

// Found by the printer through the box's namespace; this file's own.
static void PrintTo(const UiBox& b, std::ostream* out) {
    *out << "[" << b.Min().x << ", " << b.Min().y << " .. " << b.Max().x << ", " << b.Max().y << "]";
}

namespace {

class ScreenCoverTest : public ::testing::Test {
protected:
    World world;

    Object& MakeCanvas(const char* name, int order) {
        Object& o = world.CreateObject(name);
        o.AddComponent<Canvas>().sortingOrder = order;
        return o;
    }
    /// An element anchored to its parent's top-left corner, `at` its centre.
    Object& Element(Object& parent, const char* name, Vec2 at, Vec2 size, float alpha = 1.0f,
                    bool target = false) {
        Object& o = world.CreateObject(name, &parent);
        auto& rect = o.AddComponent<UiRect>();
        // With the anchor at the top-left corner, positions under a canvas read directly as pixels
        // on the 1920 by 1080 screen.
        rect.anchor = {0.0f, 0.0f};
        rect.position = at;
        rect.size = size;
        rect.raycastTarget = target;
        o.AddComponent<Image>().color = Color{1.0f, 1.0f, 1.0f, alpha};
        return o;
    }
    std::vector<UiBox> Cover(Vec2 screen = {1920.0f, 1080.0f}) {
        std::vector<UiBox> boxes = ui::CoverOverWorld(world, screen);
        // Sorted by centre, x before y, so the comparisons don't depend on the order in which the
        // boxes are collected.
        std::sort(boxes.begin(), boxes.end(), [](const UiBox& a, const UiBox& b) {
            return a.center.x != b.center.x ? a.center.x < b.center.x : a.center.y < b.center.y;
        });
        return boxes;
    }
};

TEST_F(ScreenCoverTest, WhatIsDrawnOrTouchedOverTheWorldCountsAndOpenLayersDoNot) {
    Object& hud = MakeCanvas("Hud", 10);
    Element(hud, "DragSurface", {960.0f, 540.0f}, {6000.0f, 6000.0f}, 0.0f, true);  // transparent, everywhere
    Object& panel = Element(hud, "Panel", {200.0f, 100.0f}, {400.0f, 200.0f});
    // A caption above its button, outside the button's own box.
    Object& button = Element(hud, "Button", {1800.0f, 1000.0f}, {100.0f, 100.0f}, 0.0f, true);
    Object& caption = world.CreateObject("Caption", &button);
    auto& captionRect = caption.AddComponent<UiRect>();
    // The anchor is left at its default, the parent's centre, so the caption's centre is (1800,
    // 1000 - 70) = (1800, 930). It ends at y = 945, above the button's top edge at 950.
    captionRect.position = {0.0f, -70.0f};
    captionRect.size = {120.0f, 30.0f};
    captionRect.raycastTarget = false;
    Text& captionText = caption.AddComponent<Text>();
    captionText.text = "ЩИТ";
    Element(hud, "Hidden", {960.0f, 540.0f}, {100.0f, 100.0f}).SetActive(false);
    // Neither visible nor a touch target, so it mustn't count; the button has the same zero alpha
    // but counts because it takes touches.
    Element(hud, "Invisible", {960.0f, 540.0f}, {100.0f, 100.0f}, 0.0f, false);
    Object& emptyText = world.CreateObject("EmptyText", &hud);
    emptyText.AddComponent<UiRect>().raycastTarget = false;
    emptyText.AddComponent<Text>();
    // A backdrop lies behind the world; a dialog's dim layer hides the world while it is open.
    Element(MakeCanvas("Backdrop", -100), "Hexes", {960.0f, 540.0f}, {300.0f, 300.0f});
    Object& dialog = MakeCanvas("Dialog", 40);
    Element(dialog, "Dim", {960.0f, 540.0f}, {6000.0f, 6000.0f}, 0.6f, true);
    // Smaller than the screen, yet it is kept out of the cover together with the Dim layer on its
    // canvas.
    Element(dialog, "DialogPanel", {960.0f, 540.0f}, {1000.0f, 400.0f});

    const std::vector<UiBox> expected{
        {{200.0f, 100.0f}, {400.0f, 200.0f}},
        {{1800.0f, 930.0f}, {120.0f, 30.0f}},
        {{1800.0f, 1000.0f}, {100.0f, 100.0f}},
    };
    EXPECT_EQ(Cover(), expected);
    // Opening or closing the dialog leaves the cover as it was, so the room for the world doesn't
    // jump.
    dialog.SetActive(false);
    EXPECT_EQ(Cover(), expected);

    // On a screen half the size the canvas scales by half.
    const std::vector<UiBox> half = Cover({960.0f, 540.0f});
    // Stops the test here on a wrong count, before front() could read an empty vector.
    ASSERT_EQ(half.size(), 3u);
    EXPECT_EQ(half.front(), (UiBox{{100.0f, 50.0f}, {200.0f, 100.0f}}));

    // What stops showing stops counting.
    captionText.color.a = 0.0f;
    panel.GetComponent<Image>()->color.a = 0.0f;
    // The button's image was transparent from the start; it remains because it still takes
    // touches.
    EXPECT_EQ(Cover(), (std::vector<UiBox>{{{1800.0f, 1000.0f}, {100.0f, 100.0f}}}));
}

// One layout to solve. `aspect` is the picture's width divided by its height, and `name` is
// printed when the case fails.
struct ClearCase {
    const char* name;
    std::vector<UiBox> cover;
    float aspect;
    UiBox expected;
};

/// A box by its corners.
UiBox Corners(float x0, float y0, float x1, float y1) {
    // A UiBox is stored as centre and size: corners (0, 0) and (600, 300) become centre (300, 150)
    // and size (600, 300).
    return {{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x1 - x0, y1 - y0}};
}

TEST(LargestClearBoxTest, TheClearRectangleWhereThePictureShowsLargest) {
    const Vec2 screen{1600.0f, 900.0f};
    // These corners leave several clear rectangles, and the aspect picks one. At 8 the band of
    // 1600 by 200 shows the picture 1600 wide, while the column of 800 by 900 allows only 800. At
    // 0.5 the column shows it 900 high and the band only 200.
    const UiBox topLeft = Corners(0, 0, 600, 300), bottomRight = Corners(1400, 500, 1600, 900);
    // The result is the whole clear rectangle, not the picture fitted into it: between the two
    // bars it is 1600 by 700, though a 2:1 picture there measures 1400 by 700.
    const std::vector<ClearCase> cases{
        {"nothing over the world", {}, 1.5f, Corners(0, 0, 1600, 900)},
        {"a bar at the top and one at the bottom",
         {Corners(0, 0, 1600, 100), Corners(0, 800, 1600, 900)},
         2.0f,
         Corners(0, 100, 1600, 800)},
        {"two corners, a very wide picture: the band between them",
         {topLeft, bottomRight},
         8.0f,
         Corners(0, 300, 1600, 500)},
        {"two corners, a tall picture: the column between them",
         {topLeft, bottomRight},
         0.5f,
         Corners(600, 0, 1400, 900)},
        {"boxes reaching past the screen are cut to it",
         {Corners(-50, -50, 1650, 150)},
         1.0f,
         Corners(0, 150, 1600, 900)},
        {"a cover over everything leaves nothing", {Corners(-1, -1, 1601, 901)}, 1.0f, UiBox{}},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::LargestClearBox(screen, c.cover, c.aspect), c.expected);
    }
    // A screen without width has no clear room even when nothing covers it.
    EXPECT_EQ(ui::LargestClearBox({0.0f, 900.0f}, {}, 1.0f), UiBox{});
}

}  // namespace
}  // namespace hb
