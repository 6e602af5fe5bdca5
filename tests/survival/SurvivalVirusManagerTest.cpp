// The survival virus: recomputation from the survival abilities (at creation too),
// damage to the end of the level, healing, power's floor, the busy flag and the loot.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "persistence/SurvivalAbilitiesListSO.h"
#include "persistence/SurvivalAbilitySO.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {
namespace {

// Tests the survival virus, and the hideout counters beside it, in a small world with its own
// temporary data folder. The fixture builds that world with an event manager and a journal that
// records the names of raised events in order. A test then adds ability records, creates the game
// manager that holds them and creates the virus last, because the virus computes its values from
// the ability levels at creation. After that, tests change the virus through its methods and
// compare its getters with the journal. Later changes to an ability record count only after
// RecomputeVirusParams.
class Journal : public Component {
public:
    std::vector<std::string> raised;
    // Each callback keeps its own string copy of the name, because it runs long after the list of
    // views passed in has gone.
    void Listen(std::initializer_list<std::string_view> names) {
        for (std::string_view name : names)
            EventManager::StartListening(name, Ref<Component>(this),
                                         [this, n = std::string(name)] { raised.push_back(n); });
    }
};

class SurvivalVirusTest : public ::testing::Test {
protected:
    std::filesystem::path data;
    // Owns the ability records; `abilities` holds only bare pointers to them, so the records must
    // live as long as that list is used.
    std::vector<std::unique_ptr<SurvivalAbilitySO>> records;
    SurvivalAbilitiesListSO abilities;
    std::unique_ptr<World> worldOwner = std::make_unique<World>();
    World& world = *worldOwner;
    LogCapture log;
    // Owned by the world, so it is valid only from SetUp until TearDown destroys the world.
    Journal* journal = nullptr;

    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and not a constant.
        std::string pattern = (std::filesystem::temp_directory_path() / "hexbreach-survival-XXXXXX").string();
        data = mkdtemp(pattern.data());
        Files::SetPersistentDataPath(data);
        // Must follow the change of data path, so that the preferences in memory are those of the
        // new empty folder and not those of an earlier test.
        Preferences::Reload();
        // Created before the journal, which registers its listeners with it straight away.
        world.CreateObject("EventManager").AddComponent<EventManager>();
        journal = &world.CreateObject("Journal").AddComponent<Journal>();
        journal->Listen({events::kDealDamageToVirus, events::kHealVirus,
                         events::kSurvivalCurrencyCountChanged, events::kSurvivalLevelCompleteWithLose});
    }
    void TearDown() override {
        // The world goes first, while the data path still points at the temporary folder, so
        // nothing its components do on destruction can touch another folder.
        worldOwner.reset();
        Files::SetPersistentDataPath({});
        Preferences::Reload();
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up cannot break the
        // test.
        std::filesystem::remove_all(data, ec);
    }

    void AddAbility(int level, int health, int power, int complexity) {
        auto a = std::make_unique<SurvivalAbilitySO>();
        // Ids count up from 1 in the order of the calls, so `records[0]` has id 1.
        a->id = static_cast<int>(records.size()) + 1;
        a->level = level;
        a->healthBonus = health;
        a->powerBonus = power;
        a->complexityBonus = complexity;
        // The bare pointer has to be taken before the next line moves the owner away and leaves
        // `a` null.
        abilities.allAbilities.push_back(a.get());
        records.push_back(std::move(a));
    }
    /// The survival game manager holding the ability records, as its template sets it.
    void CreateGameManager() {
        world.Instantiate(Template{"SurvivalGameManager", [this](Object& o) {
                                       o.AddComponent<SurvivalGameManager>().allAbilitiesSO = &abilities;
                                   }});
    }
    SurvivalVirusManager& CreateVirus() {
        return world.CreateObject("SurvivalVirusManager").AddComponent<SurvivalVirusManager>();
    }
    // Accepts either sign, the event or the log line, so the tests don't depend on which of the
    // two the level end produces.
    bool LevelLost() const {
        // The level end is SurvivalGameManager's: its lose event, or its report line.
        for (const std::string& e : journal->raised)
            if (e == events::kSurvivalLevelCompleteWithLose) return true;
        return log.ContainsFragment("victory: False");
    }
};

