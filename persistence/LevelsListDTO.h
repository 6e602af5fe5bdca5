#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "persistence/ISaveableDTO.h"
#include "persistence/LevelDTO.h"
#include "persistence/SaveJson.h"

namespace hb {

/// Root of "levels_data.json": one entry per story level.
struct LevelsListDTO {
    std::vector<LevelDTO> allGameLevels;

    /// nullopt when the text is not a JSON object; entries without an integer id are dropped.
    static std::optional<LevelsListDTO> CreateFromJSON(std::string_view jsonString);
};
HB_JSON_RECORD(LevelsListDTO, allGameLevels)
HB_SAVEABLE_DTO(LevelsListDTO)

inline std::optional<LevelsListDTO> LevelsListDTO::CreateFromJSON(std::string_view jsonString) {
    return ReadSaveListRecord<LevelsListDTO>(jsonString, "allGameLevels");
}

}  // namespace hb
