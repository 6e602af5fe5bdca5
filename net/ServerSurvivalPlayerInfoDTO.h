#pragma once
// A survival player as the game server knows it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Json.h"
#include "net/SurvivalAbilityDTO.h"

namespace hb {

/// `id` is assigned by the server (0 stands for no player on the client); the counters are
/// the server's authoritative values after the request that produced the record. The
/// game keeps who the player is in its own save record (survival/SurvivalPlayerRecords.h).
struct ServerSurvivalPlayerInfoDTO {
    int id = 0;
    std::string nickname;
    int currencyAmount = 0;
    std::vector<SurvivalAbilityDTO> purchasedAbilities;
    int fameAmount = 0;
    int evidenceAmount = 0;

    /// The record read from JSON text; nullopt when the text is not a JSON object.
    static std::optional<ServerSurvivalPlayerInfoDTO> CreateFromJSON(std::string_view text);
};
HB_JSON_RECORD(ServerSurvivalPlayerInfoDTO, id, nickname, currencyAmount, purchasedAbilities, fameAmount,
               evidenceAmount)

inline std::optional<ServerSurvivalPlayerInfoDTO> ServerSurvivalPlayerInfoDTO::CreateFromJSON(
    std::string_view text) {
    return FromJsonText<ServerSurvivalPlayerInfoDTO>(text);
}

}  // namespace hb
