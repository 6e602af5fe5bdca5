// The node state machine on real node objects: taps through the pointer input, the
// events raised in order, the sounds chosen, the log lines and the looks they leave.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "play/DeveloperKeys.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {
namespace {

using Events = std::vector<std::string>;
using Sounds = std::vector<NodeSound>;

// Builds a node record for a guard with chosen figures. hiddenDanger is always set, while heal and
// currency default to 0, so a test that passes just health and damage gets a node with no reward.
NodeSO Security(int health, int damage, int heal = 0, int currency = 0) {
    NodeSO so;
    so.hiddenDanger = true;
    so.nodeHealth = health;
    so.damageOnHackStep = damage;
    so.healthBonusOnHack = heal;
    so.cryptoCurrencyValue = currency;
    return so;
}

/// Brings a virus's damage modifier to `value` one step at a time, as spiders connecting
/// and falling move it (the story's or the survival virus's).
template <class Virus>
void BringDamageModifierTo(Virus& virus, int value) {
    while (virus.GetBonusDamageValue() < value) virus.IncreaseBonusDamageValue();
    while (virus.GetBonusDamageValue() > value) virus.DecreaseBonusDamageValue();
}

// Adds nothing of its own: gm, level, world, log, sounds and storyLevel come from the shared
// fixture, and the class gives these tests their suite name.
class ConnectionTest : public test::PlayFixture {};

// Three nodes in a row, start, next and far, with links between the neighbours. One tap must
// connect the start, open the node beside it and leave the one two steps away untouched.
TEST_F(ConnectionTest, TheStartNodeConnectsOnTheFirstTapAndOpensItsNeighbours) {
    level->Link({0, 0}, {1, 0});
    level->Link({1, 0}, {2, 0});
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& next = level->Place(Kind("empty"), {1, 0});
    auto& far = level->Place(Kind("empty"), {2, 0});
    StartScene();
    EXPECT_TRUE(start.isAvailable());
    EXPECT_TRUE(next.isDisconnected());

    // Empties the recorded events, sounds and log lines, so the checks after the tap see what the
    // tap caused and nothing from the scene's start.
    ClearJournal();
    Tap(start);
    EXPECT_TRUE(start.isConnected());
    EXPECT_EQ(Raised(), (Events{"FirstEmptyNode", "NodeConnected"}));
    EXPECT_EQ(sounds, (Sounds{NodeSound::NodeConnection}));
    EXPECT_EQ(gm->GetLastClickedNode(), start.GetNodeUniqId());
    EXPECT_FALSE(gm->GetPlayerVirusStatus());
    EXPECT_TRUE(next.isAvailable());
    EXPECT_TRUE(far.isDisconnected()) << "only the neighbourhood opens";
    EXPECT_TRUE(level->LinkBetween({0, 0}, {1, 0})->isEnabled);
    // A link lights up when one of its ends is connected. This one joins an available node to a
    // disconnected one, so it stays dark.
    EXPECT_FALSE(level->LinkBetween({1, 0}, {2, 0})->isEnabled);

    // A connected node that holds nothing: a tap does nothing at all.
    ClearJournal();
    Tap(start);
    EXPECT_TRUE(Raised().empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(log.Lines().empty());

    // A node out of reach answers with the error sound only.
    Tap(far);
    EXPECT_TRUE(far.isDisconnected());
    EXPECT_EQ(sounds, (Sounds{NodeSound::Mistake}));
}

// One row of the table below: a node kind and what connecting it must raise. The repeat list keeps
// the connection events and drops those whose names begin with First.
struct FirstEncounterCase {
    const char* kind;
    Events events;  // raised by connecting it, first time
    Sounds sounds;  // chosen on connecting
    Events repeat;  // raised once every dialog was shown
};

// The First events stop when their dialogs have been shown, not when they were raised once. That
// is why FirstEmptyNode stands in the first list of each case although the start node of the same
// row has just raised it too.
TEST_F(ConnectionTest, FirstEncounterEventsComeInTheirOrderOnceEach) {
    const std::vector<FirstEncounterCase> cases = {
        {"security_l1",
         {"FirstSecurityNode", "FirstEmptyNode", "NodeConnected"},
         {NodeSound::SecurityNodeAppear},
         {"NodeConnected"}},
        {"spider",
         {"SpiderConnected", "FirstSecurityNode", "FirstEmptyNode", "FirstSpiderNode", "NodeConnected"},
         {NodeSound::SecurityNodeAppear},
         {"SpiderConnected", "NodeConnected"}},
        {"vampire",
         {"VampireConnected", "FirstSecurityNode", "FirstEmptyNode", "FirstVampireNode", "NodeConnected"},
         {NodeSound::SecurityNodeAppear},
         {"VampireConnected", "NodeConnected"}},
        {"vuln_l1",
         {"FirstVulnarabilityNode", "FirstEmptyNode", "NodeConnected"},
         {NodeSound::NodeConnection},
         {"NodeConnected"}},
        {"core", {"FirstCoreNode", "FirstEmptyNode", "NodeConnected"}, {}, {"NodeConnected"}},
        {"resource_l1",
         {"FirstResourceNode", "FirstEmptyNode", "NodeConnected"},
         {NodeSound::NodeConnection},
         {"NodeConnected"}},
    };
    // Each case on two rows of its own (first meeting, then again), a start on each.
    for (size_t i = 0; i < cases.size(); ++i)
        for (int row : {0, 2}) {
            // Case i takes rows 4i and 4i + 2, so case 1 uses rows 4 and 6 and case 5 uses rows 20
            // and 22. The empty row between them keeps a connected guard of one case from shutting
            // the nodes of another.
            const int r = static_cast<int>(4 * i) + row;
            level->Place(Kind("start"), {-1, r});
            level->Place(Kind(cases[i].kind), {0, r});
        }
    StartScene();
    // Taps the start of row r first, since its neighbour takes no connection until it is
    // available. The journal is cleared between the two taps, so the start's own events and sound
    // stay out of the lists compared afterwards.
    auto meet = [this](int r) {
        Tap(*level->At({-1, r}));
        ClearJournal();
        Tap(*level->At({0, r}));
        EXPECT_TRUE(level->At({0, r})->isConnected());
    };

    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].kind);
        meet(static_cast<int>(4 * i));
        EXPECT_EQ(Raised(), cases[i].events);
        EXPECT_EQ(sounds, cases[i].sounds);
    }
    // From here on the dialogs count as shown, so the second meeting, on the untouched rows 4i +
    // 2, must raise the short lists.
    AllFirstDialogsShown();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].kind) + " again");
        meet(static_cast<int>(4 * i) + 2);
        EXPECT_EQ(Raised(), cases[i].repeat);
    }
}

