#include "survival/SurvivalHideoutManager.h"

#include "core/SingletonRule.h"

namespace hb {

Ref<SurvivalHideoutManager> SurvivalHideoutManager::instance;

void SurvivalHideoutManager::Awake() {
    ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads);
}

int SurvivalHideoutManager::GetCurrencyInVaultValue() const { return currencyInVaultValue; }
int SurvivalHideoutManager::GetFameCount() const { return fameCount; }
int SurvivalHideoutManager::GetEvidenceCount() const { return evidenceCount; }
void SurvivalHideoutManager::SetCurrencyInVaultFromServer(int newValue) { currencyInVaultValue = newValue; }
void SurvivalHideoutManager::SetFameFromServer(int newValue) { fameCount = newValue; }
void SurvivalHideoutManager::SetEvidenceCountFromServer(int newCount) { evidenceCount = newCount; }

}  // namespace hb
