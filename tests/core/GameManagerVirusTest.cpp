// The story virus: budget, power, damage with insta-hack, healing, recompute, the
// game mode, the currency and the first-appearance flags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Events.h"
#include "core/GameManager.h"
#include "core/StoryTestFixture.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {
namespace {

using test::EventJournal;

// Drives one story GameManager through its public calls and compares its numbers, stored values
// and raised events with worked expectations. SetUp writes the default saves before the
// GameManager is instantiated, because creation reads them, and adds the bus and the journal
// afterwards. The journal then collects the names of the listened events in the order they are
// raised, so a test can check order as well as count. The list keeps growing through a test, which
// is why several tests clear it just before the call they examine. Bonuses and purchases change
// the virus through a recompute, while damage and healing act on its current health directly.
class GameManagerTest : public ::testing::Test {
protected:
    test::TempFolders folders;
    test::StoryContent content;
    // Declared after folders and content, so it is destroyed before them: the objects in the world
    // go while the records and save folders they use still exist.
    World world;
    // Both pointers refer to components owned by the world and are valid only as long as it lives.
    GameManager* gm = nullptr;
    EventJournal* journal = nullptr;

    void SetUp() override {
        content.WriteDefaults();
        gm = world.Instantiate(content.GameManagerTemplate()).GetComponent<GameManager>();
        world.CreateObject("EventManager").AddComponent<EventManager>();
        journal = &world.CreateObject("journal").AddComponent<EventJournal>();
        journal->Listen({events::kDealDamageToVirus, events::kHealVirus, events::kInstaHackValueDecreased,
                         events::kCircumspectionShieldDecreased, events::kCurrencyCountChanged,
                         events::kLevelCompleteWithLose, events::kLevelCompleteWithWin,
                         events::kSurvivalCurrencyCountChanged, events::kLevelOnMapSelected});
    }
};

// One alert budget: the node share truncated to an integer, plus five points per unit of
// complexity. For 57% of 100 nodes at complexity 2 that is 57 + 10 = 67.
struct BudgetCase {
    int percentage;
    int nodes;
    int complexity;
    int expected;
};

TEST_F(GameManagerTest, AlertBudgetIsTheTruncatedSinglePrecisionShareplusComplexity) {
    const BudgetCase cases[] = {
        {60, 40, 1, 29},   // 24 + 5
        {60, 7, 1, 9},     // 4.2 -> 4, + 5
        {60, 0, 3, 15},    // no nodes: complexity alone
        {29, 100, 1, 34},  // 0.29f * 100 is 29 in single precision (28 in double)
        {57, 100, 2, 67},
    };
    for (const BudgetCase& c : cases) {
        test::TuneVirus(*gm, [&](VirusTuning& t) { t.alertProximityPercentage = c.percentage; });
        // The call adds to the stored bonus instead of setting it, so the difference from the
        // current complexity is passed. Over the cases the steps are 0, 0, +2, -2 and +1; passing
        // the target itself would pile up from case to case.
        gm->UpdateBonusComplexityCount(c.complexity - gm->GetPlayerVirusComplexity());
        ASSERT_EQ(gm->GetPlayerVirusComplexity(), c.complexity);
        EXPECT_EQ(gm->GetMaxCircumspectionPoints(c.nodes), c.expected)
            << c.percentage << "% of " << c.nodes << " nodes, complexity " << c.complexity;
    }
}

TEST_F(GameManagerTest, PowerWithVampiresNeverFallsBelowOne) {
    gm->RecomputeVirusParams();  // no power upgrade owned
    ASSERT_EQ(gm->Virus().BasePower(), 2);
    // Base power 2 with bonuses of -1, -2 and -3 gives raw sums of 1, 0 and -1. The last two are
    // raised to 1.
    const int expectedAfterEachVampire[] = {1, 1, 1};
    for (int expected : expectedAfterEachVampire) {
        gm->DecreaseBonusVirusPowerValue();
        EXPECT_EQ(gm->GetPlayerVirusPower(), expected);
    }
    // The floor applies to the power that is read, not to the stored bonus, which goes on down to
    // -3. Three increases therefore bring it back to exactly 0 and the power to 2; a bonus clamped
    // on the way down would end too high.
    EXPECT_EQ(gm->GetBonusVirusPowerValue(), -3);
    gm->IncreaseBonusVirusPowerValue();
    gm->IncreaseBonusVirusPowerValue();
    gm->IncreaseBonusVirusPowerValue();
    EXPECT_EQ(gm->GetPlayerVirusPower(), 2);
}

TEST_F(GameManagerTest, InstaHackChargesAbsorbOrdinaryDamageButNotTheCore) {
    gm->InitializeInstaHack();
    ASSERT_EQ(gm->GetInstaHackValue(), 2);
    const int health = gm->GetCurrentVirusHealth();

    // One charge absorbs a whole hit whatever its size: 3 points here and 2 points further down
    // cost one charge apiece and leave the health alone.
    gm->DealDamageToVirus(3, false);
    EXPECT_EQ(gm->GetInstaHackValue(), 1);
    gm->DealDamageToVirus(3, true);  // the core's damage: taken, no charge used
    EXPECT_EQ(gm->GetInstaHackValue(), 1);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), health - 3);
    gm->DealDamageToVirus(2, false);
    EXPECT_EQ(gm->GetInstaHackValue(), 0);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), health - 3);
    gm->DealDamageToVirus(1, false);  // no charge left
    EXPECT_EQ(gm->GetCurrentVirusHealth(), health - 4);

    // An absorbed hit raises the insta-hack event in place of the damage event, never both.
    // Filling the charges raised nothing, as the list starts with the first absorbed hit.
    EXPECT_EQ(journal->raised, (std::vector<std::string>{"instaHackValueDecreased", "instaHackValueDecreased",
                                                         "dealDamageToVirus", "instaHackValueDecreased",
                                                         "dealDamageToVirus"}));
}

