#pragma once
// HudSources: where the level display reads the virus in each game mode: GameManager in
// story mode, SurvivalVirusManager in survival mode. Shared by the display components.

#include "core/GameManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb::hud {

inline bool InSurvival() { return GameManager::instance && GameManager::instance->IsInSurvivalMode(); }

/// SurvivalVirusManager.RecomputeVirusParams(), when the survival virus exists. The
/// survival virus gains the operation with the survival work; until then nothing is
/// recomputed.
template <class V = SurvivalVirusManager>
void RecomputeSurvivalVirus() {
    V* virus = V::instance.Get();
    if (!virus) return;
    if constexpr (requires { virus->RecomputeVirusParams(); }) virus->RecomputeVirusParams();
}

/// The story virus recomputed (GameManager.RecomputeVirusParams()), when it exists.
inline void RecomputeStoryVirus() {
    if (auto* game = GameManager::instance.Get()) game->RecomputeVirusParams();
}

}  // namespace hb::hud