// Follows one guard from connection to its fall, checking state, virus, events, sounds and texts
// after each step. The virus has power 2 and starts at health 6.
TEST_F(ConnectionTest, ASecurityNodeFallsOnTheThirdStepAndEveryStepStrikesBack) {
    AllFirstDialogsShown();
    level->Place(Kind("start"), {0, 0});
    // A custom record with health 5, damage 1, a heal of 2 and a payment of 4, so every figure
    // that changes later can be told from the others.
    auto& guard = level->Place(Custom("security_l1", Security(5, 1, 2, 4)), {1, 0});
    StartScene();
    Tap(*level->At({0, 0}));
    Tap(guard);
    ASSERT_TRUE(guard.isConnected());
    EXPECT_EQ(TextOf(guard, NodeTemplates::kHealthText), "5");
    EXPECT_EQ(TextOf(guard, NodeTemplates::kDamageText), "1");
    EXPECT_EQ(TextOf(guard, NodeTemplates::kBonusHealthText), "+2");
    // The payment is checked as a difference from this amount, so the test does not depend on how
    // many coins the virus starts with.
    const int currency = gm->GetCurrentCurrencyVaule();

    struct Step {
        int nodeHealth;
        int virusHealth;
        Events events;
        Sounds sounds;
        std::string healthText;
    };
    // Node health goes 5, 3, 1, -1: it is not clamped at 0. The virus goes 6, 5, 4 and then 4 + 2
    // - 1 = 5, because the last step heals and still strikes back. The heal is raised before the
    // damage, and the health text is empty once the node has fallen.
    const std::vector<Step> steps = {
        {3, 5, {"dealDamageToVirus", "NodeHackTurn"}, {NodeSound::ReceiveDamage}, "3"},
        {1, 4, {"dealDamageToVirus", "NodeHackTurn"}, {NodeSound::ReceiveDamage}, "1"},
        {-1,
         5,
         {"healVirus", "HiddenDangerNodeHacked", "dealDamageToVirus", "NodeHackTurn"},
         {NodeSound::ReceiveDamage, NodeSound::SecurityNodeHacked},
         ""},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        ClearJournal();
        Tap(guard);
        EXPECT_EQ(guard.NodeHealth(), steps[i].nodeHealth);
        EXPECT_EQ(gm->GetCurrentVirusHealth(), steps[i].virusHealth);
        EXPECT_EQ(Raised(), steps[i].events);
        EXPECT_EQ(sounds, steps[i].sounds);
        EXPECT_EQ(TextOf(guard, NodeTemplates::kHealthText), steps[i].healthText);
    }
    EXPECT_TRUE(guard.isHacked());
    EXPECT_EQ(gm->GetCurrentCurrencyVaule(), currency + 4);
    EXPECT_FALSE(gm->GetPlayerVirusStatus());
    // The hacked look: covered at 1.32, no glow, the figures hidden.
    EXPECT_TRUE(Shown(guard, NodeTemplates::kUnavailableOverlay));
    EXPECT_FLOAT_EQ(Part(guard, NodeTemplates::kUnavailableOverlay).GetTransform().localScale.x, 1.32f);
    EXPECT_FALSE(Shown(guard, NodeTemplates::kNodeGlow));
    EXPECT_FALSE(Shown(guard, NodeTemplates::kNodeGlowWhenInDanger));
    EXPECT_FALSE(Shown(guard, NodeTemplates::kHealthText));
    EXPECT_FALSE(Shown(guard, NodeTemplates::kDamageText));

    // Hacked is final: a tap only says so.
    ClearJournal();
    Tap(guard);
    EXPECT_TRUE(Raised().empty());
    EXPECT_TRUE(
        log.Contains("There're no possible actions on this node or virus is busy: False", LogLevel::Info));
}

