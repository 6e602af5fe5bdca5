// The stars' rule: what one game earns, and which third goal a level has without and with
// its own `thirdStarGoal`.

#include <gtest/gtest.h>

#include <string>

#include "persistence/LevelSO.h"
#include "persistence/LevelStars.h"

namespace hb {
namespace {

// Facts are filled by position. Going by the rows' names, the order is win, alert fired, stashes
// on the level, stashes taken, health left, full health. The expected stars stand in the order
// won, no alert, third goal.
TEST(LevelStarsTest, AGameEarnsItsStarsOnlyWithAWinAndTheThirdByTheLevelsGoal) {
    struct Case {
        const char* name;
        LevelRunFacts facts;
        ThirdStarGoal goal;
        LevelStars expected;
    };
    // The two health rows pin the edge of the rule: 4 of 7 is above half (8 > 7) and earns the
    // third star, while 3 of 6 is exactly half (6 > 6 fails) and does not.
    const Case cases[] = {
        {"a defeat earns nothing, quiet and whole", {false, false, 2, 2, 6, 6}, ThirdStarGoal::Stashes, {}},
        {"quiet win with every stash", {true, false, 2, 2, 1, 6}, ThirdStarGoal::Stashes, {true, true, true}},
        {"a stash left", {true, false, 2, 1, 6, 6}, ThirdStarGoal::Stashes, {true, true, false}},
        {"the alert fired", {true, true, 1, 1, 6, 6}, ThirdStarGoal::Stashes, {true, false, true}},
        {"no stash placed: nothing to miss",
         {true, false, 0, 0, 1, 6},
         ThirdStarGoal::Stashes,
         {true, true, true}},
        {"health above half", {true, false, 0, 0, 4, 7}, ThirdStarGoal::Health, {true, true, true}},
        {"health at exactly half is not above it",
         {true, false, 0, 0, 3, 6},
         ThirdStarGoal::Health,
         {true, true, false}},
        {"health goal ignores the stashes",
         {true, true, 3, 0, 7, 7},
         ThirdStarGoal::Health,
         {true, false, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(StarsEarned(c.facts, c.goal), c.expected) << c.name;
}

TEST(LevelStarsTest, TheThirdGoalFollowsTheRuleUnlessTheLevelNamesOne) {
    struct Case {
        int stashes, stashesL2, stashesL3;
        const char* field;
        ThirdStarGoal expected;
    };
    // Without a named goal the rows expect stashes for totals of 1 to 3 and health for 0 and for 4
    // (2+2+0). The last two rows show the field winning over the count: a single stash still gives
    // health, and 4+2+1 = 7 still gives stashes.
    const Case cases[] = {
        {0, 0, 0, "", ThirdStarGoal::Health},       {1, 0, 0, "", ThirdStarGoal::Stashes},
        {1, 1, 0, "", ThirdStarGoal::Stashes},      {0, 0, 3, "", ThirdStarGoal::Stashes},
        {2, 1, 0, "", ThirdStarGoal::Stashes},      {2, 2, 0, "", ThirdStarGoal::Health},
        {1, 0, 0, "health", ThirdStarGoal::Health}, {4, 2, 1, "stashes", ThirdStarGoal::Stashes},
    };
    for (const Case& c : cases) {
        // A new record per row keeps counts and the goal field of one row out of the next.
        LevelSO level;
        level.resourceNodesCount = c.stashes;
        level.resourceNodesL2Count = c.stashesL2;
        level.resourceNodesL3Count = c.stashesL3;
        level.thirdStarGoal = c.field;
        EXPECT_EQ(ThirdStarGoalOf(level), c.expected)
            << c.stashes << "+" << c.stashesL2 << "+" << c.stashesL3 << " stashes, field '" << c.field << "'";
    }
}

}  // namespace
}  // namespace hb
