// The four ability buttons of a level on real node objects: unlocking, once-per-level
// use through taps on the buttons, the charges they show, the nullifier's cycle, the
// first-use dialogs and the usage reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/BlindNullifierController.h"
#include "abilities/InstaHackAbilityController.h"
#include "abilities/RuntimeRepairController.h"
#include "abilities/ShieldAbilityController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "persistence/AbilitySO.h"
#include "persistence/DialogSO.h"
#include "play/PlayFixture.h"
#include "scenes/LevelAbilityButtons.h"
#include "story/DialogController.h"

namespace hb {
namespace {

using Events = std::vector<std::string>;

// The button events that BuildButtons adds to the journal. The nullifier is listed with its
// selection, because a tap on its button arms it and a later tap on a node fires it.
const std::vector<std::string_view>& AbilityEvents() {
    static const std::vector<std::string_view> names = {
        events::kCircumspectionShieldAbilityUsed,
        events::kInstaHackAbilityUsed,
        events::kOnNullifierSelected,
        events::kRuntimeRepairAbilityUsed,
    };
    return names;
}

// Shared steps of these tests: place the nodes, build the buttons with the wanted purchases, start
// the scene, then tap. Purchases and the act or game mode are set before StartScene(), so the
// buttons start from them.
class AbilityButtonsTest : public test::PlayFixture {
protected:
    LevelAbilityButtonsParts buttons;

    const ContentRoles& Roles() const { return ContentDatabase::Get()->Roles(); }

    /// Owns the upgrades behind the buttons as asked, then builds the HUD's buttons.
    void BuildButtons(bool shield, bool insta, bool nullifier, bool repair) {
        Roles().circumspectionShieldAbility->isPurchased = shield;
        Roles().instaHackAbility->isPurchased = insta;
        Roles().blindNullifierAbility->isPurchased = nullifier;
        Roles().runtimeRepairAbility->isPurchased = repair;
        Object& canvas = world.CreateObject("LevelHud");
        canvas.AddComponent<Canvas>().sortingOrder = 10;
        // Lets pointer input find the buttons, which TapButton() depends on.
        ui::InstallUiRaycaster(world);
        buttons = LevelAbilityButtons::Build(world, canvas);
        for (std::string_view name : AbilityEvents()) journal->Listen({name});
    }
    void BuildAllButtons() { BuildButtons(true, true, true, true); }

