#pragma once
// The story's alert rule, act by act: the later the act, the less suspicion a network
// tolerates and the faster its trace disconnects the virus once the alarm has gone off.
//
// A hack step raises suspicion by 2 in act 1, 3 in act 2 and 4 in act 3 (a connection by 1,
// the nullifier by 6, a repair by half the health it gives back, in every act).
// The suspicion budget is a share of the network's nodes (the tuning's alertPercentage in
// act 1, fewer points of it in each later act), plus the complexity's bonus and the level's
// own alertBudgetBonus. The countdown after the alarm is a part of that budget: a half in
// act 1, a quarter in act 2, a fifth in act 3. So a point of complexity buys time twice:
// later alarms and a longer countdown. Survival plays by act 1's numbers.
//
// The level scene (play/AlertProximityController, DisconnectionController, through
// GameManager) and the verifier (replay/LevelRules) both compute the budgets here.

#include <algorithm>

namespace hb::alert_rule {

/// Percentage points of the nodes' share the budget loses with each act after the first.
inline constexpr int kShareCutPerAct = 10;
/// Suspicion of one hack step, by act (1, 2, 3).
inline constexpr int kHackRise[3] = {2, 3, 4};
/// The countdown is the budget divided by this, by act (1, 2, 3).
inline constexpr int kCountdownDivisor[3] = {2, 4, 5};

constexpr int ClampAct(int act) {
    return std::clamp(act, 1, 3);
}

constexpr int HackRise(int act) {
    return kHackRise[ClampAct(act) - 1];
}

/// The share of the nodes, in percent, that the budget is made of in `act`.
constexpr int NetworkShare(int alertPercentage, int act) {
    return std::max(0, alertPercentage - kShareCutPerAct * (ClampAct(act) - 1));
}

/// The suspicion budget: the share in single precision, truncated, and the bonuses.
inline int Budget(int alertPercentage, int nodesCount, int complexity, int perComplexity, int levelBonus,
                  int act) {
    const float share =
        static_cast<float>(NetworkShare(alertPercentage, act)) / 100.0f * static_cast<float>(nodesCount);
    return static_cast<int>(share) + complexity * perComplexity + levelBonus;
}

/// The disconnection countdown that follows the alarm, divided in integers.
constexpr int Countdown(int budget, int act) {
    return budget / kCountdownDivisor[ClampAct(act) - 1];
}

}  // namespace hb::alert_rule
