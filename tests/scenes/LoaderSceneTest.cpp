// The managers across real scene loads: created once, in order, by the first scene's
// Loader; a later scene brings only a fresh UpgradesManager; listeners of objects that
// went with their scene are skipped, and a re-entered scene's handlers run once each.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "abilities/UpgradesManager.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "core/StoryTestFixture.h"
#include "engine/SceneManager.h"
#include "engine/base/Files.h"
#include "persistence/ContentDatabase.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "shell/AnalyticsManager.h"
#include "shell/SoundManager.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {
namespace {

// A scene component that counts "NodeConnected", registering in its start step as the
// game's displays do.
class NodeConnectedCounter : public Component {
public:
    // Shared by all counters and not tied to any world, so SetUp has to reset it before each test.
    static int calls;
    // Shows whether one object was registered twice, which the shared total alone could not pin on
    // a single counter.
    int ownCalls = 0;
    // The counter never stops listening, so after its scene is gone it is up to the event manager
    // to skip it.
    void Start() override {
        EventManager::StartListening(events::kNodeConnected, this, &NodeConnectedCounter::On);
    }
    void On() {
        ++ownCalls;
        ++calls;
    }
};
int NodeConnectedCounter::calls = 0;

// Members are destroyed in reverse order, so the world and its managers go while the content and
// the folders still exist.
class SceneFlowTest : public ::testing::Test {
protected:
    test::TempFolders folders;
    test::StoryContent content;
    World world;
    ManagerTemplates templates;

    void SetUp() override {
        content.WriteDefaults();
        templates = ManagerTemplates::Game();
        // Only the game manager's template is replaced by one over the test's content. This must
        // happen before RegisterAll receives the templates.
        templates.gameManager = content.GameManagerTemplate();
        SceneCatalog::RegisterAll(world, templates);
        NodeConnectedCounter::calls = 0;
    }