    // Sends a press and a release at the centre of the button's screen box and runs a frame. The
    // tap thus takes the same way as a player's, so a locked or covered button is not bypassed by
    // calling its handler.
    void TapButton(const Component& button) {
        const Vec2 at = button.GetObject().GetComponent<UiRect>()->ScreenBox().center;
        world.GetInput().PushPointerDown(0, at);
        world.GetInput().PushPointerUp(0, at);
        Frame();
    }
    static std::string Steps(const Component& button) {
        const Object* steps = button.GetObject().FindChild("Steps");
        return steps ? steps->GetComponent<Text>()->text : "<none>";
    }
    // 1 is a used button and 0 an available one; the nullifier passes through the values between
    // as it recharges.
    static float UsedFill(const ActiveAbilityButton& button) { return button.disableOverlay->FillAmount(); }
    // Collects the ability ids from the written analytics in their order. The tests below expect
    // 100 for the shield, 101 for the insta hack, 102 for the nullifier and 103 for the repair.
    std::vector<std::string> Reports() const {
        std::vector<std::string> ids;
        for (const Json& r : test::ReadAnalytics(folders))
            if (r.value("event", "") == "activeAbilityUsed")
                ids.push_back(r["parameters"]["activeAbilityUsed"]);
        return ids;
    }
};

// The nullifier has its own expectation because a purchase opens it in survival too, where the
// other three buttons stay locked.
struct UnlockCase {
    const char* name;
    GameMode mode;
    bool purchased;
    bool storyButtonsOpen, nullifierOpen;
};

class AbilityUnlock : public AbilityButtonsTest, public ::testing::WithParamInterface<UnlockCase> {};

// Checks the look of each button and then its reaction to a tap, so that a button drawn as locked
// but still working, or the reverse, fails.
TEST_P(AbilityUnlock, FollowsThePurchaseAndTheGameMode) {
    const UnlockCase& c = GetParam();
    gm->SetGameModeForRun(c.mode);
    level->Place(Kind("start"), {0, 0});
    BuildButtons(c.purchased, c.purchased, c.purchased, c.purchased);
    StartScene();
    test::WoundVirusTo(*gm, 1);  // so that the repair has something to do
    const std::vector<std::pair<ActiveAbilityButton*, bool>> all = {
        {buttons.shield.Get(), c.storyButtonsOpen},
        {buttons.instaHack.Get(), c.storyButtonsOpen},
        {buttons.repair.Get(), c.storyButtonsOpen},
        {buttons.nullifier.Get(), c.nullifierOpen},
    };
    for (auto [button, open] : all) {
        SCOPED_TRACE(button->GetObject().GetName());
        EXPECT_EQ(button->GetObject().GetComponent<Button>()->interactable, open);
        EXPECT_EQ(button->abilityIcon->GetObject().IsActiveSelf(), open);
        EXPECT_EQ(button->isUnlockedOverlay->IsActiveSelf(), !open);
        // Cleared for each button, so that events of the previous tap do not pass for this one's.
        ClearJournal();
        TapButton(*button);
        EXPECT_EQ(Raised().empty(), !open) << "a locked button takes no tap";
        EXPECT_EQ(button->IsShowingRefusal(), !open) << "a refused tap flashes the button red";
    }
}

// SurvivalBought is the case that tells the buttons apart: the three story buttons are locked and
// the nullifier is open.
INSTANTIATE_TEST_SUITE_P(
    Abilities, AbilityUnlock,
    ::testing::Values(UnlockCase{"StoryBought", GameMode::Story, true, true, true},
                      UnlockCase{"StoryNotBought", GameMode::Story, false, false, false},
                      UnlockCase{"SurvivalBought", GameMode::Survival, true, false, true},
                      UnlockCase{"SurvivalNotBought", GameMode::Survival, false, false, false}),
    [](const ::testing::TestParamInfo<UnlockCase>& info) { return std::string(info.param.name); });

TEST_F(AbilityButtonsTest, TheShieldIsRaisedOnceAndCountsItsChargesDown) {
    AllFirstDialogsShown();
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& a = level->Place(Kind("empty"), {1, 0});
    auto& b = level->Place(Kind("empty"), {2, 0});
    auto& c = level->Place(Kind("empty"), {3, 0});
    BuildAllButtons();
    StartScene();
    Tap(start);
    // Read after the start node is tapped, so that only the rises from the next three nodes could
    // change it.
    const int alert = level->Alert().currentCircumspectionAlertPoints;

    ClearJournal();
    TapButton(*buttons.shield);
    // Raising the shield also sends the decrease event, although its value is still the full
    // number of charges.
    EXPECT_EQ(Raised(), (Events{"circumspectionShieldAbilityUsed", "circumspectionShieldDecreased"}));
    EXPECT_EQ(gm->GetCircumspectionShieldValue(), gm->Tuning().shieldCharges);
    // The labels expected below are written for three charges, so another tuning value stops the
    // test here instead of failing at each label.
    ASSERT_EQ(gm->Tuning().shieldCharges, 3);
    EXPECT_EQ(Steps(*buttons.shield), "3");
    EXPECT_FLOAT_EQ(UsedFill(*buttons.shield), 1.0f);
    // Each tapped node uses one charge, 3 to 2 to 1, and the last one leaves the label empty
    // rather than showing 0.
    for (auto [node, left] : {std::pair{&a, "2"}, std::pair{&b, "1"}, std::pair{&c, ""}}) {
        Tap(*node);
        EXPECT_EQ(Steps(*buttons.shield), left);
    }
    EXPECT_EQ(level->Alert().currentCircumspectionAlertPoints, alert) << "three rises swallowed";

    ClearJournal();
    // The charges are gone by now, so a tap that still worked would refill them; the value of 0
    // and the single report show that it did not.
    TapButton(*buttons.shield);
    EXPECT_EQ(Raised(), Events{}) << "once per level";
    EXPECT_EQ(gm->GetCircumspectionShieldValue(), 0);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"100"}));
}