// A connected guard shuts the connected nodes around it and covers those out of reach. Its fall
// must bring each neighbour back to the right state, which depends on whether that neighbour had
// been connected before.
TEST_F(ConnectionTest, AConnectedSecurityNodeHoldsItsNeighboursUntilItIsHacked) {
    AllFirstDialogsShown();
    level->Link({0, 0}, {1, 0});
    level->Link({1, 0}, {2, 0});
    level->Link({0, 0}, {0, 1});
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& guard = level->Place(Kind("security_l1"), {1, 0});  // health 3
    auto& behind = level->Place(Kind("empty"), {2, 0});
    auto& side = level->Place(Kind("empty"), {0, 1});  // next to the start and to the guard
    StartScene();
    Tap(start);
    // The side node is connected before the guard, so that the end of the test can tell a node
    // returning to connected from one that becomes available for the first time.
    Tap(side);
    ASSERT_TRUE(side.isConnected());
    ASSERT_TRUE(guard.isAvailable());

    Tap(guard);
    EXPECT_TRUE(guard.isConnected());
    EXPECT_TRUE(start.isUnavailable());
    EXPECT_TRUE(side.isUnavailable());
    EXPECT_TRUE(behind.isDisconnected()) << "a node out of reach stays so, only covered";
    EXPECT_FALSE(level->LinkBetween({0, 0}, {1, 0})->isEnabled) << "the guard shuts its links";
    // A shut node takes no tap: the error sound.
    ClearJournal();
    Tap(side);
    EXPECT_EQ(sounds, (Sounds{NodeSound::Mistake}));

    // Health 3 against power 2 goes 3, 1, -1, so two steps bring the guard down.
    TapTimes(guard, 2);
    EXPECT_TRUE(guard.isHacked());
    EXPECT_TRUE(start.isConnected()) << "once connected: back to connected";
    EXPECT_TRUE(side.isConnected());
    // This node was never connected. The hacked guard now opens it as an ordinary connected node
    // would open its neighbour.
    EXPECT_TRUE(behind.isAvailable());
    EXPECT_TRUE(level->LinkBetween({1, 0}, {2, 0})->isEnabled);
    EXPECT_TRUE(level->LinkBetween({0, 0}, {1, 0})->isEnabled);
}

// Two refusals that differ in what the player notices: a busy virus leaves a log line and no
// sound, while a shut node answers with the error sound.
TEST_F(ConnectionTest, ABusyVirusOrAShutNodeTakesNoTap) {
    level->Place(Kind("start"), {0, 0});
    auto& next = level->Place(Kind("empty"), {1, 0});
    StartScene();
    Tap(*level->At({0, 0}));
    ASSERT_TRUE(next.isAvailable());

    // Marks the virus as busy by hand, as if another action were still running.
    // EndHackingOrConnecting below must undo it, or the second half would meet the busy refusal
    // instead of the shut node.
    gm->HackingOrConnecting();
    ClearJournal();
    Tap(next);
    EXPECT_TRUE(next.isAvailable());
    EXPECT_TRUE(Raised().empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(
        log.Contains("There're no possible actions on this node or virus is busy: True", LogLevel::Info));
    gm->EndHackingOrConnecting();

    // Shuts the available node directly, without a guard beside it, so the sound checked next
    // comes from the node's own state.
    next.DisableForConnect();
    ClearJournal();
    Tap(next);
    EXPECT_TRUE(next.isUnavailable());
    EXPECT_EQ(sounds, (Sounds{NodeSound::Mistake}));
}

// A charge spares the virus the strike back on an ordinary node. The core ignores charges: it
// takes a normal step, strikes back and leaves the count alone.
TEST_F(ConnectionTest, InstaHackTakesOrdinaryNodesInOneStepButNeverTheCore) {
    AllFirstDialogsShown();
    level->Place(Kind("start"), {0, 0});
    auto& resource = level->Place(Kind("resource_l1"), {1, 0});  // health 2, damage 1, 8 coins
    auto& core = level->Place(Kind("core"), {0, 1});             // health 8, damage 1
    StartScene();
    Tap(*level->At({0, 0}));
    Tap(resource);
    Tap(core);
    gm->InitializeInstaHack();
    ASSERT_EQ(gm->GetInstaHackValue(), 2);
    const int currency = gm->GetCurrentCurrencyVaule();

    ClearJournal();
    // Power 2 alone would also take this node from 2 to 0. The charge shows in the virus staying
    // at 6, in the count going from 2 to 1, and in instaHackValueDecreased standing where
    // dealDamageToVirus would be.
    Tap(resource);
    EXPECT_TRUE(resource.isHacked());
    EXPECT_EQ(resource.NodeHealth(), 0);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), 6) << "the charge takes the blow";
    EXPECT_EQ(gm->GetInstaHackValue(), 1);
    EXPECT_EQ(gm->GetCurrentCurrencyVaule(), currency + 8);
    EXPECT_EQ(Raised(), (Events{"healVirus", "instaHackValueDecreased", "NodeHackTurn"}));
    // The damage sound is still chosen although the charge absorbed the strike; the money sound
    // follows for the 8 coins.
    EXPECT_EQ(sounds, (Sounds{NodeSound::ReceiveDamage, NodeSound::ReceiveMoney}));

    // The core goes from 8 to 6 and the virus from 6 to 5, with one charge still unspent.
    Tap(core);
    EXPECT_EQ(core.NodeHealth(), 6) << "an ordinary step of power 2";
    EXPECT_EQ(gm->GetCurrentVirusHealth(), 5) << "the core's damage is always dealt";
    EXPECT_EQ(gm->GetInstaHackValue(), 1);
}