// Each value is its base plus the sum of level times bonus. Health is 4 + 3×2 + 2×1 = 12, power 2
// + 2×1 = 4 and complexity 1 + 1×2 = 3. The third ability has large bonuses but level 0, so it
// adds nothing.
TEST_F(SurvivalVirusTest, CreationComputesTheVirusFromTheAbilityLevels) {
    AddAbility(3, 2, 0, 0);  // +6 health
    AddAbility(2, 1, 1, 0);  // +2 health, +2 power
    AddAbility(0, 5, 5, 5);  // not bought
    AddAbility(1, 0, 0, 2);  // +2 complexity
    CreateGameManager();
    SurvivalVirusManager& v = CreateVirus();
    EXPECT_EQ(v.GetMaxVirusHealth(), 12);
    EXPECT_EQ(v.GetCurrentVirusHealth(), 12);
    EXPECT_EQ(v.GetPlayerVirusPower(), 4);
    EXPECT_EQ(v.GetPlayerVirusComplexity(), 3);
}

TEST_F(SurvivalVirusTest, WithoutAbilitiesTheVirusHasItsBaseValues) {
    SurvivalVirusManager& v = CreateVirus();  // no survival game manager at all
    EXPECT_EQ(v.GetMaxVirusHealth(), 4);
    EXPECT_EQ(v.GetPlayerVirusPower(), 2);
    EXPECT_EQ(v.GetPlayerVirusComplexity(), 1);
}

TEST_F(SurvivalVirusTest, RecomputingRestoresTheLevelButKeepsTheDamageModifierAndBusyFlag) {
    AddAbility(1, 1, 1, 1);
    CreateGameManager();
    SurvivalVirusManager& v = CreateVirus();
    v.SetPermanentBonuses({.health = 10, .power = 20, .complexity = 30});
    // Leaves exactly 1 health whatever the current maximum is, so the refill below is visible and
    // the level does not end.
    v.DealDamageToVirus(v.GetCurrentVirusHealth() - 1, false);
    v.UpdateVirusCurrencyStolenCount(55);
    v.DecreaseBonusVirusPowerValue();
    v.DecreaseBonusVirusPowerValue();
    // Three steps give a damage modifier of 3, which should outlive the recomputation, unlike the
    // power modifier of -2 set above.
    for (int spider = 0; spider < 3; ++spider) v.IncreaseBonusDamageValue();
    v.HackingOrConnecting();
    ASSERT_EQ(v.GetCurrentVirusHealth(), 1);
    ASSERT_EQ(v.GetCurrentCurrencyValue(), 55);
    ASSERT_EQ(v.GetBonusVirusPowerValue(), -2);
    // Changing the record alone does not update the virus; the recomputation below has to pick it
    // up.
    records[0]->level = 2;  // a purchase the server confirmed

    v.RecomputeVirusParams();
    // Base 4, level 2 times bonus 1, and the permanent 10 give 16. Power and complexity add up the
    // same way, to 24 and 33.
    EXPECT_EQ(v.GetMaxVirusHealth(), 4 + 2 + 10);
    EXPECT_EQ(v.GetCurrentVirusHealth(), v.GetMaxVirusHealth());
    // BasePower leaves out the temporary modifier, so it shows the recomputed value by itself.
    EXPECT_EQ(v.Virus().BasePower(), 2 + 2 + 20);
    EXPECT_EQ(v.GetPlayerVirusComplexity(), 1 + 2 + 30);
    EXPECT_EQ(v.GetCurrentCurrencyValue(), 0);
    EXPECT_EQ(v.GetBonusVirusPowerValue(), 0);
    // The damage modifier and the busy flag are not part of what a recomputation clears. Code that
    // needs the busy flag cleared has to call EndHackingOrConnecting or ResetLevelData.
    EXPECT_EQ(v.GetBonusDamageValue(), 3);
    EXPECT_TRUE(v.GetPlayerVirusStatus());
}

