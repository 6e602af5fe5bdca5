#pragma once
// Test set-ups that bring the story game state where a test needs it through the state's
// own operations, the way play would get there: no field is written behind its back.

#include <functional>

#include "core/GameManager.h"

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

}  // namespace hb::test
