/*
 * Checks how an animator starts, replaces and finishes tweens on one panel. A test registers
 * tweens under trigger names, fires SetTrigger, steps the world by fixed frame times and reads
 * back the transform, rect or image that the tween writes to. The easing curves are checked on
 * their own, without a world.
 */
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace hb {
namespace {

class AnimatorTest : public ::testing::Test {
protected:
    // Must stay first: members initialise in declaration order, and the two references below are
    // made from this world.
    World world_;
    Object& panel_ = world_.CreateObject("EmailPanel");
    Animator& animator_ = panel_.AddComponent<Animator>();
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) world_.Frame(dt);
    }
};

TEST_F(AnimatorTest, OpenAndCloseScaleOverTime) {
    animator_.AddTween("Open", Tweens::Scale({0, 0, 1}, {1, 1, 1}, 0.25f, Ease::Linear));
    animator_.AddTween("Close", Tweens::Scale({1, 1, 1}, {0, 0, 1}, 0.25f, Ease::Linear));
    world_.Frame(0.0f);  // the animator's Start

    animator_.SetTrigger("Open");
    EXPECT_EQ(panel_.GetTransform().localScale.x, 0.0f) << "first step applied at once";
    EXPECT_TRUE(animator_.IsPlaying());
    Frames(2);  // 0.1 s
    // 0.1 s of a 0.25 s linear tween is 0.4 of the way from 0 to 1.
    EXPECT_NEAR(panel_.GetTransform().localScale.x, 0.4f, 1e-4f);
    Frames(3);  // 0.25 s
    EXPECT_EQ(panel_.GetTransform().localScale, (Vec3{1, 1, 1}));
    EXPECT_FALSE(animator_.IsPlaying());

    animator_.SetTrigger("Close");
    Frames(1, 0.3f);  // one frame longer than the tween lands exactly on its end
    EXPECT_EQ(panel_.GetTransform().localScale, (Vec3{0, 0, 1}));
    EXPECT_EQ(animator_.LastTrigger(), "Close");
    EXPECT_EQ(animator_.Triggers(), (std::vector<std::string>{"Open", "Close"}));
}

TEST_F(AnimatorTest, TriggersWithoutATweenAreOnlyRecordedAndANewTriggerReplacesThePlayingOne) {
    animator_.SetTrigger("go");
    EXPECT_EQ(animator_.LastTrigger(), "go");
    EXPECT_FALSE(animator_.IsPlaying());

    animator_.AddTween("Open", Tweens::Scale({0, 0, 1}, {1, 1, 1}, 1.0f, Ease::Linear));
    animator_.AddTween("Close", Tweens::Scale({1, 1, 1}, {0, 0, 1}, 1.0f, Ease::Linear));
    animator_.SetTrigger("Open");
    Frames(2, 0.25f);
    animator_.SetTrigger("Close");
    // Open had reached 0.5 of its 1 s. Close does not carry on from there but jumps to its own
    // start value, 1, as soon as it is triggered.
    EXPECT_EQ(panel_.GetTransform().localScale.x, 1.0f);
    Frames(4, 0.25f);
    EXPECT_EQ(panel_.GetTransform().localScale.x, 0.0f);
}

TEST_F(AnimatorTest, SequencesRunEachPartToItsEndOnceEvenOverLongFrames) {
    // MoveUi and Fade act on these two components, and the test reads them back.
    panel_.AddComponent<UiRect>();
    panel_.AddComponent<Image>();
    std::vector<std::string> calls;
    // Calls take no time and a group lasts as long as its longest part, so the whole run is 0.5 s
    // of slide plus 0.4 s of wait, 0.9 s in all.
    animator_.AddTween("OpenDialog",
                       Tweens::Sequence({Tweens::Call([&](Object&) { calls.push_back("start"); }),
                                         Tweens::MoveUi({0, -1200}, {0, 0}, 0.5f, Ease::Linear),
                                         Tweens::Call([&](Object&) { calls.push_back("landed"); }),
                                         Tweens::Together({Tweens::Fade(1, 0, 0.2f), Tweens::Wait(0.4f)}),
                                         Tweens::Call([&](Object&) { calls.push_back("end"); })}));
    animator_.SetTrigger("OpenDialog");
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    EXPECT_EQ(panel_.GetComponent<UiRect>()->position, (Vec2{0, -1200}));
    Frames(1, 0.25f);
    EXPECT_NEAR(panel_.GetComponent<UiRect>()->position.y, -600.0f, 1e-3f);
    Frames(1, 0.3f);  // 0.55 s: over the end of the slide and the call after it
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "landed"}));
    EXPECT_EQ(panel_.GetComponent<UiRect>()->position, (Vec2{0, 0}));
    Frames(2, 0.3f);  // 1.15 s: past the end
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "landed", "end"}));
    EXPECT_EQ(panel_.GetComponent<Image>()->color.a, 0.0f);
    EXPECT_FALSE(animator_.IsPlaying());

    // A second run starts from the beginning again.
    animator_.SetTrigger("OpenDialog");
    // Finish completes the run without a frame: the two calls still to come are made, in order,
    // rather than dropped.
    animator_.Finish();
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "landed", "end", "start", "landed", "end"}));
}

TEST_F(AnimatorTest, AnInactiveObjectDoesNotAnimate) {
    animator_.AddTween("Open", Tweens::Scale({0, 0, 1}, {1, 1, 1}, 0.25f, Ease::Linear));
    animator_.SetTrigger("Open");
    panel_.SetActive(false);
    // Ten frames are 0.5 s, twice the tween's length. The tween would be over if time counted
    // while the object is inactive; instead it holds its first step and resumes later.
    Frames(10);
    EXPECT_EQ(panel_.GetTransform().localScale.x, 0.0f);
    EXPECT_TRUE(animator_.IsPlaying());
    panel_.SetActive(true);
    Frames(10);
    EXPECT_EQ(panel_.GetTransform().localScale.x, 1.0f);
}

TEST(EaseTest, EndsAreFixed) {
    for (Ease e : {Ease::Linear, Ease::OutCubic, Ease::InOutSine}) {
        EXPECT_FLOAT_EQ(Tweens::Apply(e, 0), 0);
        EXPECT_FLOAT_EQ(Tweens::Apply(e, 1), 1);
        // Progress outside 0 to 1 is clamped, so a value past the end cannot overshoot the target.
        EXPECT_FLOAT_EQ(Tweens::Apply(e, 2), 1);
        EXPECT_FLOAT_EQ(Tweens::Apply(e, -1), 0);
    }
    // An ease-out covers most of its distance early, so at half time it is already past the
    // middle.
    EXPECT_GT(Tweens::Apply(Ease::OutCubic, 0.5f), 0.5f);
}

}  // namespace
}  // namespace hb
