// A level that ends once, and what the story adds to node play: the first-encounter and
// help dialogs, the refused tap a player can see, the start node that calls for the
// first tap. Hand-built levels of the play suite, with the story's level panels added.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/DialogPresenter.h"
#include "core/PreferenceKeys.h"
#include "engine/base/Preferences.h"
#include "engine/ui/Image.h"
#include "persistence/ContentRoles.h"
#include "persistence/DialogSO.h"
#include "play/DeveloperKeys.h"
#include "play/PlayFixture.h"
#include "story/DialogController.h"
#include "story/FirstNodeAppearanceController.h"
#include "story/StoryPanels.h"
#include "story/WinScreenController.h"

namespace hb {
namespace {

using Events = std::vector<std::string>;

// Plays small hand-built levels through taps, keys and frames, then compares the event journal,
// the log, the game state and the story panels with what the rules demand. Where nodes are needed,
// a test places them first, calls StartScene and only then taps, beginning with the start node
// because that opens its neighbours. ClearJournal comes just before the step under check, so the
// event counts cover that step and what follows it. Tests that are not about first encounters mark
// those dialogs as shown before the scene starts.
NodeSO Guard(int health, int damage) {
    NodeSO so;
    so.hiddenDanger = true;
    so.nodeHealth = health;
    so.damageOnHackStep = damage;
    return so;
}

class LevelEndTest : public test::PlayFixture {
protected:
    LevelStoryParts story;

    // The story panels are built into the base fixture's world, so the base has to be set up
    // first.
    void SetUp() override {
        PlayFixture::SetUp();
        story = StoryPanels::BuildLevelParts(world);
    }
    // Press and release each get a frame of their own, so a second call counts as a new press and
    // not as a key still held.
    void PressW() {
        world.GetInput().SetKeyDown(Key::W);
        Frame();
        world.GetInput().SetKeyUp(Key::W);
        Frame();
    }
    // Counts lines, not occurrences: a line that holds the fragment twice adds 1.
    int LogLinesWith(std::string_view fragment) const {
        int n = 0;
        for (const LogLine& line : log.Lines()) n += line.text.find(fragment) != std::string::npos;
        return n;
    }
    // Reads the file on disk and not the record in memory. A missing file, text that does not
    // parse, an unknown id and an entry without the flag all give false, so false means that no
    // completion was saved.
    bool SavedComplete(int id) const {
        auto text = Files::ReadText(folders.Data() / "levels_data.json");
        auto json = text ? ParseJson(*text) : std::nullopt;
        if (!json) return false;
        for (const Json& e : (*json)["allGameLevels"])
            if (e["id"] == id) return e.value("isComplete", false);
        return false;
    }
};

// Reproduction: easy mode, level 3 lost by damage, then the core hacked. Before, every
// later damaging step ended the level again (another currency rollback and reread) and
// the core recorded a victory after the defeat.
TEST_F(LevelEndTest, ALostLevelStaysLostWhateverIsTappedOrDamagedAfterwards) {
    AllFirstDialogsShown();
    gm->SetGameModeForRun(GameMode::StoryEasy);
    gm->UpdateCryptoCurrencyCount(30 - gm->GetCurrentCurrencyVaule(), /*shouldPersist=*/false);
    const int kept = std::min(30, gm->GetCurrencyStorage());  // what a defeat keeps
    level->Place(Kind("start"), {0, 0});
    auto& guard = level->Place(Custom("security_l1", Guard(9, 10)), {1, 0});
    auto& core = level->Place(Kind("core"), {-1, 0});
    StartScene();
    Tap(*level->At({0, 0}));
    Tap(core);
    Tap(guard);
    ASSERT_TRUE(core.isConnected() && guard.isConnected());

    ClearJournal();
    Tap(guard);  // strikes back for 10: the virus is gone
    ASSERT_EQ(Count("LevelCompleteWithLose"), 1);
    EXPECT_TRUE(gm->HasLevelResult());
    const int coreHealth = core.NodeHealth(), guardHealth = guard.NodeHealth();
    const int virus = gm->GetCurrentVirusHealth();

    TapTimes(core, 5);
    TapTimes(guard, 2);
    DeveloperKeys::SetTurnedOn(true);
    PressW();
    PressW();
    DeveloperKeys::SetTurnedOn(false);
    gm->DealDamageToVirus(1, false);  // the countdown or any later strike
    gm->CompleteLevel(true);          // anything that still tries to end it
    EXPECT_EQ(Count("LevelCompleteWithLose"), 1);
    EXPECT_EQ(Count("LevelCompleteWithWin"), 0);
    EXPECT_EQ(Count("NodeHackTurn"), 0) << "the losing strike and nothing after it feeds the alert";
    EXPECT_EQ(core.NodeHealth(), coreHealth);
    EXPECT_EQ(guard.NodeHealth(), guardHealth);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), virus - 1) << "only the direct strike landed";
    EXPECT_EQ(LogLinesWith("rollback currency"), 1) << "the currency is rolled back once";
    EXPECT_FALSE(storyLevel.isComplete);
    EXPECT_FALSE(SavedComplete(3));
    EXPECT_EQ(gm->GetCurrentCurrencyVaule(), kept);
    EXPECT_TRUE(log.ContainsFragment("CompleteLevel ignored"));

