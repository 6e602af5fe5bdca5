/*
 * Checks that a material stores floats, vectors and textures by name, each kind on its own, and
 * that a getter falls back to the caller's default for a name not set. Also checks that a world
 * draws through its renderer once a frame.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/render/NullRenderer.h"

namespace hb {
namespace {

TEST(MaterialTest, ParametersByNameWithDefaults) {
    Material glitch("Custom/Glitch");
    EXPECT_EQ(glitch.Shader(), "Custom/Glitch");
    EXPECT_FALSE(glitch.HasFloat("_Intensity"));
    EXPECT_EQ(glitch.GetFloat("_Intensity", 0.3f), 0.3f);
    glitch.SetFloat("_Intensity", 0.8f);
    // Setting a name again replaces its value.
    glitch.SetFloat("_Intensity", 0.9f);
    EXPECT_EQ(glitch.GetFloat("_Intensity"), 0.9f);

    glitch.SetVector("_Params", {0.02f, 0, 0, 0});
    EXPECT_EQ(glitch.GetVector("_Params"), (Vec4{0.02f, 0, 0, 0}));
    EXPECT_EQ(glitch.GetVector("direction", {1, 1, 1, 1}), (Vec4{1, 1, 1, 1}));

    glitch.SetTexture("_DispTex", "displacement");
    EXPECT_EQ(glitch.GetTexture("_DispTex"), "displacement");
    glitch.SetTexture("_DispTex", "");
    EXPECT_EQ(glitch.GetTexture("_DispTex"), std::nullopt);
    // Kinds are separate: a float does not answer for a vector of the same name.
    EXPECT_FALSE(glitch.HasVector("_Intensity"));
}

TEST(NullRendererTest, CountsTheFramesTheWorldDraws) {
    World world;
    NullRenderer renderer({800, 600});
    world.SetRenderer(&renderer);
    for (int i = 0; i < 3; ++i) world.Frame(0.016f);
    EXPECT_EQ(renderer.FrameCount(), 3u);
    EXPECT_EQ(renderer.ScreenSize(), (Vec2{800, 600}));
    // Locals are destroyed in reverse order, so the renderer goes before the world. Detaching it
    // first leaves the world with no pointer to a dead renderer.
    world.SetRenderer(nullptr);
}

}  // namespace
}  // namespace hb