TEST_F(AbilityButtonsTest, InstaHackSpendsItsChargesOnDamagingNodesOnly) {
    AllFirstDialogsShown();
    // A copy of the content's node, so that setting its damage to 0 leaves the shared record and
    // the ordinary resource nodes below unchanged.
    NodeSO harmless = *ContentDatabase::Get()->FindNode("resource_l1");
    harmless.damageOnHackStep = 0;
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& mild = level->Place(Custom("resource_l1", harmless), {1, 0});
    auto& first = level->Place(Kind("resource_l1"), {0, 1});  // health 2, damage 1
    auto& second = level->Place(Kind("resource_l1"), {-1, 0});
    auto& core = level->Place(Kind("core"), {1, -1});
    BuildAllButtons();
    StartScene();
    Tap(start);
    // These taps connect the four nodes before the ability is used, so that the later taps on them
    // are hack steps.
    for (ConnectionController* n : {&mild, &first, &second, &core}) Tap(*n);
    TapButton(*buttons.instaHack);
    EXPECT_EQ(Steps(*buttons.instaHack), "2");
    // The virus's health before the hacks; it must still be the same after the two damaging nodes,
    // and lower by one strike after the core.
    const int health = gm->GetCurrentVirusHealth();

    Tap(mild);
    EXPECT_TRUE(mild.isHacked());
    EXPECT_EQ(Steps(*buttons.instaHack), "2") << "a node that deals nothing uses no charge";
    Tap(first);
    EXPECT_TRUE(first.isHacked());
    EXPECT_EQ(Steps(*buttons.instaHack), "1");
    Tap(second);
    EXPECT_TRUE(second.isHacked());
    EXPECT_EQ(Steps(*buttons.instaHack), "");
    EXPECT_EQ(gm->GetCurrentVirusHealth(), health) << "both strikes taken by the charges";

    // Refills the charges directly, past the button's once-per-level rule, because the two
    // resource nodes have used them up.
    gm->InitializeInstaHack();  // even with charges left, the core takes ordinary steps
    ASSERT_EQ(gm->GetInstaHackValue(), 2);
    const int coreHealth = core.NodeHealth();
    Tap(core);
    EXPECT_FALSE(core.isHacked());
    // An ordinary step on the core takes the virus's power off the node and costs the virus one
    // strike, even though two charges were ready.
    EXPECT_EQ(core.NodeHealth(), coreHealth - gm->GetPlayerVirusPower());
    EXPECT_EQ(gm->GetCurrentVirusHealth(), health - core.DamageOnHackStep());
    // One report for the one tap on the button; the direct refill adds none.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"101"}));
}

// The parameter is an act and the number of connections that its nullifier needs to recharge.
class NullifierRecharge : public AbilityButtonsTest,
                          public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(NullifierRecharge, TakesTheConnectionsOfItsActAfterEachUse) {
    const auto [act, connections] = GetParam();
    // Set before the buttons are built and started, since the recharge length checked below
    // follows from the act.
    storyLevel.actId = act;
    AllFirstDialogsShown();
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& guard = level->Place(Kind("security_l1"), {1, 0});
    BuildAllButtons();
    StartScene();
    BlindNullifierController& nullifier = *buttons.nullifier;
    EXPECT_EQ(nullifier.maxStepsTillCharge, connections);
    Tap(start);
    // Three connections before the first use must leave the button untouched; otherwise the
    // recharge would start with a head start.
    for (int i = 0; i < 3; ++i) EventManager::TriggerEvent(events::kNodeConnected);
    EXPECT_FLOAT_EQ(UsedFill(nullifier), 0.0f) << "connections before a use do not count";

    ClearJournal();
    TapButton(nullifier);
    // If the second tap armed it again, the journal would hold the selection event twice.
    TapButton(nullifier);  // armed: a second tap does nothing
    EXPECT_EQ(Raised(), (Events{"onNullifierSelected"}));
    EXPECT_TRUE(gm->GetIsBlindNullifierSelected());
    EXPECT_TRUE(nullifier.readyOverlay->IsActiveSelf());

    Tap(start);  // fires on the guard beside the start
    EXPECT_TRUE(guard.isHacked());
    EXPECT_FALSE(gm->GetIsBlindNullifierSelected());
    EXPECT_FALSE(nullifier.readyOverlay->IsActiveSelf());
    // Firing, not arming, starts the recharge: the overlay is full and the label shows the whole
    // number of connections.
    EXPECT_FLOAT_EQ(UsedFill(nullifier), 1.0f);
    EXPECT_EQ(Steps(nullifier), std::to_string(connections));

    // Stops one connection short. In act 1 six of seven events are sent, which leaves a fill of
    // 1/7 and the label "1"; the single event after the checks completes the recharge.
    for (int i = 1; i < connections; ++i) EventManager::TriggerEvent(events::kNodeConnected);
    EXPECT_FALSE(nullifier.isAvailable);
    EXPECT_FLOAT_EQ(UsedFill(nullifier), 1.0f / static_cast<float>(connections));
    EXPECT_EQ(Steps(nullifier), "1");
    EventManager::TriggerEvent(events::kNodeConnected);
    EXPECT_TRUE(nullifier.isAvailable);
    EXPECT_FLOAT_EQ(UsedFill(nullifier), 0.0f);
    EXPECT_EQ(Steps(nullifier), "");
    ClearJournal();
    TapButton(nullifier);
    EXPECT_EQ(Raised(), (Events{"onNullifierSelected"})) << "ready again";
    // The nullifier was armed twice but fired once, and there is one report, so the report belongs
    // to the firing.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"102"}));
}

INSTANTIATE_TEST_SUITE_P(Abilities, NullifierRecharge,
                         ::testing::Values(std::pair{1, 7}, std::pair{2, 10}, std::pair{3, 14}),
                         [](const auto& info) { return "Act" + std::to_string(info.param.first); });

