// The security alert on hand-built levels: the budget, the rises and the shield, the
// alert start in its order (new guards around the core, the throw-back, the dark links,
// the disconnection count) and its failure without a core.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NodeTestAccess.h"
#include "PlayFixture.h"
#include "core/PreferenceKeys.h"
#include "engine/base/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "play/ActionCostPreview.h"
#include "play/ConnectorController.h"
#include "play/DetectionController.h"
#include "play/NodeTypeController.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {
namespace {

using Events = std::vector<std::string>;

// Fixture for tests that lay out their nodes first and then call StartScene, which works out the
// alert budget from what is on the board. A test that changes the tuning or the complexity
// afterwards has to call ConfigureCircumspectionPointsValue itself, or the old budget stays.
class AlertTest : public test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Fixes the complexity part of the budget at 5 points each, which the expected numbers
        // below count on: 10 nodes at complexity 1 give 6 for the nodes plus 5, so 11.
        test::TuneVirus(*gm, [](VirusTuning& t) { t.alertPointsPerComplexity = 5; });
        for (const char* type :
             {"empty", "resource", "security", "vulnareability", "core", "spider", "vampire"})
            gm->SetNodeShown(type);
    }
    // The controller of the fixture's own level. Tests that build a second level must go through
    // that level's Alert() instead.
    AlertProximityController& Alert() { return level->Alert(); }
    /// The virus's complexity, reached through its permanent bonus (a dialog reward's way).
    void SetComplexity(int complexity) {
        // The call takes a change, not a total, so the difference to the present value is passed:
        // going from 3 to 0 passes -3.
        gm->UpdateBonusComplexityCount(complexity - gm->GetPlayerVirusComplexity());
        // A failed ASSERT leaves only this helper, not the test that called it, so the test would
        // run on with the wrong complexity and report further failures.
        ASSERT_EQ(gm->GetPlayerVirusComplexity(), complexity);
    }
    /// A shield activated and spent down to its last charge.
    void ShieldWithOneChargeLeft() {
        // Refills the shield first, so the helper also works when an earlier part of the test has
        // used up the charges. The loop stops at 1; a shield that came up empty would skip the
        // loop and be caught by the check after it.
        gm->InitializeCircumspectionShield();
        while (gm->GetCircumspectionShieldValue() > 1) gm->DecrementCircumspectionShieldValue();
        ASSERT_EQ(gm->GetCircumspectionShieldValue(), 1);
    }
    /// `count` nodes in a row from the start, joined one to the next: plain nodes, and
    /// the core last when asked.
    void Row(int count, bool coreLast) {
        // A row of 7 gets six links and the nodes at q = 0 to 6, with the core at q = 6. A row of
        // 1 is just the start node: no core is placed even when coreLast is set.
        for (int q = 1; q < count; ++q) level->Link({q - 1, 0}, {q, 0});
        level->Place(Kind("start"), {0, 0});
        for (int q = 1; q < count; ++q)
            level->Place(Kind(coreLast && q == count - 1 ? "core" : "empty"), {q, 0});
    }
    // The slider belongs to an object in the world, so the reference stays good after the return
    // for as long as that object exists.
    Slider& NewSlider(const char* name) {
        Object& o = world.CreateObject(name);
        Slider& s = o.AddComponent<Slider>();
        s.SetWholeNumbers(true);
        return s;
    }
    // Tells a guard raised by the alert from one placed by hand through its object name, since
    // both can be of the same node kind. An empty cell (null) counts as no.
    bool IsAlertNode(const ConnectionController* node) const {
        return node != nullptr &&
               node->GetObject().GetName() == AlertEventController::kSecurityNodeOnAlertName;
    }
};