// The step that fells the core must end the level at once: no dealDamageToVirus and no
// NodeHackTurn, unlike the last step on a guard.
TEST_F(ConnectionTest, HackingTheCoreWinsWithoutAStrikeBackOrAHackTurn) {
    AllFirstDialogsShown();
    level->Place(Kind("start"), {0, 0});
    auto& core = level->Place(Kind("core"), {1, 0});  // health 8, damage 1
    StartScene();
    Tap(*level->At({0, 0}));
    Tap(core);
    // Three steps of power 2 take the core from 8 to 2, and three strikes of 1 take the virus from
    // 6 to 3. The fourth step takes the last 2 and wins with the virus still at 3.
    TapTimes(core, 3);
    EXPECT_EQ(core.NodeHealth(), 2);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), 3);

    ClearJournal();
    Tap(core);
    EXPECT_TRUE(core.isHacked());
    EXPECT_EQ(Raised(), (Events{"LevelCompleteWithWin"}));
    EXPECT_EQ(gm->GetCurrentVirusHealth(), 3);
    EXPECT_TRUE(storyLevel.isComplete);
}

// A node's damage is its record's figure plus the modifier of the virus in play. A record of 0
// stays 0 whatever the modifier, and in the story the level with id 2 silences resource nodes but
// not guards.
TEST_F(ConnectionTest, DamagePerStepFollowsTheRecordTheSpiderBonusAndTheThirdTutorialLevel) {
    struct Case {
        int levelId;
        GameMode mode;
        int bonus;  // spider bonus (story) or nodes damage modifier (survival)
        const char* kind;
        int expected;
    };
    // Examples: resource_l3 has 2 in its record, so a bonus of 2 gives 4. On story level 2 it
    // gives 0, while security_l1 there gives 1 + 2 = 3. In survival the level id has no such
    // effect, so the last case gives 2 + 1 = 3.
    const std::vector<Case> cases = {
        {3, GameMode::Story, 0, "resource_l3", 2}, {3, GameMode::Story, 2, "resource_l3", 4},
        {2, GameMode::Story, 2, "resource_l3", 0}, {2, GameMode::Story, 2, "security_l1", 3},
        {3, GameMode::Story, 2, "vuln_l1", 0},     {2, GameMode::Survival, 1, "resource_l3", 3},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " on level " + std::to_string(c.levelId));
        storyLevel.id = c.levelId;
        gm->SetGameModeForRun(c.mode);
        // The virus of the other mode is brought to 0, so a modifier left over from an earlier
        // case cannot slip into the result.
        BringDamageModifierTo(*gm, c.mode == GameMode::Story ? c.bonus : 0);
        BringDamageModifierTo(*SurvivalVirusManager::instance, c.mode == GameMode::Survival ? c.bonus : 0);
        // Each case gets a place of its own, five columns from the last, since all the nodes stay
        // on the same level.
        auto& node = level->Place(Kind(c.kind), {5 * i++, 7});
        EXPECT_EQ(node.DamageOnHackStep(), c.expected);
    }
}

