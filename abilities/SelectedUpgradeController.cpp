/*
 * Switches the purchase button on or off for the selected upgrade. Selection and purchase events
 * share one handler, which asks UpgradesManager for the selection and applies CanPurchase to it.
 */
#include "abilities/SelectedUpgradeController.h"

#include "abilities/UpgradesManager.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/ui/Button.h"
#include "persistence/AbilitySO.h"

namespace hb {

void SelectedUpgradeController::Start() {
    EventManager::StartListening(events::kAbilityUpgradeSelected, this,
                                 &SelectedUpgradeController::onAbilityUpgradeSelected);
    EventManager::StartListening(events::kSomeAbilityPurchased, this,
                                 &SelectedUpgradeController::onAbilityUpgradeSelected);
}

bool SelectedUpgradeController::CanPurchase(const AbilitySO* ability) {
    const GameManager* game = GameManager::instance.Get();
    if (game == nullptr) return false;
    // Survival mode skips the sale, ownership and act checks below.
    if (game->IsInSurvivalMode()) return true;
    // The act limit is inclusive: a restriction of 2 passes once act 2 is available. Price plays
    // no part here, so an upgrade the player can't afford still leaves the button pressable.
    return ability != nullptr && ability->isAvailableForPurchase && !ability->isPurchased &&
           game->getAvailableAct() >= ability->actRestriction;
}

void SelectedUpgradeController::onAbilityUpgradeSelected() {
    Button* button = upgradeButton.Get();
    if (button == nullptr) return;
    const UpgradesManager* manager = UpgradesManager::instance.Get();
    button->interactable = CanPurchase(manager ? manager->GetSelectedUpgrade() : nullptr);
}

}  // namespace hb
