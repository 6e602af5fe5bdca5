// A headless story run on the shipped content, the way a player goes through it: a level
// selected and started from the map's managers, played through the pointer input by the
// level bot, won (with the stars its tally earns); then a later level lost. Each game runs in a world of its
// own, so everything one game leaves to the next is what the save files hold.

#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/StoryTestFixture.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "persistence/ContentDatabase.h"
#include "persistence/ContentRoles.h"
#include "persistence/LevelSO.h"
#include "play/AlertProximityController.h"
#include "play/ConnectionController.h"
#include "play/LevelBot.h"
#include "scenes/LevelScene.h"
#include "scenes/ManagerTemplates.h"
#include "support/ShippedContent.h"

namespace hb {
namespace {

class StoryRunTest : public ::testing::Test {
protected:
    test::TempFolders folders;
    LogCapture log;
    ContentDatabase* db = nullptr;

    void SetUp() override {
        db = test::InstallShippedContent();
        ASSERT_NE(db, nullptr) << "content did not load";
    }
    void TearDown() override { ContentDatabase::Install(nullptr); }

    Json SaveFile(const char* name) const {
        auto text = Files::ReadText(folders.Data() / name);
        EXPECT_TRUE(text) << name;
        auto parsed = text ? ParseJson(*text) : std::nullopt;
        return parsed ? *parsed : Json::object();
    }
    Json SavedLevel(int id) const {
        const Json file = SaveFile("levels_data.json");
        for (const Json& entry : file["allGameLevels"])
            if (entry["id"] == id) return entry;
        ADD_FAILURE() << "no saved entry for level " << id;
        return Json::object();
    }
    static bool Flag(const Json& entry, const char* name) { return entry.value(name, false); }
};

TEST_F(StoryRunTest, AWonLevelIsSavedCompleteWithItsNextLevelsOpenAndTheCurrencyKept) {
    LevelSO* firstOfAct = db->FindLevel(3);
    ASSERT_NE(firstOfAct, nullptr);
    ASSERT_FALSE(firstOfAct->nextLevels.empty());
    LevelBotResult result = PlayStoryLevelWithBot(*firstOfAct, 5, ManagerTemplates::Game());
    ASSERT_TRUE(result.won) << result.ending;

    for (const char* file :
         {"levels_data.json", "dialogs_info.json", "abilities_data.json", "player_data.json"})
        EXPECT_TRUE(folders.HasSaveFile(file)) << file;
    EXPECT_TRUE(Flag(SavedLevel(3), "isComplete"));
    for (const LevelSO* next : firstOfAct->nextLevels) {
        const Json entry = SavedLevel(next->id);
        EXPECT_TRUE(Flag(entry, "isUnlocked")) << next->id;
        EXPECT_TRUE(Flag(entry, "isAvailable")) << next->id;
        EXPECT_FALSE(Flag(entry, "isComplete")) << next->id;
    }
    const int savedCurrency = SaveFile("player_data.json").value("currencyCount", -1);
    EXPECT_GT(savedCurrency, 0) << "the level's hacked nodes pay, and a win keeps it";
}

TEST_F(StoryRunTest, TheFirstLevelIsWonByDoingAllItsDialogsSayWithoutMeetingTheAlert) {
    // Its dialogs say: connect along the lines, hack the wallet for coin, hack the
    // vulnerability to heal, take the core. A player who does all of it on any maze wins,
    // before the alert is ever explained.
    LevelSO* first = db->FindLevel(db->Roles().defaultCurrentLevel ? db->Roles().defaultCurrentLevel->id : 0);
    ASSERT_NE(first, nullptr);
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        bool alert = true, coreFell = false;
        BotGameOptions options;
        options.beforePlay = [&](World& world) {
            LevelBot reader(world);
            auto nodes = [&world] {
                std::vector<ConnectionController*> all;
                for (Object* o : world.AllObjects())
                    if (auto* c = o->GetComponent<ConnectionController>()) all.push_back(c);
                return all;
            };
            auto tap = [&world](ConnectionController& node) {
                const Vec2 at = Camera::Main(world)->WorldToScreen(node.GetObject().GetWorldPosition());
                world.GetInput().PushPointerDown(0, at);
                world.Frame(0.02f);
                world.GetInput().PushPointerUp(0, at);
                for (int i = 0; i < 200 && (i < 2 || GameManager::instance->GetPlayerVirusStatus()); ++i)
                    world.Frame(0.02f);
            };
            for (int turn = 0; turn < 200 && !GameManager::instance->HasLevelResult(); ++turn) {
                while (reader.ReadOpenDialog()) {
                }
                ConnectionController* next = nullptr;
                for (ConnectionController* c : nodes())  // every lit node first
                    if (!next && c->isAvailable()) next = c;
                for (ConnectionController* c : nodes())  // then the wallets and vulnerabilities
                    if (!next && c->isConnected() && (c->IsResource() || c->IsVulnerabilityNode())) next = c;
                for (ConnectionController* c : nodes())  // then the core
                    if (!next && c->isConnected() && c->IsCoreNode()) next = c;
                if (!next) break;
                tap(*next);
            }
            for (ConnectionController* c : nodes())
                if (c->IsCoreNode()) coreFell = c->isHacked();
            alert = world.FindObjectOfType<AlertProximityController>()->isDefenceEngaged;
        };
        LevelStars stars;
        options.afterPlay = [&stars](World&) { stars = GameManager::instance->LastLevelStars().earned; };
        PlayStoryLevelWithBot(*first, seed, ManagerTemplates::Game(), options);
        EXPECT_TRUE(coreFell);
        EXPECT_FALSE(alert);
        // Every stash taken, no alert: the level's own tally gives all three stars.
        EXPECT_EQ(stars, (LevelStars{true, true, true}));
        EXPECT_TRUE(Flag(SavedLevel(first->id), "starGoal"));
    }
}

TEST_F(StoryRunTest, ALostLevelInNormalDifficultyRelocksItsActAndKeepsOnlyTheStoredCurrency) {
    // Win act 1's first level so there is currency to lose, then lose the first level of act 2
    // (its nodes outclass a virus without upgrades) after reaching its second level.
    ASSERT_TRUE(PlayStoryLevelWithBot(*db->FindLevel(3), 5, ManagerTemplates::Game()).won);
    const int before = SaveFile("player_data.json").value("currencyCount", 0);
    ASSERT_GT(before, 0);
    const Json act1Before = SavedLevel(1);

    LevelSO* act2First = db->FindLevel(10);
    LevelSO* act2Second = db->FindLevel(11);
    ASSERT_TRUE(act2First && act2Second);
    int storage = -1;
    int currencyAtDefeat = -1;
    BotGameOptions options;
    options.beforePlay = [&](World& world) {
        // The defeat's listeners still see the currency as the level left it.
        Object& probe = world.CreateObject("DefeatProbe");
        Component& owner = probe.AddComponent<Component>();
        EventManager::StartListening(events::kLevelCompleteWithLose, Ref<Component>(&owner), [&] {
            currencyAtDefeat = GameManager::instance->GetCurrentCurrencyVaule();
        });
    };
    options.prepare = [&](GameManager& gm) {
        gm.SetGameModeToDefault();
        gm.UnlockLevel(act2First);
        gm.UnlockLevel(act2Second);
        gm.RecomputeVirusParams();
        storage = gm.GetCurrencyStorage();
    };
    LevelBotResult result = PlayStoryLevelWithBot(*act2First, 3, ManagerTemplates::Game(), options);
    ASSERT_TRUE(result.lost) << result.ending;
    ASSERT_GE(storage, 0);
    ASSERT_GE(currencyAtDefeat, before);

    EXPECT_EQ(SaveFile("player_data.json").value("currencyCount", -1), std::min(currencyAtDefeat, storage));
    EXPECT_EQ(SaveFile("player_data.json").value("gameMode", -1), 1);
    const Json first = SavedLevel(10);
    EXPECT_TRUE(Flag(first, "isAvailable")) << "the act's first level opens again";
    EXPECT_FALSE(Flag(first, "isUnlocked"));
    EXPECT_FALSE(Flag(first, "isComplete"));
    const Json second = SavedLevel(11);
    EXPECT_FALSE(Flag(second, "isAvailable"));
    EXPECT_FALSE(Flag(second, "isUnlocked"));
    EXPECT_EQ(SavedLevel(1), act1Before) << "other acts are untouched";
    EXPECT_TRUE(log.ContainsFragment("rollback currency. Checking storage size: "));
}

}  // namespace
}  // namespace hb
