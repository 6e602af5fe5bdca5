#include "engine/ui/KeyboardFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace hb {
namespace {

class Listener : public Component {};

// A menu laid out like the game's: a title row of two buttons, a column of three below,
// and a lone button low on the right. Positions are from the canvas centre, y down.
class KeyboardFocusTest : public ::testing::Test {
protected:
    test::UiTestScene scene_;
    Object& owner_ = scene_.world.CreateObject("Owner");
    Listener& listener_ = owner_.AddComponent<Listener>();
    std::vector<std::string> clicked_;
    int downs_ = 0;

    Button& AddButton(const char* name, Vec2 at, Object* parent = nullptr) {
        Object& o = scene_.Element(name, at, {200, 60}, parent);
        Button& b = o.AddComponent<Button>();
        b.AddListener(&listener_, [this, name] { clicked_.push_back(name); });
        b.AddPointerDownListener(&listener_, [this] { ++downs_; });
        return b;
    }
    // Created out of reading order on purpose: the order must come from the layout.
    Button& exit_ = AddButton("Exit", {0, 300});
    Button& story_ = AddButton("Story", {0, 0});
    Button& settings_ = AddButton("Settings", {300, -300});
    Button& survival_ = AddButton("Survival", {0, 100});
    Button& promo_ = AddButton("Promo", {-300, -290});  // the same row as Settings, a little higher
    Button& about_ = AddButton("About", {600, 250});

    void Press(Key key, bool shift = false) {
        Input& input = scene_.world.GetInput();
        if (shift) input.SetKeyDown(Key::Shift);
        input.SetKeyDown(key);
        scene_.world.Frame(0.016f);
        input.SetKeyUp(key);
        if (shift) input.SetKeyUp(Key::Shift);
    }
    std::string Focused() {
        Object* o = scene_.world.GetInput().KeyFocus();
        return o ? o->GetName() : "";
    }
};

TEST_F(KeyboardFocusTest, TabGoesInReadingOrderAndWrapsBothWays) {
    EXPECT_EQ(Focused(), "");
    std::vector<std::string> order;
    for (int i = 0; i < 7; ++i) {
        Press(Key::Tab);
        order.push_back(Focused());
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"Promo", "Settings", "Story", "Survival", "About", "Exit", "Promo"}));
    Press(Key::Tab, true);
    EXPECT_EQ(Focused(), "Exit");
    EXPECT_TRUE(exit_.HasKeyFocus());
    EXPECT_FALSE(promo_.HasKeyFocus());
    EXPECT_TRUE(clicked_.empty());
}

TEST_F(KeyboardFocusTest, ArrowsPickTheNearestButtonThatWay) {
    Press(Key::Down);  // the first press only focuses the first button
    EXPECT_EQ(Focused(), "Promo");
    struct Step {
        Key key;
        const char* to;
    };
    const Step steps[] = {
        {Key::Right, "Settings"}, {Key::Down, "Story"}, {Key::Down, "Survival"},
        {Key::Right, "About"},    {Key::Left, "Exit"},  // level with About, nearer than Survival
        {Key::Up, "Survival"},    {Key::Down, "Exit"},  {Key::Down, "Exit"},  // nothing below: stays
    };
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(Focused(), s.to);
    }
}

TEST_F(KeyboardFocusTest, ReturnAndSpaceTapTheFocusedButtonOnceAndAreUsedUp) {
    // Another reader of Return in the same frame (a screen's shortcut) must not see it.
    struct ReturnReader : Component {
        int seen = 0;
        void Update() override {
            const Input& in = GetObject().GetWorld().GetInput();
            if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::Space)) ++seen;
        }
    };
    auto& reader = scene_.world.CreateObject("Shortcuts").AddComponent<ReturnReader>();

    Press(Key::Return);  // nothing focused: Return is the screen's
    EXPECT_TRUE(clicked_.empty());
    EXPECT_EQ(reader.seen, 1);

    Press(Key::Tab);
    Press(Key::Tab);
    Press(Key::Return);
    Press(Key::Space);
    EXPECT_EQ(clicked_, (std::vector<std::string>{"Settings", "Settings"}));
    EXPECT_EQ(downs_, 2);  // the click sound's path, as for a tap
    EXPECT_EQ(reader.seen, 1);

    settings_.interactable = false;  // refused: the focus leaves it, the key is the screen's again
    Press(Key::Return);
    EXPECT_EQ(clicked_.size(), 2u);
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(reader.seen, 2);
}

