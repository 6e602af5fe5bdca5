/*
 * Spends the shield button on its first accepted tap and shows the charges left. The tap raises
 * the use event, this controller's own handler for it has GameManager set up the shield, and each
 * decrease event rereads the value for the counter.
 */
#include "abilities/ShieldAbilityController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/ui/Text.h"

namespace hb {

namespace {

bool InSurvival() {
    return GameManager::instance && GameManager::instance->IsInSurvivalMode();
}

/// Charges left, or nothing once they are gone.
std::string ChargesText(int charges) {
    return charges > 0 ? std::to_string(charges) : std::string();
}

}  // namespace

void ShieldAbilityController::Start() {
    // In survival mode ShowUnlocked is skipped even for a bought upgrade, so the button keeps its
    // initial look.
    if (IsPurchased() && !InSurvival()) ShowUnlocked();
    EventManager::StartListening(events::kCircumspectionShieldAbilityUsed, this,
                                 &ShieldAbilityController::onShieldAbilityUsed);
    EventManager::StartListening(events::kCircumspectionShieldDecreased, this,
                                 &ShieldAbilityController::onShieldValueChange);
    AttachToButton();
}

void ShieldAbilityController::TaskOnClick() {
    if (!isAvailable) return;
    EventManager::TriggerEvent(events::kCircumspectionShieldAbilityUsed);
    SetDisabledFill(1.0f);
    // Never set back to true in this class, which makes the ability usable once per controller.
    isAvailable = false;
    ReportUse();
}

void ShieldAbilityController::onShieldAbilityUsed() {
    if (GameManager* game = GameManager::instance.Get()) game->InitializeCircumspectionShield();
}

void ShieldAbilityController::onShieldValueChange() {
    const GameManager* game = GameManager::instance.Get();
    // The value is read from GameManager each time, not counted here; without one it is taken as 0
    // and the text empties.
    if (Text* steps = stepsText.Get())
        steps->text = ChargesText(game ? game->GetCircumspectionShieldValue() : 0);
}

}  // namespace hb
