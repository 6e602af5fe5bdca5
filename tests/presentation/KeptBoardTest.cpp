// The kept board: a world whose only change is an object drawn live draws its board once
// and then only what lies over it, a board that changes is drawn whole until it holds
// still, and the picture is always the one a fresh drawer makes of the same frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/sdl/OffscreenRenderer.h"
#include "engine/sdl/QuadPainter.h"
#include "engine/sdl/SceneDrawer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace hb {
namespace {

constexpr int kW = 480;
constexpr int kH = 270;

// A row of overlapping world boxes under a camera, one of them drawn live, and a bar of
// interface over everything.
struct Board {
    World world;
    std::vector<Object*> boxes;
    Object* live = nullptr;
    Object* bar = nullptr;

    Board() {
        world.CreateObject("Camera").AddComponent<Camera>().orthographicSize = 1.35f;
        for (int i = 0; i < 12; ++i) {
            Object& box = world.CreateObject("Box");
            box.AddComponent<UiRect>().size = {40, 60};
            box.AddComponent<Image>().color = {0.1f + 0.07f * static_cast<float>(i), 0.4f, 0.8f, 0.7f};
            box.SetLocalPosition({-2.0f + 0.3f * static_cast<float>(i), 0.0f, 0.0f});
            boxes.push_back(&box);
        }
        // Under the boxes after it in the world's order, over them once drawn live.
        live = boxes[4];
        live->SetDrawnLive(true);
        Object& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        bar = &world.CreateObject("Bar", &canvas);
        bar->AddComponent<UiRect>().size = {2000, 120};
        bar->AddComponent<Image>().color = {0.9f, 0.9f, 0.2f, 0.5f};
    }
    void Pulse(float alpha) { live->GetComponent<Image>()->color.a = alpha; }
};

std::vector<uint32_t> Picture(const OffscreenRenderer& r) {
    std::vector<uint32_t> px;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) px.push_back(r.Pixel(x, y));
    return px;
}

// The frame as a drawer that keeps nothing draws it: its first.
std::vector<uint32_t> Fresh(World& world) {
    OffscreenRenderer fresh(kW, kH);
    fresh.Render(world);
    EXPECT_FALSE(fresh.Drawer().LastStats().keptBoard);
    return Picture(fresh);
}

TEST(KeptBoard, ALiveObjectChangingDrawsTheBoardOnceAndTheSamePicture) {
    Board b;
    OffscreenRenderer r(kW, kH);
    ASSERT_TRUE(r.Ok());
    b.world.SetRenderer(&r);
    const SceneDrawer::Stats& stats = r.Drawer().LastStats();
    b.world.Frame(0.016f);
    EXPECT_FALSE(stats.keptBoard) << "the first frame has no board held still yet";
    b.world.Frame(0.016f);
    EXPECT_TRUE(stats.keptBoard);
    EXPECT_EQ(stats.boardsDrawn, 1u);
    const DrawList& list = r.Drawer().LastList();
    EXPECT_EQ(list.boardEnd, 11u) << "every box but the live one";
    EXPECT_EQ(list.commands[11].color, ToDrawColor(b.live->GetComponent<Image>()->color))
        << "the live box follows the board";

    for (float alpha : {0.2f, 0.5f, 0.9f}) {
        SCOPED_TRACE(alpha);
        b.Pulse(alpha);
        b.world.Frame(0.016f);
        EXPECT_TRUE(stats.keptBoard);
        EXPECT_EQ(stats.boardsDrawn, 1u);
        EXPECT_EQ(Picture(r), Fresh(b.world));
    }
}

TEST(KeptBoard, AChangingBoardIsDrawnWholeUntilItHoldsStill) {
    Board b;
    OffscreenRenderer r(kW, kH);
    ASSERT_TRUE(r.Ok());
    b.world.SetRenderer(&r);
    const SceneDrawer::Stats& stats = r.Drawer().LastStats();
    b.world.Frame(0.016f);
    b.world.Frame(0.016f);
    ASSERT_EQ(stats.boardsDrawn, 1u);

    for (int step = 1; step <= 3; ++step) {  // a drag
        SCOPED_TRACE(step);
        b.boxes[0]->SetLocalPosition({-2.0f + 0.05f * static_cast<float>(step), 0.2f, 0.0f});
        b.Pulse(0.1f * static_cast<float>(step));
        b.world.Frame(0.016f);
        EXPECT_FALSE(stats.keptBoard);
        EXPECT_EQ(Picture(r), Fresh(b.world));
    }
    EXPECT_EQ(stats.boardsDrawn, 1u) << "no board drawn for a frame only";
    b.Pulse(0.6f);
    b.world.Frame(0.016f);  // held still: drawn into the target again
    EXPECT_TRUE(stats.keptBoard);
    EXPECT_EQ(stats.boardsDrawn, 2u);
    EXPECT_EQ(Picture(r), Fresh(b.world));

    b.live->SetDrawnLive(false);  // back in its place among the boxes: the board changes
    b.world.Frame(0.016f);
    EXPECT_FALSE(stats.keptBoard);
    EXPECT_EQ(Picture(r), Fresh(b.world));
    r.Drawer().ForgetBoard();
    b.world.Frame(0.016f);
    EXPECT_EQ(stats.boardsDrawn, 3u);
    EXPECT_EQ(Picture(r), Fresh(b.world));
}

