#pragma once
// What the client keeps from the nickname registration reply beyond the envelope: the
// player's secret token, `playerData.token`. Only that one reply ever carries it; every
// request that acts for the player sends it back as "Authorization: Bearer <token>".

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Json.h"

namespace hb {

struct ServerPlayerTokenDTO {
    std::string token;
};
HB_JSON_RECORD(ServerPlayerTokenDTO, token)

struct ServerRegistrationDTO {
    std::string status;
    ServerPlayerTokenDTO playerData;

    /// The record read from JSON text; nullopt when the text is not a JSON object.
    static std::optional<ServerRegistrationDTO> CreateFromJSON(std::string_view text);
};
HB_JSON_RECORD(ServerRegistrationDTO, status, playerData)

inline std::optional<ServerRegistrationDTO> ServerRegistrationDTO::CreateFromJSON(std::string_view text) {
    return FromJsonText<ServerRegistrationDTO>(text);
}

}  // namespace hb
