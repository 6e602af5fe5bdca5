#pragma once
// One survival ability as the game server and the survival save file carry it.

#include <optional>
#include <string_view>

#include "engine/base/Json.h"

namespace hb {

/// An ability's id (the content record's `id`), its base price and the level the player owns
/// (0 when not bought, one more with each purchase).
struct SurvivalAbilityDTO {
    int id = 0;
    int currencyCost = 0;
    int level = 0;

    /// The record read from JSON text; nullopt when the text is not a JSON object.
    static std::optional<SurvivalAbilityDTO> CreateFromJSON(std::string_view text);
};
HB_JSON_RECORD(SurvivalAbilityDTO, id, currencyCost, level)

inline std::optional<SurvivalAbilityDTO> SurvivalAbilityDTO::CreateFromJSON(std::string_view text) {
    return FromJsonText<SurvivalAbilityDTO>(text);
}

}  // namespace hb
