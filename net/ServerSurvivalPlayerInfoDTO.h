#pragma once
// A survival player as the game server knows it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"
#include "net/SurvivalAbilityDTO.h"

namespace hb {

struct SurvivalPlayerInfoDTO;

/// `id` is assigned by the server (0 stands for no player on the client); the counters are
/// the server's authoritative values after the request that produced the record.
struct ServerSurvivalPlayerInfoDTO {
    int id = 0;
    std::string nickname;
    int currencyAmount = 0;
    std::vector<SurvivalAbilityDTO> purchasedAbilities;
    int fameAmount = 0;
    int evidenceAmount = 0;

    /// The record read from JSON text; nullopt when the text is not a JSON object.
    static std::optional<ServerSurvivalPlayerInfoDTO> CreateFromJSON(std::string_view text);
    /// A new survival save record holding only the server player's `id` and `nickname`; its
    /// counts stay 0 (the counts in force always come from the server). Game side only.
    static SurvivalPlayerInfoDTO GenerateDataForSave(const ServerSurvivalPlayerInfoDTO& serverPlayer);
};
HB_JSON_RECORD(ServerSurvivalPlayerInfoDTO, id, nickname, currencyAmount, purchasedAbilities, fameAmount,
               evidenceAmount)

inline std::optional<ServerSurvivalPlayerInfoDTO> ServerSurvivalPlayerInfoDTO::CreateFromJSON(
    std::string_view text) {
    return FromJsonText<ServerSurvivalPlayerInfoDTO>(text);
}

}  // namespace hb
