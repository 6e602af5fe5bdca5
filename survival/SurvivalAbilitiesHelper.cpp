/*
 * Turns ability records and their levels into virus totals and into an enemy's hideout blueprint.
 * The records are shared content reached through SurvivalGameManager, and the player's levels are
 * written straight into them, so the Gather sums follow the last server update. An enemy's
 * abilities take another path: they are collected in a separate list and built into the hideout
 * blueprint, which leaves the player's levels alone. Without a manager or an ability list the
 * lookups find nothing and the sums are 0.
 */
#include "survival/SurvivalAbilitiesHelper.h"

#include <string>

#include "engine/base/Log.h"
#include "persistence/SurvivalAbilitiesListSO.h"
#include "persistence/SurvivalAbilitySO.h"
#include "persistence/SurvivalBlueprints.h"
#include "persistence/SurvivalLevelSO.h"
#include "survival/SurvivalGameManager.h"

namespace hb {

namespace {

SurvivalAbilitiesListSO* AllAbilities() {
    SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    return game ? game->GetAllAbilitiesSO() : nullptr;
}

// Scans in list order, so with duplicate ids the first record wins and the later ones are not
// updated by server levels.
SurvivalAbilitySO* FirstWithId(int id) {
    if (SurvivalAbilitiesListSO* list = AllAbilities())
        for (SurvivalAbilitySO* a : list->allAbilities)
            if (a && a->id == id) return a;
    return nullptr;
}

// The caller passes a function that picks one bonus field, which lets the four totals share this
// loop. Bonuses 10 and 5 at levels 3 and 0 give 10 * 3 + 5 * 0 = 30.
template <class Bonus>
int Sum(Bonus bonus) {
    int sum = 0;
    for (const SurvivalAbilitySO* a : SurvivalAbilitiesHelper::FindAllPurchasedAbilitiesSO())
        sum += bonus(*a) * a->level;
    return sum;
}

}  // namespace

int SurvivalAbilitiesHelper::GatherVirusHealth() {
    return Sum([](const SurvivalAbilitySO& a) { return a.healthBonus; });
}
int SurvivalAbilitiesHelper::GatherVirusPower() {
    return Sum([](const SurvivalAbilitySO& a) { return a.powerBonus; });
}
int SurvivalAbilitiesHelper::GatherVirusComplexity() {
    return Sum([](const SurvivalAbilitySO& a) { return a.complexityBonus; });
}
int SurvivalAbilitiesHelper::GatherVirusTracingDifficulty() {
    return Sum([](const SurvivalAbilitySO& a) { return a.traceDifficultyBonus; });
}

// Filters out null entries but not level 0, so a caller that wants owned abilities must check the
// level itself.
std::vector<SurvivalAbilitySO*> SurvivalAbilitiesHelper::FindAllPurchasedAbilitiesSO() {
    std::vector<SurvivalAbilitySO*> out;
    if (SurvivalAbilitiesListSO* list = AllAbilities())
        for (SurvivalAbilitySO* a : list->allAbilities)
            if (a) out.push_back(a);
    return out;
}

void SurvivalAbilitiesHelper::PurchaseAbilitiesFromServer(
    const std::vector<SurvivalAbilityDTO>& purchasedAbilities) {
    // Abilities missing from the list keep their level, and for an id listed twice the last level
    // stands.
    for (const SurvivalAbilityDTO& a : purchasedAbilities) UpdateSingleAbilitySOFromServer(a.id, a.level);
}

void SurvivalAbilitiesHelper::ReplaceAllLevelsFromServer(
    const std::vector<SurvivalAbilityDTO>& purchasedAbilities) {
    // Zeroing has to come before the listed levels are written, or it would wipe them; an empty
    // list therefore leaves every ability at 0.
    if (SurvivalAbilitiesListSO* list = AllAbilities())
        for (SurvivalAbilitySO* a : list->allAbilities)
            if (a) a->level = 0;
    PurchaseAbilitiesFromServer(purchasedAbilities);
}

void SurvivalAbilitiesHelper::UpdateSingleAbilitySOFromServer(int abilityId, int level) {
    Log::Trace("UpdateSingleAbilitySOFromServer called" + std::to_string(abilityId) + " | " +
               std::to_string(level));
    // The level is set, not added, so applying the same reply twice changes nothing more. An
    // unknown id is passed over.
    if (SurvivalAbilitySO* a = FirstWithId(abilityId)) a->level = level;
}

void SurvivalAbilitiesHelper::GenerateEnemyHideoutParams(
    const std::vector<SurvivalAbilityDTO>& purchasedAbilities) {
    Log::Trace("GenerateEnemyHideoutParams called");
    UpdateLevelInfo(purchasedAbilities);
}

void SurvivalAbilitiesHelper::UpdateLevelInfo(const std::vector<SurvivalAbilityDTO>& purchasedAbilities) {
    SurvivalGameManager* game = SurvivalGameManager::instance.Get();
    SurvivalLevelSO* hideout = game ? game->GetHideoutLevelBlueprint() : nullptr;
    // The flag is checked as well as the pointer, so a blueprint not marked as a hideout is never
    // overwritten here.
    if (hideout == nullptr || !hideout->isHideoutLevel) {
        Log::Error("LEVEL FOR HIDEOUT ISN'T READY");
        return;
    }
    std::vector<OwnedSurvivalAbility> owned;
    for (const SurvivalAbilityDTO& a : purchasedAbilities) {
        // An unknown id is logged but still handed to the builder below.
        if (FirstWithId(a.id) == nullptr)
            Log::Error("An enemy ability with no content record: " + std::to_string(a.id));
        owned.push_back({a.id, a.level});
    }
    // Built on the blueprint as the content has it, as the game server builds it for a ticket.
    const SurvivalLevelSO base = game->HideoutBase();
    // Assigns into the existing object, so pointers to it, such as currentLevel, see the new
    // hideout. Without an ability list the old contents stay.
    if (SurvivalAbilitiesListSO* list = AllAbilities())
        *hideout = SurvivalBlueprints::Hideout(base, owned, *list);
}

std::vector<SurvivalAbilitySO*> SurvivalAbilitiesHelper::FindAllAbilitiesSOFromServer(
    const std::vector<SurvivalAbilityDTO>& purchasedAbilities) {
    std::vector<SurvivalAbilitySO*> out;
    for (const SurvivalAbilityDTO& a : purchasedAbilities) {
        // The result can be shorter than the input, so positions in the two lists need not match.
        if (SurvivalAbilitySO* record = FirstWithId(a.id))
            out.push_back(record);
        else
            Log::Error("An enemy ability with no content record: " + std::to_string(a.id));
    }
    return out;
}

}  // namespace hb
