/*
 * Offers one repair per level: TakesTap is the single condition that both the click and the
 * refused-tap answer rely on.
 */
#include "abilities/RuntimeRepairController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"

namespace hb {

void RuntimeRepairController::Start() {
    const GameManager* game = GameManager::instance.Get();
    // A missing GameManager counts as not being in survival mode, so a bought upgrade still
    // unlocks.
    if (IsPurchased() && !(game && game->IsInSurvivalMode())) ShowUnlocked();
    AttachToButton();
}

bool RuntimeRepairController::TakesTap() const {
    const GameManager* game = GameManager::instance.Get();
    return isAvailable && game && game->GetMissedVirusHealth() > 0;
}

void RuntimeRepairController::TaskOnClick() {
    // Tested before the event, so a refused tap leaves isAvailable true.
    if (!TakesTap()) return;
    EventManager::TriggerEvent(events::kRuntimeRepairAbilityUsed);
    SetDisabledFill(1.0f);
    isAvailable = false;
    ReportUse();
}

}  // namespace hb
