#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Json.h"
#include "persistence/ISaveableDTO.h"

namespace hb {

/// Root of "survival_player_data.json": who the player is on the game server. The
/// counts are written as 0; the counts in force always come from the server. `token` is
/// the secret the server handed out at registration (empty in files written before it
/// existed); it is sent back only in the Authorization header and never logged.
struct SurvivalPlayerInfoDTO {
    int id = 0;
    std::string nickname;
    int currencyCount = 0;
    int evidenceCount = 0;
    int fameCount = 0;
    std::string token;
    /// A raid report the game server has not answered yet (its route and form as JSON), kept
    /// so that it is sent again until it is; empty when none.
    std::string pendingReport;

    /// Files written before the token or the kept report existed still load (without them,
    /// and undamaged).
    static constexpr std::array<std::string_view, 2> kOptionalMembers{"token", "pendingReport"};

    /// nullopt when the text is not a JSON object.
    static std::optional<SurvivalPlayerInfoDTO> CreateFromJSON(std::string_view jsonString);
};
HB_JSON_RECORD(SurvivalPlayerInfoDTO, id, nickname, currencyCount, evidenceCount, fameCount, token,
               pendingReport)
HB_SAVEABLE_DTO(SurvivalPlayerInfoDTO)

inline std::optional<SurvivalPlayerInfoDTO> SurvivalPlayerInfoDTO::CreateFromJSON(
    std::string_view jsonString) {
    return FromJsonText<SurvivalPlayerInfoDTO>(jsonString);
}

}  // namespace hb
