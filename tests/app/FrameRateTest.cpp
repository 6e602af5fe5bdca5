// The frame rate a real-time run keeps to, and where it comes from.

#include <gtest/gtest.h>

#include <optional>

#include "app/App.h"
#include "core/PreferenceKeys.h"
#include "core/StoryTestFixture.h"
#include "engine/base/Preferences.h"

namespace hb {
namespace {

// Checks which source decides the frame rate: the run's option, then a stored setting above 0,
// then the display's rate, then 60, with 1000 as the ceiling, so that an option of 5000 gives
// 1000.
TEST(FrameRateTest, TheOptionWinsThenTheSettingThenTheDisplayThen60) {
    test::TempFolders folders;
    struct Case {
        const char* name;
        std::optional<int> option;
        std::optional<int> setting;
        int display;
        int expected;
    };
    const Case cases[] = {
        {"nothing known", {}, {}, 0, 60},
        {"the display", {}, {}, 144, 144},
        {"the setting over the display", {}, 30, 144, 30},
        {"a setting of 0 is the display's", {}, 0, 75, 75},
        {"a negative setting counts as none", {}, -5, 0, 60},
        {"the option over both", 120, 30, 144, 120},
        {"never above 1000", 5000, {}, 0, 1000},
    };
    for (const Case& c : cases) {
        // The stored value is removed before each row; otherwise a row without a setting would
        // inherit the one before it, such as 30 or -5.
        Preferences::DeleteKey(prefs::kFrameRateCap);
        if (c.setting) Preferences::SetInt(prefs::kFrameRateCap, *c.setting);
        AppOptions options;
        options.frameRate = c.option;
        EXPECT_EQ(ChooseFrameRate(options, c.display), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace hb
