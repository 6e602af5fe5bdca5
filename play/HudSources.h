#pragma once
// HudSources: where the level display reads the virus in each game mode: GameManager in
// story mode, SurvivalVirusManager in survival mode. Shared by the display components.

#include "core/GameManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb::hud {

inline bool InSurvival() {
    return GameManager::instance && GameManager::instance->IsInSurvivalMode();
}

/// SurvivalVirusManager.RecomputeVirusParams(), when the survival virus exists.
inline void RecomputeSurvivalVirus() {
    if (auto* virus = SurvivalVirusManager::instance.Get()) virus->RecomputeVirusParams();
}

/// The story virus recomputed (GameManager.RecomputeVirusParams()), when it exists.
inline void RecomputeStoryVirus() {
    if (auto* game = GameManager::instance.Get()) game->RecomputeVirusParams();
}

}  // namespace hb::hud
