#include "abilities/UpgradesManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/SingletonRule.h"

namespace hb {

Ref<UpgradesManager> UpgradesManager::instance;

void UpgradesManager::Awake() {
    ClaimInstance(instance, *this, SceneLifetime::OneScene);
}

void UpgradesManager::SetSelectedUpgrade(AbilitySO* ability) {
    selectedAbility = ability;
    EventManager::TriggerEvent(events::kAbilityUpgradeSelected);
}

AbilitySO* UpgradesManager::GetSelectedUpgrade() const { return selectedAbility; }

void UpgradesManager::SetSelectedSurvivalUpgrade(SurvivalAbilitySO* ability) {
    selectedSurvivalAbility = ability;
    EventManager::TriggerEvent(events::kSurvivalAbilityUpgradeSelected);
}

SurvivalAbilitySO* UpgradesManager::GetSelectedSurvivalUpgrade() const { return selectedSurvivalAbility; }

}  // namespace hb
