/*
 * Totals one bonus field at a time over the upgrades the player owns. Each Gather method hands a
 * pointer to an AbilitySO member to the Sum template, which walks a freshly filtered list. Nothing
 * is cached, so a purchase counts from the next call on.
 */
#include "abilities/AbilitiesHelper.h"

#include "core/GameManager.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"

namespace hb {

namespace {

template <class Field>
int Sum(Field field) {
    int sum = 0;
    for (const AbilitySO* a : AbilitiesHelper::FindAllPurchasedAbilitiesSO()) sum += a->*field;
    return sum;
}

}  // namespace

std::vector<AbilitySO*> AbilitiesHelper::FindAllPurchasedAbilitiesSO() {
    std::vector<AbilitySO*> purchased;
    const GameManager* game = GameManager::instance.Get();
    // A missing game state or list gives an empty vector, which makes each sum 0.
    if (game == nullptr || game->GetAllAbilitiesSO() == nullptr) return purchased;
    for (AbilitySO* a : game->GetAllAbilitiesSO()->allAbilities)
        if (a != nullptr && a->isPurchased) purchased.push_back(a);
    return purchased;
}

int AbilitiesHelper::GatherVirusHealthBonus() {
    return Sum(&AbilitySO::healthBonus);
}
int AbilitiesHelper::GatherVirusPowerBonus() {
    return Sum(&AbilitySO::powerBonus);
}
int AbilitiesHelper::GatherVirusComplexityBonus() {
    return Sum(&AbilitySO::complexityBonus);
}
int AbilitiesHelper::GatherCurrencyStorageBonus() {
    return Sum(&AbilitySO::currencyStorageBonus);
}

}  // namespace hb
