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
#include "persistence/SurvivalBlueprints.h"
#include "persistence/SurvivalLevelSO.h"
#include "persistence/SurvivalPlayerInfoDTO.h"

namespace hb {

struct SurvivalAbilitiesListSO;
class RequestsController;

/// The raid the game server let this player begin (POST /raidTicket): the network is
/// grown from its seed, and its report carries it with the run's record.
struct RaidTicketInfo {
    std::string id;
    bool hideout = false;
    int blueprint = 0;  ///< place in survival_levels.json
    int defenderId = 0;
    std::vector<OwnedSurvivalAbility> defender;  ///< the hideout's owner's abilities
    uint64_t seed = 0;
};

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

    // ---- raid tickets and the report kept until the server has it ----

    /// The ticket of the raid being played, if the server gave one.
    std::optional<RaidTicketInfo> raidTicket;
    /// The run's record (compact JSON), handed over by the level's recorder when the raid ends.
    std::string raidRecordText;
    /// The ticket arrived: a hideout raid's blueprint becomes the hideout it names.
    void AcceptRaidTicket(RaidTicketInfo ticket);
    /// The content's hideout blueprint as it was before any enemy was built on it.
    const SurvivalLevelSO& HideoutBase();
    /// The report not yet answered by the server (route and form, as JSON), or "".
    const std::string& PendingReport() const;
    /// Keeps the report in the survival file before it is sent ("" forgets it).
    void KeepPendingReport(std::string report);
    /// Sends the kept report again soon (at once, unless a try was made within the last
    /// second), and again later with backoff while the server does not take it; nothing when
    /// none is kept.
    void ResendPendingReportSoon();
    /// Sends the kept report at once (the raid has just ended); later tries back off.
    void SendPendingReportNow();
    void Update() override;

private:
    bool levelEnded_ = false;
    std::optional<SurvivalLevelSO> hideoutBase_;
    std::optional<SurvivalLevelSO> ticketHideout_;
    std::string pendingReport_;
    double nextResendAt_ = -1.0;  ///< seconds on the steady clock; below 0: none planned
    double resendDelay_ = 1.0;    ///< doubles after each try, up to a minute
    double lastResendAt_ = -1e9;  ///< when the kept report was last sent
    friend class RequestsController;
};

}  // namespace hb
