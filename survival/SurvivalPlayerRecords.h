#pragma once
// From the server's player record to the game's survival save record.

#include "net/ServerSurvivalPlayerInfoDTO.h"
#include "persistence/SurvivalPlayerInfoDTO.h"

namespace hb {

/// A new survival save record holding only the server player's `id` and `nickname` (and
/// the secret `token` when one is given); its counts stay 0, as the counts in force always
/// come from the server.
inline SurvivalPlayerInfoDTO GenerateDataForSave(const ServerSurvivalPlayerInfoDTO& serverPlayer,
                                                 std::string token = {}) {
    SurvivalPlayerInfoDTO saved;
    saved.id = serverPlayer.id;
    saved.nickname = serverPlayer.nickname;
    saved.token = std::move(token);
    return saved;
}

}  // namespace hb
