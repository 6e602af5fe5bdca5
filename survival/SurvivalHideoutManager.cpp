/*
 * Keeps the player's vault currency, fame and evidence for the survival mode, in one instance that
 * outlives scene loads. Server values overwrite these fields directly, while a local change of
 * evidence also copies all three into the player record held by SurvivalGameManager.
 */
#include "survival/SurvivalHideoutManager.h"

#include "core/SingletonRule.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

Ref<SurvivalHideoutManager> SurvivalHideoutManager::instance;

void SurvivalHideoutManager::Awake() {
    ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads);
}

int SurvivalHideoutManager::GetCurrencyInVaultValue() const {
    return currencyInVaultValue;
}
int SurvivalHideoutManager::GetFameCount() const {
    return fameCount;
}
int SurvivalHideoutManager::GetEvidenceCount() const {
    return evidenceCount;
}
void SurvivalHideoutManager::SetCurrencyInVaultFromServer(int newValue) {
    // Sets the field alone; the player record keeps its old amount until
    // PersistPlayerCurrencyInVault runs.
    currencyInVaultValue = newValue;
}
void SurvivalHideoutManager::SetFameFromServer(int newValue) {
    fameCount = newValue;
}
void SurvivalHideoutManager::SetEvidenceCountFromServer(int newCount) {
    evidenceCount = newCount;
}

// The loot of a running level is held by the virus, so a defeat resets it there and the vault
// stays untouched.
void SurvivalHideoutManager::RollbackCurrencyOnLose() {
    if (SurvivalVirusManager* virus = SurvivalVirusManager::instance.Get())
        virus->ResetCurrentCurrencyStolenCountOnLevelRestart();
}

void SurvivalHideoutManager::UpdateEvidenceCount(int countToAdd) {
    // Adds to the count, so a negative argument lowers it, with no floor at 0.
    evidenceCount += countToAdd;
    PersistPlayerCurrencyInVault(false);
}

void SurvivalHideoutManager::PersistPlayerCurrencyInVault(bool /*shouldSendToServer*/) {
    SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    // Without a player record there is nowhere to copy to; the values remain in this object.
    if (game == nullptr || !game->playerInfoDTO) return;
    // Changes the record in memory only. The values reach the survival file when that record is
    // next saved, as KeepPendingReport does.
    game->playerInfoDTO->currencyCount = currencyInVaultValue;
    game->playerInfoDTO->evidenceCount = evidenceCount;
    game->playerInfoDTO->fameCount = fameCount;
}

}  // namespace hb
