/*
 * Settles which third goal a level has, then scores one attempt against it; StarsEarned sees only
 * the facts and the goal passed in, not the level.
 */
#include "persistence/LevelStars.h"

#include "persistence/LevelSO.h"

namespace hb {

ThirdStarGoal ThirdStarGoalOf(const LevelSO& level) {
    if (level.thirdStarGoal == kThirdStarGoalStashes) return ThirdStarGoal::Stashes;
    if (level.thirdStarGoal == kThirdStarGoalHealth) return ThirdStarGoal::Health;
    // An unrecognised word also ends up here and is treated like an empty one.
    const int stashes = level.resourceNodesCount + level.resourceNodesL2Count + level.resourceNodesL3Count;
    return stashes >= 1 && stashes <= kMostStashesForTheStashGoal ? ThirdStarGoal::Stashes
                                                                  : ThirdStarGoal::Health;
}

bool IsThirdStarGoalWord(std::string_view word) {
    return word.empty() || word == kThirdStarGoalStashes || word == kThirdStarGoalHealth;
}

LevelStars StarsEarned(const LevelRunFacts& facts, ThirdStarGoal goal) {
    LevelStars stars;
    if (!facts.won) return stars;
    stars.won = true;
    stars.noAlert = !facts.alertFired;
    switch (goal) {
        case ThirdStarGoal::Stashes:
            // With no stashes placed, 0 >= 0 holds and the star is earned.
            stars.goal = facts.stashesHacked >= facts.stashesPlaced;
            break;
        case ThirdStarGoal::Health:
            // Doubling avoids integer division's rounding: of 5, health 3 passes (6 > 5); exactly
            // half fails.
            stars.goal = facts.health * 2 > facts.maxHealth;
            break;
    }
    return stars;
}

}  // namespace hb
