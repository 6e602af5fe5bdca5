#pragma once
// Copies the player's saved state into the content records' state flags. Each
// operation walks the saved entries in order and gives each to the first record
// with the same id; entries without a record are skipped, records without an entry
// keep their values, and nothing but the state flags is ever copied.

#include <vector>

#include "net/SurvivalAbilityDTO.h"

namespace hb {

struct LevelsListSO;
struct LevelsListDTO;
struct DialogsListSO;
struct DialogsListDTO;
struct AbilitiesListSO;
struct AbilitiesListDTO;
struct SurvivalAbilitiesListSO;

class ContentRecordsHelper {
public:
    /// isAvailable, isComplete, isUnlocked, blockedForThisRun.
    static void UpdateLevelsListSOWithUsersData(LevelsListSO& allGameLevelsSO,
                                                const LevelsListDTO& allGameLevelsInfo);
    /// wasShowed; an entry without a record logs "Some null dialog found: <id>".
    static void UpdateDialogsListSOWithUserData(DialogsListSO& allDialogsSO,
                                                const DialogsListDTO& allDialogsDTO);
    /// isAvailableForPurchase, isPurchased.
    static void UpdateAbilitiesListSOWithUserData(AbilitiesListSO& abilitiesListSO,
                                                  const AbilitiesListDTO& AbilitiesListDTO);
    /// Every listed ability becomes available for purchase and takes the listed level.
    static void UpdateSurvivalAbilitiesListSOWithUserData(
        SurvivalAbilitiesListSO& abilitiesSO, const std::vector<SurvivalAbilityDTO>& abilitiesDTO);
};

}  // namespace hb