// The budget is 60% of the nodes, cut to a whole number, plus 5 for each point of complexity; the
// disconnection budget is half of that, cut again. For 7 nodes and complexity 1: 4.2 becomes 4,
// plus 5 is 9, and half of 9 is 4.
TEST_F(AlertTest, TheBudgetsGrowWithTheNodesAndTheVirusComplexity) {
    struct Case {
        int nodes;
        int complexity;
        int alertBudget;
        int disconnectionBudget;
    };
    // The third and fourth cases have a single node, whose share of 0.6 is cut to 0: complexity 3
    // alone gives 15, and complexity 0 leaves both budgets at 0.
    const std::vector<Case> cases = {
        {40, 1, 29, 14}, {7, 1, 9, 4}, {1, 3, 15, 7}, {1, 0, 0, 0}, {35, 2, 31, 15}};
    int row = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nodes) + " nodes, complexity " + std::to_string(c.complexity));
        // No frame runs inside the loop, and destroyed objects leave at the end of a frame, so
        // each case gets a row of cells to itself.
        row += 4;
        test::HandBuiltLevel small(world, Kind("security_l1"), Kind("security_l2"), Kind("security_l3"));
        small.Link({0, row}, {1, row});  // links do not count
        for (int q = 0; q < c.nodes; ++q) small.Place(Kind(q == 3 ? "core" : "empty"), {q, row});
        // Must come before Initialize, which reads the complexity when it works out the budget.
        SetComplexity(c.complexity);
        small.Initialize();
        EXPECT_EQ(small.Alert().nodesCount, c.nodes);
        EXPECT_EQ(small.Alert().maxCircumspectionAlertPoints, c.alertBudget);
        // The core sits at q = 3, so levels of one node have none. The budget has to come out
        // right for them as well.
        EXPECT_EQ(small.Alert().coreNodeObject.IsAlive(), c.nodes > 3);
        small.Disconnection().ConfigureDisconnectionPointsValue(c.nodes);
        EXPECT_EQ(small.Disconnection().maxDisconnectionPoints, c.disconnectionBudget);
        world.Destroy(small.Container());
    }
    EXPECT_TRUE(log.Contains("nodesCount: 40", LogLevel::Info));
}

TEST_F(AlertTest, TheLaterActsTolerateLessSuspicionAndTraceFasterAfterTheAlarm) {
    // 40 nodes and complexity 1: the nodes' share falls by 10 points an act, the countdown
    // is a half, a quarter, then a fifth of the budget; the HUD's line shows that countdown.
    struct Case {
        int act;
        int alertBudget;
        int countdown;
    };
    // Act 2 as an example: half of 40 nodes is 20, plus 5 for the complexity gives 25, and a
    // quarter of 25, cut, is 6. Act 3 takes 40%: 16 + 5 = 21, and a fifth of that is 4.
    const std::vector<Case> cases = {{1, 29, 14}, {2, 25, 6}, {3, 21, 4}};
    int row = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE("act " + std::to_string(c.act));
        LevelSO story;
        story.id = 40 + c.act;
        story.actId = c.act;
        // The act is read from the current story level, so it has to be in place before Initialize
        // computes the budget and the countdown.
        gm->setCurrentLevel(&story);
        row += 4;
        test::HandBuiltLevel small(world, Kind("security_l1"), Kind("security_l2"), Kind("security_l3"));
        for (int q = 0; q < 40; ++q) small.Place(Kind(q == 3 ? "core" : "empty"), {q, row});
        SetComplexity(1);
        small.Initialize();
        EXPECT_EQ(small.Alert().maxCircumspectionAlertPoints, c.alertBudget);
        EXPECT_EQ(small.Alert().alarmCountdown, c.countdown);
        small.Disconnection().ConfigureDisconnectionPointsValue(40);
        // The countdown announced beforehand and the budget set up for the trace must agree, or
        // the HUD would promise a different number of moves from the one the player gets.
        EXPECT_EQ(small.Disconnection().maxDisconnectionPoints, c.countdown);
        world.Destroy(small.Container());
        // The story level is a local of this round, so the game manager must let go of it before
        // it goes out of scope.
        gm->setCurrentLevel(nullptr);
    }
}

TEST_F(AlertTest, EveryKindOfActionRaisesTheCountByItsOwnRise) {
    level->Place(Kind("start"), {0, 0});
    auto& guard = level->Place(Kind("security_l1"), {1, 0});
    auto& plain = level->Place(Kind("empty"), {0, 1});
    StartScene();
    Alert().maxCircumspectionAlertPoints = 1000;  // the count only, no alert
    // A reference to the live field, so each later check sees the present count without fetching
    // it again.
    auto& count = Alert().currentCircumspectionAlertPoints;
    Tap(*level->At({0, 0}));
    EXPECT_EQ(count, 1);
    Tap(plain);
    EXPECT_EQ(count, 2);
    // The first tap on the guard connects it (1) and the second is a hack step (2), which takes
    // the count from 2 to 5.
    Tap(guard);
    Tap(guard);  // a hack step that leaves the guard standing still counts
    EXPECT_EQ(count, 5);
    EventManager::TriggerEvent(events::kBlindNullifierAbilityUsed);
    EXPECT_EQ(count, 11);

    // Runtime repair: half the missing health, halves to the even neighbour, then full health.
    struct Repair {
        int missing;
        int rise;
    };
    // The cases pin down the rounding: 3 missing gives 1.5, which goes up to 2, while 5 gives 2.5,
    // which goes down to 2, and 1 gives 0.5, which goes down to 0. Plain rounding up of halves
    // would fail on 5 and on 1.
    for (const Repair r : {Repair{3, 2}, Repair{5, 2}, Repair{1, 0}, Repair{4, 2}, Repair{0, 0}}) {
        SCOPED_TRACE(r.missing);
        const int before = count;
        test::WoundVirusTo(*gm, gm->GetMaxVirusHealth() - r.missing);
        ASSERT_EQ(gm->GetMissedVirusHealth(), r.missing);
        // The repair heals fully, so the rise has to come from the health missing before it. Taken
        // afterwards it would be 0 in each case.
        EventManager::TriggerEvent(events::kRuntimeRepairAbilityUsed);
        EXPECT_EQ(count - before, r.rise);
        EXPECT_EQ(gm->GetCurrentVirusHealth(), gm->GetMaxVirusHealth());
    }
}

