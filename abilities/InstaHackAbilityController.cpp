/*
 * Spends the insta-hack button on its first accepted tap and shows the charges that follow. The
 * tap raises an event that this same controller listens to; its handler has GameManager set up the
 * charges, and later value events redraw the counter.
 */
#include "abilities/InstaHackAbilityController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/ui/Text.h"

namespace hb {

void InstaHackAbilityController::Start() {
    const GameManager* game = GameManager::instance.Get();
    // With no game state the mode counts as not survival, so a bought upgrade still unlocks.
    if (IsPurchased() && !(game && game->IsInSurvivalMode())) ShowUnlocked();
    EventManager::StartListening(events::kInstaHackAbilityUsed, this,
                                 &InstaHackAbilityController::onInstaHackAbilityUsed);
    EventManager::StartListening(events::kInstaHackValueDecreased, this,
                                 &InstaHackAbilityController::onInstaHackValueChange);
    AttachToButton();
}

void InstaHackAbilityController::TaskOnClick() {
    if (!isAvailable) return;
    EventManager::TriggerEvent(events::kInstaHackAbilityUsed);
    SetDisabledFill(1.0f);
    isAvailable = false;
    ReportUse();
}

void InstaHackAbilityController::onInstaHackAbilityUsed() {
    if (GameManager* game = GameManager::instance.Get()) game->InitializeInstaHack();
}

void InstaHackAbilityController::onInstaHackValueChange() {
    const GameManager* game = GameManager::instance.Get();
    const int charges = game ? game->GetInstaHackValue() : 0;
    // At 0 charges the text is emptied rather than showing "0".
    if (Text* steps = stepsText.Get()) steps->text = charges > 0 ? std::to_string(charges) : std::string();
}

}  // namespace hb
