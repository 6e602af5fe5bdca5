#pragma once

#include <string>
#include <vector>

#include "net/NodeCounts.h"
#include "persistence/LevelStars.h"

namespace hb {

struct DialogSO;

/// A story level. Which levels are the tutorial and which open the acts is named in
/// content/roles.json (StoryIds).
///
/// Records live in the ContentDatabase for the whole process and their state flags
/// are changed in place as the story moves on; every reference below points into
/// the same database, so plain pointers to records are safe to hold anywhere.
/// The node counts (NodeCounts) are written after levelToBlockForThisRun.
struct LevelSO : NodeCounts {
    int id = 0;
    int actId = 1;  ///< 1 to 3
    std::string title;
    std::string description;
    std::string titleRU;
    std::string descriptionRU;
    bool isComplete = false;   ///< state: won
    bool isAvailable = false;  ///< state: can be started
    bool isUnlocked = false;   ///< state: reached on the map
    bool isAlwaysVictory = false;
    bool blockedForThisRun = false;    ///< state: closed for the rest of this run
    std::vector<LevelSO*> nextLevels;  ///< empty: the last level of the story
    DialogSO* afterLevelDoneDialog = nullptr;
    std::vector<DialogSO*> afterLevelDoneThroughDialogs;
    std::vector<LevelSO*> levelToBlockForThisRun;
    int gridWidth = 0;
    int gridHeight = 0;
    /// Suspicion the network tolerates beyond its size and the virus's complexity: a
    /// sleepy network for a player who has not met the alert yet.
    int alertBudgetBonus = 0;
    /// The third star's goal ("stashes", "health"); empty: the rule of LevelStars.h.
    std::string thirdStarGoal;
    /// state: the best stars of all attempts (kept in the levels save file, not in content)
    LevelStars stars;
    /// The words over the blackout when winning this last level ends the story (an ending of
    /// its own); empty: the blackout's usual words.
    std::string blackoutText;
    std::string blackoutTextRU;
};

}  // namespace hb