TEST_F(AlertTest, APointerOnANodePreviewsWhatATapThereWouldAddAndTheTapAddsExactlyThat) {
    // The captions are compared with English text, so the language is set and then read in again
    // before the scene starts.
    Preferences::SetString(prefs::kPlayerLanguage, "EN");
    gm->DetermineSystemLanguage();
    level->Link({0, 0}, {1, 0});
    level->Link({0, 0}, {0, 1});
    level->Link({0, 1}, {-1, 1});
    level->Place(Kind("start"), {0, 0});
    auto& wallet = level->Place(Kind("resource_l1"), {1, 0});  // health 2: one step of power 2
    auto& plain = level->Place(Kind("empty"), {0, 1});
    auto& core = level->Place(Kind("core"), {-1, 1});  // health 8: four steps
    // The bar, the caption and the preview component are attached before StartScene, so that they
    // are there when the scene starts.
    Slider& bar = NewSlider("ProximityAlertSlider");
    Text& caption = world.CreateObject("ProximityAlertText").AddComponent<Text>();
    Alert().proximityAlertSlider = &bar;
    Alert().text = &caption;
    Alert().GetObject().AddComponent<ActionCostPreview>();
    StartScene();
    // The budget computed for four nodes would be 2 + 5 = 7, and the steps below go past that. The
    // field is set directly, so the bar's range has to be matched by hand.
    Alert().maxCircumspectionAlertPoints = 13;
    bar.SetRange(0.0f, 13.0f);
    auto& count = Alert().currentCircumspectionAlertPoints;
    auto hover = [&](const ConnectionController* node) {
        // With no node the pointer goes far off the screen. The frame after it is what lets the
        // preview react to the move.
        world.GetInput().PushPointerMove(0, node ? ScreenOf(*node) : Vec2{-5000.0f, -5000.0f});
        Frame();
    };

    // Each tap: the preview first, then the tap, which adds what was shown.
    struct Step {
        const ConnectionController* node;
        int rise;  // -1: a tap there raises nothing
    };
    const ConnectionController* start = level->At({0, 0});
    // Under the bar, the countdown an alarm would start.
    const std::string alarm = "\nmoves after the alarm: " + std::to_string(Alert().alarmCountdown);
    // The rises add up to 8 over the table: start 1, wallet 1 and 2, plain 1, core 1 and 2. The -1
    // rows point at nodes with nothing left to do, the hacked wallet and the connected plain node.
    for (const Step s : {Step{start, 1}, Step{&wallet, 1}, Step{&wallet, 2}, Step{&wallet, -1},
                         Step{&plain, 1}, Step{&plain, -1}, Step{&core, 1}, Step{&core, 2}}) {
        SCOPED_TRACE(s.node->GetObject().GetName() + " at " + std::to_string(count));
        hover(s.node);
        const int before = count;
        const std::string base = "SUSPICION  " + std::to_string(before) + " / 13";
        if (s.rise < 0) {
            EXPECT_EQ(caption.text, base + alarm);
            // With nothing to preview the marker may sit anywhere up to the present value, but not
            // beyond it, where it would look like a coming rise.
            EXPECT_LE(bar.PreviewValue(), static_cast<float>(before));
        } else {
            // rfind with position 0 asks whether the caption starts with this text, so whatever
            // follows it does not matter here.
            EXPECT_EQ(caption.text.rfind(base + "  +" + std::to_string(s.rise), 0), 0u) << caption.text;
            EXPECT_EQ(bar.PreviewValue(), static_cast<float>(before + s.rise));
            EXPECT_EQ(caption.text.find("ALERT"), std::string::npos) << caption.text;
        }
        Tap(*s.node);
        Frames(40);  // the hack step's animation
        // A -1 in the table means no change, hence the floor of 0.
        EXPECT_EQ(count - before, std::max(s.rise, 0));
    }
    // The last steps on the core: the one that takes it raises nothing.
    // A step that would fill the budget says so.
    hover(&core);
    // The count is 8 here and a hack step adds 2, so a budget of 10 is filled exactly. Landing on
    // the budget is enough for the warning, just as it is for the alert itself.
    Alert().maxCircumspectionAlertPoints = count + 2;
    Frame();
    EXPECT_EQ(caption.text, "SUSPICION  8 / 10  +2 → ALERT" + alarm);
    Alert().maxCircumspectionAlertPoints = 13;
    // The core has health 8 and the virus power 2. One step was made in the table and these two
    // leave 2, so the next step takes the core. The count goes from 8 to 12, still under 13, so no
    // alert starts.
    for (int step = 0; step < 2; ++step) {
        Tap(core);
        Frames(100);
    }
    hover(&core);
    ASSERT_LE(core.NodeHealth(), gm->GetPlayerVirusPower());
    EXPECT_EQ(caption.text, "SUSPICION  " + std::to_string(count) + " / 13  +0" + alarm);
    const int beforeLast = count;
    Tap(core);
    Frames(40);
    EXPECT_TRUE(core.isHacked());
    EXPECT_EQ(count, beforeLast);
    // Off the board: no preview.
    hover(nullptr);
    EXPECT_EQ(caption.text, "SUSPICION  " + std::to_string(count) + " / 13" + alarm);
}

