#pragma once
// How the running level ended, for the result screen's reason line. Recorded by
// GameManager::CompleteLevel with the result, in both modes.

#include <cstdint>

namespace hb {

enum class LevelEndCause : uint8_t {
    Unknown = 0,      ///< ended by code that gave no cause (tools, bots)
    CoreHacked,       ///< the core fell: a victory
    VirusDestroyed,   ///< health reached 0
    AlertCountdown,   ///< the alert's disconnection countdown ran out
    PlayerLeft,       ///< Disconnect in the leave dialog
    PlayerRestarted,  ///< the level's Restart (story: counts as a defeat)
};

}  // namespace hb
