#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Json.h"
#include "persistence/ISaveableDTO.h"

namespace hb {

struct LevelSO;

/// The saved state of one story level ("levels_data.json").
struct LevelDTO {
    int id = 0;
    std::string title;        ///< English, informational: never read back
    std::string description;  ///< English, informational
    bool isAvailable = false;
    bool isComplete = false;
    bool isUnlocked = false;
    int actId = 0;
    bool blockedForThisRun = false;
    /// The level's stars, the best of all attempts (LevelStars.h).
    bool starWon = false;
    bool starNoAlert = false;
    bool starGoal = false;

    /// Levels files of older builds have no `blockedForThisRun` and no stars: they read as
    /// false, and the file is not damaged. Every other member is in every levels file the
    /// game wrote.
    static constexpr std::array<std::string_view, 4> kOptionalMembers{"blockedForThisRun", "starWon",
                                                                      "starNoAlert", "starGoal"};

    /// nullopt when the text is not a JSON object.
    static std::optional<LevelDTO> CreateFromJSON(std::string_view jsonString);
    /// Copies the id, the English texts, the act, the four state flags and the stars.
    static LevelDTO CreateFromSO(const LevelSO& levelSO);
};
HB_JSON_RECORD(LevelDTO, id, title, description, isAvailable, isComplete, isUnlocked, actId,
               blockedForThisRun, starWon, starNoAlert, starGoal)
HB_SAVEABLE_DTO(LevelDTO)

inline std::optional<LevelDTO> LevelDTO::CreateFromJSON(std::string_view jsonString) {
    return FromJsonText<LevelDTO>(jsonString);
}

}  // namespace hb