TEST_F(AlertTest, AStoryLevelsOwnBonusWidensItsBudget) {
    Row(7, true);
    // Set before StartScene, which works out the budget; 7 nodes and complexity 1 give 4 + 5, and
    // the level's own 10 comes on top.
    storyLevel.alertBudgetBonus = 10;
    StartScene();
    EXPECT_EQ(Alert().maxCircumspectionAlertPoints, 9 + 10) << "7 nodes and complexity 1 give 9";
}

// A charge is spent per event, not per point: the same single charge covers a connection worth 1,
// a nullifier worth 6 or a repair worth 0.
TEST_F(AlertTest, AShieldChargeSwallowsOneWholeRiseOfAnyKind) {
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& guard = level->Place(Kind("security_l1"), {1, 0});
    StartScene();
    gm->InitializeCircumspectionShield();
    ASSERT_EQ(gm->GetCircumspectionShieldValue(), 3);
    const int& count = Alert().currentCircumspectionAlertPoints;

    Tap(start);  // a connection
    EXPECT_EQ(gm->GetCircumspectionShieldValue(), 2);
    Tap(guard);
    EXPECT_EQ(gm->GetCircumspectionShieldValue(), 1);
    Tap(guard);  // a hack step
    EXPECT_EQ(gm->GetCircumspectionShieldValue(), 0);
    EXPECT_EQ(count, 0);

    ShieldWithOneChargeLeft();
    EventManager::TriggerEvent(events::kBlindNullifierAbilityUsed);  // a rise of 6
    EXPECT_EQ(gm->GetCircumspectionShieldValue(), 0);
    EXPECT_EQ(count, 0);

    ShieldWithOneChargeLeft();
    EventManager::TriggerEvent(events::kRuntimeRepairAbilityUsed);  // at full health: a rise of 0
    EXPECT_EQ(gm->GetCircumspectionShieldValue(), 0);
    EXPECT_EQ(count, 0);

    Tap(guard);  // no charge left: the step counts
    EXPECT_EQ(count, 2);
}

