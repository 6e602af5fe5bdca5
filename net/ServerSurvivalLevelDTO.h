#pragma once
// A corporate level as the game server describes it. The counts mirror the survival level
// blueprint; the Russian texts are spelled `titleRu` / `descriptionRu` on the wire.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Json.h"

namespace hb {

struct ServerSurvivalLevelDTO {
    int id = 0;
    int level = 0;
    std::string title;
    std::string description;
    std::string titleRu;
    std::string descriptionRu;
    int securityNodesCount = 0;
    int securityNodesL2Count = 0;
    int securityNodesL3Count = 0;
    int spiderNodesCount = 0;
    int vampireNodesCount = 0;
    int vulnerabilityNodesCount = 0;
    int vulnerabilityNodesL2Count = 0;
    int vulnerabilityNodesL3Count = 0;
    int resourceNodesCount = 0;
    int resourceNodesL2Count = 0;
    int resourceNodesL3Count = 0;
    int gridWidth = 0;
    int gridHeight = 0;
    int evidenceNodesCount = 0;

    /// The record read from JSON text; nullopt when the text is not a JSON object.
    static std::optional<ServerSurvivalLevelDTO> CreateFromJSON(std::string_view text);
};
HB_JSON_RECORD(ServerSurvivalLevelDTO, id, level, title, description, titleRu, descriptionRu,
               securityNodesCount, securityNodesL2Count, securityNodesL3Count, spiderNodesCount,
               vampireNodesCount, vulnerabilityNodesCount, vulnerabilityNodesL2Count,
               vulnerabilityNodesL3Count, resourceNodesCount, resourceNodesL2Count, resourceNodesL3Count,
               gridWidth, gridHeight, evidenceNodesCount)

inline std::optional<ServerSurvivalLevelDTO> ServerSurvivalLevelDTO::CreateFromJSON(std::string_view text) {
    return FromJsonText<ServerSurvivalLevelDTO>(text);
}

}  // namespace hb