TEST_F(KeyboardFocusTest, ADialogCanvasOnTopTakesTheFocusAndCoveredButtonsAreOutOfReach) {
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Promo");

    Object& dialog = scene_.world.CreateObject("Dialog");
    dialog.AddComponent<Canvas>().sortingOrder = 10;
    Button& yes = AddButton("Yes", {-150, 0}, &dialog);
    AddButton("No", {150, 0}, &dialog);
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Yes");
    Press(Key::Right);
    EXPECT_EQ(Focused(), "No");
    Press(Key::Space);
    EXPECT_EQ(clicked_, std::vector<std::string>{"No"});

    // Closing the dialog drops its focus; the screen's buttons are reachable again.
    scene_.world.Destroy(dialog);
    scene_.world.Frame(0.016f);
    EXPECT_EQ(Focused(), "");
    (void)yes;
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Promo");

    // A panel drawn over a button on the same canvas hides it from the keyboard too.
    scene_.Element("Shade", {-300, -290}, {400, 200});
    Press(Key::Return);  // the focused button is covered now: not tapped
    EXPECT_EQ(clicked_.size(), 1u);
    EXPECT_EQ(Focused(), "");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Settings");
}

TEST_F(KeyboardFocusTest, FocusIsDroppedWhenItsButtonGoesOrTheUiIsInstalledAgain) {
    Press(Key::Tab);
    scene_.world.Destroy(promo_.GetObject());
    scene_.world.Frame(0.016f);
    EXPECT_EQ(Focused(), "");
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Settings");
    settings_.GetObject().SetActive(false);
    Press(Key::Return);
    EXPECT_TRUE(clicked_.empty());
    EXPECT_EQ(Focused(), "");

    Press(Key::Tab);
    scene_.Tap({10, 10});  // the pointer takes over, even beside every button
    EXPECT_EQ(Focused(), "");
    EXPECT_TRUE(clicked_.empty());

    Press(Key::Tab);
    ui::InstallUiRaycaster(scene_.world);  // a new scene's UI
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(story_.HasKeyFocus());
    (void)survival_;
    (void)about_;
}

TEST_F(KeyboardFocusTest, ASliderIsReachedLikeAButtonAndLeftAndRightMoveItByAStep) {
    // A volume row under Survival: a whole-number slider from 1 to 10 at 8.
    Object& row = scene_.Element("Volume", {0, 200}, {600, 40});
    Slider& volume = row.AddComponent<Slider>();
    volume.SetRange(1, 10);
    volume.SetWholeNumbers(true);
    volume.SetValueWithoutNotify(8);
    Object& shown = scene_.Element("Progress", {0, 240}, {600, 20});  // a bar the player cannot move
    shown.AddComponent<Slider>().interactable = false;

    for (int i = 0; i < 6 && Focused() != "Volume"; ++i) Press(Key::Tab);
    ASSERT_EQ(Focused(), "Volume");
    Press(Key::Right);
    Press(Key::Right);
    Press(Key::Right);  // already at the end
    EXPECT_EQ(volume.Value(), 10.0f);
    Press(Key::Left);
    EXPECT_EQ(volume.Value(), 9.0f);
    EXPECT_EQ(Focused(), "Volume") << "left and right stay on the slider";
    Press(Key::Return);  // nothing to press on a slider
    EXPECT_TRUE(clicked_.empty());
    Press(Key::Down);  // up and down leave it; the bar that only shows is never reached
    EXPECT_EQ(Focused(), "Exit");
    Press(Key::Up);
    EXPECT_EQ(Focused(), "Volume");
    volume.interactable = false;
    Press(Key::Right);
    EXPECT_EQ(volume.Value(), 9.0f);
    EXPECT_NE(Focused(), "Volume");
}

}  // namespace
}  // namespace hb
