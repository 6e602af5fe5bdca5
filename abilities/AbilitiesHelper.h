#pragma once
// AbilitiesHelper: the sums of the bonuses of the story upgrades the player owns.

#include <vector>

namespace hb {

struct AbilitySO;

class AbilitiesHelper {
public:
    /// The records of GameManager's upgrade list that are purchased, in list order (empty
    /// without a game state).
    static std::vector<AbilitySO*> FindAllPurchasedAbilitiesSO();
    /// Sums over FindAllPurchasedAbilitiesSO(); 0 when nothing is purchased.
    static int GatherVirusHealthBonus();
    static int GatherVirusPowerBonus();
    static int GatherVirusComplexityBonus();
    static int GatherCurrencyStorageBonus();
};

}  // namespace hb