TEST_F(AlertTest, TheAlertStartsWhenTheCountLandsOnTheBudgetAndOnlyOnce) {
    Row(10, true);  // budget 6 + 5
    StartScene();
    // The sliders are made after StartScene, so nothing has set them up yet and ConfigureSlider is
    // called by hand.
    Slider& proximity = NewSlider("ProximitySlider");
    Slider& disconnection = NewSlider("DisconnectionSlider");
    // Hidden first, so that finding it active later shows that the alert switched it on.
    disconnection.GetObject().SetActive(false);
    Alert().proximityAlertSlider = &proximity;
    level->Disconnection().disconnectionSlider = &disconnection;
    Alert().ConfigureSlider();
    EXPECT_FLOAT_EQ(proximity.MaxValue(), 11.0f);

    SetComplexity(0);  // only the node share: 6
    Alert().ConfigureCircumspectionPointsValue();
    // Five connections bring the count to 5, one short of the budget of 6. The sixth lands on it
    // exactly, which must be enough to start the alert.
    for (int q = 0; q < 5; ++q) Tap(*level->At({q, 0}));
    EXPECT_FALSE(Alert().isDefenceEngaged);
    EXPECT_FLOAT_EQ(proximity.Value(), 5.0f);
    ClearJournal();
    Tap(*level->At({5, 0}));
    EXPECT_TRUE(Alert().isDefenceEngaged);
    EXPECT_EQ(Alert().currentCircumspectionAlertPoints, 6);
    EXPECT_EQ(sounds, (std::vector<NodeSound>{NodeSound::NodeConnection, NodeSound::SecurityAlarm}));
    EXPECT_FALSE(proximity.GetObject().IsActiveSelf());
    EXPECT_TRUE(disconnection.GetObject().IsActiveSelf());
    // Half of the budget of 6.
    EXPECT_FLOAT_EQ(disconnection.MaxValue(), 3.0f);
    EXPECT_TRUE(log.Contains("SECURITY ALERT MODE TURNED ON. ENGAGE DEFENCE PROTOCOLS", LogLevel::Info));

    // From now on every counted event is one disconnection point, whatever its kind.
    ClearJournal();
    Tap(*level->At({6, 0}));
    EXPECT_EQ(level->Disconnection().currentDisconnectionPoints, 1);
    // The nullifier was worth 6 points of suspicion before the alert but is worth one
    // disconnection point now. The total of 2 stays below the limit of 3, so the level is not lost
    // yet.
    EventManager::TriggerEvent(events::kBlindNullifierAbilityUsed);
    EXPECT_EQ(level->Disconnection().currentDisconnectionPoints, 2);
    EXPECT_EQ(Alert().currentCircumspectionAlertPoints, 6);
    EXPECT_TRUE(sounds == std::vector<NodeSound>{NodeSound::NodeConnection}) << "the alarm sounds once";
    EXPECT_FLOAT_EQ(disconnection.Value(), 2.0f);
}