    // The next run of a level has a result of its own.
    gm->setCurrentLevel(&storyLevel);
    EXPECT_FALSE(gm->HasLevelResult());
    gm->CompleteLevel(true);
    EXPECT_EQ(Count("LevelCompleteWithWin"), 1);
}

TEST_F(LevelEndTest, AWonLevelIgnoresTapsAndTheResultScreenComesUp) {
    AllFirstDialogsShown();
    level->Place(Kind("start"), {0, 0});
    auto& core = level->Place(Kind("core"), {1, 0});
    auto& spare = level->Place(Kind("empty"), {0, 1});
    StartScene();
    Tap(*level->At({0, 0}));
    Tap(core);
    ClearJournal();
    TapTimes(core, 4);  // 8 health, power 2
    // The core goes 8, 6, 4, 2, 0. Each of the first three steps raises the strike back and then
    // the hack turn; the fourth raises the win alone.
    ASSERT_EQ(Raised(), (Events{"dealDamageToVirus", "NodeHackTurn", "dealDamageToVirus", "NodeHackTurn",
                                "dealDamageToVirus", "NodeHackTurn", "LevelCompleteWithWin"}));
    EXPECT_TRUE(story.result->dialogScreenBlock->IsActiveSelf());
    ClearJournal();
    // The spare node touches the connected start node, so it was within reach, and only the result
    // can be what refuses this tap.
    Tap(spare);
    EXPECT_TRUE(spare.isAvailable()) << "no connection after the result";
    EXPECT_TRUE(Raised().empty());
    gm->DealDamageToVirus(50, true);
    EXPECT_EQ(Count("LevelCompleteWithLose"), 0) << "a win is not turned into a defeat";
}

TEST_F(LevelEndTest, ATapOutOfReachShakesTheNodeRedAndPutsItBackExactly) {
    AllFirstDialogsShown();
    level->Place(Kind("start"), {0, 0});
    // Three cells from the start with nothing placed between, so no connection has opened it.
    auto& far = level->Place(Kind("empty"), {3, 0});
    StartScene();
    ASSERT_TRUE(far.isDisconnected());
    struct PartLook {
        Vec3 position;
        Color color;
    };
    // Lists the direct children that carry an image, in child order, so the same index means the
    // same part in each of the three snapshots.
    auto looks = [&far] {
        std::vector<PartLook> out;
        for (Object* part : far.GetObject().GetChildren())
            if (auto* image = part->GetComponent<Image>())
                out.push_back({part->GetTransform().localPosition, image->color});
        return out;
    };
    const std::vector<PartLook> before = looks();
    ASSERT_FALSE(before.empty());

    ClearJournal();
    Tap(far);
    EXPECT_EQ(sounds, std::vector<NodeSound>{NodeSound::Mistake});
    Frames(3);
    ASSERT_TRUE(Look(far).IsShowingRefusal());
    const std::vector<PartLook> during = looks();
    bool moved = false, reddened = false;
    for (std::size_t i = 0; i < during.size(); ++i) {
        moved = moved || during[i].position.x != before[i].position.x;
        // Red means that green fell below the part's own resting value while red is practically
        // full. One such part is enough.
        reddened = reddened || (during[i].color.g < before[i].color.g && during[i].color.r >= 0.99f);
    }
    EXPECT_TRUE(moved) << "the node shakes";
    EXPECT_TRUE(reddened) << "the node flashes red";
    EXPECT_TRUE(Shown(far, NodeTemplates::kNodeGlowWhenInDanger)) << "lit by the danger glow";
    Tap(far);  // a second refusal restarts from the node's own look
    Frames(30);
    EXPECT_FALSE(Look(far).IsShowingRefusal());
    const std::vector<PartLook> after = looks();
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Compared exactly, so even a small leftover offset fails. The second tap came in
        // mid-shake, which also catches a restart that takes the shaken look for the resting one.
        EXPECT_EQ(after[i].position, before[i].position);
        EXPECT_EQ(after[i].color, before[i].color);
    }
    EXPECT_FALSE(Shown(far, NodeTemplates::kNodeGlowWhenInDanger));
    // A tap the rules accept shows no refusal.
    Tap(*level->At({0, 0}));
    EXPECT_FALSE(Look(*level->At({0, 0})).IsShowingRefusal());
}