// A spider raises the shared damage modifier by 1 on connecting and takes it back when hacked.
// Other nodes read the modifier afresh, so their damage and its text change without a tap on them.
TEST_F(ConnectionTest, EachConnectedSpiderHardensEveryDamagingNodeUntilItIsHacked) {
    AllFirstDialogsShown();
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& resource = level->Place(Kind("resource_l1"), {-1, 0});  // record damage 1
    auto& vuln = level->Place(Kind("vuln_l1"), {-1, 1});          // record damage 0
    auto& spider = level->Place(Kind("spider"), {1, 0});          // health 4
    StartScene();
    Tap(start);
    Tap(resource);
    Tap(vuln);
    ASSERT_EQ(TextOf(resource, NodeTemplates::kDamageText), "1");

    // Resource damage becomes 1 + 1 = 2. The vulnerability stays at 0 because its record is 0, and
    // the spider keeps its own 1.
    Tap(spider);
    EXPECT_EQ(gm->GetBonusDamageValue(), 1);
    EXPECT_EQ(resource.DamageOnHackStep(), 2);
    EXPECT_EQ(TextOf(resource, NodeTemplates::kDamageText), "2") << "seen at once on a connected node";
    EXPECT_EQ(vuln.DamageOnHackStep(), 0);
    EXPECT_EQ(spider.DamageOnHackStep(), 1) << "a spider does not harden itself";

    // Cleared so that the message looked for below must come from the hacking. Health 4 against
    // power 2 falls in two steps.
    log.Clear();
    TapTimes(spider, 2);
    EXPECT_TRUE(spider.isHacked());
    EXPECT_EQ(gm->GetBonusDamageValue(), 0);
    EXPECT_EQ(resource.DamageOnHackStep(), 1);
    EXPECT_EQ(TextOf(resource, NodeTemplates::kDamageText), "1");
    EXPECT_TRUE(log.Contains("SpiderNodesController spider was disconnectedSpiderNodes", LogLevel::Info));
}

TEST_F(ConnectionTest, InARaidTheSpiderHardensTheNodesAsInTheStory) {
    // The server plays a raid's record again on the same rules: a spider that hardened
    // nothing in a raid made the game and the server disagree on the last strike.
    AllFirstDialogsShown();
    gm->SetGameModeForRun(GameMode::Survival);
    // The survival virus is a shared instance, so its modifier is set to a known 0 before the
    // spider adds to it.
    BringDamageModifierTo(*SurvivalVirusManager::instance, 0);
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& resource = level->Place(Kind("resource_l1"), {-1, 0});  // record damage 1
    auto& spider = level->Place(Kind("spider"), {1, 0});
    StartScene();
    Tap(start);
    Tap(resource);
    Tap(spider);
    // The spider must move the modifier of the virus in play and leave the other alone; this check
    // and the next hold both sides of that rule.
    EXPECT_EQ(SurvivalVirusManager::instance->GetBonusDamageValue(), 1);
    EXPECT_EQ(gm->GetBonusDamageValue(), 0) << "the story's virus is not the raid's";
    EXPECT_EQ(resource.DamageOnHackStep(), 2);
    TapTimes(spider, 2);
    ASSERT_TRUE(spider.isHacked());
    EXPECT_EQ(SurvivalVirusManager::instance->GetBonusDamageValue(), 0);
    EXPECT_EQ(resource.DamageOnHackStep(), 1);
}

TEST_F(ConnectionTest, AVampireAnnouncesItsConnectionAndItsFall) {
    AllFirstDialogsShown();
    level->Place(Kind("start"), {0, 0});
    auto& vampire = level->Place(Kind("vampire"), {1, 0});  // health 5
    StartScene();
    Tap(*level->At({0, 0}));
    ClearJournal();
    Tap(vampire);
    // Health 5 against power 2 goes 5, 3, 1, -1, so three steps fell the vampire. The journal runs
    // from before its connection, so a repeated announcement at any step would raise a count above
    // 1.
    TapTimes(vampire, 3);
    EXPECT_TRUE(vampire.isHacked());
    EXPECT_EQ(Count("VampireConnected"), 1);
    EXPECT_EQ(Count("VampireDisconnected"), 1);
}