TEST_F(AlertTest, TheAlertRaisesGuardsAroundAConnectedCoreAndThrowsBackTheRest) {
    // start(0,0) - a(1,0) - b(2,0) - core(3,0); the core's other neighbours:
    //   (4,0) a guard already connected, (3,1) a guard waiting, (2,1) a hacked
    //   vulnerability, (3,-1) and (4,-1) plain nodes; last(0,1) is connected last.
    const std::vector<std::pair<Hex, Hex>> links = {{{0, 0}, {1, 0}},  {{1, 0}, {2, 0}},   {{2, 0}, {3, 0}},
                                                    {{3, 0}, {4, 0}},  {{3, 0}, {3, 1}},   {{2, 0}, {2, 1}},
                                                    {{3, 0}, {3, -1}}, {{3, -1}, {4, -1}}, {{0, 0}, {0, 1}}};
    // The core has six neighbours: two must be kept, the connected guard and the hacked node, and
    // four replaced.
    for (const auto& [from, to] : links) level->Link(from, to);
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& a = level->Place(Kind("empty"), {1, 0});
    auto& b = level->Place(Kind("empty"), {2, 0});
    auto& core = level->Place(Kind("core"), {3, 0});
    auto& connectedGuard = level->Place(Kind("security_l1"), {4, 0});
    auto& waitingGuard = level->Place(Kind("security_l1"), {3, 1});
    auto& vuln = level->Place(Kind("vuln_l1"), {2, 1});
    level->Place(Kind("empty"), {3, -1});
    level->Place(Kind("empty"), {4, -1});
    auto& last = level->Place(Kind("empty"), {0, 1});
    StartScene();
    // The order follows the path outwards, because a node has to be within reach of a connected
    // one before a tap can connect it. The vulnerability hangs on b.
    for (ConnectionController* n : {&start, &a, &b, &vuln}) Tap(*n);
    Tap(vuln);  // health 2: hacked
    Tap(core);
    ASSERT_TRUE(core.isConnected() && vuln.isHacked() && waitingGuard.isAvailable());
    // A guard connected beside a connected core cannot come about by taps (it would shut
    // the core): it is set up directly.
    test::NodeTestAccess::Put(connectedGuard, {.state = State::connected, .onceConnected = true});

    // Leaves room for exactly one more connection, so tapping the last node starts the alert and
    // makes it the node connected last.
    Alert().maxCircumspectionAlertPoints = Alert().currentCircumspectionAlertPoints + 1;
    ClearJournal();
    Tap(last);

    EXPECT_TRUE(core.isUnavailable()) << "shut while anything beside it stands";
    EXPECT_EQ(level->At({4, 0}), &connectedGuard) << "a connected guard stays";
    EXPECT_EQ(level->At({2, 1}), &vuln) << "a hacked node stays";
    for (Hex cell : {Hex{3, 1}, Hex{2, 0}, Hex{3, -1}, Hex{4, -1}}) {
        SCOPED_TRACE(cell.ToString());
        ConnectionController* fresh = level->At(cell);
        ASSERT_TRUE(IsAlertNode(fresh));
        EXPECT_TRUE(fresh->isConnected());
        EXPECT_TRUE(fresh->IsSecurityNode());
        EXPECT_FLOAT_EQ(fresh->GetObject().GetTransform().localScale.x, 1.6f);
        EXPECT_EQ(fresh->GetObject().GetParent(), &level->Container());
        // The fixture's story level is in act 1 here, so the weakest guard kind is raised, with
        // its health of 3 on show.
        EXPECT_EQ(fresh->GetObject().GetComponent<NodeTypeController>()->currentType,
                  ContentDatabase::Get()->FindNode("security_l1"));
        EXPECT_EQ(TextOf(*fresh, NodeTemplates::kHealthText), "3");
    }
    EXPECT_TRUE(last.isConnected()) << "the node connected last keeps its connection";
    EXPECT_TRUE(start.isAvailable()) << "thrown back";
    // Node a touches the cell (2,0), where b was replaced by a guard that is already connected.
    // That is why it ends up unavailable while the start node, with no new guard beside it, is
    // merely thrown back.
    EXPECT_TRUE(a.isUnavailable()) << "shut by the new guard next to it before the throw-back";
    EXPECT_EQ(Raised(), (Events{"NodeConnected", "FirstSystemAlert"}));
    for (Object* child : level->Container().GetChildren())
        if (auto* link = child->GetComponent<ConnectorController>()) {
            EXPECT_FALSE(link->isEnabled);
        }
    EXPECT_TRUE(level->Disconnection().maxDisconnectionPoints > 0);
    // The path stays readable in the alert's colours: the thrown-back start node keeps its
    // picture under the trace, the links that were open keep theirs, those shut by the new
    // guards before the alert's own shut do not.
    EXPECT_TRUE(level->LinkBetween({0, 0}, {1, 0})->alertTraceImage->GetObject().IsActiveSelf());
    EXPECT_TRUE(level->LinkBetween({0, 0}, {0, 1})->alertTraceImage->GetObject().IsActiveSelf());
    EXPECT_FALSE(level->LinkBetween({1, 0}, {2, 0})->alertTraceImage->GetObject().IsActiveSelf());
    Frames(130);  // past the trace's growth
    EXPECT_TRUE(Shown(start, NodeTemplates::kMainImage));
    EXPECT_TRUE(Shown(start, NodeTemplates::kAlertTrace));
    EXPECT_FALSE(Shown(start, NodeTemplates::kDisconnectedOverlay));
    EXPECT_FALSE(Shown(last, NodeTemplates::kAlertTrace)) << "still connected";

    Frame();  // the replaced nodes are gone at the end of the frame
    int nodes = 0;
    for (Object* child : level->Container().GetChildren())
        nodes += child->GetComponent<ConnectionController>() != nullptr;
    // Ten nodes were placed and four of them replaced one for one, so the number must not change.
    EXPECT_EQ(nodes, 10);
}

TEST_F(AlertTest, ACoreOutOfReachKeepsItsSurroundingsButTheRestOfTheAlertRuns) {
    level->Link({0, 0}, {1, 0});
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& a = level->Place(Kind("empty"), {1, 0});
    auto& core = level->Place(Kind("core"), {3, 0});
    auto& beside = level->Place(Kind("empty"), {2, 0});
    StartScene();
    Tap(start);
    // The start node brings the count to 1 and the next connection to 2, so the alert starts while
    // the core at (3,0) is still two cells away from the nearest connected node.
    Alert().maxCircumspectionAlertPoints = 2;
    Tap(a);
    EXPECT_TRUE(Alert().isDefenceEngaged);
    EXPECT_TRUE(core.isDisconnected());
    EXPECT_EQ(level->At({2, 0}), &beside);
    // The plain node lies next to the core and would have been replaced by a guard had the core
    // been connected.
    EXPECT_TRUE(beside.isAvailable());
    EXPECT_TRUE(start.isAvailable()) << "the throw-back still happens";
    EXPECT_TRUE(a.isConnected());
    EXPECT_FALSE(level->LinkBetween({0, 0}, {1, 0})->isEnabled);
    EXPECT_GT(level->Disconnection().maxDisconnectionPoints, 0);
}

