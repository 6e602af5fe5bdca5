#pragma once
// Test set-ups that bring the story game state where a test needs it through the state's
// own operations, the way play would get there: no field is written behind its back.

#include <functional>

#include "core/GameManager.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"

namespace hb::test {

/// Changes the template's numbers of the game state and rebuilds the virus from them (full health).
inline void TuneVirus(GameManager& gm, const std::function<void(VirusTuning&)>& change) {
    VirusTuning tuning = gm.Tuning();
    change(tuning);
    gm.SetTuning(tuning);
    gm.RecomputeVirusParams();
}

/// Brings the virus's health to `health` as a strike or a heal would, raising "dealDamageToVirus"
/// or "healVirus" as those do. At 0 or below the strike ends the running level, as in play.
inline void WoundVirusTo(GameManager& gm, int health) {
    const int current = gm.GetCurrentVirusHealth();
    if (health < current)
        gm.DealDamageToVirus(current - health, /*forceDamageToBeDone=*/true);
    else if (health > current)
        gm.HealVirus(health - current);
}

/// The story's last level won, as far as the story state goes: the last level without a next
/// level becomes current and its next levels (none) are unlocked. True when the story is finished.
inline bool FinishStory(GameManager& gm) {
    LevelSO* last = nullptr;
    if (LevelsListSO* levels = gm.GetLevelsListSO())
        for (LevelSO* level : levels->allGameLevels)
            if (level && level->nextLevels.empty()) last = level;
    if (last == nullptr) return false;
    gm.setCurrentLevel(last);
    gm.UnlockNextLevels();
    return gm.GetIsGameFinished();
}

}  // namespace hb::test
