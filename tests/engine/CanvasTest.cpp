/*
 * Checks how the canvas turns a screen size into a scale, a logical size and point conversions,
 * against a 1920 by 1080 reference. Even matching gives the square root of the width ratio times
 * the height ratio.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/World.h"

namespace hb {
namespace {

TEST(CanvasTest, ScalesAgainstTheReferenceMatchingWidthAndHeightEqually) {
    World world;
    Canvas& canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
    struct Case {
        Vec2 screen;
        float scale;
        Vec2 canvasSize;
    };
    // The scale is about 1.118, so the logical canvas is about 2147 by 966.
    const float phone = std::sqrt(2400.0f / 1920.0f);  // 2400 x 1080: only the width differs
    for (const Case& c : {
             Case{{1920, 1080}, 1.0f, {1920, 1080}},
             Case{{960, 540}, 0.5f, {1920, 1080}},
             Case{{3840, 2160}, 2.0f, {1920, 1080}},
             Case{{2400, 1080}, phone, {2400 / phone, 1080 / phone}},
             Case{{1024, 768}, std::sqrt(1024.0f / 1920 * 768.0f / 1080), {}},
             Case{{0, 0}, 1.0f, {0, 0}},
         }) {
        canvas.SetScreenSize(c.screen);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y;
        // Skips the size check for the tablet row, which leaves it empty, and for the zero screen,
        // where only the fallback scale of 1 is checked.
        if (c.canvasSize.x > 0) {
            EXPECT_NEAR(canvas.CanvasSize().x, c.canvasSize.x, 0.01f);
            EXPECT_NEAR(canvas.CanvasSize().y, c.canvasSize.y, 0.01f);
        }
    }
    // A 4:3 tablet gets a taller logical canvas, a phone a wider one.
    canvas.SetScreenSize({1024, 768});
    EXPECT_GT(canvas.CanvasSize().y / canvas.CanvasSize().x, 1080.0f / 1920.0f);

    canvas.SetScreenSize({960, 540});
    EXPECT_EQ(canvas.CanvasToScreen({100, 200}), (Vec2{50, 100}));
    EXPECT_EQ(canvas.ScreenToCanvas({50, 100}), (Vec2{100, 200}));

    // The height ratio is 1080 / 1080, so the extra width no longer counts.
    canvas.matchWidthOrHeight = 1.0f;  // height only
    canvas.SetScreenSize({2400, 1080});
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.0f);
}

}  // namespace
}  // namespace hb