TEST_F(GameManagerTest, LethalDamageLosesTheLevelBeforeTheDamageEvent) {
    // The defeat runs through the level end, which works on the current level, so one is chosen
    // before the virus is hit.
    gm->setCurrentLevel(&content.Level(3));
    test::WoundVirusTo(*gm, 1);
    journal->raised.clear();
    gm->DealDamageToVirus(3, false);
    // Health is not clamped at zero: 1 - 3 stays at -2. Code that reads it after a defeat must
    // accept negative values.
    EXPECT_EQ(gm->GetCurrentVirusHealth(), -2);
    EXPECT_EQ(journal->raised, (std::vector<std::string>{"LevelCompleteWithLose", "dealDamageToVirus"}));
}

TEST_F(GameManagerTest, DamageThatLeavesHealthAboveZeroDoesNotEndTheLevel) {
    gm->setCurrentLevel(&content.Level(3));
    // 4 - 3 leaves 1, the smallest health that keeps the level running.
    test::WoundVirusTo(*gm, 4);
    journal->raised.clear();
    gm->DealDamageToVirus(3, false);
    EXPECT_EQ(journal->raised, (std::vector<std::string>{"dealDamageToVirus"}));
}

TEST_F(GameManagerTest, HealingStopsAtTheMaximumAndRepairRestoresItExactly) {
    const int max = gm->GetMaxVirusHealth();
    test::WoundVirusTo(*gm, max - 1);
    journal->raised.clear();
    // From one below the maximum, 5 points restore just 1. The event is still raised once for the
    // capped heal.
    gm->HealVirus(5);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), max);
    EXPECT_EQ(journal->raised, (std::vector<std::string>{"healVirus"}));

    // The strike that ends a level may leave the health below zero.
    gm->DealDamageToVirus(max + 3, /*forceDamageToBeDone=*/true);
    ASSERT_EQ(gm->GetCurrentVirusHealth(), -3);
    // Missing health is the maximum minus the current value, so a negative value adds to it: max -
    // (-3) = max + 3. Repair needs that full amount to land exactly on the maximum.
    EXPECT_EQ(gm->GetMissedVirusHealth(), max + 3);
    journal->raised.clear();
    gm->InitializeRuntimeRepair();
    EXPECT_EQ(gm->GetCurrentVirusHealth(), max);
    EXPECT_EQ(journal->raised, (std::vector<std::string>{"healVirus"}));
}

