#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "net/SurvivalAbilityDTO.h"
#include "persistence/ISaveableDTO.h"
#include "persistence/SaveJson.h"

namespace hb {

struct SurvivalAbilitySO;

/// A list of survival ability levels (the shape of "default_survival_abilities_data.json").
struct SurvivalAbilitiesListDTO {
    std::vector<SurvivalAbilityDTO> allAbilities;

    /// nullopt when the text is not a JSON object; entries without an integer id are dropped.
    static std::optional<SurvivalAbilitiesListDTO> CreateFromJSON(std::string_view jsonString);
};
HB_JSON_RECORD(SurvivalAbilitiesListDTO, allAbilities)
HB_SAVEABLE_DTO(SurvivalAbilitiesListDTO)
HB_SAVEABLE_DTO(SurvivalAbilityDTO)

inline std::optional<SurvivalAbilitiesListDTO> SurvivalAbilitiesListDTO::CreateFromJSON(
    std::string_view jsonString) {
    return ReadSaveListRecord<SurvivalAbilitiesListDTO>(jsonString, "allAbilities");
}

/// The saved form of a survival ability record: its id and level (`currencyCost` stays 0).
/// (The entry record itself is shared with the server replies, so the builder lives here.)
SurvivalAbilityDTO SurvivalAbilityDTOFromSO(const SurvivalAbilitySO& abilitySO);

}  // namespace hb
