#pragma once
// The game mode, stored as its integer in the player file and in the "gameMode" preference.

#include <string_view>

namespace hb {

enum class GameMode : int {
    None = 0,
    Story = 1,      ///< story mode, normal difficulty ("default" in operation names)
    StoryEasy = 2,  ///< story mode, easy difficulty
    Survival = 3,   ///< the online mode
};

/// The enumerator's name ("None", "Story", "StoryEasy", "Survival"); empty for a value outside the
/// enumeration (a player file may hold anything).
constexpr std::string_view GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::None:
            return "None";
        case GameMode::Story:
            return "Story";
        case GameMode::StoryEasy:
            return "StoryEasy";
        case GameMode::Survival:
            return "Survival";
    }
    return {};
}

}  // namespace hb
