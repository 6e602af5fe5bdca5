#pragma once
// The play suite's scene: real managers (through the scene Loader, over the game's
// content and its default save files, in a fresh data folder), a camera, the spider
// controller, and a hand-built level container; taps go through the engine's pointer
// input like a player's. Records the events raised and the sounds chosen, in order.

#include <gtest/gtest.h>
#include <utility>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "HandBuiltLevel.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/StoryTestFixture.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "persistence/NodeSO.h"
#include "play/ConnectionController.h"
#include "play/NodeInput.h"
#include "play/NodeSounds.h"
#include "play/NodeTemplates.h"
#include "play/SpiderNodesController.h"
#include "play/SpriteController.h"
#include "scenes/ManagerTemplates.h"
#include "support/GameStateSetup.h"
#include "support/ShippedContent.h"
#include "survival/GameServerSettings.h"

namespace hb::test {

/// Every event of node play and of the level's end, for the journal.
inline const std::vector<std::string_view>& PlayEvents() {
    static const std::vector<std::string_view> names = {
        events::kNodeConnected,
        events::kNodeHackTurn,
        events::kHiddenDangerNodeHacked,
        events::kSpiderConnected,
        events::kSpiderDisconnected,
        events::kVampireConnected,
        events::kVampireDisconnected,
        events::kDealDamageToVirus,
        events::kHealVirus,
        events::kFirstSecurityNode,
        events::kFirstVulnarabilityNode,
        events::kFirstCoreNode,
        events::kFirstResourceNode,
        events::kFirstEmptyNode,
        events::kFirstSpiderNode,
        events::kFirstVampireNode,
        events::kFirstSystemAlert,
        events::kBlindNullifierAbilityUsed,
        events::kLevelCompleteWithWin,
        events::kLevelCompleteWithLose,
        events::kCircumspectionShieldDecreased,
        events::kInstaHackValueDecreased,
    };
    return names;
}

class PlayFixture : public ::testing::Test {
protected:
    TempFolders folders;
    std::unique_ptr<World> worldOwner = std::make_unique<World>();
    World& world = *worldOwner;
    LogCapture log;
    LevelSO storyLevel;  // the current story level: id 3 of act 1 unless a test says otherwise
    GameManager* gm = nullptr;
    EventJournal* journal = nullptr;
    Camera* camera = nullptr;
    std::unique_ptr<HandBuiltLevel> level;
    std::vector<NodeSound> sounds;
    std::vector<std::unique_ptr<NodeSO>> records;  // node kinds made up by a test

    void SetUp() override {
        ASSERT_NE(test::InstallShippedContent(), nullptr) << "content did not load";
        // Node play needs no game server: the survival start-up requests would fail at
        // random moments and write to the log the tests read.
        wasOffline_ = std::exchange(GameServerSettings::Current().offline, true);
        CreateLoader(world, ManagerTemplates::Game());
        gm = GameManager::instance.Get();
        ASSERT_NE(gm, nullptr);
        storyLevel.id = 3;
        storyLevel.actId = 1;
        gm->setCurrentLevel(&storyLevel);
        gm->SetGameModeForRun(GameMode::Story);
        // A patient network by default: the alert's own tests set the budget they need.
        test::TuneVirus(*gm, [](VirusTuning& t) { t.alertPointsPerComplexity = 1000; });
        // A virus of the story's first levels: the starting upgrades carry no bonus.
        ASSERT_EQ(gm->GetMaxVirusHealth(), 6);
        ASSERT_EQ(gm->GetPlayerVirusPower(), 2);
        ASSERT_EQ(gm->GetPlayerVirusComplexity(), 1);

        Object& cam = world.CreateObject("Main Camera");
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 40.0f;
        world.CreateObject("SpiderNodes").AddComponent<SpiderNodesController>();
        Object& journalObject = world.CreateObject("Journal");
        journal = &journalObject.AddComponent<EventJournal>();
        for (std::string_view name : PlayEvents()) journal->Listen({name});
        NodeSounds::SetObserver([this](NodeSound s) { sounds.push_back(s); });
        level = std::make_unique<HandBuiltLevel>(world, Kind("security_l1"), Kind("security_l2"),
                                                 Kind("security_l3"));
    }

    void TearDown() override {
        NodeSounds::SetObserver({});
        level.reset();
        worldOwner.reset();
        ContentDatabase::Install(nullptr);
        GameServerSettings::Current().offline = wasOffline_;
    }
    bool wasOffline_ = false;

    /// The template of a content node kind.
    Template Kind(std::string_view kind) const {
        return NodeTemplates::ForKind(*ContentDatabase::Get(), kind);
    }
    /// The template of a made-up node kind, named like the content kind it resembles.
    Template Custom(std::string_view kind, const NodeSO& values, DialogSO* help = nullptr) {
        records.push_back(std::make_unique<NodeSO>(values));
        return NodeTemplates::ForRecord(kind, records.back().get(), help);
    }

    /// Runs the start steps of everything created so far (one short frame).
    void StartScene() {
        level->Initialize();
        Frame();
    }
    void Frame(float seconds = 0.016f) { world.Frame(seconds); }
    void Frames(int count, float seconds = 0.016f) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }

    Vec2 ScreenOf(const ConnectionController& node) const {
        return camera->WorldToScreen(node.GetObject().GetWorldPosition());
    }
    /// A player's tap on a node: pointer down and up in one frame.
    void Tap(const ConnectionController& node) {
        const Vec2 at = ScreenOf(node);
        world.GetInput().PushPointerDown(0, at);
        world.GetInput().PushPointerUp(0, at);
        Frame();
    }
    void TapTimes(const ConnectionController& node, int times) {
        for (int i = 0; i < times; ++i) Tap(node);
    }

    /// Events raised since the last Clear, in order.
    const std::vector<std::string>& Raised() const { return journal->raised; }
    void ClearJournal() {
        journal->raised.clear();
        sounds.clear();
        log.Clear();
    }
    int Count(std::string_view event) const {
        int n = 0;
        for (const std::string& e : journal->raised) n += e == event;
        return n;
    }
    /// Marks every first-appearance dialog as shown, so the journal shows play only.
    void AllFirstDialogsShown() {
        for (const char* type :
             {"empty", "resource", "security", "vulnareability", "core", "systemAlert", "spider", "vampire"})
            gm->SetNodeShown(type);
    }

    static NodeInput& InputOf(const ConnectionController& node) {
        return *node.GetObject().GetComponent<NodeInput>();
    }
    static SpriteController& Look(const ConnectionController& node) {
        return *node.GetObject().GetComponent<SpriteController>();
    }
    static Object& Part(const ConnectionController& node, const char* name) {
        Object* part = node.GetObject().FindChild(name);
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }
    static std::string TextOf(const ConnectionController& node, const char* name) {
        const Object* part = node.GetObject().FindChild(name);
        const Text* text = part ? part->GetComponent<Text>() : nullptr;
        return text ? text->text : std::string("<none>");
    }
    static bool Shown(const ConnectionController& node, const char* name) {
        const Object* part = node.GetObject().FindChild(name);
        return part != nullptr && part->IsActiveSelf();
    }
};

}  // namespace hb::test