    // Start steps run in the frame, not in LoadScene. Without that frame the scene's listeners
    // would not be registered yet when a test triggers an event.
    void Load(std::string_view scene) {
        ASSERT_TRUE(world.Scenes().LoadScene(scene));
        world.Frame(1.0f / 60.0f);  // the scene's start steps
    }
};

TEST_F(SceneFlowTest, EveryGameSceneIsRegistered) {
    for (std::string_view name : scenes::kAllScenes) EXPECT_TRUE(world.Scenes().HasScene(name)) << name;
}

TEST_F(SceneFlowTest, TheFirstLoaderCreatesEveryManagerInOrder) {
    Load(scenes::kMainMenu);
    // Listed in the expected order of creation. Serials grow with each new object, so comparing
    // neighbours is enough to prove the whole order.
    const std::vector<Object*> managers = {
        &GameManager::instance->GetObject(),          &EventManager::instance->GetObject(),
        &UpgradesManager::instance->GetObject(),      &SoundManager::instance->GetObject(),
        &AnalyticsManager::instance->GetObject(),     &SurvivalGameManager::instance->GetObject(),
        &SurvivalVirusManager::instance->GetObject(), &SurvivalHideoutManager::instance->GetObject(),
    };
    for (size_t i = 1; i < managers.size(); ++i)
        EXPECT_LT(managers[i - 1]->GetSerial(), managers[i]->GetSerial()) << managers[i]->GetName();
    // UpgradesManager is the one manager that goes with its scene, which is why later scenes have
    // to bring a new one.
    for (Object* m : managers)
        EXPECT_EQ(m->SurvivesSceneLoad(), m->GetName() != "UpgradesManager") << m->GetName();
    // The eight managers and the sound manager's seven sources (three effects, click, win,
    // mistake, music), beside the menu's own objects.
    size_t managerObjects = 0;
    // Each object is traced up to its root, so a child counts towards the manager it hangs under.
    for (Object* o : world.AllObjects()) {
        Object* root = o;
        while (root->GetParent()) root = root->GetParent();
        if (std::find(managers.begin(), managers.end(), root) != managers.end()) ++managerObjects;
    }
    EXPECT_EQ(managerObjects, 15u);
}

TEST_F(SceneFlowTest, ALaterSceneCreatesOnlyAFreshUpgradesManager) {
    Load(scenes::kMainMenu);
    GameManager* gm = GameManager::instance.Get();
    EventManager* bus = EventManager::instance.Get();
    SurvivalGameManager* survival = SurvivalGameManager::instance.Get();
    // A Ref can still be asked whether its object is alive after the scene change, which a raw
    // pointer could not tell.
    Ref<UpgradesManager> firstUpgrades = UpgradesManager::instance;
    // The last object in the list has the highest serial so far, so anything above it was created
    // by the second load.
    const uint64_t lastSerialBefore = world.AllObjects().back()->GetSerial();

    Load(scenes::kStoryModeMap);

    EXPECT_EQ(GameManager::instance.Get(), gm);
    EXPECT_EQ(EventManager::instance.Get(), bus);
    EXPECT_EQ(SurvivalGameManager::instance.Get(), survival);
    EXPECT_FALSE(firstUpgrades.IsAlive());
    ASSERT_TRUE(UpgradesManager::instance.IsAlive());
    std::vector<std::string> created;
    for (Object* o : world.AllObjects())
        if (o->GetSerial() > lastSerialBefore) created.push_back(o->GetName());
    EXPECT_EQ(created, (std::vector<std::string>{"Loader", "UpgradesManager"}));
}

TEST_F(SceneFlowTest, TheSelectedUpgradeIsForgottenOnEverySceneChange) {
    Load(scenes::kUpgrades);
    UpgradesManager::instance->SetSelectedUpgrade(&content.Ability(3));
    ASSERT_EQ(UpgradesManager::instance->GetSelectedUpgrade(), &content.Ability(3));
    // A detour through another scene: each load brings a fresh UpgradesManager, and the one found
    // on return has nothing selected.
    Load(scenes::kStoryModeMap);
    Load(scenes::kUpgrades);
    EXPECT_EQ(UpgradesManager::instance->GetSelectedUpgrade(), nullptr);
}

TEST_F(SceneFlowTest, TheSaveFilesAreReadOncePerRun) {
    Load(scenes::kMainMenu);
    EXPECT_TRUE(folders.HasSaveFile("player_data.json"));
    // If a later load read the save file again, this change would be lost and the final count
    // would not be 25.
    GameManager::instance->UpdateCryptoCurrencyCount(25, false);  // in memory only
    Load(scenes::kStoryModeMap);
    Load(scenes::kMainMenu);
    EXPECT_EQ(GameManager::instance->GetCurrentCurrencyVaule(), 25);
}

TEST_F(SceneFlowTest, AManagerWhoseObjectWasDestroyedIsCreatedAgainByTheNextLoader) {
    Load(scenes::kMainMenu);
    Ref<SoundManager> first = SoundManager::instance;
    world.Destroy(first->GetObject());
    // Destroy takes effect at once, so the next loader finds no living sound manager and creates
    // one.
    ASSERT_FALSE(first.IsAlive());
    Load(scenes::kSettings);
    EXPECT_TRUE(SoundManager::instance.IsAlive());
}

TEST_F(SceneFlowTest, AfterLeavingAndReenteringALevelOnlyItsCurrentHandlersRun) {
    // Registers a small scene under the level's name: a loader and two counters. The function
    // captures the fixture to reach its templates.
    world.Scenes().RegisterScene(std::string(scenes::kLevel), [this](World& w) {
        CreateLoader(w, templates);
        w.CreateObject("Node").AddComponent<NodeConnectedCounter>();
        w.CreateObject("Node").AddComponent<NodeConnectedCounter>();
    });
    Load(scenes::kLevel);
    // Both counters hear the event, so each visit to the level adds exactly 2.
    EventManager::TriggerEvent(events::kNodeConnected);
    EXPECT_EQ(NodeConnectedCounter::calls, 2);

    // On the first pass the total stays at 2 on the map and becomes 4 in the level, and the last
    // pass ends at 8. A handler left over from an earlier visit would push it higher.
    for (int visit = 0; visit < 3; ++visit) {
        Load(scenes::kStoryModeMap);
        EventManager::TriggerEvent(events::kNodeConnected);  // nobody of the level is left
        EXPECT_EQ(NodeConnectedCounter::calls, 2 + 2 * visit);
        Load(scenes::kLevel);
        EventManager::TriggerEvent(events::kNodeConnected);
        EXPECT_EQ(NodeConnectedCounter::calls, 4 + 2 * visit);
    }
    for (Object* o : world.AllObjects())
        if (auto* counter = o->GetComponent<NodeConnectedCounter>()) {
            // The counters still present were created on the last visit, so each has heard one
            // event. A double registration would show as 2.
            EXPECT_EQ(counter->ownCalls, 1);
        }
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

// The game's own templates over the game's own content, on a first start.
TEST(GameManagerTemplates, WireTheInstalledContentIntoTheManagers) {
    test::TempFolders folders;
    Files::SetResourcePath(std::filesystem::path(HB_SOURCE_DIR) / "content");
    ContentLoadResult loaded = ContentDatabase::Load(Files::ResourcePath());
    ASSERT_TRUE(loaded.database);
    // The reference is taken before ownership moves to Install. Moving the pointer leaves the
    // database where it is, so db stays valid until the content is uninstalled.
    ContentDatabase& db = *loaded.database;
    ContentDatabase::Install(std::move(loaded.database));
    {
        // The inner block destroys the world and its managers before the content they point into
        // is removed.
        World world;
        // Without a second argument the catalogue uses its default templates, which are what this
        // test is about.
        SceneCatalog::RegisterAll(world);
        ASSERT_TRUE(world.Scenes().LoadScene(scenes::kMainMenu));

        GameManager& gm = *GameManager::instance;
        // Comparing addresses shows that the managers use the installed tables themselves and not
        // copies.
        EXPECT_EQ(gm.GetLevelsListSO(), &db.Levels());
        EXPECT_EQ(gm.GetDialogsListSO(), &db.Dialogs());
        EXPECT_EQ(gm.GetAllAbilitiesSO(), &db.Abilities());
        EXPECT_EQ(gm.Story().Content().defaultCurrentLevel, db.Roles().defaultCurrentLevel);
        EXPECT_GT(gm.Tuning().shieldCharges, 0);
        ASSERT_NE(gm.getCurrentLevel(), nullptr);
        // The default save files describe every level of the content.
        EXPECT_EQ(gm.GetLevelsList().allGameLevels.size(), db.Levels().allGameLevels.size());
        for (const char* name :
             {"levels_data.json", "dialogs_info.json", "abilities_data.json", "player_data.json"})
            EXPECT_TRUE(folders.HasSaveFile(name)) << name;

        SurvivalGameManager& sgm = *SurvivalGameManager::instance;
        EXPECT_EQ(sgm.GetAllAbilitiesSO(), &db.SurvivalAbilities());
        EXPECT_EQ(sgm.GetHideoutLevelBlueprint(), db.FindHideoutLevel());
        EXPECT_EQ(sgm.GetPlayerInfoId(), -1);  // no survival player yet
    }
    // Takes the content out again, so that tests running later in the same program do not find it
    // installed.
    ContentDatabase::Install(nullptr);
}

}  // namespace
}  // namespace hb
