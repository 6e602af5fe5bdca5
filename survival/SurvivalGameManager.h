#pragma once
// SurvivalGameManager: the survival run. The player's record on the game server, the
// level chosen on the survival map, the hideout and corporate blueprints, the last
// enemy, the top ten and the server's ability catalogue. One instance for the whole run.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/SurvivalHandoff.h"
#include "engine/Component.h"
#include "engine/Guid.h"
#include "engine/Ref.h"
#include "net/ServerSurvivalPlayerInfoDTO.h"
#include "net/SurvivalAbilityDTO.h"
#include "persistence/SurvivalPlayerInfoDTO.h"

namespace hb {

struct SurvivalAbilitiesListSO;
struct SurvivalLevelSO;
class RequestsController;

class SurvivalGameManager : public Component, public SurvivalLevelEnd {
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
    /// player file and starts the three start-up requests (player, abilities, top ten).
    void Awake() override;

    /// The server client on this object (added on first use).
    RequestsController& Requests();

    SurvivalLevelSO* GetCurrentLevel() const;
    Guid GetCurrentLevelGuid() const;
    /// Stores both and raises "SurvivalLevelOnMapSelected".
    void SetCurrentLevel(SurvivalLevelSO* newCurrentLevel, const Guid& newGuid);
    /// Whether the level being played has already ended.
    bool HasLevelEnded() const { return levelEnded_; }
    Guid GetLastClickedNode() const;
    void SetLastClickedNode(const Guid& newLastClickedNode);
    SurvivalLevelSO* GetHideoutLevelBlueprint() const;
    SurvivalLevelSO* GetCorporateLevelBlueprint() const;
    /// The blueprint becomes `currentLevel`; the GUID is kept.
    void MakeHideoutLevelACurrentLevel();
    void MakeCorporateLevelACurrentLevel();

    /// Difficulty 0 to 5 of `currentLevel` from its security, spider and vampire nodes
    /// (0 without a level).
    int CalculateLevelDifficulty() const;
    /// A survival level is about to be played: its end will be reported once.
    void BeginLevel();
    /// End of a survival level: the virus is free again, the level-end event is raised
    /// (a defeat drops the loot) and the result is reported to the server. A level ends
    /// once: later calls only free the virus.
    void CompleteLevel(bool isVictory) override;
    /// The level's Restart: the survival virus as at a raid's start (full health, nothing
    /// stolen, no spider or vampire bonus), the level not ended; nothing is reported.
    void RestartLevel() override;
    /// Reports the level's result: every hideout raid (won or lost), won corporate levels.
    void CheckIfHideoutLevelAndSendHack(bool isVictory, int currencyStolen);
    /// Vault, fame and evidence from a server record; the listed ability levels (an
    /// empty list changes none); then RecomputeEVERYTHING.
    void UpdatePlayerInfoWithServerJSON(const ServerSurvivalPlayerInfoDTO& playerFromServer);
    /// Stores the random enemy of a reply text (none when it holds no record) and
    /// rebuilds the hideout blueprint from its abilities.
    void UpdateEnemyPlayerInfoWithServerJSON(std::string_view serverJSON);
    void GenerateEnemyHideout(const ServerSurvivalPlayerInfoDTO& playerFromServer);
    /// "1. N: 40" lines, one per top-ten record in the server's order.
    std::vector<std::string> GetTop10Players() const;
    /// Higher fame first: the comparison of y's fame with x's (negative, zero, positive).
    static int ComparePlayers(const ServerSurvivalPlayerInfoDTO& x, const ServerSurvivalPlayerInfoDTO& y);
    /// Player, abilities and top ten from the server, in this order.
    void UpdateGameDataWithServerInformation();
    /// UpdateGameDataWithServerInformation, then RecomputeEVERYTHING.
    void RequestUserInfoFromServer();
    /// Recomputes the virus and raises "evidenceAmountChange", "fameAmountChange",
    /// "CurrencyInVaultValueChanged".
    void RecomputeEVERYTHING();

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

private:
    bool levelEnded_ = false;
};

}  // namespace hb
