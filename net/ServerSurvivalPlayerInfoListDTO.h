#pragma once
// A bare list of server players (no reply is read into it; kept beside the envelope).

#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/Json.h"
#include "net/ServerSurvivalPlayerInfoDTO.h"

namespace hb {

struct ServerSurvivalPlayerInfoListDTO {
    std::vector<ServerSurvivalPlayerInfoDTO> allUsers;

    /// The record read from JSON text; nullopt when the text is not a JSON object.
    static std::optional<ServerSurvivalPlayerInfoListDTO> CreateFromJSON(std::string_view text);
};
HB_JSON_RECORD(ServerSurvivalPlayerInfoListDTO, allUsers)

inline std::optional<ServerSurvivalPlayerInfoListDTO> ServerSurvivalPlayerInfoListDTO::CreateFromJSON(
    std::string_view text) {
    return FromJsonText<ServerSurvivalPlayerInfoListDTO>(text);
}

}  // namespace hb
