/*
 * Checks which interface objects lie under a screen point and in what order, topmost first.
 * Canvases are ordered by sortingOrder; within one, later siblings lie above earlier ones and
 * children above their parents. Each test builds a small scene, casts at a point and compares
 * names, so a wrong stacking order fails just as a missing object does.
 */
#include "engine/ui/UiRaycast.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Text.h"

namespace hb {
namespace {

// Keeps the order of the hits, which is what the tests compare.
std::vector<std::string> Names(const std::vector<Object*>& objects) {
    std::vector<std::string> out;
    for (const Object* o : objects) out.push_back(o->GetName());
    return out;
}

TEST(UiRaycastTest, TopmostFirstAcrossSiblingsChildrenAndCanvases) {
    test::UiTestScene scene;
    Object& back = scene.Element("Back", {0, 0}, {1000, 1000});
    scene.Element("BackChild", {0, 0}, {100, 100}, &back);
    // Spans x from 910 to 1110 on the screen, while BackChild ends at 1010; the point at x = 1100
    // below therefore hits Front and Back but not BackChild.
    scene.Element("Front", {50, 0}, {200, 200});
    scene.Element("Elsewhere", {-800, -400}, {50, 50});

    const Vec2 centre{960, 540};
    EXPECT_EQ(Names(ui::RaycastUi(scene.world, centre)),
              (std::vector<std::string>{"Front", "BackChild", "Back"}));
    EXPECT_EQ(Names(scene.world.GetInput().RaycastUi(centre)),
              (std::vector<std::string>{"Front", "BackChild", "Back"}));
    EXPECT_EQ(Names(ui::RaycastUi(scene.world, {960 + 140, 540})),
              (std::vector<std::string>{"Front", "Back"}));
    // Back ends at y = 1040, so this point near the lower left corner lies outside every element.
    EXPECT_TRUE(ui::RaycastUi(scene.world, {5, 1075}).empty());

    // A second canvas with a higher order lies above the first, whatever its creation.
    Object& overlay = scene.world.CreateObject("Overlay");
    overlay.AddComponent<Canvas>().sortingOrder = 5;
    scene.Element("Popup", {0, 0}, {10, 10}, &overlay);
    EXPECT_EQ(Names(ui::RaycastUi(scene.world, centre)).front(), "Popup");
    // The order is read anew on each cast, so changing it moves the canvas below the first at
    // once.
    overlay.GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Names(ui::RaycastUi(scene.world, centre)).back(), "Popup");
}

TEST(UiRaycastTest, OnlyActiveTargetsThatShowOrTakeInputCount) {
    test::UiTestScene scene;
    Object& hidden = scene.Element("Hidden", {0, 0}, {100, 100});
    Object& child = scene.Element("ChildOfHidden", {0, 0}, {100, 100}, &hidden);
    Object& passive = scene.Element("Passive", {0, 0}, {100, 100});
    Object& layout = scene.world.CreateObject("Layout", &scene.canvas);
    layout.AddComponent<UiRect>().size = {100, 100};  // nothing to see or touch
    Object& label = scene.world.CreateObject("Label", &scene.canvas);
    label.AddComponent<UiRect>().size = {100, 100};
    label.AddComponent<Text>().text = "Взлом";
    Object& disabled = scene.Element("DisabledRect", {0, 0}, {100, 100});

    // Switching off the parent takes ChildOfHidden out as well, though the child itself stays
    // active.
    hidden.SetActive(false);
    passive.GetComponent<UiRect>()->raycastTarget = false;
    disabled.GetComponent<UiRect>()->SetEnabled(false);
    EXPECT_EQ(Names(ui::RaycastUi(scene.world, {960, 540})), (std::vector<std::string>{"Label"}));
    hidden.SetActive(true);
    // Passive and DisabledRect stay out. Label comes first as the later sibling, and the child
    // comes before its parent.
    EXPECT_EQ(Names(ui::RaycastUi(scene.world, {960, 540})),
              (std::vector<std::string>{"Label", "ChildOfHidden", "Hidden"}));
    (void)child;
}

TEST(UiRaycastTest, CanvasesTakeTheRenderersScreenSize) {
    test::UiTestScene scene;
    NullRenderer renderer({960, 540});
    scene.world.SetRenderer(&renderer);
    scene.Element("Button", {480, 0}, {100, 100});  // right of centre by a quarter of the canvas
    // The button's centre is at (960 + 480, 540) on the canvas; the half-size screen turns that
    // into (720, 270).
    EXPECT_EQ(Names(ui::RaycastUi(scene.world, {720, 270})), (std::vector<std::string>{"Button"}));
    EXPECT_EQ(scene.canvas.GetComponent<Canvas>()->ScreenSize(), (Vec2{960, 540}));
    // The renderer is destroyed before the scene, so the world must let go of the pointer first.
    scene.world.SetRenderer(nullptr);
}

}  // namespace
}  // namespace hb
