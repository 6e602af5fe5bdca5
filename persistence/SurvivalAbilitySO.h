#pragma once

#include <string>
#include <vector>

namespace hb {

/// A survival ability; its effect grows with the level the player owns (kept by the server).
///
/// Records live in the ContentDatabase for the whole process and `level` /
/// `isAvailableForPurchase` are changed in place from every server reply.
struct SurvivalAbilitySO {
    int id = 0;                ///< key of the server's ability entries
    std::string abilityImage;  ///< sprite id
    std::string title;
    std::string titleRU;
    std::string description;
    std::string descriptionRU;
    std::vector<SurvivalAbilitySO*> abilitiesToUnlock;
    int currencyCost = 0;                 ///< base price
    bool isAvailableForPurchase = false;  ///< state
    bool isPurchased = false;
    int level = 0;  ///< state: the level the player owns
    int healthBonus = 0;
    int powerBonus = 0;
    int complexityBonus = 0;
    int maximumCurrencyTheftBonus = 0;
    int traceDifficultyBonus = 0;
    int sizeBonus = 0;
    int maxMinersNodesCountBonus = 0;
    int maxDefenceNodesCountBounus = 0;
    int currencyStorageSizeBonus = 0;
    bool recognitionSystemInstalled = false;
};

}  // namespace hb