TEST_F(SurvivalVirusTest, DamageEndsTheLevelAtZeroOrBelowAndAlwaysAnnouncesItself) {
    CreateGameManager();
    SurvivalVirusManager& v = CreateVirus();  // 4 health
    v.DealDamageToVirus(3, false);
    EXPECT_EQ(v.GetCurrentVirusHealth(), 1);
    EXPECT_FALSE(LevelLost());
    // Compares the whole list, so damage that leaves health above 0 must raise this one event and
    // nothing else.
    EXPECT_EQ(journal->raised, (std::vector<std::string>{"dealDamageToVirus"}));

    v.DealDamageToVirus(1, true);  // forcing changes nothing here
    EXPECT_EQ(v.GetCurrentVirusHealth(), 0);
    EXPECT_TRUE(LevelLost()) << "exactly 0 loses";
    EXPECT_EQ(journal->raised.back(), "dealDamageToVirus")
        << "the health bar hears of it after the level end";

    // Damage after the loss is still subtracted, 0 - 5 = -5, so a reader of the current health
    // must be ready for negative values.
    v.DealDamageToVirus(5, false);
    EXPECT_EQ(v.GetCurrentVirusHealth(), -5) << "health is not held at 0";
}

TEST_F(SurvivalVirusTest, HealingStopsAtTheMaximum) {
    SurvivalVirusManager& v = CreateVirus();
    v.DealDamageToVirus(3, false);  // 4 health -> 1
    ASSERT_EQ(v.GetCurrentVirusHealth(), 1);
    // Removes the damage event, so the final comparison sees the healing alone.
    journal->raised.clear();
    v.HealVirus(2);
    EXPECT_EQ(v.GetCurrentVirusHealth(), 3);
    // 3 + 5 would be 8, but the result is held at the maximum of 4. The event is raised even when
    // part of the healing is lost.
    v.HealVirus(5);
    EXPECT_EQ(v.GetCurrentVirusHealth(), 4);
    EXPECT_EQ(v.GetMissedVirusHealth(), 0);
    EXPECT_EQ(journal->raised, (std::vector<std::string>{"healVirus", "healVirus"}));
}

// Effective power is base plus modifier, but never under 1: 2 - 1 = 1 just reaches the floor, 2 -
// 2 = 0 and 2 - 5 = -3 are raised to it, and 2 + 3 = 5 is untouched.
TEST_F(SurvivalVirusTest, PowerIsAtLeastOne) {
    SurvivalVirusManager& v = CreateVirus();
    struct Case {
        int power, modifier, expected;
    };
    for (const Case& c :
         {Case{2, 0, 2}, Case{2, -1, 1}, Case{2, -2, 1}, Case{2, -5, 1}, Case{4, -1, 3}, Case{2, 3, 5}}) {
        // The permanent bonus makes up the difference from the base of 2, so a wanted power of 4
        // needs a bonus of 2.
        v.SetPermanentBonuses({.power = c.power - SurvivalVirusManager::kBaseStats.power});
        v.RecomputeVirusParams();  // clears the modifier
        // The modifier moves one step per call. For a negative modifier only this loop runs, for a
        // positive one only the next, and for 0 neither.
        for (int vampire = 0; vampire > c.modifier; --vampire) v.DecreaseBonusVirusPowerValue();
        for (int bonus = 0; bonus < c.modifier; ++bonus) v.IncreaseBonusVirusPowerValue();
        ASSERT_EQ(v.Virus().BasePower(), c.power);
        // The floor applies to the effective power and not to the stored modifier: -5 stays -5, so
        // four increases would still leave it at -1.
        ASSERT_EQ(v.GetBonusVirusPowerValue(), c.modifier);
        EXPECT_EQ(v.GetPlayerVirusPower(), c.expected) << c.power << " " << c.modifier;
    }
    v.SetPermanentBonuses({});
    v.RecomputeVirusParams();
    ASSERT_EQ(v.GetBonusVirusPowerValue(), 0);
    v.DecreaseBonusVirusPowerValue();
    v.DecreaseBonusVirusPowerValue();
    v.IncreaseBonusVirusPowerValue();
    EXPECT_EQ(v.GetBonusVirusPowerValue(), -1);
    v.IncreaseBonusDamageValue();
    EXPECT_EQ(v.GetBonusDamageValue(), 1);
}

