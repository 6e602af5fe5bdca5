#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Json.h"
#include "persistence/ISaveableDTO.h"

namespace hb {

struct AbilitySO;

/// The saved state of one story upgrade ("abilities_data.json").
struct AbilityDTO {
    int id = 0;
    int currencyCost = 0;  ///< informational: the price always comes from the content record
    bool isAvailableForPurchase = false;
    bool isPurchased = false;

    /// nullopt when the text is not a JSON object.
    static std::optional<AbilityDTO> CreateFromJSON(std::string_view jsonString);
    /// Copies the id and the two flags; `currencyCost` stays 0.
    static AbilityDTO CreateFromSO(const AbilitySO& abilitySO);
};
HB_JSON_RECORD(AbilityDTO, id, currencyCost, isAvailableForPurchase, isPurchased)
HB_SAVEABLE_DTO(AbilityDTO)

inline std::optional<AbilityDTO> AbilityDTO::CreateFromJSON(std::string_view jsonString) {
    return FromJsonText<AbilityDTO>(jsonString);
}

}  // namespace hb
