#pragma once
// The survival economy, decided here and only here: registration, prices, purchases,
// hideout raids, corporate raids, the random enemy and the top ten. Every change to a
// player's economy is one store transaction; a refused request changes nothing.
// server/README.md explains each rule and its numbers.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/ServerSurvivalPlayerInfoDTO.h"
#include "server/AbilityCatalogue.h"
#include "server/StatusWords.h"
#include "server/Store.h"

namespace hb {

/// What a rule answered: the HTTP status, the status word and the records to send.
struct RuleReply {
    int httpStatus = 200;
    std::string_view status = status::kSuccess;
    std::optional<ServerSurvivalPlayerInfoDTO> player;
    std::vector<ServerSurvivalPlayerInfoDTO> users;
    std::vector<SurvivalAbilityDTO> abilities;
    std::string token;   ///< registration only: the new player's secret, shown once
    std::string detail;  ///< why, for the request log; never sent
    bool Succeeded() const { return status == status::kSuccess; }
};

/// A reply that carries no records: an HTTP status, its word and the reason for the log.
RuleReply Refuse(int httpStatus, std::string_view word, std::string detail = {});

struct HideoutRaidReport {
    int attackerId = 0;
    int defenderId = 0;
    bool attackerWon = false;
    int currencyStolen = 0;
};

struct CorporateRaidReport {
    int playerId = 0;
    int difficulty = 0;
    int currencyStolen = 0;
    int evidenceCount = 0;  ///< the evidence the game counts now, what it had plus what the level gave
};

struct PurchaseOrder {
    int playerId = 0;
    int abilityId = 0;
    int abilityLevel = 0;
};

class GameRules {
public:
    static constexpr std::int64_t kStartingCurrency = 100;
    static constexpr int kMaxAbilityLevel = 100;
    static constexpr std::int64_t kMaxCounter = 2'000'000'000;  ///< vault, fame and evidence stop here
    static constexpr int kHideoutBaseSide = 5;
    static constexpr std::int64_t kYieldPerHideoutCell = 10;
    static constexpr std::int64_t kCorporatePayPerStep = 100;
    static constexpr int kMaxDifficulty = 5;
    static constexpr std::int64_t kFameRaidWon = 10;
    static constexpr std::int64_t kFameRaidLost = 5;
    static constexpr std::int64_t kFameHideoutBroken = 12;
    static constexpr std::int64_t kFameHideoutHeld = 5;
    static constexpr std::int64_t kMaxEvidencePerRaid = 3;
    static constexpr std::int64_t kShieldSeconds = 600;
    /// A held raid earns the defender fame only when the random enemy offered that hideout
    /// to the attacker this recently, once per offer...
    static constexpr std::int64_t kEntrySeconds = 600;
    /// ... once per attacker and defender in this window, and from this many attackers per
    /// defender in the window.
    static constexpr std::int64_t kHeldFameWindowSeconds = 3600;
    static constexpr int kHeldFamePerWindow = 5;
    static constexpr int kTopTenSize = 10;

    using Clock = std::function<std::int64_t()>;  ///< unix seconds

    /// Both must outlive the rules.
    GameRules(Store& store, const AbilityCatalogue& catalogue, Clock clock = {});

    RuleReply GetUser(int id);
    /// `player` is another player, or empty (no other player, or the asker is unknown).
    RuleReply RandomEnemy(int askerId);
    RuleReply TopTen();
    RuleReply AllAbilities() const;
    RuleReply Register(std::string_view nickname);
    /// `token` is the bearer token the request carried, for the acting player.
    RuleReply HideoutRaid(std::string_view token, const HideoutRaidReport& report);
    RuleReply CorporateRaid(std::string_view token, const CorporateRaidReport& report);
    RuleReply Purchase(std::string_view token, const PurchaseOrder& order);
    /// The two raids' rules inside a transaction the caller runs (a verified report pays
    /// in the transaction that closes its ticket); `out` is the reply.
    TxEnd HideoutRaidIn(StoreSession& s, std::string_view token, const HideoutRaidReport& report,
                        std::int64_t now, RuleReply& out) const;
    TxEnd CorporateRaidIn(StoreSession& s, std::string_view token, const CorporateRaidReport& report,
                          std::int64_t now, RuleReply& out) const;
    /// The player the rules' replies show (the wire record with its purchased abilities).
    ServerSurvivalPlayerInfoDTO PlayerOnWire(const PlayerRecord& player,
                                             const std::vector<AbilityLevel>& abilities) const {
        return ToWire(player, abilities);
    }
    std::int64_t NowSeconds() const { return Now(); }

    /// The catalogue the rules sell from.
    const AbilityCatalogue& Catalogue() const { return catalogue_; }

    /// Price of raising an ability from level - 1 to `level`: the base price times `level`.
    static std::int64_t PriceOfLevel(int currencyCost, int level);
    /// Most currency a won corporate raid of `difficulty` pays before theft bonuses.
    static std::int64_t CorporatePayCap(int difficulty);
    /// Side of a player's hideout grid, built from its purchased abilities as the game builds it.
    int HideoutSide(const std::vector<AbilityLevel>& abilities) const;
    /// Most currency a hideout of that side can yield to a raid.
    static std::int64_t HideoutYieldCap(int side);
    /// Extra currency a raid may carry off: the player's theft bonuses times their levels.
    std::int64_t TheftBonus(const std::vector<AbilityLevel>& abilities) const;

private:
    ServerSurvivalPlayerInfoDTO ToWire(const PlayerRecord& player,
                                       const std::vector<AbilityLevel>& abilities) const;
    std::int64_t Now() const;

    Store& store_;
    const AbilityCatalogue& catalogue_;
    Clock clock_;
};

}  // namespace hb
