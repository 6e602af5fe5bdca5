#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "persistence/AbilityDTO.h"
#include "persistence/ISaveableDTO.h"
#include "persistence/SaveJson.h"

namespace hb {

/// Root of "abilities_data.json".
struct AbilitiesListDTO {
    std::vector<AbilityDTO> allAbilities;

    /// nullopt when the text is not a JSON object; entries without an integer id are dropped.
    static std::optional<AbilitiesListDTO> CreateFromJSON(std::string_view jsonString);
};
HB_JSON_RECORD(AbilitiesListDTO, allAbilities)
HB_SAVEABLE_DTO(AbilitiesListDTO)

inline std::optional<AbilitiesListDTO> AbilitiesListDTO::CreateFromJSON(std::string_view jsonString) {
    return ReadSaveListRecord<AbilitiesListDTO>(jsonString, "allAbilities");
}

}  // namespace hb
