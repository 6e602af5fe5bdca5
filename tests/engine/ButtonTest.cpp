#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace hb {
namespace {

class Listener : public Component {};

class ButtonTest : public ::testing::Test {
protected:
    test::UiTestScene scene_;
    Object& object_ = scene_.Element("StartLevelButton", {0, 0}, {200, 80});
    Button& button_ = object_.AddComponent<Button>();
    Object& owner_ = scene_.world.CreateObject("Owner");
    Listener& listener_ = owner_.AddComponent<Listener>();
    int clicks_ = 0;
    int downs_ = 0;
    void SetUp() override {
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
    scene_.world.Destroy(owner_);
    scene_.world.Frame(0.016f);
    scene_.Tap({960, 540});
    EXPECT_EQ(clicks_, 0);
    EXPECT_EQ(downs_, 0);
    EXPECT_EQ(ownerless, 1);
    EXPECT_EQ(button_.onClick.ListenerCount(), 1u);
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
    event.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, -1}));
    event.Invoke(2);  // everything was cleared
    EXPECT_EQ(seen, (std::vector<int>{1, -1}));
}

}  // namespace
}  // namespace hb