TEST_F(GameManagerTest, RecomputeSumsPurchasedUpgradesAndBonusesAndResetsTheLevelBonuses) {
    test::TuneVirus(*gm, [](VirusTuning& t) { t.baseHealth = 6; });
    // These calls recompute by themselves, so upgrades marked as purchased before them would
    // already be counted and the explicit recompute would prove nothing.
    gm->UpdateBonusHealthCount(1);
    gm->UpdateBonusPowerCount(2);
    gm->UpdateBonusComplexityCount(3);
    // Bought after the bonuses' own recomputes: only the recompute below can count them.
    content.Ability(3).isPurchased = true;  // power +1
    content.Ability(7).isPurchased = true;  // health +2, complexity +1, storage 100
    // The two level bonuses and the wound give the recompute something to undo: it zeroes both
    // bonuses and refills the health.
    gm->IncreaseBonusDamageValue();
    gm->DecreaseBonusVirusPowerValue();
    test::WoundVirusTo(*gm, 1);

    gm->RecomputeVirusParams();
    // Upgrade, base and permanent bonus add up to 2 + 6 + 1 = 9, and the health rises from 1 to
    // that new maximum.
    EXPECT_EQ(gm->GetMaxVirusHealth(), 2 + 6 + 1);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), 9);
    EXPECT_EQ(gm->Virus().BasePower(), 1 + 2 + 2);
    EXPECT_EQ(gm->GetPlayerVirusComplexity(), 1 + 3 + 1);
    EXPECT_EQ(gm->GetCurrencyStorage(), 100);
    EXPECT_EQ(gm->GetBonusDamageValue(), 0);
    EXPECT_EQ(gm->GetBonusVirusPowerValue(), 0);
}

TEST_F(GameManagerTest, ChargesOfTheShieldAndInstaHackAreAnnounced) {
    gm->InitializeCircumspectionShield();
    EXPECT_EQ(gm->GetCircumspectionShieldValue(), 3);
    gm->DecrementCircumspectionShieldValue();
    EXPECT_EQ(gm->GetCircumspectionShieldValue(), 2);
    // Two events for one decrement: filling the shield raises the same event as spending a charge,
    // unlike filling the insta-hack. A listener has to read the value to tell a refill from a
    // loss.
    EXPECT_EQ(journal->raised,
              (std::vector<std::string>{"circumspectionShieldDecreased", "circumspectionShieldDecreased"}));
}

struct StoredModeCase {
    int stored;  // -1: nothing stored
    GameMode expected;
};

TEST_F(GameManagerTest, StoredModeIsAppliedOnlyForTheTwoStoryModes) {
    const StoredModeCase cases[] = {
        {2, GameMode::StoryEasy}, {1, GameMode::Story},     {0, GameMode::Survival},
        {3, GameMode::Survival},  {-1, GameMode::Survival}, {7, GameMode::Survival},
    };
    for (const StoredModeCase& c : cases) {
        // Survival is the starting point because the stored settings never select it here. A
        // stored value that is ignored leaves it in place, while 1 and 2 visibly replace it.
        gm->SetGameModeForRun(GameMode::Survival);
        if (c.stored < 0)
            Preferences::DeleteKey("gameMode");
        else
            Preferences::SetInt("gameMode", c.stored);
        gm->SetGameModeFromStoredSettings();
        EXPECT_EQ(gm->GetGameMode(), c.expected) << "stored " << c.stored;
    }
}

TEST_F(GameManagerTest, ChoosingADifficultyStoresItAndSavesThePlayer) {
    LogCapture log;
    // Left unsaved on purpose: the 40 reaches the file only because choosing a difficulty writes
    // the whole player record, not just the mode.
    gm->UpdateCryptoCurrencyCount(40, /*shouldPersist=*/false);
    gm->SetGameModeToDefault();
    EXPECT_TRUE(gm->IsInDefaultMode());
    EXPECT_EQ(Preferences::GetInt("gameMode"), 1);
    EXPECT_EQ(test::ReadPlayerFile(folders).gameMode, 1);
    EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, 40);

    gm->SetGameModeToEasy();
    EXPECT_TRUE(gm->IsInEasyMode());
    EXPECT_EQ(Preferences::GetInt("gameMode"), 2);
    EXPECT_EQ(test::ReadPlayerFile(folders).gameMode, 2);

    EXPECT_TRUE(log.Contains("SetGameModeToDefault called", LogLevel::Info));
    EXPECT_TRUE(log.Contains("SetGameModeToEasy called", LogLevel::Info));

    gm->SetGameModeToSurvival();
    EXPECT_TRUE(gm->IsInSurvivalMode());
    EXPECT_EQ(Preferences::GetInt("gameMode"), 2);  // survival is never remembered
}

