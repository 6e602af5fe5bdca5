#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"

namespace hb {
namespace {

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        slider_.SetRange(1, 10);
        slider_.SetWholeNumbers(true);
        slider_.SetValueWithoutNotify(8);
        slider_.onValueChanged.AddListener([this](float v) { changes_.push_back(v); });
    }
    // Must stay the first member: object_ and slider_ are initialised from it in order of
    // declaration.
    test::UiTestScene scene_;
    // 900 canvas units wide, from x = 510 to 1410 on the reference screen.
    Object& object_ = scene_.Element("SoundSlider", {0, 0}, {900, 40});
    Slider& slider_ = object_.AddComponent<Slider>();
    std::vector<float> changes_;
};

TEST_F(SliderTest, SetValueClampsRoundsAndNotifiesOnlyOnChange) {
    struct Case {
        float in, value;
    };
    for (const Case& c :
         {Case{3, 3}, Case{3.4f, 3}, Case{3.6f, 4}, Case{-5, 1}, Case{99, 10}, Case{10, 10}}) {
        slider_.SetValue(c.in);
        EXPECT_EQ(slider_.Value(), c.value) << c.in;
    }
    EXPECT_EQ(changes_, (std::vector<float>{3, 4, 1, 10}));

    slider_.SetWholeNumbers(false);
    slider_.SetValue(2.5f);
    EXPECT_EQ(slider_.Value(), 2.5f);
    slider_.SetRange(3, 5);  // the value moves into the new range and says so
    EXPECT_EQ(slider_.Value(), 3.0f);
    EXPECT_EQ(changes_.back(), 3.0f);
}

TEST_F(SliderTest, PressAndDragSetTheValueFromThePointer) {
    Input& input = scene_.world.GetInput();
    input.PushPointerDown(0, {510, 540});  // left end
    scene_.world.Frame(0.016f);
    EXPECT_EQ(slider_.Value(), 1.0f);
    input.PushPointerMove(0, {960, 540});  // the middle: in the fifth of nine cells, 6
    scene_.world.Frame(0.016f);
    EXPECT_EQ(slider_.Value(), 6.0f);
    input.PushPointerMove(0, {3000, 540});  // far past the right end
    scene_.world.Frame(0.016f);
    EXPECT_EQ(slider_.Value(), 10.0f);
    input.PushPointerUp(0, {3000, 540});
    scene_.world.Frame(0.016f);
    EXPECT_EQ(changes_, (std::vector<float>{1, 6, 10}));

    slider_.interactable = false;
    scene_.Tap({510, 540});
    EXPECT_EQ(slider_.Value(), 10.0f);
}

TEST_F(SliderTest, APressInACellOfTheBlockMeterLightsThatManyCells) {
    // A whole-number range of 9 points is drawn as 9 cells along the track (the box less
    // Slider::TrackInset at each end); the meter lights value - min of them.
    const float inset = Slider::TrackInset(40.0f);
    const float left = 510.0f + inset, cell = (900.0f - 2.0f * inset) / 9.0f;
    for (int n = 1; n <= 9; ++n)
        for (float within : {0.1f, 0.5f, 0.9f}) {
            scene_.Tap({left + cell * (static_cast<float>(n - 1) + within), 540});
            EXPECT_EQ(slider_.Value() - slider_.MinValue(), static_cast<float>(n))
                << "cell " << n << " at " << within;
        }
    scene_.Tap({left - 1.0f, 540});  // left of the first cell: none lit
    EXPECT_EQ(slider_.Value(), 1.0f);
}

}  // namespace
}  // namespace hb
