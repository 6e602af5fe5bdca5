/*
 * Runs the button through a cycle of ready, armed, recharging and ready again. TaskOnClick arms
 * it, onAbilityUsed starts the countdown, and onNodeConnected counts it down until UnlockAbility
 * resets everything. isAvailable blocks a second tap from arming until the recharge ends, while
 * shouldStartCharging tells recharging from merely armed.
 */
#include "abilities/BlindNullifierController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/ui/Text.h"
#include "persistence/LevelSO.h"

namespace hb {

void BlindNullifierController::Start() {
    const GameManager* game = GameManager::instance.Get();
    const LevelSO* level = game ? game->getCurrentLevel() : nullptr;
    // Without a level, or in another act, the default of 7 steps stays.
    if (level != nullptr && level->actId == 2) maxStepsTillCharge = kStepsAct2;
    if (level != nullptr && level->actId == 3) maxStepsTillCharge = kStepsAct3;
    if (IsPurchased()) UnlockAbility();
    AttachToButton();
    EventManager::StartListening(events::kNodeConnected, this, &BlindNullifierController::onNodeConnected);
    EventManager::StartListening(events::kBlindNullifierAbilityUsed, this,
                                 &BlindNullifierController::onAbilityUsed);
}

void BlindNullifierController::TaskOnClick() {
    if (!isAvailable) return;
    if (GameManager* game = GameManager::instance.Get()) game->SelectBlindNullifier();
    if (Object* ready = readyOverlay.Get()) ready->SetActive(true);
    // Cleared before the event goes out, so listeners already find the button taken.
    isAvailable = false;
    EventManager::TriggerEvent(events::kOnNullifierSelected);
}

void BlindNullifierController::UnlockAbility() {
    ShowUnlocked();
    isAvailable = true;
    SetDisabledFill(0.0f);
    shouldStartCharging = false;
    stepsTillCharge = 0;
    ShowSteps();
}

void BlindNullifierController::onAbilityUsed() {
    SetDisabledFill(1.0f);
    if (Object* ready = readyOverlay.Get()) ready->SetActive(false);
    shouldStartCharging = true;
    stepsTillCharge = maxStepsTillCharge;
    ShowSteps();
    ReportUse();
}

void BlindNullifierController::onNodeConnected() {
    // Connections made while the button is ready or armed do not count towards a recharge.
    if (!shouldStartCharging) return;
    --stepsTillCharge;
    if (stepsTillCharge <= 0) {
        UnlockAbility();
        return;
    }
    // The fill is the share still to wait: with 7 steps, the first connection leaves 6/7, and the
    // seventh goes to UnlockAbility instead.
    SetDisabledFill(static_cast<float>(stepsTillCharge) / static_cast<float>(maxStepsTillCharge));
    ShowSteps();
}

void BlindNullifierController::ShowSteps() {
    if (Text* steps = stepsText.Get())
        steps->text =
            shouldStartCharging && stepsTillCharge > 0 ? std::to_string(stepsTillCharge) : std::string();
}

}  // namespace hb
