#pragma once
// A corporate level as the game server describes it. The node counts (NodeCounts) are the
// survival blueprint's; the Russian texts are spelled `titleRu` / `descriptionRu` on the wire.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Json.h"
#include "net/NodeCounts.h"

namespace hb {

struct ServerSurvivalLevelDTO : NodeCounts {
    int id = 0;
    int level = 0;
    std::string title;
    std::string description;
    std::string titleRu;
    std::string descriptionRu;
    int gridWidth = 0;
    int gridHeight = 0;
    int evidenceNodesCount = 0;

    /// The record read from JSON text; nullopt when the text is not a JSON object.
    static std::optional<ServerSurvivalLevelDTO> CreateFromJSON(std::string_view text);
};
HB_JSON_RECORD(ServerSurvivalLevelDTO, id, level, title, description, titleRu, descriptionRu,
               HB_NODE_COUNT_FIELDS, gridWidth, gridHeight, evidenceNodesCount)

inline std::optional<ServerSurvivalLevelDTO> ServerSurvivalLevelDTO::CreateFromJSON(std::string_view text) {
    return FromJsonText<ServerSurvivalLevelDTO>(text);
}

}  // namespace hb
