/*
 * Turns a server player into a save record by copying id and nickname; counters and abilities are
 * not carried over.
 */
#include "net/ServerSurvivalPlayerInfoDTO.h"

#include "persistence/SurvivalPlayerInfoDTO.h"

namespace hb {

SurvivalPlayerInfoDTO ServerSurvivalPlayerInfoDTO::GenerateDataForSave(
    const ServerSurvivalPlayerInfoDTO& serverPlayer) {
    SurvivalPlayerInfoDTO saved;
    saved.id = serverPlayer.id;
    saved.nickname = serverPlayer.nickname;
    return saved;
}

}  // namespace hb
