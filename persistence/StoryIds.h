#pragma once
// StoryIds: the ids of the story records the game's rules name, as content/roles.json
// gives them. Nothing else in the code spells a level or ability id.
//
//   tutorialLevels                the tutorial, in play order; winning the last one in easy
//                                 difficulty closes the tutorial
//   actFirstLevels                the first level of acts 1, 2 and 3 (what a defeat in normal
//                                 difficulty reopens)
//   harmlessResourcesLevel        the tutorial level that teaches resources: they deal no damage
//   startingAbilities             owned at the start of a story
//   startingPurchasableAbilities  on sale at the start of a story

#include <algorithm>
#include <array>
#include <vector>

namespace hb {

struct StoryIds {
    std::vector<int> tutorialLevels;
    std::array<int, 3> actFirstLevels{-1, -1, -1};
    int harmlessResourcesLevel = -1;
    std::vector<int> startingAbilities;
    std::vector<int> startingPurchasableAbilities;

    bool IsTutorialLevel(int id) const {
        return std::find(tutorialLevels.begin(), tutorialLevels.end(), id) != tutorialLevels.end();
    }
    bool IsLastTutorialLevel(int id) const { return !tutorialLevels.empty() && tutorialLevels.back() == id; }
    /// The first level of act 1 to 3; -1 for another act or when not given.
    int FirstLevelOfAct(int act) const { return act >= 1 && act <= 3 ? actFirstLevels[act - 1] : -1; }
    bool IsStartingAbility(int id) const {
        return std::find(startingAbilities.begin(), startingAbilities.end(), id) != startingAbilities.end();
    }
    bool IsStartingPurchasableAbility(int id) const {
        return std::find(startingPurchasableAbilities.begin(), startingPurchasableAbilities.end(), id) !=
               startingPurchasableAbilities.end();
    }
};

}  // namespace hb
