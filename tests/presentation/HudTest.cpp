// The level display: health, power, complexity and currency in both game modes, the
// damage jolt, the zoom steps and bounds, the drag and the free area it keeps to.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "PresentationFixture.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameMode.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "engine/ui/UiRect.h"
#include "play/BoardView.h"
#include "play/CameraScaleController.h"
#include "play/CurrencyController.h"
#include "play/DamageEffectController.h"
#include "play/LevelDragController.h"
#include "play/Node.h"
#include "play/VirusComplexityController.h"
#include "play/VirusHealthController.h"
#include "play/VirusPowerController.h"
#include "scenes/LevelHud.h"
#include "shell/RefusedTapFlash.h"
#include "support/GameStateSetup.h"
#include "survival/SurvivalVirusManager.h"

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
    Game().UpdateBonusPowerCount(3 -
                                 Game().Virus().BasePower());  // a reward: its recompute clears the modifier
    ASSERT_EQ(Game().Virus().BasePower(), 3);
    ASSERT_EQ(Game().GetBonusVirusPowerValue(), 0);
    Build();
    EXPECT_EQ(PowerText(), "3");
    struct Case {
        std::string_view event;
        const char* shown;
        int bonus;
    };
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
    Survival().RecomputeVirusParams();
    Survival().DealDamageToVirus(2, false);
    Survival().UpdateVirusCurrencyStolenCount(12);
    Build();
    // The start recomputes the survival virus from its abilities; read what it holds now.
    const int max = Survival().GetMaxVirusHealth(), cur = Survival().GetCurrentVirusHealth();
    EXPECT_EQ(HealthText(), std::to_string(cur) + " / " + std::to_string(max));
    EXPECT_EQ(PowerText(), std::to_string(std::max(
                               2, Survival().Virus().BasePower() + Survival().GetBonusVirusPowerValue())));
    EXPECT_EQ(ComplexityText(), std::to_string(Survival().GetPlayerVirusComplexity()));
    // The recomputation also cleared the stolen count: the level starts with nothing stolen.
    EXPECT_EQ(Survival().GetCurrentCurrencyValue(), 0);
    EXPECT_EQ(CurrencyText(), "0");

    EventManager::TriggerEvent(events::kVampireConnected);
    EXPECT_EQ(Survival().GetBonusVirusPowerValue(), -1);
    EXPECT_EQ(Game().GetBonusVirusPowerValue(), 0);

    Survival().UpdateVirusCurrencyStolenCount(30);
    EXPECT_EQ(CurrencyText(), "30");
    Survival().ResetCurrentCurrencyStolenCountOnLevelRestart();  // raises nothing
    Step();                                                      // survival follows its event only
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

TEST_F(HudTest, AtTheLevelsOpeningAndZoomingOutTheWholeNetworkFillsTheFreeArea) {
    Game().SetScaleCoef(1.0f);
    Build();
    for (const Vec3 at : {Vec3{-20.0f, -6.0f, 0.0f}, Vec3{14.0f, 9.0f, 0.0f}})
        world.CreateObject("Node", panel).AddComponent<Node>().GetObject().SetLocalPosition(at);
    Step();
    const float fit = *hud.view->FitScale();
    ASSERT_LT(fit, 0.8f);
    auto scale = [&] { return panel->GetTransform().localScale.x; };
    EXPECT_FLOAT_EQ(scale(), fit);  // opened at the fitting zoom, not at the one kept from the last level
    EXPECT_FLOAT_EQ(Game().GetScaleCoeff(), fit);
    auto fillsTheFreeArea = [&] {
        const BoardView::Area free = *hud.view->FreeArea(), board = *hud.view->Board();
        EXPECT_GE(board.min.x, free.min.x - 1e-3f);
        EXPECT_LE(board.max.x, free.max.x + 1e-3f);
        EXPECT_GE(board.min.y, free.min.y - 1e-3f);
        EXPECT_LE(board.max.y, free.max.y + 1e-3f);
        EXPECT_NEAR(std::max(board.Size().x / free.Size().x, board.Size().y / free.Size().y), 1.0f, 1e-3f);
    };
    fillsTheFreeArea();

    // In by steps of 0.1, the last one stopping at 1.5, then out again: every step 0.1,
    // the last one stopping at the fitting zoom, and no step beyond it.
    int steps = 0;
    for (float last = 0.0f; last != scale(); ++steps) {
        last = scale();
        hud.zoom->IncreaseScale();
    }
    EXPECT_FLOAT_EQ(scale(), CameraScaleController::kLargestScale);
    std::vector<float> out;
    for (int i = 0; i < 30; ++i) {
        const float before = scale();
        hud.zoom->DecreaseScale();
        if (scale() == before) break;
        out.push_back(scale());
    }
    ASSERT_FALSE(out.empty());
    EXPECT_FLOAT_EQ(out.back(), fit);
    for (size_t i = 1; i + 1 < out.size(); ++i) EXPECT_NEAR(out[i - 1] - out[i], 0.1f, 1e-5f);
    fillsTheFreeArea();

    // The button of a refused step answers with the refusal flash; a step taken does not.
    auto* outFlash = hud.zoomOut->GetComponent<RefusedTapFlash>();
    auto* inFlash = hud.zoomIn->GetComponent<RefusedTapFlash>();
    ASSERT_TRUE(outFlash && inFlash);
    hud.zoomOut->GetComponent<Button>()->Click();
    EXPECT_FLOAT_EQ(scale(), fit);
    EXPECT_TRUE(outFlash->IsFlashing());
    hud.zoomIn->GetComponent<Button>()->Click();
    EXPECT_GT(scale(), fit);
    EXPECT_FALSE(inFlash->IsFlashing());
    StepFor(RefusedTapFlash::kSeconds + 0.1f);
    EXPECT_FALSE(outFlash->IsFlashing());
}