TEST_F(SurvivalVirusTest, TheBusyFlagAndTheLevelReset) {
    SurvivalVirusManager& v = CreateVirus();
    v.HackingOrConnecting();
    EXPECT_TRUE(v.GetPlayerVirusStatus());
    v.EndHackingOrConnecting();
    EXPECT_FALSE(v.GetPlayerVirusStatus());
    // Raised again so that ResetLevelData has a flag to clear; unlike RecomputeVirusParams, it
    // does clear it.
    v.HackingOrConnecting();
    v.DealDamageToVirus(2, false);
    ASSERT_EQ(v.GetCurrentVirusHealth(), 2);
    v.ResetLevelData();
    EXPECT_FALSE(v.GetPlayerVirusStatus());
    EXPECT_EQ(v.GetCurrentVirusHealth(), v.GetMaxVirusHealth());
}

TEST_F(SurvivalVirusTest, TheStolenCountHasNoBoundsAndAnnouncesEveryChange) {
    SurvivalVirusManager& v = CreateVirus();
    v.UpdateVirusCurrencyStolenCount(10);
    // 10 - 25 = -15: a loss greater than the amount stolen is kept as a negative count, not
    // stopped at 0.
    v.UpdateVirusCurrencyStolenCount(-25);
    EXPECT_EQ(v.GetCurrentCurrencyValue(), -15);
    EXPECT_EQ(journal->raised,
              (std::vector<std::string>{"SurvivalCurrencyCountChanged", "SurvivalCurrencyCountChanged"}));
    v.ResetCurrentCurrencyStolenCountOnLevelRestart();
    EXPECT_EQ(v.GetCurrentCurrencyValue(), 0);
}

TEST_F(SurvivalVirusTest, EvidenceFoundInALevelIsCountedAndMirroredIntoThePlayerRecord) {
    CreateGameManager();
    auto& hideout = world.CreateObject("SurvivalHideoutManager").AddComponent<SurvivalHideoutManager>();
    hideout.UpdateEvidenceCount(3);  // no player yet: counted, nothing to mirror into
    EXPECT_EQ(hideout.GetEvidenceCount(), 3);

    SurvivalPlayerInfoDTO player;
    player.id = 7;
    SurvivalGameManager::instance->SetPlayerInfo(player);
    // The vault and fame are set on the hideout, never on `player`, so the figures checked below
    // can only have reached the record through the managers.
    hideout.SetCurrencyInVaultFromServer(120);
    hideout.SetFameFromServer(15);
    // The 3 found before there was a player are not lost: the record receives the full count of 3
    // + 2 = 5, not just this call's 2.
    hideout.UpdateEvidenceCount(2);
    const auto& record = SurvivalGameManager::instance->GetPlayerInfo();
    // The game manager may hold no player, so this stops the test before the record is
    // dereferenced.
    ASSERT_TRUE(record);
    EXPECT_EQ(record->evidenceCount, 5);
    EXPECT_EQ(record->currencyCount, 120);
    EXPECT_EQ(record->fameCount, 15);
    EXPECT_FALSE(std::filesystem::exists(data / "survival_player_data.json")) << "kept in memory only";
}

}  // namespace
}  // namespace hb
