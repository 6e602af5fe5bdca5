#include "survival/SurvivalGameManager.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/InterfaceSlot.h"
#include "core/SingletonRule.h"
#include "engine/Log.h"
#include "persistence/PersistanceHelper.h"

namespace hb {

Ref<SurvivalGameManager> SurvivalGameManager::instance;

void SurvivalGameManager::Awake() {
    if (!ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads)) return;
    InterfaceSlot<SurvivalLevelEnd>::Register(*this, *this);
    ReadPersistedPlayerInfo();
    // The three start-up requests to the game server (player, abilities, top ten) are
    // sent from here once the server client sits on this object.
}

SurvivalLevelSO* SurvivalGameManager::GetCurrentLevel() const { return currentLevel; }
Guid SurvivalGameManager::GetCurrentLevelGuid() const { return currentLevelGuid; }

void SurvivalGameManager::SetCurrentLevel(SurvivalLevelSO* newCurrentLevel, const Guid& newGuid) {
    currentLevel = newCurrentLevel;
    currentLevelGuid = newGuid;
    EventManager::TriggerEvent(events::kSurvivalLevelOnMapSelected);
}

Guid SurvivalGameManager::GetLastClickedNode() const { return lastClickedNode; }
void SurvivalGameManager::SetLastClickedNode(const Guid& newLastClickedNode) { lastClickedNode = newLastClickedNode; }
SurvivalLevelSO* SurvivalGameManager::GetHideoutLevelBlueprint() const { return hideoutLevelSO; }
SurvivalLevelSO* SurvivalGameManager::GetCorporateLevelBlueprint() const { return corporateLevelSO; }
void SurvivalGameManager::MakeHideoutLevelACurrentLevel() { currentLevel = hideoutLevelSO; }
void SurvivalGameManager::MakeCorporateLevelACurrentLevel() { currentLevel = corporateLevelSO; }

void SurvivalGameManager::CompleteLevel(bool isVictory) {
    Log::Info(std::string("Survival level complete, victory: ") + (isVictory ? "True" : "False"));
}

void SurvivalGameManager::SetPlayerInfo(const SurvivalPlayerInfoDTO& playerInfo) {
    playerInfoDTO = playerInfo;
    Log::Info("playerInfo set: " + std::to_string(playerInfo.id));
}

const std::optional<SurvivalPlayerInfoDTO>& SurvivalGameManager::GetPlayerInfo() const { return playerInfoDTO; }
int SurvivalGameManager::GetPlayerInfoId() const { return playerInfoDTO ? playerInfoDTO->id : -1; }
void SurvivalGameManager::ReadPersistedPlayerInfo() { PersistanceHelper::ReadSurvivalPlayerInfo(); }

SurvivalAbilitiesListSO* SurvivalGameManager::GetAllAbilitiesSO() const { return allAbilitiesSO; }
const std::vector<SurvivalAbilityDTO>& SurvivalGameManager::GetAllAbilities() const { return abilitiesListDTO; }
void SurvivalGameManager::SetAllAbilities(std::vector<SurvivalAbilityDTO> newAbilitiesList) {
    abilitiesListDTO = std::move(newAbilitiesList);
}
void SurvivalGameManager::SetTop10Players(std::vector<ServerSurvivalPlayerInfoDTO> newTopTen) {
    topTenPlayers = std::move(newTopTen);
}
const std::optional<ServerSurvivalPlayerInfoDTO>& SurvivalGameManager::GetLastEnemyPlayerInfo() const {
    return enemyFromServer;
}

}  // namespace hb