// The nullifier acts on the available nodes around the tapped one: a guard is hacked and
// nullified, an empty node is connected. With no available neighbour the tap is ignored and the
// ability stays selected.
TEST_F(ConnectionTest, TheBlindNullifierNeedsAnAvailableNeighbourAndPaysNoRewards) {
    AllFirstDialogsShown();
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& vuln = level->Place(Kind("vuln_l1"), {1, 0});       // heals 2, pays 1
    auto& guard = level->Place(Kind("security_l1"), {2, 0});  // next to the vulnerability only
    auto& plain = level->Place(Kind("empty"), {1, 1});        // next to the vulnerability only
    StartScene();
    Tap(start);
    Tap(vuln);
    ASSERT_TRUE(guard.isAvailable());
    ASSERT_TRUE(plain.isAvailable());

    // The virus is wounded first, because a heal would not show at full health. If the
    // vulnerability paid its heal of 2, the virus would stand at 5 instead of 3.
    test::WoundVirusTo(*gm, 3);
    gm->SelectBlindNullifier();
    ClearJournal();
    Tap(start);  // nothing around the start is available
    EXPECT_TRUE(gm->GetIsBlindNullifierSelected());
    EXPECT_TRUE(Raised().empty());
    EXPECT_TRUE(sounds.empty());

    const int currency = gm->GetCurrentCurrencyVaule();
    const int alertBefore = level->Alert().currentCircumspectionAlertPoints;
    Tap(vuln);
    EXPECT_TRUE(guard.isHacked());
    EXPECT_TRUE(guard.isNullified());
    EXPECT_TRUE(plain.isConnected());
    EXPECT_TRUE(vuln.isHacked()) << "the tapped vulnerability goes too";
    EXPECT_EQ(gm->GetCurrentVirusHealth(), 3) << "no heal";
    EXPECT_EQ(gm->GetCurrentCurrencyVaule(), currency) << "no pay";
    EXPECT_FALSE(gm->GetIsBlindNullifierSelected());
    // The damage event is raised although the virus keeps its 3 health, and healVirus is absent
    // because hacking in this way pays nothing.
    EXPECT_EQ(Raised(), (Events{"HiddenDangerNodeHacked", "blindNullifierAbilityUsed", "dealDamageToVirus"}));
    EXPECT_EQ(sounds, (Sounds{NodeSound::NullifierUse}));
    EXPECT_EQ(level->Alert().currentCircumspectionAlertPoints, alertBefore + 6);
}

// A long press cancels its own release only on a connected node, and only once. A frame lasts 16
// ms here, so 120 frames are 1.92 s and 130 are 2.08 s, either side of the limit.
TEST_F(ConnectionTest, ALongPressOnAConnectedNodeCancelsItsRelease) {
    level->Place(Kind("start"), {0, 0});
    auto& next = level->Place(Kind("empty"), {1, 0});
    StartScene();
    auto& start = *level->At({0, 0});
    ASSERT_NE(InputOf(start).HelpDialog(), nullptr) << "the content gives every kind a help dialog";

    // Held on an available node: no help, and the release still connects.
    world.GetInput().PushPointerDown(0, ScreenOf(start));
    // 140 frames are 2.24 s, beyond the long press limit, and the release must still connect
    // because the node is not connected yet.
    Frames(140);
    world.GetInput().PushPointerUp(0, ScreenOf(start));
    Frame();
    ASSERT_TRUE(start.isConnected());

    // Held on the connected node for more than two seconds: the release does nothing.
    world.GetInput().PushPointerDown(0, ScreenOf(start));
    Frames(120);
    EXPECT_FALSE(InputOf(start).CancelsNextRelease()) << "1.92 s is not long enough";
    Frames(10);
    EXPECT_TRUE(InputOf(start).CancelsNextRelease());
    EXPECT_FALSE(InputOf(start).IsPressed());
    // A tap on a connected empty node does nothing anyway, so a cancelled release would look the
    // same as a working one. With the nullifier selected, a release that got through would connect
    // the neighbour.
    gm->SelectBlindNullifier();  // a tap would use it on the available neighbour
    world.GetInput().PushPointerUp(0, ScreenOf(start));
    Frame();
    EXPECT_TRUE(next.isAvailable());
    EXPECT_FALSE(InputOf(start).CancelsNextRelease()) << "only that one release is cancelled";
    Tap(start);
    EXPECT_TRUE(next.isConnected()) << "the next tap works";
}

