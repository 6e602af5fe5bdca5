#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Json.h"
#include "persistence/ISaveableDTO.h"

namespace hb {

/// Root of "player_data.json": the story player's currency, bonuses and game mode.
struct PlayerInfoDTO {
    int currencyCount = 0;
    int independentHealthBonus = 0;
    int independentPowerBonus = 0;
    int independentComplexityBonus = 0;
    int gameMode = 0;  ///< GameMode as its integer

    /// The stored game modes are 0 (none) to 3 (survival); anything else in a file is damage.
    static constexpr int kLowestGameMode = 0;
    static constexpr int kHighestGameMode = 3;

    /// nullopt when the text is not a JSON object.
    static std::optional<PlayerInfoDTO> CreateFromJSON(std::string_view jsonString);
};
HB_JSON_RECORD(PlayerInfoDTO, currencyCount, independentHealthBonus, independentPowerBonus,
               independentComplexityBonus, gameMode)
HB_SAVEABLE_DTO(PlayerInfoDTO)

inline std::optional<PlayerInfoDTO> PlayerInfoDTO::CreateFromJSON(std::string_view jsonString) {
    return FromJsonText<PlayerInfoDTO>(jsonString);
}

}  // namespace hb
