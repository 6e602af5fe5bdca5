/*
 * Drives a Button with simulated pointer input and checks when it reports a press, a click and the
 * pressed look. The fixture puts one 200 by 80 button in the middle of the screen and counts its
 * callbacks through listeners owned by a separate object. Pointer events are queued on the world's
 * Input and take effect when a frame is stepped, so counters are compared only after a frame. The
 * last test needs no scene: it changes a UiEvent's listener list from inside its own callbacks.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"

namespace hb {
namespace {

class Listener : public Component {};

class ButtonTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so scene_ must stay above the references made
    // from it.
    test::UiTestScene scene_;
    Object& object_ = scene_.Element("StartLevelButton", {0, 0}, {200, 80});
    Button& button_ = object_.AddComponent<Button>();
    Object& owner_ = scene_.world.CreateObject("Owner");
    Listener& listener_ = owner_.AddComponent<Listener>();
    int clicks_ = 0;
    int downs_ = 0;
    void SetUp() override {
        // Registered under listener_ rather than the button's own object, so a test can destroy
        // the owner and keep the button.
        button_.AddListener(&listener_, [this] { ++clicks_; });
        button_.AddPointerDownListener(&listener_, [this] { ++downs_; });
    }
};

TEST_F(ButtonTest, ATapPressesThenClicks) {
    scene_.world.GetInput().PushPointerDown(0, {960, 540});
    scene_.world.Frame(0.016f);
    EXPECT_EQ(downs_, 1);
    EXPECT_EQ(clicks_, 0);
    scene_.world.GetInput().PushPointerUp(0, {960, 540});
    scene_.world.Frame(0.016f);
    EXPECT_EQ(clicks_, 1);

    scene_.Tap({10, 10});  // beside the button
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(downs_, 1);
}

TEST_F(ButtonTest, ANonInteractableButtonDoesNotClickButStillFeelsThePress) {
    button_.interactable = false;
    scene_.Tap({960, 540});
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(downs_, 1);
    EXPECT_FALSE(button_.Click());
    button_.interactable = true;
    EXPECT_TRUE(button_.Click());
    EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, ListenersOfAGoneOwnerAreSkippedOthersStillRun) {
    int ownerless = 0;
    button_.onClick.AddListener([&] { ++ownerless; });
    // owner_ and listener_ refer to a destroyed object and component from here on and must not be
    // used again.
    scene_.world.Destroy(owner_);
    scene_.world.Frame(0.016f);
    scene_.Tap({960, 540});
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(downs_, 0);
    EXPECT_EQ(ownerless, 1);
    // The listener whose owner is gone has left the list, not merely been passed over: two were
    // added, one remains.
    EXPECT_EQ(button_.onClick.ListenerCount(), 1u);
}

// The button spans x 860..1060, y 500..580 on the screen. A press counts for the pressed
// look only where releasing would click: down on the button, still over it, not a drag.
TEST_F(ButtonTest, ShowsPressedOnlyWhereReleasingWouldClick) {
    struct Step {
        enum Kind { Down, Move, Up } kind;
        int pointer;
        Vec2 at;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool pressed;
    };
    // With edges at 860 and 1060, 855 starts 5 outside and 1064 ends 4 outside. A 9 unit slide is
    // still no drag, so coming back to 1056 restores the look; the 340 unit move to 1300 is a
    // drag, and returning does not undo it.
    const std::vector<Case> cases = {
        {"down on it", {{Step::Down, 0, {960, 540}}}, true},
        {"down then up", {{Step::Down, 0, {960, 540}}, {Step::Up, 0, {960, 540}}}, false},
        {"down beside it, slid on without dragging",
         {{Step::Down, 0, {855, 540}}, {Step::Move, 0, {862, 540}}},
         false},
        {"down on it, slid off without dragging",
         {{Step::Down, 0, {1055, 540}}, {Step::Move, 0, {1064, 540}}},
         false},
        {"down on it, slid off and back",
         {{Step::Down, 0, {1055, 540}}, {Step::Move, 0, {1064, 540}}, {Step::Move, 0, {1056, 540}}},
         true},
        {"down on it, dragged away and back",
         {{Step::Down, 0, {960, 540}}, {Step::Move, 0, {1300, 540}}, {Step::Move, 0, {960, 540}}},
         false},
        {"a second finger on it", {{Step::Down, 0, {10, 10}}, {Step::Down, 1, {960, 540}}}, true},
        {"the finger on it lifted, another still down beside it",
         {{Step::Down, 0, {960, 540}}, {Step::Down, 1, {10, 10}}, {Step::Up, 0, {960, 540}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so no finger left down by one case reaches the next.
        test::UiTestScene scene;
        Object& o = scene.Element("Button", {0, 0}, {200, 80});
        Button& button = o.AddComponent<Button>();
        Input& input = scene.world.GetInput();
        for (const Step& s : c.steps) {
            if (s.kind == Step::Down) input.PushPointerDown(s.pointer, s.at);
            if (s.kind == Step::Move) input.PushPointerMove(s.pointer, s.at);
            if (s.kind == Step::Up) input.PushPointerUp(s.pointer, s.at);
            scene.world.Frame(0.016f);
        }
        EXPECT_EQ(button.IsPressed(), c.pressed);
        button.SetEnabled(false);  // a switched-off button never shows pressed
        EXPECT_FALSE(button.IsPressed());
    }
}

TEST(UiEventTest, ListenersAddedOrClearedDuringInvokeAreSafe) {
    UiEvent<int> event;
    std::vector<int> seen;
    event.AddListener([&](int v) {
        seen.push_back(v);
        event.AddListener([&](int w) { seen.push_back(w * 10); });
    });
    event.AddListener([&](int v) {
        seen.push_back(-v);
        event.RemoveAllListeners();
    });
    // The listener added during this call does not run in it, or 10 would be in the list; the
    // second callback then removes it along with the others.
    event.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, -1}));
    event.Invoke(2);  // everything was cleared
    EXPECT_EQ(seen, (std::vector<int>{1, -1}));
}

}  // namespace
}  // namespace hb