TEST_F(GameManagerTest, CurrencyIsSavedOnlyWhenAskedAndGoesToTheSurvivalVirusInSurvival) {
    gm->SetGameModeForRun(GameMode::StoryEasy);
    gm->UpdateCryptoCurrencyCount(25, false);
    EXPECT_EQ(gm->GetCurrentCurrencyVaule(), 25);
    EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, 0);
    gm->UpdateCryptoCurrencyCount(-5, true);
    EXPECT_EQ(test::ReadPlayerFile(folders).currencyCount, 20);

    // The survival virus must exist before currency is added in survival mode, since it receives
    // the amount.
    auto& survivalVirus = world.CreateObject("SurvivalVirusManager").AddComponent<SurvivalVirusManager>();
    gm->SetGameModeForRun(GameMode::Survival);
    // The 7 goes to the survival virus alone: the story count stays at 25 - 5 = 20, and the event
    // raised is the survival one.
    gm->UpdateCryptoCurrencyCount(7, true);
    EXPECT_EQ(gm->GetCurrentCurrencyVaule(), 20);
    EXPECT_EQ(survivalVirus.GetCurrentCurrencyValue(), 7);
    EXPECT_EQ(journal->raised, (std::vector<std::string>{"currencyCountChanged", "currencyCountChanged",
                                                         "SurvivalCurrencyCountChanged"}));
}

TEST_F(GameManagerTest, PermanentBonusesAreSavedAndRecomputed) {
    gm->UpdateBonusHealthCount(2);
    gm->UpdateBonusPowerCount(1);
    gm->UpdateBonusComplexityCount(3);
    // No explicit recompute is needed: the base values 6, 2 and 1 already include the bonuses,
    // giving 8, 3 and 4.
    EXPECT_EQ(gm->GetMaxVirusHealth(), 6 + 2);
    EXPECT_EQ(gm->GetPlayerVirusPower(), 3);
    EXPECT_EQ(gm->GetPlayerVirusComplexity(), 4);
    const PlayerInfoDTO saved = test::ReadPlayerFile(folders);
    EXPECT_EQ(saved.independentHealthBonus, 2);
    EXPECT_EQ(saved.independentPowerBonus, 1);
    EXPECT_EQ(saved.independentComplexityBonus, 3);
}

TEST_F(GameManagerTest, FirstAppearanceFlagsUseExactTypeStrings) {
    EXPECT_FALSE(gm->GetNodeShown("vampire"));
    // A type that matches no known string is ignored without writing a key. Case matters, and so
    // does the spelling of the strings below, because they select the stored preference.
    gm->SetNodeShown("Vampire");
    EXPECT_FALSE(gm->GetNodeShown("vampire"));
    EXPECT_FALSE(Preferences::HasKey("firstVampireNodeShown"));
    gm->SetNodeShown("vampire");
    EXPECT_TRUE(gm->GetNodeShown("vampire"));
    EXPECT_FALSE(gm->GetNodeShown("Vampire"));
    EXPECT_EQ(Preferences::GetInt("firstVampireNodeShown"), 1);

    gm->SetNodeShown("vulnareability");
    EXPECT_EQ(Preferences::GetInt("firstVulnareabilityNodeShown"), 1);
    gm->SetNodeShown("systemAlert");
    EXPECT_TRUE(gm->GetNodeShown("systemAlert"));
    Preferences::SetInt("firstCoreNodeShown", 2);  // only 1 counts as shown
    EXPECT_FALSE(gm->GetNodeShown("core"));
    EXPECT_FALSE(gm->GetNodeShown("unknown"));

    EXPECT_FALSE(gm->GetHelpPanelWasAppeared());
    gm->SetHelpPanelWasAppeared(true);
    EXPECT_TRUE(gm->GetHelpPanelWasAppeared());
    // Clearing the flag stores a false value and keeps the key, so a check for the key alone
    // cannot tell whether the panel has appeared.
    gm->SetHelpPanelWasAppeared(false);
    EXPECT_FALSE(gm->GetHelpPanelWasAppeared());
    EXPECT_TRUE(Preferences::HasKey("wasLevelHelpPanelAppeared"));
}

TEST_F(GameManagerTest, SelectingALevelOnTheMapIsAnnounced) {
    gm->SetSelectedLevel(&content.Level(4));
    EXPECT_EQ(gm->GetSelectedLevel(), &content.Level(4));
    EXPECT_EQ(journal->raised, (std::vector<std::string>{"LevelOnMapSelected"}));
}

}  // namespace
}  // namespace hb
