// The developer keys of a level: W (one hack step on the core) and U (the ending's
// blackout) answer only when the run turned them on, and never in survival mode, where
// a won raid is reported to the game server.

#include <gtest/gtest.h>

#include "core/PreferenceKeys.h"
#include "engine/base/Preferences.h"
#include "play/BlackoutController.h"
#include "play/DeveloperKeys.h"
#include "play/PlayFixture.h"

namespace hb {
namespace {

struct KeysCase {
    const char* name;
    bool turnedOn;
    GameMode mode;
    bool act;
};
void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class DeveloperKeysTest : public test::PlayFixture, public ::testing::WithParamInterface<KeysCase> {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        journal->Listen({events::kBlackout});
        world.CreateObject("Blackout").AddComponent<BlackoutController>();
    }
    void TearDown() override {
        DeveloperKeys::SetTurnedOn(false);
        PlayFixture::TearDown();
    }
    void Press(Key key) {
        world.GetInput().SetKeyDown(key);
        Frame();
        world.GetInput().SetKeyUp(key);
        Frame();
    }
};

TEST_P(DeveloperKeysTest, WHacksTheCoreAndUBlacksOutOnlyWhenTurnedOnOutsideSurvival) {
    const KeysCase& c = GetParam();
    AllFirstDialogsShown();
    level->Place(Kind("start"), {0, 0});
    auto& core = level->Place(Kind("core"), {1, 0});
    StartScene();
    gm->SetGameModeForRun(c.mode);
    DeveloperKeys::SetTurnedOn(c.turnedOn);
    const int health = core.NodeHealth();
    ASSERT_FALSE(core.isConnected()) << "W works on the core whatever its state";

    Press(Key::W);
    EXPECT_EQ(core.NodeHealth() < health, c.act);
    EXPECT_EQ(log.ContainsFragment("cheat used"), c.act);
    Press(Key::U);
    EXPECT_EQ(Count(events::kBlackout), c.act ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeveloperKeysTest,
                         ::testing::Values(KeysCase{"OffInTheStory", false, GameMode::Story, false},
                                           KeysCase{"OnInTheStory", true, GameMode::Story, true},
                                           KeysCase{"OnInEasy", true, GameMode::StoryEasy, true},
                                           KeysCase{"OffInSurvival", false, GameMode::Survival, false},
                                           KeysCase{"OnInSurvival", true, GameMode::Survival, false}),
                         [](const ::testing::TestParamInfo<KeysCase>& info) {
                             return std::string(info.param.name);
                         });

// The option turns them on for the run; so does the setting at 1; anything else leaves them off.
TEST(DeveloperKeysChoice, TheOptionOrTheSettingAtOneTurnsThemOn) {
    test::TempFolders folders;
    struct Choice {
        bool option;
        int setting;  // -1: not in the preferences
        bool on;
    };
    for (const Choice& c : {Choice{false, -1, false}, Choice{true, -1, true}, Choice{false, 1, true},
                            Choice{false, 0, false}, Choice{false, 2, false}, Choice{true, 0, true}}) {
        Preferences::DeleteAll();
        if (c.setting >= 0) Preferences::SetInt(prefs::kDevKeys, c.setting);
        DeveloperKeys::ChooseForRun(c.option);
        EXPECT_EQ(DeveloperKeys::TurnedOn(), c.on) << c.option << " " << c.setting;
    }
    DeveloperKeys::SetTurnedOn(false);
}

}  // namespace
}  // namespace hb
