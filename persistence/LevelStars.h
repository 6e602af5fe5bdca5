#pragma once
// A story level's three stars: won; won without the alert firing; won with the level's third
// goal met. The third goal is the level's `thirdStarGoal` in content/levels.json when it
// names one, else the rule every level follows: in a network of one to three stashes, every
// stash hacked (an errand a player can plan); in any other (no stash, or more stashes
// spread among the guards) the virus's health above half at the end (coming out in good
// shape). A level
// keeps the best of all its attempts, star by star, in the levels save file (LevelDTO's
// star members).

#include <string>
#include <string_view>

namespace hb {

struct LevelSO;

enum class ThirdStarGoal {
    Stashes,  ///< every stash the network placed was hacked (one the alert replaced is missed)
    Health,   ///< the virus ended with more than half its maximum health
};

/// The most stashes a level may place for the rule to make "every stash" its third goal.
inline constexpr int kMostStashesForTheStashGoal = 3;

/// The member of a level in content/levels.json, and its words; absent (or "") chooses by
/// the rule above.
inline constexpr const char* kThirdStarGoalMember = "thirdStarGoal";
inline constexpr std::string_view kThirdStarGoalStashes = "stashes";
inline constexpr std::string_view kThirdStarGoalHealth = "health";

struct LevelStars {
    bool won = false;
    bool noAlert = false;
    bool goal = false;

    int Count() const { return (won ? 1 : 0) + (noAlert ? 1 : 0) + (goal ? 1 : 0); }
    bool Any() const { return Count() > 0; }
    /// The stars of either.
    LevelStars With(const LevelStars& other) const {
        return {won || other.won, noAlert || other.noAlert, goal || other.goal};
    }
    /// The stars of this one that `other` lacks.
    LevelStars Without(const LevelStars& other) const {
        return {won && !other.won, noAlert && !other.noAlert, goal && !other.goal};
    }
    friend bool operator==(const LevelStars&, const LevelStars&) = default;
};

/// What one game of a level did that the stars ask about.
struct LevelRunFacts {
    bool won = false;
    bool alertFired = false;
    int stashesPlaced = 0;
    int stashesHacked = 0;
    int health = 0;  ///< the virus's health at the end
    int maxHealth = 0;
};

/// The goal of the level's third star (its `thirdStarGoal`, else the rule).
ThirdStarGoal ThirdStarGoalOf(const LevelSO& level);
/// Whether `word` is a `thirdStarGoal` the game knows ("" included).
bool IsThirdStarGoalWord(std::string_view word);
/// The stars one game earned: none without a win; the third goal as `goal` says.
LevelStars StarsEarned(const LevelRunFacts& facts, ThirdStarGoal goal);

}  // namespace hb