TEST(KeptBoard, InterfaceClearOfTheLiveObjectJoinsTheBoard) {
    Board b;
    b.bar->GetComponent<UiRect>()->position = {0, 400};  // at the top, clear of the boxes
    OffscreenRenderer r(kW, kH);
    ASSERT_TRUE(r.Ok());
    b.world.SetRenderer(&r);
    b.world.Frame(0.016f);
    b.world.Frame(0.016f);
    const DrawList& list = r.Drawer().LastList();
    ASSERT_EQ(list.commands.size(), 13u);
    EXPECT_EQ(list.boardEnd, 12u) << "the bar joins the board";
    EXPECT_EQ(list.commands.back().color, ToDrawColor(b.live->GetComponent<Image>()->color))
        << "the live box is drawn last";
    for (float alpha : {0.3f, 0.8f}) {
        b.Pulse(alpha);
        b.world.Frame(0.016f);
        EXPECT_TRUE(r.Drawer().LastStats().keptBoard);
        EXPECT_EQ(Picture(r), Fresh(b.world));
    }
    b.bar->GetComponent<UiRect>()->position = {0, 0};  // over the live box: back after it
    b.world.Frame(0.016f);
    EXPECT_EQ(r.Drawer().LastList().boardEnd, 11u);
}

TEST(KeptBoard, AKeptOutputRedrawsOnlyTheAreaOverTheBoard) {
    Board b;
    b.bar->GetComponent<UiRect>()->position = {0, 400};  // clear of the boxes: part of the board
    OffscreenRenderer r(kW, kH);
    ASSERT_TRUE(r.Ok());
    r.Drawer().SetOutputKept(true);
    b.world.SetRenderer(&r);
    const SceneDrawer::Stats& stats = r.Drawer().LastStats();
    const PixelRect whole{0, 0, kW, kH};
    b.world.Frame(0.016f);
    b.world.Frame(0.016f);  // the board is drawn into the target: still drawn whole
    EXPECT_EQ(stats.area, whole);

    const auto liveArea = [&] {
        const DrawCommand& c = r.Drawer().LastList().commands.back();
        return c.dst;
    };
    for (float alpha : {0.3f, 0.8f}) {
        SCOPED_TRACE(alpha);
        b.Pulse(alpha);
        b.world.Frame(0.016f);
        const FloatRect live = liveArea();
        EXPECT_LT(stats.area.w * stats.area.h, kW * kH / 4);
        EXPECT_LE(stats.area.x, live.x);
        EXPECT_GE(stats.area.x + stats.area.w, live.x + live.w);
        EXPECT_EQ(Picture(r), Fresh(b.world));
    }
    // Moved, the live box leaves its old place to the board: both places are drawn.
    const FloatRect before = liveArea();
    b.live->SetLocalPosition({0.6f, 0.3f, 0.0f});
    b.world.Frame(0.016f);
    const FloatRect after = liveArea();
    ASSERT_NE(before.x, after.x);
    EXPECT_LE(stats.area.x, std::min(before.x, after.x));
    EXPECT_GE(stats.area.x + stats.area.w, std::max(before.x + before.w, after.x + after.w));
    EXPECT_EQ(Picture(r), Fresh(b.world));

    r.Drawer().DrawWholeNextFrame();  // the window was uncovered
    b.Pulse(0.5f);
    b.world.Frame(0.016f);
    EXPECT_EQ(stats.area, whole);
    EXPECT_EQ(Picture(r), Fresh(b.world));
    b.boxes[0]->SetLocalPosition({-2.0f, 0.3f, 0.0f});  // the board moves: drawn whole
    b.world.Frame(0.016f);
    EXPECT_EQ(stats.area, whole);
    EXPECT_EQ(Picture(r), Fresh(b.world));
}

}  // namespace
}  // namespace hb
