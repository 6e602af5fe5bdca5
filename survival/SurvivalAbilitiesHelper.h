#pragma once
// SurvivalAbilitiesHelper: what the survival abilities add up to. The own virus sums
// each bonus times the level the player owns; another player's hideout is built from the
// abilities that player bought, each counted once at its record's bonus values.

#include <vector>

#include "net/SurvivalAbilityDTO.h"

namespace hb {

struct SurvivalAbilitySO;

class SurvivalAbilitiesHelper {
public:
    static inline int defaultHideoutSize = 5;
    static inline int defaultResourceNodesCount = 0;
    static inline int defaultSecurityNodesCount = 0;
    static inline int defaultVulnerabilityNodesCount = 0;

    static int GatherVirusHealth();
    static int GatherVirusPower();
    static int GatherVirusComplexity();
    static int GatherVirusTracingDifficulty();

    /// Every survival ability record, in list order (level 0 ones add nothing to the sums).
    static std::vector<SurvivalAbilitySO*> FindAllPurchasedAbilitiesSO();
    /// Each server record's level into the first content record with its id.
    static void PurchaseAbilitiesFromServer(const std::vector<SurvivalAbilityDTO>& purchasedAbilities);
    static void UpdateSingleAbilitySOFromServer(int abilityId, int level);
    /// Every ability's level as the server's whole list says: the listed ones at their
    /// levels, every other one at 0 (a raid is played with exactly what its ticket names).
    static void ReplaceAllLevelsFromServer(const std::vector<SurvivalAbilityDTO>& purchasedAbilities);
    /// Rebuilds the hideout blueprint from an enemy's abilities (nothing for none).
    static void GenerateEnemyHideoutParams(const std::vector<SurvivalAbilityDTO>& purchasedAbilities);
    static void UpdateLevelInfo(const std::vector<SurvivalAbilityDTO>& purchasedAbilities);
    /// For each server record, the first content record with its id (ids without one are
    /// skipped).
    static std::vector<SurvivalAbilitySO*> FindAllAbilitiesSOFromServer(
        const std::vector<SurvivalAbilityDTO>& purchasedAbilities);
};

}  // namespace hb
