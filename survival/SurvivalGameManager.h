#pragma once
// SurvivalGameManager: the survival run. The player's record on the game server, the
// level chosen on the survival map, the hideout and corporate blueprints, the last
// enemy, the top ten and the server's ability catalogue. One instance for the whole run.

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Guid.h"
#include "engine/Ref.h"
#include "net/ServerSurvivalPlayerInfoDTO.h"
#include "net/SurvivalAbilityDTO.h"
#include "persistence/SurvivalPlayerInfoDTO.h"

namespace hb {

struct SurvivalAbilitiesListSO;
struct SurvivalLevelSO;

class SurvivalGameManager : public Component {
public:
    static Ref<SurvivalGameManager> instance;

    SurvivalLevelSO* hideoutLevelSO = nullptr;    ///< set by the template; rebuilt from an enemy's abilities
    SurvivalLevelSO* corporateLevelSO = nullptr;  ///< set by the template
    SurvivalLevelSO* currentLevel = nullptr;      ///< the level to play next; none until chosen
    Guid currentLevelGuid;                        ///< the survival map entry that chose `currentLevel`
    std::optional<SurvivalPlayerInfoDTO> playerInfoDTO;  ///< none until read from the file or registered
    SurvivalAbilitiesListSO* allAbilitiesSO = nullptr;   ///< set by the template
    std::vector<SurvivalAbilityDTO> abilitiesListDTO;    ///< the catalogue last received from the server
    std::vector<ServerSurvivalPlayerInfoDTO> topTenPlayers;
    std::optional<ServerSurvivalPlayerInfoDTO> enemyFromServer;
    Guid lastClickedNode;

    /// Singleton rule (survives scene loads), then, for the instance, reads the survival
    /// player file.
    void Awake() override;

    SurvivalLevelSO* GetCurrentLevel() const;
    Guid GetCurrentLevelGuid() const;
    /// Stores both and raises "SurvivalLevelOnMapSelected".
    void SetCurrentLevel(SurvivalLevelSO* newCurrentLevel, const Guid& newGuid);
    Guid GetLastClickedNode() const;
    void SetLastClickedNode(const Guid& newLastClickedNode);
    SurvivalLevelSO* GetHideoutLevelBlueprint() const;
    SurvivalLevelSO* GetCorporateLevelBlueprint() const;
    /// The blueprint becomes `currentLevel`; the GUID is kept.
    void MakeHideoutLevelACurrentLevel();
    void MakeCorporateLevelACurrentLevel();

    /// End of a survival level. For now it records the outcome in the log; the level-end
    /// events and the report to the server come with the survival mode.
    void CompleteLevel(bool isVictory);

    /// Stores the record; logs "playerInfo set: " and its id.
    void SetPlayerInfo(const SurvivalPlayerInfoDTO& playerInfo);
    const std::optional<SurvivalPlayerInfoDTO>& GetPlayerInfo() const;
    /// The record's id, or -1 without a record.
    int GetPlayerInfoId() const;
    /// Reads "survival_player_data.json" (through the save-file reader).
    void ReadPersistedPlayerInfo();

    SurvivalAbilitiesListSO* GetAllAbilitiesSO() const;
    const std::vector<SurvivalAbilityDTO>& GetAllAbilities() const;
    void SetAllAbilities(std::vector<SurvivalAbilityDTO> newAbilitiesList);
    void SetTop10Players(std::vector<ServerSurvivalPlayerInfoDTO> newTopTen);
    const std::optional<ServerSurvivalPlayerInfoDTO>& GetLastEnemyPlayerInfo() const;
};

}  // namespace hb
