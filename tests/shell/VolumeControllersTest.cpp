// The volume sliders: the step <-> decibel table with its fallbacks, what a slider shows
// for a stored value, and what moving it sets and stores.

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "engine/base/Preferences.h"
#include "engine/ui/Slider.h"
#include "shell/MusicController.h"
#include "shell/SoundController.h"

namespace hb {
namespace {

// Follows a volume from slider step to decibels, mixer group and stored preference, and back to
// the step shown. The first test calls the static conversions alone. The others put a real slider
// and its controller on one object next to the fixture's sound manager, run a frame so that they
// start, then move the slider and read the mixer, the back end and the preferences.
TEST(VolumeStepsTest, StepsAndDecibelsConvertBothWaysAndAnythingElseFallsBack) {
    const float table[10][2] = {{1, -80}, {2, -15}, {3, -10}, {4, -5}, {5, -3},
                                {6, -2},  {7, -1},  {8, 0},   {9, 1},  {10, 2}};
    // Exact comparison is sound here because small whole numbers have exact float values.
    for (const auto& [step, db] : table) {
        EXPECT_EQ(SoundController::ConvertSliderValueToMixerValue(step), db) << step;
        EXPECT_EQ(MusicController::ConvertSliderValueToMixerValue(step), db) << step;
        EXPECT_EQ(SoundController::BackConversion(db), step) << db;
        EXPECT_EQ(MusicController::BackConversion(db), step) << db;
    }
    // The match is exact, without rounding: 7.999 does not become step 8 with its 0 dB but falls
    // back to -80.
    for (float notAStep : {0.0f, 11.0f, 3.5f, -1.0f, 7.999f})
        EXPECT_EQ(SoundController::ConvertSliderValueToMixerValue(notAStep), -80.0f) << notAStep;
    // The way back is just as strict: -14.99 misses the -15 of step 2 and gives step 1.
    for (float notAValue : {-4.5f, -81.0f, 3.0f, 0.5f, -14.99f})
        EXPECT_EQ(SoundController::BackConversion(notAValue), 1.0f) << notAValue;
}

class VolumeControllersTest : public test::SoundFixture {
protected:
    SoundManager* sm = nullptr;
    // No frame is run here, so a test can still store preferences before the manager's start step
    // reads them.
    void SetUp() override { sm = &CreateSoundManager(); }

    /// A settings slider (steps 1 to 10) with its controller, started.
    template <class Controller>
    std::pair<Slider*, Controller*> MakeSlider(const char* name) {
        Object& o = world.CreateObject(name);
        Slider& slider = o.AddComponent<Slider>();
        // Range and whole steps are set before the controller is added, so that its start step
        // puts a value into a finished slider.
        slider.SetRange(1.0f, 10.0f);
        slider.SetWholeNumbers(true);
        Controller& controller = o.AddComponent<Controller>();
        // Starts the controller, which sets the slider from the stored volume; the first call also
        // starts the sound manager.
        world.Frame(0.01f);
        return {&slider, &controller};
    }
};

TEST_F(VolumeControllersTest, ASliderShowsTheStoredVolumeWithoutRewritingIt) {
    Preferences::SetFloat("SoundVolume", -4.5f);
    Preferences::SetFloat("MusicVolume", -10.0f);
    auto [soundSlider, sound] = MakeSlider<SoundController>("SoundSlider");
    auto [musicSlider, music] = MakeSlider<MusicController>("MusicSlider");
    // -4.5 is not in the table, so the slider falls to step 1. Step 1 means -80 dB, and storing
    // that would overwrite the player's -4.5, which is why the stored value is checked again
    // below.
    EXPECT_EQ(soundSlider->Value(), 1.0f);
    EXPECT_EQ(musicSlider->Value(), 3.0f);
    EXPECT_EQ(Preferences::GetFloat("SoundVolume"), -4.5f);
    EXPECT_EQ(Preferences::GetFloat("MusicVolume"), -10.0f);
}

TEST_F(VolumeControllersTest, OnAFreshInstallationBothSlidersShowStepEight) {
    auto [soundSlider, sound] = MakeSlider<SoundController>("SoundSlider");
    auto [musicSlider, music] = MakeSlider<MusicController>("MusicSlider");
    // With nothing stored the volume counts as 0 dB, which the table gives as step 8.
    EXPECT_EQ(soundSlider->Value(), 8.0f);
    EXPECT_EQ(musicSlider->Value(), 8.0f);
}

TEST_F(VolumeControllersTest, MovingASliderSetsItsMixerGroupAndStoresTheDecibels) {
    auto [soundSlider, sound] = MakeSlider<SoundController>("SoundSlider");
    auto [musicSlider, music] = MakeSlider<MusicController>("MusicSlider");

    musicSlider->SetValue(3.0f);
    EXPECT_EQ(sm->mainMixer.GetFloat("MusicVolume"), -10.0f);
    EXPECT_FLOAT_EQ(backend.GroupVolumeDb(AudioGroup::Music), -10.0f);
    EXPECT_EQ(Preferences::GetFloat("MusicVolume"), -10.0f);
    // Moving one slider must not create the other's key.
    EXPECT_FALSE(Preferences::HasKey("SoundVolume"));

    soundSlider->SetValue(1.0f);
    EXPECT_FLOAT_EQ(backend.GroupVolumeDb(AudioGroup::Sound), -80.0f);
    EXPECT_EQ(Preferences::GetFloat("SoundVolume"), -80.0f);

    sound->SetVolume(4.25f);  // a value no slider step gives
    // 4.25 converts to the fallback of -80, so the preference holds a decibel value from the table
    // and not the raw argument.
    EXPECT_EQ(Preferences::GetFloat("SoundVolume"), -80.0f);
}

TEST_F(VolumeControllersTest, ReleasingTheSoundSliderClicks) {
    auto [soundSlider, sound] = MakeSlider<SoundController>("SoundSlider");
    // Drops the music that the start step played. The release is then handed straight to the
    // controller, with no pointer position involved.
    backend.Clear();
    sound->OnPointerUp(PointerEventData{});
    EXPECT_EQ(backend.PlayCount("click"), 1u);
}

}  // namespace
}  // namespace hb
