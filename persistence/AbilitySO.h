#pragma once

#include <string>
#include <vector>

namespace hb {

/// A story upgrade (some are the active abilities usable inside a level).
///
/// Records live in the ContentDatabase for the whole process; the state flags are
/// changed in place and `abilitiesToUnlock` points into the same database.
struct AbilitySO {
    int id = 0;                ///< key of the saved entry and of the purchase/unlock events
    std::string abilityImage;  ///< sprite id of the card's picture
    std::string title;
    std::string titleRU;
    std::string description;
    std::string descriptionRU;
    int currencyCost = 0;
    bool isAvailableForPurchase = false;  ///< state
    bool isPurchased = false;             ///< state
    int currencyStorageBonus = 0;
    std::vector<AbilitySO*> abilitiesToUnlock;  ///< made purchasable when this one is bought
    int actRestriction = 0;                     ///< minimum available act to buy it
    int healthBonus = 0;
    int powerBonus = 0;
    int complexityBonus = 0;
};

}  // namespace hb
