#include "survival/SurvivalVirusManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/SingletonRule.h"

namespace hb {

Ref<SurvivalVirusManager> SurvivalVirusManager::instance;

void SurvivalVirusManager::Awake() {
    // The virus values are recomputed from the survival abilities here once those exist.
    ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads);
}

int SurvivalVirusManager::GetCurrentCurrencyValue() const { return currentCurrencyStolenCount; }

void SurvivalVirusManager::UpdateVirusCurrencyStolenCount(int valueToAdd) {
    currentCurrencyStolenCount += valueToAdd;
    EventManager::TriggerEvent(events::kSurvivalCurrencyCountChanged);
}

void SurvivalVirusManager::ResetCurrentCurrencyStolenCountOnLevelRestart() { currentCurrencyStolenCount = 0; }

}  // namespace hb
