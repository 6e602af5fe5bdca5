// The level display: health, power, complexity and currency in both game modes, the
// damage jolt, the zoom steps and bounds, and the drag.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameMode.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "play/CameraScaleController.h"
#include "play/CurrencyController.h"
#include "play/DamageEffectController.h"
#include "play/LevelDragController.h"
#include "play/VirusComplexityController.h"
#include "play/VirusHealthController.h"
#include "play/VirusPowerController.h"
#include "scenes/LevelHud.h"
#include "survival/SurvivalVirusManager.h"
#include "support/GameStateSetup.h"

namespace hb {
namespace {

// Counts the click-blocking events the drag raises.
class ClickJournal : public Component {
public:
    std::vector<std::string> seen;
    // Listening begins here, so a frame has to pass after the journal is added before an event is
    // recorded.
    void Start() override {
        EventManager::StartListening(events::kDisableClicks, this, &ClickJournal::Disabled);
        EventManager::StartListening(events::kEnableClicks, this, &ClickJournal::Enabled);
    }
    void Disabled() { seen.emplace_back(events::kDisableClicks); }
    void Enabled() { seen.emplace_back(events::kEnableClicks); }
};

// SetUp leaves the HUD unbuilt, so a test can first set the virus, the wallet or the game mode and
// then call Build, which shows what the HUD reads at its start.
class HudTest : public test::ManagedWorld {
protected:
    Object* panel = nullptr;
    LevelHudParts hud;

