// The survival half of UpgradesManager: buying the next level of the selected survival
// ability through the game server, which keeps the levels and charges the vault.

#include "abilities/UpgradesManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Object.h"
#include "engine/base/Log.h"
#include "persistence/SurvivalAbilitySO.h"
#include "survival/RequestsController.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

int UpgradesManager::SurvivalUpgradePrice(const SurvivalAbilitySO& ability) {
    return ability.currencyCost * (ability.level + 1);
}

void UpgradesManager::TryToPurchaseASurvivalUpgrade() {
    SurvivalAbilitySO* ability = selectedSurvivalAbility;
    if (ability == nullptr) {
        // Nothing selected: the button is released as after a refusal.
        EventManager::TriggerEvent(events::kServerRequestSuccess);
        return;
    }
    const int level = ability->level;
    // The vault must hold what the server will charge for the next level.
    const int required = SurvivalUpgradePrice(*ability);
    const SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get();
    if (hideout == nullptr || hideout->GetCurrencyInVaultValue() < required) {
        Log::Info("Not enough currency in the vault for survival ability " + std::to_string(ability->id));
        EventManager::TriggerEvent(events::kServerRequestSuccess);
        return;
    }
    RequestsController* requests = GetObject().GetComponent<RequestsController>();
    if (!requests) requests = &GetObject().AddComponent<RequestsController>();
    requests->SendPurchaseAbilityData(ability->id, level + 1);
    if (SurvivalVirusManager* virus = SurvivalVirusManager::instance.Get()) virus->RecomputeVirusParams();
}

}  // namespace hb
