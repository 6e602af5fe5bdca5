/*
 * Lays a player's saved progress over content records already in memory, writing through the
 * pointers the lists hold. The four operations share no state and have one shape: loop over the
 * entries, look the record up by id, assign the fields. Applying the same data twice gives the
 * same result, and when an id occurs in several entries the last one wins.
 */
#include "persistence/ContentRecordsHelper.h"

#include <string>

#include "engine/base/Log.h"
#include "persistence/AbilitiesListDTO.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/DialogSO.h"
#include "persistence/DialogsListDTO.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListDTO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/SurvivalAbilitiesListSO.h"
#include "persistence/SurvivalAbilitySO.h"

namespace hb {

namespace {

/// The first record with the id: with duplicate ids only the first receives saved state.
template <class T>
T* FirstWithId(const std::vector<T*>& records, int id) {
    // Empty slots in the list are skipped. The scan starts over for each saved entry, so the cost
    // is entries times records.
    for (T* r : records)
        if (r && r->id == id) return r;
    return nullptr;
}

}  // namespace

void ContentRecordsHelper::UpdateLevelsListSOWithUsersData(LevelsListSO& allGameLevelsSO,
                                                           const LevelsListDTO& allGameLevelsInfo) {
    for (const LevelDTO& entry : allGameLevelsInfo.allGameLevels) {
        LevelSO* level = FirstWithId(allGameLevelsSO.allGameLevels, entry.id);
        if (!level) continue;
        level->isAvailable = entry.isAvailable;
        level->isComplete = entry.isComplete;
        level->isUnlocked = entry.isUnlocked;
        level->blockedForThisRun = entry.blockedForThisRun;
        // The three values are filled in by position, so their order must match the type of
        // `stars`. All three are replaced together.
        level->stars = {entry.starWon, entry.starNoAlert, entry.starGoal};
    }
}

void ContentRecordsHelper::UpdateDialogsListSOWithUserData(DialogsListSO& allDialogsSO,
                                                           const DialogsListDTO& allDialogsDTO) {
    for (const DialogDTO& entry : allDialogsDTO.allDialogs) {
        DialogSO* dialog = FirstWithId(allDialogsSO.allDialogs, entry.id);
        // An unknown id must not end the loop, or the dialogs after it would lose their state.
        if (!dialog) {
            Log::Info("Some null dialog found: " + std::to_string(entry.id));
            continue;
        }
        dialog->wasShowed = entry.wasShowed;
    }
}

void ContentRecordsHelper::UpdateAbilitiesListSOWithUserData(AbilitiesListSO& abilitiesListSO,
                                                             const AbilitiesListDTO& AbilitiesListDTO) {
    for (const AbilityDTO& entry : AbilitiesListDTO.allAbilities) {
        AbilitySO* ability = FirstWithId(abilitiesListSO.allAbilities, entry.id);
        if (!ability) continue;
        ability->isAvailableForPurchase = entry.isAvailableForPurchase;
        ability->isPurchased = entry.isPurchased;
    }
}

void ContentRecordsHelper::UpdateSurvivalAbilitiesListSOWithUserData(
    SurvivalAbilitiesListSO& abilitiesSO, const std::vector<SurvivalAbilityDTO>& abilitiesDTO) {
    for (const SurvivalAbilityDTO& entry : abilitiesDTO) {
        SurvivalAbilitySO* ability = FirstWithId(abilitiesSO.allAbilities, entry.id);
        if (!ability) continue;
        // Whatever the server lists can be bought; the level is the server's.
        ability->isAvailableForPurchase = true;
        // Abilities the list leaves out are not reset here: they keep their earlier flag and
        // level.
        ability->level = entry.level;
    }
}

}  // namespace hb