TEST_F(AlertTest, TutorialLevelsNeverShutTheCoreNorRaiseGuards) {
    // Levels 0 to 2 are treated as tutorials and 3 is the first that is not, so the loop checks
    // both sides of that border.
    for (int id : {0, 1, 2, 3}) {
        SCOPED_TRACE(id);
        storyLevel.id = id;
        test::HandBuiltLevel small(world, Kind("security_l1"), Kind("security_l2"), Kind("security_l3"));
        const int r = 10 * id + 20;
        auto& start = small.Place(Kind("start"), {0, r});
        auto& core = small.Place(Kind("core"), {1, r});
        small.Place(Kind("empty"), {2, r});
        small.Initialize();
        Frame();
        Tap(start);
        Tap(core);
        ASSERT_TRUE(core.isConnected());
        small.Alert().maxCircumspectionAlertPoints = small.Alert().currentCircumspectionAlertPoints;
        // A rise of 0 on a count that already equals the budget starts the alert without another
        // tap, so the board stays just as it was set up.
        small.Alert().UpdateAlertProximity(0);
        ASSERT_TRUE(small.Alert().isDefenceEngaged);
        EXPECT_EQ(core.isConnected(), id <= 2);
        EXPECT_EQ(IsAlertNode(small.At({2, r})), id > 2);
        world.Destroy(small.Container());
        Frame();
    }
}

// The mode changes from case to case and the guard kind still follows the act alone, even in
// survival mode.
TEST_F(AlertTest, TheActOfTheStoryLevelChoosesTheGuardsStrengthInEveryMode) {
    struct Case {
        int act;
        GameMode mode;
        const char* kind;
    };
    const std::vector<Case> cases = {{1, GameMode::Story, "security_l1"},
                                     {2, GameMode::Story, "security_l2"},
                                     {3, GameMode::StoryEasy, "security_l3"},
                                     {3, GameMode::Survival, "security_l3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        storyLevel.actId = c.act;
        gm->SetGameModeForRun(c.mode);
        // Makes an object from the chosen prefab, since the node kind is read from the component
        // of a made object. It is destroyed again before the next case.
        Object& made =
            world.Instantiate(level->Container().GetComponent<AlertEventController>()->choosePrefab());
        EXPECT_EQ(made.GetComponent<NodeTypeController>()->currentType,
                  ContentDatabase::Get()->FindNode(c.kind));
        world.Destroy(made);
    }
    // In survival mode no level counts as a tutorial, whatever the story level says.
    storyLevel.id = 1;
    gm->SetGameModeForRun(GameMode::Survival);
    EXPECT_FALSE(AlertEventController::IsTutorialLevel());
    gm->SetGameModeForRun(GameMode::Story);
    EXPECT_TRUE(AlertEventController::IsTutorialLevel());
}

TEST_F(AlertTest, TheDisconnectionCountLosesTheLevelAtItsBudgetOnce) {
    Row(10, true);
    StartScene();
    // A budget of 1 lets the very first connection start the alert, which leaves the rest of the
    // row free for counting disconnection points.
    Alert().maxCircumspectionAlertPoints = 1;
    Tap(*level->At({0, 0}));
    ASSERT_TRUE(Alert().isDefenceEngaged);
    auto& disconnection = level->Disconnection();
    disconnection.maxDisconnectionPoints = 2;

    // Leaves health for the repair to restore; at full health the check that it still heals would
    // prove nothing.
    test::WoundVirusTo(*gm, 2);
    ClearJournal();
    EventManager::TriggerEvent(events::kRuntimeRepairAbilityUsed);
    EXPECT_EQ(disconnection.currentDisconnectionPoints, 1);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), gm->GetMaxVirusHealth()) << "the repair still heals";
    ShieldWithOneChargeLeft();
    Tap(*level->At({1, 0}));
    EXPECT_EQ(disconnection.currentDisconnectionPoints, 1) << "a shield charge instead of a point";
    EXPECT_EQ(gm->GetCircumspectionShieldValue(), 0);
    EXPECT_EQ(Count("LevelCompleteWithLose"), 0);
    Tap(*level->At({2, 0}));
    EXPECT_EQ(disconnection.currentDisconnectionPoints, 2);
    EXPECT_EQ(Count("LevelCompleteWithLose"), 1);
    Tap(*level->At({3, 0}));
    EXPECT_EQ(Count("LevelCompleteWithLose"), 1) << "a level ends once: later taps and points change nothing";
}