TEST_F(HudTest, TheNetworkFollowsTheFingerOneToOneAtAnyZoomAndTheBackdropMovesAgainstIt) {
    ui::InstallUiRaycaster(world);
    Build();
    // A network far larger than the screen, so that nothing holds the pan back.
    for (const Vec3 at : {Vec3{-100.0f, -60.0f, 0.0f}, Vec3{100.0f, 60.0f, 0.0f}})
        world.CreateObject("Node", panel).AddComponent<Node>().GetObject().SetLocalPosition(at);
    auto& journal = world.CreateObject("Journal").AddComponent<ClickJournal>();
    Step();
    ASSERT_TRUE(hud.view->IsReady());
    Camera& eye = *Camera::Main(world);
    Input& input = world.GetInput();
    for (const float zoom : {1.0f, 1.5f, 0.5f}) {
        SCOPED_TRACE(zoom);
        hud.zoom->ChangeScale({zoom, zoom, zoom});
        journal.seen.clear();
        const Vec2 backdropBefore = hud.backdrop->GetComponent<UiRect>()->position;
        const Vec2 before = eye.WorldToScreen(panel->GetWorldPosition());
        const Vec2 press{960.0f, 700.0f};
        input.PushPointerDown(0, press);
        Step();
        input.PushPointerMove(0, press + Vec2{40.0f, 0.0f});  // past the threshold: the drag begins
        Step();
        ASSERT_EQ(journal.seen, std::vector<std::string>{std::string(events::kDisableClicks)});
        input.PushPointerMove(0, press + Vec2{140.0f, -50.0f});  // 140 right, 50 up on the screen
        Step();
        const Vec2 after = eye.WorldToScreen(panel->GetWorldPosition());
        EXPECT_NEAR(after.x - before.x, 140.0f, 0.01f);  // the pixels before the drag began included
        EXPECT_NEAR(after.y - before.y, -50.0f, 0.01f);
        const Vec2 backdropAfter = hud.backdrop->GetComponent<UiRect>()->position;
        EXPECT_NEAR(backdropAfter.x - backdropBefore.x, -14.0f, 0.01f);
        EXPECT_NEAR(backdropAfter.y - backdropBefore.y, 5.0f, 0.01f);  // canvas y is down: against the drag
        input.PushPointerUp(0, press + Vec2{150.0f, -50.0f});  // the last movement comes with the release
        Step();
        EXPECT_NEAR(eye.WorldToScreen(panel->GetWorldPosition()).x - before.x, 150.0f, 0.01f);
        EXPECT_EQ(journal.seen.back(), events::kEnableClicks);
    }
}

TEST_F(HudTest, APanStopsWhereTheNetworkWouldLeaveTheFreeArea) {
    ui::InstallUiRaycaster(world);
    Build();
    struct Case {
        const char* name;
        float halfWidth;  // of the network, in panel units
        bool fitsAtZoom1;
    };
    for (const Case c : {Case{"small", 3.0f, true}, Case{"large", 60.0f, false}}) {
        SCOPED_TRACE(c.name);
        for (Object* child : std::vector<Object*>(panel->GetChildren())) world.Destroy(*child);
        Step();
        for (const Vec3 at : {Vec3{-c.halfWidth, 0.0f, 0.0f}, Vec3{c.halfWidth, 2.0f, 0.0f}})
            world.CreateObject("Node", panel).AddComponent<Node>().GetObject().SetLocalPosition(at);
        hud.zoom->ChangeScale({1.0f, 1.0f, 1.0f});
        hud.view->Centre();
        for (const Vec2 drag :
             {Vec2{5000.0f, 0.0f}, Vec2{-5000.0f, 0.0f}, Vec2{0.0f, 5000.0f}, Vec2{0.0f, -5000.0f}}) {
            hud.drag->MoveNodes({drag.x, drag.y, 0.0f});
            const BoardView::Area free = *hud.view->FreeArea();
            const BoardView::Area board = *hud.view->Board();
            constexpr float kSlack = 1e-3f;
            for (const auto& [lo, hi, from, to] :
                 {std::tuple{board.min.x, board.max.x, free.min.x, free.max.x},
                  std::tuple{board.min.y, board.max.y, free.min.y, free.max.y}}) {
                if (hi - lo <= to - from) {  // a network smaller than the free area stays inside it
                    EXPECT_GE(lo, from - kSlack);
                    EXPECT_LE(hi, to + kSlack);
                } else {  // a larger one keeps it covered
                    EXPECT_LE(lo, from + kSlack);
                    EXPECT_GE(hi, to - kSlack);
                }
            }
            EXPECT_EQ(board.Size().x <= free.Size().x, c.fitsAtZoom1);
        }
    }
}

}  // namespace
}  // namespace hb
