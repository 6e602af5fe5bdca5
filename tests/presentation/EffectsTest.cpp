// The screen effects' rules: the damage jolt and the long distortion, the blackout, the
// glitch filter's parameters and accumulators. No window: only the materials are read.

#include <gtest/gtest.h>

#include <cmath>

#include "PresentationFixture.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/render/Material.h"
#include "engine/sdl/ImageEffect.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "play/BlackoutController.h"
#include "play/DamageEffectController.h"
#include "play/DeveloperKeys.h"
#include "play/GlitchEffect.h"
#include "scenes/LevelHud.h"

namespace hb {
namespace {

// Fixture with one overlay object carrying an Image and the effect. The tests judge the distortion
// by the _Params vector on the effect's material and by whether the overlay is active, so nothing
// has to be drawn.
class DistortionTest : public test::ManagedWorld {
protected:
    Object* overlay = nullptr;
    DamageEffectController* effect = nullptr;
    void SetUp() override {
        test::ManagedWorld::SetUp();
        overlay = &world.CreateObject("Overlay");
        overlay->AddComponent<Image>();
        effect = &overlay->AddComponent<DamageEffectController>();
    }
    Vec4 Params() const { return effect->GetMaterial()->GetVector("_Params"); }
};

TEST_F(DistortionTest, TheImageGetsTheDistortShaderAtCreation) {
    ASSERT_NE(effect->GetMaterial(), nullptr);
    EXPECT_EQ(effect->GetMaterial()->Shader(), "Custom/Distort");
    // No offset may be present before the first damage.
    EXPECT_EQ(Params(), Vec4{});
}

TEST_F(DistortionTest, RunsForItsTimeWithOffsetsInRangeThenZeroesAndHides) {
    struct Case {
        bool longRun;
        int framesVisible;  // 0.125 s frames after the starting one
        float lo, hi;
    };
    // 0.3 s: 0.175 after the start, 0.05, -0.075, and the frame after that ends it.
    // 4.0 s: 3.875 after the start, down to 0 after 31 frames, ended at the 32nd.
    for (const Case c : {Case{false, 3, -0.03f, 0.1f}, Case{true, 32, -0.1f, 0.1f}}) {
        SCOPED_TRACE(c.longRun ? "long" : "short");
        overlay->SetActive(true);
        // This frame sets the frame time that the starting call below already takes off: 0.3 -
        // 0.125 = 0.175. Without it the counts in framesVisible would not hold.
        Step(0.125f);
        if (c.longRun)
            effect->DealLongDamage();
        else
            effect->DealDamage();
        // Both start outside the allowed ranges, on the wrong side, so the first sample replaces
        // them.
        float seenLo = 1.0f, seenHi = -1.0f;
        // Each pass reads before it steps, so pass 0 sees the offset set by the starting call
        // itself. In the long run pass 31 sees 3.875 - 31 * 0.125 = 0 seconds left and is still
        // visible; the step after it hides the overlay.
        for (int i = 0; i < c.framesVisible; ++i) {
            const Vec4 p = Params();
            EXPECT_GE(p.x, c.lo);
            EXPECT_LE(p.x, c.hi);
            EXPECT_EQ(p.y, 0.0f);
            EXPECT_EQ(p.z, 0.0f);
            EXPECT_EQ(p.w, 0.0f);
            seenLo = std::min(seenLo, p.x);
            seenHi = std::max(seenHi, p.x);
            ASSERT_TRUE(overlay->IsActiveSelf()) << "frame " << i;
            Step(0.125f);
        }
        EXPECT_FALSE(overlay->IsActiveSelf());
        EXPECT_EQ(Params(), Vec4{});
        if (c.longRun) {
            // An offset drawn once and then held would leave the two equal.
            EXPECT_LT(seenLo, seenHi);  // drawn anew each frame
        }
    }
}

// Fixture that builds the whole level display, because the blackout works across several of its
// parts: the wrapper, the panel, the overlay and the animator. The one frame after the build lets
// the components start before a test raises an event.
class BlackoutTest : public test::ManagedWorld {
protected:
    LevelHudParts hud;
    void SetUp() override {
        test::ManagedWorld::SetUp();
        hud = LevelHud::Build(world, world.CreateObject("LevelContainer"));
        Step();
    }
    float OverlayAlpha() const { return hud.blackout->blackoutOverlayPanel->GetComponent<Image>()->color.a; }
};

TEST_F(BlackoutTest, FadesToOpaqueInFourSecondsWithTheLongDistortionAndTheAnimation) {
    ASSERT_FALSE(hud.blackoutWrapper->IsActiveSelf());
    EventManager::TriggerEvent(events::kBlackout);
    EXPECT_TRUE(hud.blackoutWrapper->IsActiveSelf());
    EXPECT_EQ(hud.blackout->blackoutAnimator->LastTrigger(), "go");
    Object& panel = *hud.blackout->blackoutPanel;
    for (int i = 0; i < 8; ++i) Step(0.25f);  // 2 s
    // Half of the four seconds gives 0.5. One 0.25 s frame is worth 0.0625 of alpha, so the
    // tolerance allows the fade to be one frame early or late.
    EXPECT_NEAR(OverlayAlpha(), 0.5f, 0.07f);
    EXPECT_TRUE(panel.IsActiveSelf());
    for (int i = 0; i < 9; ++i) Step(0.25f);  // past 4 s
    // 17 steps make 4.25 s, so the alpha may overshoot 1; the clamp accepts that, and the next
    // check rejects anything short of opaque.
    EXPECT_FLOAT_EQ(std::min(OverlayAlpha(), 1.0f), 1.0f);
    EXPECT_GE(OverlayAlpha(), 1.0f);
    EXPECT_FALSE(panel.IsActiveSelf());                // the long distortion hid its panel
    EXPECT_TRUE(hud.blackoutWrapper->IsActiveSelf());  // the rest stays
}

TEST_F(BlackoutTest, TheUKeyRaisesBlackoutWhenTheDeveloperKeysAreOn) {
    DeveloperKeys::SetTurnedOn(true);
    world.GetInput().SetKeyDown(Key::U);
    Step();
    // The switch is static and outlives this world, so it is put back before the result is
    // checked.
    DeveloperKeys::SetTurnedOn(false);
    EXPECT_TRUE(hud.blackoutWrapper->IsActiveSelf());
}

// Fixture that steps the effect directly and reads its material. The fixed seed makes the random
// draws repeat, which the counts of glitches below depend on.
class GlitchTest : public test::ManagedWorld {
protected:
    GlitchEffect* glitch = nullptr;
    void SetUp() override {
        test::ManagedWorld::SetUp();
        glitch = &world.CreateObject("Camera").AddComponent<GlitchEffect>();
        Random::Seed(7);
    }
    // The default lies outside every range tested here, so a parameter that was never set fails
    // the check instead of passing as zero.
    float F(const char* name, float def = -99.0f) const { return glitch->_material.GetFloat(name, def); }
};

TEST_F(GlitchTest, ZeroIntensitiesKeepEachGlitchOff) {
    glitch->intensity = 0.0f;
    glitch->flipIntensity = 0.0f;
    glitch->colorIntensity = 0.0f;
    for (int i = 0; i < 500; ++i) {
        glitch->Step(1.0f / 60.0f);
        ASSERT_EQ(F("filterRadius"), 0.0f);
        ASSERT_EQ(F("flip_up"), 0.0f);
        // The two flips rest at opposite ends: flip_up at 0, flip_down at 1.
        ASSERT_EQ(F("flip_down"), 1.0f);
        ASSERT_EQ(F("displace"), 0.0f);
    }
    EXPECT_EQ(glitch->_material.Shader(), shaders::kGlitch);
    EXPECT_EQ(glitch->_material.GetTexture("_DispTex"), glitch->displacementMap);
}

TEST_F(GlitchTest, ParametersStayInTheirRangesAndAccumulatorsRestart) {
    glitch->intensity = 1.0f;
    glitch->flipIntensity = 1.0f;
    glitch->colorIntensity = 0.5f;
    int splits = 0, ups = 0, downs = 0, displaced = 0;
    float lastFlickerTime = glitch->_flickerTime;
    for (int i = 0; i < 4000; ++i) {
        glitch->Step(1.0f / 60.0f);
        EXPECT_EQ(F("_Intensity"), 1.0f);
        EXPECT_EQ(F("_ColorIntensity"), 0.5f);
        // Here a default of 0 lets frames pass in which the radius has not been written yet.
        const float radius = F("filterRadius", 0.0f);
        EXPECT_LE(std::abs(radius), 3.0f * 0.5f);
        // A new _flickerTime is the sign that a split has just happened, as the next threshold is
        // drawn at that moment.
        if (glitch->_flickerTime != lastFlickerTime) {
            ++splits;
            EXPECT_EQ(glitch->flicker, 0.0f);  // the accumulator starts again
            EXPECT_GE(glitch->_flickerTime, 0.0f);
            EXPECT_LE(glitch->_flickerTime, 1.0f);
            const Vec4 d = glitch->_material.GetVector("direction");
            // Turning about z keeps the length in the plane: 1 * 1 + 1 * 1 = 2, whatever the
            // angle.
            EXPECT_NEAR(d.x * d.x + d.y * d.y, 2.0f, 1e-4f);  // (1, 1, 1) turned about z
            EXPECT_EQ(d.z, 1.0f);
            EXPECT_EQ(d.w, 0.0f);
            lastFlickerTime = glitch->_flickerTime;
        }
        const float up = F("flip_up"), down = F("flip_down");
        EXPECT_GE(up, 0.0f);
        EXPECT_LE(up, 1.0f);
        EXPECT_GE(down, 0.0f);
        EXPECT_LE(down, 1.0f);
        ups += up > 0.0f;
        downs += down < 1.0f;
        EXPECT_LE(glitch->_glitchupTime, 0.1f);
        EXPECT_LE(glitch->_glitchdownTime, 0.1f);
        const float displace = F("displace");
        EXPECT_GE(displace, 0.0f);
        EXPECT_LE(displace, 1.0f);
        displaced += displace > 0.0f;
    }
    // At full strength each glitch happens now and then, not every frame.
    EXPECT_GT(splits, 10);
    EXPECT_GT(ups, 0);
    EXPECT_GT(downs, 0);
    // 5 % of 4000 frames is about 200; the bounds of 50 and 400 leave wide room for chance.
    EXPECT_GT(displaced, 50);  // 5 % of frames
    EXPECT_LT(displaced, 400);
}

TEST_F(GlitchTest, TheRendererGetsTheMaterialEachFrame) {
    glitch->colorIntensity = 1.0f;
    Step(0.5f);  // the camera draws: the frame's time steps the accumulators
    ImageEffect& effect = *glitch;
    const Material* m = effect.OnRenderImage();
    // The same address, not an equal copy, so values set by later steps reach the renderer.
    ASSERT_EQ(m, &glitch->_material);
    EXPECT_TRUE(m->HasFloat("filterRadius"));
}

}  // namespace
}  // namespace hb