// Three presses on one node: a hold let go early, a quick tap, and a hold broken by a drag. Just
// the quick tap may count as a hack step.
TEST_F(ConnectionTest, AHoldFillsItsRingAndLetGoEarlyDoesNothingWhileAQuickTapStillHacks) {
    level->Link({0, 0}, {1, 0});
    level->Place(Kind("start"), {0, 0});
    // Two steps are needed because the quick tap spends one, which leaves the node at 2 and still
    // able to be hacked when the drag part checks that nothing happens.
    auto& coins = level->Place(Kind("resource_l2"), {1, 0});  // health 4: two hack steps
    StartScene();
    Tap(*level->At({0, 0}));
    Tap(coins);
    ASSERT_TRUE(coins.isConnected());
    AllFirstDialogsShown();
    NodeInput& input = InputOf(coins);
    ASSERT_TRUE(input.holdRing.IsAlive()) << "the template gives every node its ring";
    Object& ring = input.holdRing->GetObject();
    const int health = coins.NodeHealth();
    const int alert = level->Alert().currentCircumspectionAlertPoints;

    // Held for 1.5 s and let go: the ring filled from the end of the grace, the release
    // does nothing (no hack step, no suspicion) and the help never opened.
    ClearJournal();
    world.GetInput().PushPointerDown(0, ScreenOf(coins));
    Frames(15);  // 0.24 s: still a tap, nothing shows
    EXPECT_FALSE(ring.IsActiveSelf());
    EXPECT_FALSE(input.IsHolding());
    Frames(50);  // 1.04 s
    EXPECT_TRUE(ring.IsActiveSelf());
    EXPECT_TRUE(input.IsHolding());
    const float fill = input.holdRing->FillAmount();
    // The ring shows the share of time passed between the end of the grace and the long press
    // limit, not the share of the whole press. At 65 frames the press has lasted 1.04 s.
    EXPECT_NEAR(fill,
                (1.04f - NodeInput::kHoldGraceSeconds) /
                    (NodeInput::kLongPressSeconds - NodeInput::kHoldGraceSeconds),
                0.02f);
    Frames(30);  // 1.52 s
    EXPECT_GT(input.holdRing->FillAmount(), fill);
    world.GetInput().PushPointerUp(0, ScreenOf(coins));
    // The release is only queued by PushPointerUp; this frame lets the node handle it before the
    // checks.
    Frame();
    EXPECT_FALSE(ring.IsActiveSelf());
    EXPECT_EQ(coins.NodeHealth(), health);
    EXPECT_EQ(level->Alert().currentCircumspectionAlertPoints, alert);
    EXPECT_EQ(Raised(), Events{});
    EXPECT_FALSE(log.ContainsFragment("no dialog panel"));

    // A quick tap, a little slower than a blink, is a hack step as before.
    world.GetInput().PushPointerDown(0, ScreenOf(coins));
    Frames(10);  // 0.16 s
    world.GetInput().PushPointerUp(0, ScreenOf(coins));
    Frame();
    EXPECT_LT(coins.NodeHealth(), health);
    EXPECT_EQ(Count("NodeHackTurn"), 1);

    // A drag of the level that begins during a hold ends it: no ring, and no help however
    // long the finger stays down.
    world.GetInput().PushPointerDown(0, ScreenOf(coins));
    Frames(40);
    ASSERT_TRUE(ring.IsActiveSelf());
    // Stands for the start of a level drag. It must end the hold for good: the 200 frames that
    // follow are 3.2 s, well past the long press limit, with the pointer still down.
    EventManager::TriggerEvent(events::kDisableClicks);
    Frame();
    EXPECT_FALSE(ring.IsActiveSelf());
    Frames(200);
    EXPECT_FALSE(ring.IsActiveSelf());
    EXPECT_FALSE(log.ContainsFragment("no dialog panel"));
    world.GetInput().PushPointerUp(0, ScreenOf(coins));
    Frame();
    EventManager::TriggerEvent(events::kEnableClicks);  // the drag ends after the release
    // The journal was not cleared after the quick tap, so a count of 1 is that tap and nothing
    // more.
    EXPECT_EQ(Count("NodeHackTurn"), 1) << "the release after the drag does nothing";
}

// A release is refused when an interface element covers the node, except for the drag panel, which
// the input knows by its name. While clicks are disabled it is refused there too.
TEST_F(ConnectionTest, AReleaseOverTheInterfaceCountsOnlyOverTheDragSurface) {
    level->Place(Kind("start"), {0, 0});
    StartScene();
    auto& start = *level->At({0, 0});
    Object& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    ui::InstallUiRaycaster(world);
    Object& drag = world.CreateObject(NodeInput::kDragPanelName, &canvas);
    drag.AddComponent<UiRect>().size = {1920, 1080};
    drag.AddComponent<Image>();
    // Same size and parent as the drag panel but created after it, so it lies on top and differs
    // in its name.
    Object& button = world.CreateObject("ZoomButton", &canvas);
    button.AddComponent<UiRect>().size = {1920, 1080};
    button.AddComponent<Image>();

    Tap(start);
    EXPECT_TRUE(start.isAvailable()) << "a button above the node takes the release";

    // An inactive object takes no part in the raycast, so the drag panel is now the one thing
    // above the node.
    button.SetActive(false);
    EventManager::TriggerEvent(events::kDisableClicks);  // a drag of the level began
    Tap(start);
    EXPECT_TRUE(start.isAvailable());
    EventManager::TriggerEvent(events::kEnableClicks);
    Tap(start);
    EXPECT_TRUE(start.isConnected()) << "the drag surface alone does not block";
}

