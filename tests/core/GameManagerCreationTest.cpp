// What GameManager does when it is created: the save files (copied from the defaults
// on a first start), the choice of the current level, the saved state applied to the
// records, the player record, the language, and the rule that only the first one counts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/Events.h"
#include "core/GameManager.h"
#include "core/StoryTestFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"

namespace hb {
namespace {

class GameManagerCreationTest : public ::testing::Test {
protected:
    test::TempFolders folders;
    test::StoryContent content;
    World world;
    LogCapture log;

    GameManager& Create() {
        return *world.Instantiate(content.GameManagerTemplate()).GetComponent<GameManager>();
    }
};

TEST_F(GameManagerCreationTest, FirstStartCopiesTheFourDefaultsBeforeAnythingElse) {
    content.Level(3).isAvailable = true;  // authored: 0 and 3 available
    content.WriteDefaults(static_cast<int>(GameMode::Story));
    for (const char* name :
         {"levels_data.json", "dialogs_info.json", "abilities_data.json", "player_data.json"})
        ASSERT_FALSE(folders.HasSaveFile(name)) << name;

    GameManager& gm = Create();

    for (const char* name :
         {"levels_data.json", "dialogs_info.json", "abilities_data.json", "player_data.json"})
        EXPECT_TRUE(folders.HasSaveFile(name)) << name;
    // A first start is no error: the game says it writes the defaults, as information.
    EXPECT_TRUE(
        log.Contains("No levels data file yet (a first start): writing the default one", LogLevel::Info));
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    EXPECT_EQ(gm.getCurrentLevel(), &content.Level(3));  // the last available record in list order
    EXPECT_EQ(gm.getAvailableAct(), 1);
    EXPECT_EQ(gm.GetGameMode(), GameMode::Story);
    EXPECT_TRUE(log.Contains("mode: Story", LogLevel::Info));
}

TEST_F(GameManagerCreationTest, TheCurrentLevelIsChosenFromTheRecordsBeforeTheSavedStateIsApplied) {
    content.WriteDefaults();
    content.Level(0).isAvailable = false;  // as authored, nothing is available
    ASSERT_TRUE(PersistanceHelper::SaveLevelsToFile(
        content.LevelsFile([](LevelDTO& e) { e.isAvailable = e.isUnlocked = (e.id == 10 || e.id == 11); })));

    GameManager& gm = Create();

    EXPECT_EQ(gm.getCurrentLevel(), &content.Level(0));  // defaultCurrentLevel
    EXPECT_EQ(gm.getAvailableAct(), 2) << "the act comes from the saved progress";
    EXPECT_TRUE(content.Level(11).isAvailable);  // the saved state is on the records afterwards
    EXPECT_FALSE(content.Level(0).isAvailable);
}

TEST_F(GameManagerCreationTest, ThePlayerFileAndTheOwnedUpgradesMakeTheVirus) {
    content.WriteDefaults();
    PlayerInfoDTO player;
    player.currencyCount = 55;
    player.independentHealthBonus = 1;
    player.independentPowerBonus = 2;
    player.independentComplexityBonus = 1;
    player.gameMode = static_cast<int>(GameMode::StoryEasy);
    ASSERT_TRUE(PersistanceHelper::SavePlayerInfoToFile(player));
    AbilitiesListDTO abilities = content.AbilitiesFile();
    for (AbilityDTO& a : abilities.allAbilities)
        if (a.id == 7) a.isPurchased = true;
    ASSERT_TRUE(PersistanceHelper::SaveAbilitiesToFile(abilities));

    GameManager& gm = Create();

    EXPECT_EQ(gm.GetCurrentCurrencyVaule(), 55);
    EXPECT_TRUE(gm.IsInEasyMode());
    EXPECT_TRUE(content.Ability(7).isPurchased);
    EXPECT_EQ(gm.GetMaxVirusHealth(), 6 + 2 + 1);
    EXPECT_EQ(gm.GetCurrentVirusHealth(), gm.GetMaxVirusHealth());
    EXPECT_EQ(gm.GetPlayerVirusPower(), 2 + 2);
    EXPECT_EQ(gm.GetPlayerVirusComplexity(), 1 + 1 + 1);
    EXPECT_EQ(gm.GetCurrencyStorage(), 100);
    EXPECT_FALSE(gm.GetPlayerVirusStatus());
    EXPECT_TRUE(log.Contains("Recompute", LogLevel::Info));
}

TEST_F(GameManagerCreationTest, CreationRaisesNoEvent) {
    // A bus that exists before the GameManager (the Loader never does this) hears
    // whether the creation steps raise anything; nothing may, as they normally run
    // before the bus exists.
    content.WriteDefaults();
    world.CreateObject("EventManager").AddComponent<EventManager>();
    auto& journal = world.CreateObject("journal").AddComponent<test::EventJournal>();
    journal.Listen({events::kDealDamageToVirus, events::kHealVirus, events::kCurrencyCountChanged,
                    events::kCircumspectionShieldDecreased, events::kInstaHackValueDecreased,
                    events::kLevelCompleteWithWin, events::kLevelCompleteWithLose,
                    events::kLevelOnMapSelected, events::kSurvivalCurrencyCountChanged,
                    events::kSomeAbilityPurchased});
    Create();
    EXPECT_TRUE(journal.raised.empty());
}

TEST_F(GameManagerCreationTest, WithoutDefaultsTheStartGoesOnWithTheTemplateValues) {
    GameManager& gm = Create();
    EXPECT_TRUE(log.Contains("Cant find default data in resources! You should generate one with Utils menu",
                             LogLevel::Error));
    EXPECT_EQ(gm.GetGameMode(), GameMode::StoryEasy);
    EXPECT_EQ(gm.getCurrentLevel(), &content.Level(0));
    EXPECT_EQ(gm.GetMaxVirusHealth(), 6);
}

TEST_F(GameManagerCreationTest, ASecondGameManagerRemovesItselfWithoutRereadingTheFiles) {
    content.WriteDefaults();
    GameManager& first = Create();
    first.UpdateCryptoCurrencyCount(9, false);  // unsaved: a reread would lose it

    Ref<Object> second = world.Instantiate(content.GameManagerTemplate()).GetRef();
    world.Frame(1.0f / 60.0f);

    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(GameManager::instance.Get(), &first);
    EXPECT_EQ(first.GetCurrentCurrencyVaule(), 9);
    EXPECT_TRUE(first.GetObject().SurvivesSceneLoad());
}

// The device's language comes from the desktop's locale settings.
class ScopedLanguageEnvironment {
public:
    explicit ScopedLanguageEnvironment(const char* language) {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
        setenv("LANG", language, 1);
    }
    ~ScopedLanguageEnvironment() {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

private:
    static constexpr const char* kNames[] = {"LANG", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(GameManagerCreationTest, LanguageFollowsTheDeviceUntilThePlayerChoosesOne) {
    content.WriteDefaults();
    ScopedLanguageEnvironment russianDevice("ru_RU.UTF-8");
    GameManager& gm = Create();
    EXPECT_EQ(gm.GetPlayerLanguage(), "RU");
    EXPECT_TRUE(gm.ShouldShowRussianTexts());

    gm.SetPlayerLanguage("EN");
    EXPECT_FALSE(gm.ShouldShowRussianTexts());
    gm.DetermineSystemLanguage();  // as on the next start, on the same Russian device
    EXPECT_EQ(gm.GetPlayerLanguage(), "EN");

    Preferences::SetString("playerLanguage", "");  // an empty choice counts as none
    gm.DetermineSystemLanguage();
    EXPECT_EQ(gm.GetPlayerLanguage(), "RU");
}

TEST_F(GameManagerCreationTest, AnEnglishDeviceShowsEnglish) {
    content.WriteDefaults();
    ScopedLanguageEnvironment englishDevice("en_GB.UTF-8");
    EXPECT_EQ(Create().GetPlayerLanguage(), "EN");
}

}  // namespace
}  // namespace hb