TEST_F(AlertTest, ADisconnectionBudgetOfZeroLosesAtTheFirstEventAfterTheAlert) {
    Row(3, true);
    StartScene();
    // 3 nodes: trunc(1.02) = 1, halved: 0
    test::TuneVirus(*gm, [](VirusTuning& t) { t.alertProximityPercentage = 34; });
    SetComplexity(0);
    Alert().ConfigureCircumspectionPointsValue();
    ASSERT_EQ(Alert().maxCircumspectionAlertPoints, 1);
    Tap(*level->At({0, 0}));
    ASSERT_TRUE(Alert().isDefenceEngaged);
    EXPECT_EQ(level->Disconnection().maxDisconnectionPoints, 0);
    // Starting the alert does not itself compare the points with the budget, so a budget of 0
    // gives the player until the next counted event.
    EXPECT_EQ(Count("LevelCompleteWithLose"), 0);
    Tap(*level->At({1, 0}));
    EXPECT_EQ(Count("LevelCompleteWithLose"), 1);
}

TEST_F(AlertTest, WithoutACoreTheAlertStopsWithAnErrorAfterTheAlarm) {
    Row(3, false);
    StartScene();
    ASSERT_FALSE(Alert().coreNodeObject.IsAlive());
    Alert().maxCircumspectionAlertPoints = 1;
    ClearJournal();
    Tap(*level->At({0, 0}));
    EXPECT_TRUE(Alert().isDefenceEngaged);
    EXPECT_TRUE(log.Contains("No Core in level exception", LogLevel::Error));
    // The alarm comes before the search for the core, so it sounds even though the steps that
    // follow, such as darkening the links, do not happen.
    EXPECT_EQ(sounds.back(), NodeSound::SecurityAlarm);
    EXPECT_EQ(Count("FirstSystemAlert"), 0);
    EXPECT_FALSE(log.ContainsFragment("nodesCount: "));
    EXPECT_TRUE(level->LinkBetween({0, 0}, {1, 0})->isEnabled) << "the links stay as they were";
    // The game goes on: the next connection counts a disconnection point.
    Tap(*level->At({1, 0}));
    EXPECT_TRUE(level->At({1, 0})->isConnected());
    EXPECT_EQ(level->Disconnection().currentDisconnectionPoints, 1);
}

class NeighbourhoodTest : public test::PlayFixture {};

// The board holds 19 nodes and 18 links, laid so that a reach that is slightly too wide would pick
// up the outer ring or links that do not touch the centre.
TEST_F(NeighbourhoodTest, ANodeReachesExactlyTheAdjacentCellsAndItsOwnLinksAtEveryZoom) {
    // The centre, its six neighbours, the twelve cells of the next ring; links from the
    // centre to each neighbour, between neighbours, and from neighbours outwards.
    const Hex centre{0, 0};
    for (Hex n : centre.Neighbours()) level->Link(centre, n);
    // The remainder joins the sixth neighbour back to the first and so closes the ring.
    for (size_t i = 0; i < 6; ++i)
        level->Link(centre + Hex::AXIAL_DIRECTIONS[i], centre + Hex::AXIAL_DIRECTIONS[(i + 1) % 6]);
    for (Hex d : Hex::AXIAL_DIRECTIONS) level->Link(centre + d, centre + d + d);
    auto& middle = level->Place(Kind("empty"), centre);
    for (Hex n : centre.Neighbours()) level->Place(Kind("empty"), n);
    for (Hex n : centre.NeighboursTwoSteps()) level->Place(Kind("empty"), n);
    StartScene();
    const auto* detection = middle.GetObject().GetComponent<DetectionController>();
    for (float zoom : {0.2f, 0.3f, 0.5f, 0.8f, 1.0f, 1.3f, 1.5f}) {
        SCOPED_TRACE(zoom);
        level->Container().SetLocalScale({zoom, zoom, zoom});
        // The container's scale and the game manager's coefficient are two separate settings, so
        // both are moved to the same zoom before the detection runs.
        gm->SetScaleCoef(zoom);
        // No node has been tapped, so the result goes by adjacency and not by connection state.
        // The seven are the node itself and its six neighbours.
        const auto nodes = detection->FindAllConnectedNodes();
        EXPECT_EQ(nodes.size(), 7u);
        for (const ConnectionController* n : nodes)
            EXPECT_LE(centre.DistanceTo(Hex::FromWorld(n->GetObject().GetTransform().localPosition)), 1);
        // Of the 18 links just the six from the centre may come back. The ones between neighbours
        // pass close by, and the outward ones start one cell away.
        const auto links = detection->FindAllConnectors();
        EXPECT_EQ(links.size(), 6u);
        for (const ConnectorController* l : links)
            EXPECT_TRUE(l->GetConnector().first == centre || l->GetConnector().second == centre);
    }
}

}  // namespace
}  // namespace hb