// The W key applies one ordinary hack step to the core even though the start was never tapped and
// the core is out of reach: 8 - 2 = 6 for the core and 6 - 1 = 5 for the virus.
TEST_F(ConnectionTest, WithTheDeveloperKeysOnTheWKeyHacksTheCoreWhateverItsState) {
    level->Place(Kind("start"), {0, 0});
    auto& core = level->Place(Kind("core"), {3, 0});
    StartScene();
    ASSERT_TRUE(core.isDisconnected());
    ClearJournal();
    DeveloperKeys::SetTurnedOn(true);
    world.GetInput().SetKeyDown(Key::W);
    Frame();
    world.GetInput().SetKeyUp(Key::W);
    EXPECT_EQ(core.NodeHealth(), 6);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), 5);
    EXPECT_TRUE(log.Contains("cheat used", LogLevel::Info));
    EXPECT_EQ(Count("NodeHackTurn"), 1);
    Frame();
    EXPECT_EQ(core.NodeHealth(), 6) << "once per key press";
    // The switch is static and outlives this test, so it is turned off again for the tests that
    // run after it.
    DeveloperKeys::SetTurnedOn(false);
}

// RevertConnection works on the looks: the alert trace appears and the health text is empty, while
// the node still reports itself hacked.
TEST_F(ConnectionTest, RevertingAHackedNodeChangesItsLookButNotItsState) {
    AllFirstDialogsShown();
    level->Place(Kind("start"), {0, 0});
    auto& vuln = level->Place(Kind("vuln_l1"), {1, 0});  // health 2
    StartScene();
    Tap(*level->At({0, 0}));
    Tap(vuln);
    Tap(vuln);
    ASSERT_TRUE(vuln.isHacked());
    vuln.RevertConnection();
    EXPECT_TRUE(vuln.isHacked());
    EXPECT_EQ(TextOf(vuln, NodeTemplates::kHealthText), "");
    EXPECT_TRUE(Shown(vuln, NodeTemplates::kAlertTrace));
}

// The same nodes must read power, health and modifier from the survival virus and report to the
// survival managers. The story's virus, last clicked node and level must come out unchanged.
TEST_F(ConnectionTest, InSurvivalModeTheSameNodesPlayAgainstTheSurvivalVirus) {
    AllFirstDialogsShown();
    gm->SetGameModeForRun(GameMode::Survival);
    SurvivalVirusManager& virus = *SurvivalVirusManager::instance;
    virus.SetPermanentBonuses({.power = 1});
    // The permanent bonuses take effect through this call, so it has to follow SetPermanentBonuses
    // and come before the figures are checked.
    virus.RecomputeVirusParams();
    BringDamageModifierTo(virus, 1);
    ASSERT_EQ(virus.GetMaxVirusHealth(), 4);
    ASSERT_EQ(virus.GetCurrentVirusHealth(), 4);
    ASSERT_EQ(virus.GetPlayerVirusPower(), 3);
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& evidence = level->Place(Kind("evidence"), {1, 0});  // health 5, damage 1, 3 evidence
    auto& core = level->Place(Kind("core"), {0, 1});          // health 8
    StartScene();
    EXPECT_EQ(evidence.DamageOnHackStep(), 2) << "record damage and the survival modifier";
    const int storyHealth = gm->GetCurrentVirusHealth();
    const int evidenceBefore = SurvivalHideoutManager::instance->evidenceCount;

    Tap(start);
    EXPECT_EQ(SurvivalGameManager::instance->GetLastClickedNode(), start.GetNodeUniqId());
    EXPECT_TRUE(gm->GetLastClickedNode().IsEmpty()) << "the story's last node is left alone";
    Tap(evidence);
    // The first tap connected the node, so this is the first hack step: 5 - 3 = 2 for the node and
    // 4 - 2 = 2 for the virus. The next step brings them to -1 and 0, and the evidence is paid
    // even though the virus falls on it.
    Tap(evidence);
    EXPECT_EQ(evidence.NodeHealth(), 2) << "the survival virus's power";
    EXPECT_EQ(virus.GetCurrentVirusHealth(), 2);
    Tap(evidence);
    EXPECT_TRUE(evidence.isHacked());
    EXPECT_EQ(virus.GetCurrentVirusHealth(), 0);
    EXPECT_EQ(SurvivalHideoutManager::instance->evidenceCount, evidenceBefore + 3);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), storyHealth);
    EXPECT_FALSE(virus.GetPlayerVirusStatus());

    log.Clear();
    SurvivalGameManager::instance->BeginLevel();  // a level ends once: the next one begins
    // A stronger virus for it, one the core's strikes cannot bring down.
    virus.SetPermanentBonuses({.health = 6, .power = 1});
    virus.RecomputeVirusParams();
    // The base of 4 plus the bonus of 6 gives 10, and the virus is full again after ending the
    // last level at 0.
    ASSERT_EQ(virus.GetCurrentVirusHealth(), 10);
    Tap(core);
    // Power 3 takes the core from 8 to 5, 2 and -1. Two strikes of 1 + 1 would have finished a
    // virus with health 4, which is why this level needs the stronger one.
    TapTimes(core, 3);
    EXPECT_TRUE(core.isHacked());
    EXPECT_TRUE(log.Contains("Survival level complete, victory: True", LogLevel::Info));
    EXPECT_FALSE(storyLevel.isComplete);
}

}  // namespace
}  // namespace hb