// The nullifier must not be wasted on a tap that finds no target: it stays armed, and neither its
// use event nor a report appears.
TEST_F(AbilityButtonsTest, AnArmedNullifierWithNothingAroundStaysArmed) {
    AllFirstDialogsShown();
    auto& start = level->Place(Kind("start"), {0, 0});
    auto& plain = level->Place(Kind("empty"), {1, 0});
    BuildAllButtons();
    StartScene();
    Tap(start);
    // The neighbour is an empty node and is connected beforehand, so the tap on the start below
    // has nothing to fire on.
    Tap(plain);
    TapButton(*buttons.nullifier);
    ClearJournal();
    Tap(start);
    EXPECT_TRUE(gm->GetIsBlindNullifierSelected());
    EXPECT_TRUE(buttons.nullifier->readyOverlay->IsActiveSelf());
    EXPECT_EQ(Count("blindNullifierAbilityUsed"), 0);
    EXPECT_TRUE(Reports().empty());
}

// Covers the price of the repair as well as its limits: health returns to the maximum, while the
// alert rises by half of what was missing.
TEST_F(AbilityButtonsTest, RuntimeRepairHealsFullyForHalfTheMissingHealthOnce) {
    AllFirstDialogsShown();
    auto& start = level->Place(Kind("start"), {0, 0});
    BuildAllButtons();
    StartScene();
    Tap(start);
    const int alert = level->Alert().currentCircumspectionAlertPoints;
    // At full health there is nothing to repair: refused where it is seen, and not spent.
    ClearJournal();
    TapButton(*buttons.repair);
    EXPECT_EQ(Raised(), Events{});
    EXPECT_TRUE(buttons.repair->IsShowingRefusal());
    EXPECT_FLOAT_EQ(UsedFill(*buttons.repair), 0.0f);
    EXPECT_TRUE(Reports().empty());

    // Five missing points make a half of 2.5, which tells the rounding apart: the alert rises by
    // 2, where rounding halves up would give 3.
    test::WoundVirusTo(*gm, gm->GetMaxVirusHealth() - 5);
    TapButton(*buttons.repair);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), gm->GetMaxVirusHealth());
    EXPECT_EQ(level->Alert().currentCircumspectionAlertPoints, alert + 2) << "5 / 2 rounds to the even 2";
    EXPECT_FLOAT_EQ(UsedFill(*buttons.repair), 1.0f);

    // The virus is wounded again so that the refusal below comes from the ability being spent and
    // not from full health, which was refused above.
    test::WoundVirusTo(*gm, 1);
    ClearJournal();
    TapButton(*buttons.repair);
    EXPECT_EQ(gm->GetCurrentVirusHealth(), 1) << "once per level";
    EXPECT_EQ(Raised(), Events{});
    EXPECT_EQ(Reports(), (std::vector<std::string>{"103"}));
}

// The dialogs of the abilities are still unshown after AllFirstDialogsShown(), as the checks below
// need; the shield's is then marked by hand to cover the case of a dialog already seen.
TEST_F(AbilityButtonsTest, EachFirstUseOpensItsDialogOnceThroughTheScenePanel) {
    AllFirstDialogsShown();
    auto& start = level->Place(Kind("start"), {0, 0});
    level->Place(Kind("security_l1"), {1, 0});
    // A real dialog panel under the name that DialogController defines, with its child hidden at
    // first, so that the buttons open their dialogs as in a scene.
    Object& panelObject = world.CreateObject(DialogController::kObjectName);
    auto& panel = panelObject.AddComponent<DialogController>();
    Object& shown = world.CreateObject("DialogPanel", &panelObject);
    shown.SetActive(false);
    panel.dialogPanel = &shown;
    BuildAllButtons();
    StartScene();
    Tap(start);
    Roles().circumspectionShieldDialogSO->wasShowed = true;

    TapButton(*buttons.shield);
    EXPECT_EQ(panel.currentDialogSO, nullptr) << "already shown once";
    TapButton(*buttons.instaHack);
    EXPECT_EQ(panel.currentDialogSO, Roles().instaHackDialogSO);
    // Closed between the uses, so that the next dialog is opened by its own button with no other
    // one in the way.
    panel.TurnOffDialogPanel();
    TapButton(*buttons.nullifier);
    EXPECT_EQ(panel.currentDialogSO, Roles().nullifierDialogSO) << "when armed, not when fired";
    panel.TurnOffDialogPanel();
    test::WoundVirusTo(*gm, 1);  // something to repair
    TapButton(*buttons.repair);
    EXPECT_EQ(panel.currentDialogSO, Roles().runtimeRepairDialogSO);
}

}  // namespace
}  // namespace hb
