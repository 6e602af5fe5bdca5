#pragma once
// The envelope of every game-server reply except the random enemy (a bare player record).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Json.h"
#include "net/ServerSurvivalLevelDTO.h"
#include "net/ServerSurvivalPlayerInfoDTO.h"
#include "net/SurvivalAbilityDTO.h"

namespace hb {

/// `status` is "success" exactly when the server did what was asked; any other word names
/// the refusal. `playerData` is the asking player after the operation, `allUsers` the top ten
/// in display order, `allAbilities` the ability catalogue.
struct ServerResponseDTO {
    std::string status;
    ServerSurvivalPlayerInfoDTO playerData;
    std::vector<ServerSurvivalPlayerInfoDTO> allUsers;
    std::vector<SurvivalAbilityDTO> allAbilities;
    ServerSurvivalLevelDTO corporateLevel;

    /// The record read from JSON text; nullopt when the text is not a JSON object.
    static std::optional<ServerResponseDTO> CreateFromJSON(std::string_view text);
};
HB_JSON_RECORD(ServerResponseDTO, status, playerData, allUsers, allAbilities, corporateLevel)

inline std::optional<ServerResponseDTO> ServerResponseDTO::CreateFromJSON(std::string_view text) {
    return FromJsonText<ServerResponseDTO>(text);
}

}  // namespace hb