    // The container is the panel that the zoom scales and the drag moves. The step runs the
    // controllers' start, after which the texts can be read.
    void Build() {
        panel = &world.CreateObject("LevelContainer");
        hud = LevelHud::Build(world, *panel);
        Step();
    }
    std::string HealthText() const { return hud.health->healthText->text; }
    Slider& Bar() const { return *hud.health->healthBar; }
    std::string PowerText() const { return hud.power->powerValueText->text; }
    std::string ComplexityText() const { return hud.complexity->complexityValueText->text; }
    std::string CurrencyText() const { return hud.currency->currencyCountText->text; }
    SurvivalVirusManager& Survival() { return *SurvivalVirusManager::instance; }
};

// The wound comes before the build, so the HUD has seen no event when it writes 4 of 6 and leaves
// the bar at 6. The heal event then makes the bar follow, though raising it heals nothing: the
// health stays at 4.
TEST_F(HudTest, HealthReadsCurrentOverMaximumWhileTheBarStartsFull) {
    test::TuneVirus(Game(), [](VirusTuning& t) { t.baseHealth = 6; });
    ASSERT_EQ(Game().GetMaxVirusHealth(), 6) << "the starting upgrades add no health";
    test::WoundVirusTo(Game(), 4);
    Build();
    EXPECT_EQ(HealthText(), "4 / 6");
    EXPECT_FLOAT_EQ(Bar().MaxValue(), 6.0f);
    EXPECT_FLOAT_EQ(Bar().Value(), 6.0f);

    EventManager::TriggerEvent(events::kHealVirus);
    EXPECT_FLOAT_EQ(Bar().Value(), 4.0f);
    EXPECT_EQ(HealthText(), "4 / 6");
}

TEST_F(HudTest, DamageShowsTheJoltForAboutHalfASecondAndRedraws) {
    Build();
    const int max = Game().GetMaxVirusHealth();
    test::WoundVirusTo(Game(), max - 2);  // a strike: it raises "dealDamageToVirus"
    ASSERT_TRUE(hud.damageOverlay->IsActiveSelf());
    EXPECT_EQ(HealthText(), std::to_string(max - 2) + " / " + std::to_string(max));
    EXPECT_FLOAT_EQ(Bar().Value(), static_cast<float>(max - 2));

    Material* m = hud.damageOverlay->GetComponent<DamageEffectController>()->GetMaterial();
    ASSERT_NE(m, nullptr);
    bool moved = false;
    for (int i = 0; i < 10; ++i) {  // 0.1 s: the jolt is running
        Step(0.01f);
        // Kept once set, because a single random offset may happen to be 0.
        moved = moved || m->GetVector("_Params").x != 0.0f;
    }
    EXPECT_TRUE(moved);
    StepFor(0.5f, 0.01f);  // 0.6 s in all
    EXPECT_FALSE(hud.damageOverlay->IsActiveSelf());
    EXPECT_EQ(m->GetVector("_Params"), Vec4{});
}

TEST_F(HudTest, NullifierJoltKeepsTheValues) {
    test::WoundVirusTo(Game(), 5);
    Build();
    const std::string before = HealthText();
    // Raised without a strike, so the redraw finds the same health and only the overlay shows.
    EventManager::TriggerEvent(events::kDealDamageToVirus);  // the nullifier takes no health
    EXPECT_TRUE(hud.damageOverlay->IsActiveSelf());
    EXPECT_EQ(HealthText(), before);
}

TEST_F(HudTest, WithoutABarTheTextShowsTheMaximumAtStartAndAfterAPurchase) {
    Object& screen = world.CreateObject("UpgradesHealth");
    auto& text = screen.AddComponent<Text>();
    auto& health = screen.AddComponent<VirusHealthController>();
    health.healthText = &text;
    // The wound makes the current health differ from the maximum, so the text shows which of the
    // two is read. With no bar set it must be the maximum.
    test::WoundVirusTo(Game(), 2);
    Step();
    EXPECT_EQ(text.text, std::to_string(Game().GetMaxVirusHealth()));
    EventManager::TriggerEvent(events::kSomeAbilityPurchased);
    EXPECT_EQ(text.text, std::to_string(Game().GetMaxVirusHealth()));
}

TEST_F(HudTest, VampiresLowerThePowerByOneEachButNeverBelowOne) {
    // Adds the difference to whatever the base power is, so the cases start from 3.
    Game().UpdateBonusPowerCount(3 - Game().Virus().BasePower());  // a reward: its recompute clears the modifier
    ASSERT_EQ(Game().Virus().BasePower(), 3);
    ASSERT_EQ(Game().GetBonusVirusPowerValue(), 0);
    Build();
    EXPECT_EQ(PowerText(), "3");
    struct Case {
        std::string_view event;
        const char* shown;
        int bonus;
    };
    // The bonus keeps falling after the text has reached its floor: 3 - 3 is 0 but reads 1. Were
    // the bonus held at the floor too, the first disconnect would already show 2 instead of 1.
    const Case cases[] = {
        {events::kVampireConnected, "2", -1},    {events::kVampireConnected, "1", -2},
        {events::kVampireConnected, "1", -3},    {events::kVampireDisconnected, "1", -2},
        {events::kVampireDisconnected, "2", -1},
    };
    for (const Case& c : cases) {
        EventManager::TriggerEvent(c.event);
        EXPECT_EQ(PowerText(), c.shown) << c.event;
        EXPECT_EQ(Game().GetBonusVirusPowerValue(), c.bonus) << c.event;
    }
    EXPECT_EQ(Game().GetPlayerVirusPower(), 2);  // the hack steps use the same sum
}

TEST_F(HudTest, SurvivalModeReadsTheSurvivalVirus) {
    Game().UpdateCryptoCurrencyCount(500, /*shouldPersist=*/false);  // the story's wallet, not shown here
    Game().SetGameModeToSurvival();
    // A survival virus unlike the story's (9 / 4 / 3 on the base numbers), struck and with
    // coins stolen in the last level.
    Survival().SetPermanentBonuses({.health = 5, .power = 2, .complexity = 2});
    // Puts the bonuses into the virus. It runs before the strike and the theft, so both are in
    // place when Build starts the HUD, whose own recompute must clear the 12 coins.
    Survival().RecomputeVirusParams();
    Survival().DealDamageToVirus(2, false);
    Survival().UpdateVirusCurrencyStolenCount(12);
    Build();
    // The start recomputes the survival virus from its abilities; read what it holds now.
    const int max = Survival().GetMaxVirusHealth(), cur = Survival().GetCurrentVirusHealth();
    EXPECT_EQ(HealthText(), std::to_string(cur) + " / " + std::to_string(max));
    // The survival text has a floor of 2, where the story's is 1.
    EXPECT_EQ(PowerText(),
              std::to_string(std::max(2, Survival().Virus().BasePower() + Survival().GetBonusVirusPowerValue())));
    EXPECT_EQ(ComplexityText(), std::to_string(Survival().GetPlayerVirusComplexity()));
    // The recomputation also cleared the stolen count: the level starts with nothing stolen.
    EXPECT_EQ(Survival().GetCurrentCurrencyValue(), 0);
    EXPECT_EQ(CurrencyText(), "0");

    // The event names no virus; the game mode decides, so only the survival bonus drops.
    EventManager::TriggerEvent(events::kVampireConnected);
    EXPECT_EQ(Survival().GetBonusVirusPowerValue(), -1);
    EXPECT_EQ(Game().GetBonusVirusPowerValue(), 0);

    // This update raises the change event, so the text follows at once without a step.
    Survival().UpdateVirusCurrencyStolenCount(30);
    EXPECT_EQ(CurrencyText(), "30");
    Survival().ResetCurrentCurrencyStolenCountOnLevelRestart();  // raises nothing
    Step();  // survival follows its event only
    EXPECT_EQ(CurrencyText(), "30");
    EventManager::TriggerEvent(events::kSurvivalCurrencyCountChanged);
    EXPECT_EQ(CurrencyText(), "0");
}

TEST_F(HudTest, StoryCurrencyFollowsTheTotalWithinOneFrame) {
    // Being 17 over the storage gives the rollback something to cut, and the cut is then exactly
    // 17.
    Game().UpdateCryptoCurrencyCount(Game().GetCurrencyStorage() + 17, /*shouldPersist=*/false);
    Build();
    const int earned = Game().GetCurrentCurrencyVaule();
    EXPECT_EQ(CurrencyText(), std::to_string(earned));
    Game().RollbackPlayerCurrencyOnLose();  // a defeat cuts the wallet to its storage: no event
    ASSERT_EQ(Game().GetCurrentCurrencyVaule(), earned - 17);
    // The story text reads the wallet each frame, so one step is enough where survival would keep
    // the old number.
    Step();
    EXPECT_EQ(CurrencyText(), std::to_string(Game().GetCurrentCurrencyVaule()));
    EXPECT_EQ(ComplexityText(), std::to_string(Game().GetPlayerVirusComplexity()));
}

TEST_F(HudTest, ZoomStepsBetweenHalfAndOneAndAHalfAndIsKeptForTheNextLevel) {
    // The zoom is kept in the game manager, so it is set to a known value before the HUD reads it.
    Game().SetScaleCoef(1.0f);
    Build();
    CameraScaleController& zoom = *hud.zoom;
    auto scale = [&] { return panel->GetTransform().localScale.x; };
    float expected = 1.0f;
    for (int i = 0; i < 5; ++i) {
        zoom.IncreaseScale();
        // The same float additions as the controller's, rounding included, so the scales can be
        // compared exactly.
        expected += 0.1f;
        EXPECT_EQ(scale(), expected);
    }
    EXPECT_NEAR(scale(), 1.5f, 1e-6f);
    zoom.IncreaseScale();  // 1.6000001: refused
    EXPECT_EQ(scale(), expected);
    EXPECT_EQ(Game().GetScaleCoeff(), expected);

    // Ten steps lead from 1.5 to 0.5; the other ten are refused and must change nothing.
    for (int i = 0; i < 20; ++i) zoom.DecreaseScale();
    EXPECT_NEAR(scale(), 0.5f, 1e-6f);
    EXPECT_GE(scale() - 0.1f, 0.39f);  // the next step, 0.39999992 or so, is below the bound
    EXPECT_LT(scale() - 0.1f, 0.4f);
    EXPECT_EQ(panel->GetTransform().localScale.y, scale());

    // A new level opens at the zoom last chosen.
    const float kept = Game().GetScaleCoeff();
    Object& nextPanel = world.CreateObject("NextLevel");
    auto& next = world.CreateObject("NextHud").AddComponent<CameraScaleController>();
    // Set before the step, because the controller scales its panel when it starts.
    next.nodesPanel = &nextPanel;
    Step();
    EXPECT_EQ(nextPanel.GetTransform().localScale.x, kept);
}

TEST_F(HudTest, DraggingPansTheNodesAndMovesTheBackdropAgainstItWhileClicksAreOff) {
    ui::InstallUiRaycaster(world);
    Build();
    auto& journal = world.CreateObject("Journal").AddComponent<ClickJournal>();
    Step();
    const Vec2 backdropStart = hud.backdrop->GetComponent<UiRect>()->position;
    Input& input = world.GetInput();
    const Vec2 start{960.0f, 700.0f};
    input.PushPointerDown(0, start);
    // The press and the moves get a frame each, so the drag begins and then moves as separate
    // events.
    Step();
    input.PushPointerMove(0, start + Vec2{40.0f, 0.0f});  // past the threshold: the drag begins
    Step();
    ASSERT_EQ(journal.seen, std::vector<std::string>{std::string(events::kDisableClicks)});
    // Measured only after the drag has begun, so the 40 pixels that crossed the threshold do not
    // count.
    const Vec3 before = panel->GetTransform().localPosition;
    const Vec2 backdropBefore = hud.backdrop->GetComponent<UiRect>()->position;
    input.PushPointerMove(0, start + Vec2{140.0f, -50.0f});  // 100 right, 50 up on the screen
    Step();
    const Vec3 after = panel->GetTransform().localPosition;
    // The nodes move 0.009 world units per pixel: 100 pixels right is 0.9, and 50 up is 0.45.
    EXPECT_FLOAT_EQ(after.x - before.x, 100.0f * 0.009f);
    EXPECT_FLOAT_EQ(after.y - before.y, 50.0f * 0.009f);  // the world's y is up: the nodes follow the finger
    const Vec2 backdropAfter = hud.backdrop->GetComponent<UiRect>()->position;
    // The backdrop moves a tenth of the pointer's way in the opposite direction: 100 gives -10 and
    // -50 gives 5.
    EXPECT_FLOAT_EQ(backdropAfter.x - backdropBefore.x, -10.0f);
    EXPECT_FLOAT_EQ(backdropAfter.y - backdropBefore.y, 5.0f);  // canvas y is down: against the drag
    input.PushPointerUp(0, start + Vec2{140.0f, -50.0f});
    Step();
    // The release must raise the enabling event last, or clicks would stay off after the drag.
    EXPECT_EQ(journal.seen.back(), events::kEnableClicks);
    EXPECT_NE(backdropStart, backdropAfter);
}

}  // namespace
}  // namespace hb