TEST_F(LevelEndTest, TheStartNodePulsesWhileItIsTheOnlyNodeToTap) {
    AllFirstDialogsShown();
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& next = level->Place(Kind("empty"), {1, 0});
    StartScene();
    Frames(20);
    EXPECT_TRUE(Look(start).IsPulsing());
    EXPECT_FALSE(Look(next).IsPulsing());
    Object& glow = Part(start, NodeTemplates::kNodeGlow);
    EXPECT_TRUE(glow.IsActiveSelf());
    const float scaleA = glow.GetTransform().localScale.x;
    Frames(15);
    EXPECT_NE(glow.GetTransform().localScale.x, scaleA) << "it beats";
    EXPECT_TRUE(start.GetObject().IsDrawnLive()) << "over the kept board";
    EXPECT_FALSE(next.GetObject().IsDrawnLive());
    // Its look changes at the pulse's own rate, not at every frame: at 240 frames a
    // second, a beat shows about one look per step.
    std::vector<float> scales;
    for (int i = 0; i < 240; ++i) {
        Frame(1.0f / 240.0f);
        const float scale = glow.GetTransform().localScale.x;
        if (scales.empty() || scales.back() != scale) scales.push_back(scale);
    }
    EXPECT_LE(scales.size(),
              static_cast<size_t>(std::lround(1.0f / SpriteController::kPulseStepSeconds)) + 1);
    EXPECT_GE(scales.size(), static_cast<size_t>(0.8f / SpriteController::kPulseStepSeconds));

    Tap(start);
    Frame();
    EXPECT_FALSE(Look(start).IsPulsing()) << "its neighbours are open now";
    EXPECT_FALSE(start.GetObject().IsDrawnLive());
    EXPECT_EQ(glow.GetTransform().localScale.x, 1.0f);
    EXPECT_TRUE(glow.IsActiveSelf()) << "the connected node keeps its own glow";
}

TEST_F(LevelEndTest, EachFirstEncounterOpensItsDialogOnceAndRemembersTheKind) {
    const ContentRoles& roles = ContentDatabase::Get()->Roles();
    struct Case {
        std::string_view event;
        DialogSO* dialog;
        const char* type;
    };
    const Case cases[] = {
        {events::kFirstSecurityNode, roles.securityDialog, "security"},
        {events::kFirstVulnarabilityNode, roles.vulnareabilityDialog, "vulnareability"},
        {events::kFirstCoreNode, roles.coreDialog, "core"},
        {events::kFirstResourceNode, roles.resourceDialog, "resource"},
        {events::kFirstEmptyNode, roles.emptyDialog, "empty"},
        {events::kFirstSystemAlert, roles.firstSystemAlertDialog, "systemAlert"},
        {events::kFirstSpiderNode, roles.spiderDialog, "spider"},
        {events::kFirstVampireNode, roles.vampireDialog, "vampire"},
    };
    // No node is placed and no dialog is marked as shown, so each kind is still unseen when its
    // event is triggered by hand.
    StartScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event));
        ASSERT_NE(c.dialog, nullptr);
        ASSERT_FALSE(gm->GetNodeShown(c.type));
        // The dialog of the previous case is still open here, so each event also has to replace
        // what is on screen.
        EventManager::TriggerEvent(c.event);
        EXPECT_EQ(story.dialogs->currentDialogSO, c.dialog);
        EXPECT_TRUE(story.dialogs->IsDialogOpen());
        EXPECT_TRUE(gm->GetNodeShown(c.type));
    }
    // The alert's dialog, once read to its end, does not come back (nor is its key set).
    Preferences::DeleteKey(prefs::NodeShownKeyOf("systemAlert"));
    // With the key deleted, only the dialog's own flag can hold it back. The panel is closed next,
    // so an open dialog afterwards could only come from the event.
    roles.firstSystemAlertDialog->wasShowed = true;
    story.dialogs->TurnOffDialogPanel();
    EventManager::TriggerEvent(events::kFirstSystemAlert);
    EXPECT_FALSE(story.dialogs->IsDialogOpen());
    EXPECT_FALSE(gm->GetNodeShown("systemAlert"));
    // The record belongs to the content database and not to this test, so the flag is put back.
    roles.firstSystemAlertDialog->wasShowed = false;
}

TEST_F(LevelEndTest, ALongPressOnAConnectedNodeOpensItsHelpAndTheReleaseDoesNothing) {
    AllFirstDialogsShown();
    auto& start = level->Place(Kind("start"), {0, 0});
    level->Place(Kind("empty"), {1, 0});
    StartScene();
    ASSERT_NE(InputOf(start).HelpDialog(), nullptr) << "the content gives the start node a help dialog";
    Tap(start);
    ClearJournal();
    const Vec2 at = ScreenOf(start);
    world.GetInput().PushPointerDown(0, at);
    Frames(130);  // more than 2 s
    // Checked while the pointer is still down: the help opens on the length of the press, not on
    // the release.
    EXPECT_TRUE(story.dialogs->IsDialogOpen());
    EXPECT_EQ(story.dialogs->currentDialogSO, InputOf(start).HelpDialog());
    world.GetInput().PushPointerUp(0, at);
    Frame();
    // Had the release counted as a tap, a hack step could have raised events here. It must not
    // close the help either.
    EXPECT_TRUE(Raised().empty());
    EXPECT_TRUE(story.dialogs->IsDialogOpen());
}

}  // namespace
}  // namespace hb
