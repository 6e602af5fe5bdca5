/*
 * Answers questions about survival blueprints from the content and its arguments alone, keeping no
 * state, so equal content gives equal results. IndexOf and At convert between a blueprint and its
 * place in the content's list. Hideout builds a changed copy and leaves the shared base record
 * untouched.
 */
#include "persistence/SurvivalBlueprints.h"

#include "persistence/ContentDatabase.h"
#include "persistence/SurvivalAbilitiesListSO.h"
#include "persistence/SurvivalAbilitySO.h"
#include "persistence/SurvivalLevelSO.h"

namespace hb::SurvivalBlueprints {

// Compares addresses, not values, so a copy such as the one Hideout returns gives -1. Null gives
// -1 as well.
int IndexOf(const ContentDatabase& content, const SurvivalLevelSO* level) {
    const std::vector<SurvivalLevelSO*>& all = content.SurvivalLevels();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == level && level != nullptr) return static_cast<int>(i);
    return -1;
}

const SurvivalLevelSO* At(const ContentDatabase& content, int index) {
    const std::vector<SurvivalLevelSO*>& all = content.SurvivalLevels();
    if (index < 0 || static_cast<size_t>(index) >= all.size()) return nullptr;
    return all[static_cast<size_t>(index)];
}

int HideoutIndex(const ContentDatabase& content) {
    return IndexOf(content, content.FindHideoutLevel());
}

int Difficulty(const SurvivalLevelSO& l) {
    // Three first-level nodes, one of level 2, one spider and one vampire make 3 + 1 + 2 + 2 = 8,
    // which is difficulty 2.
    const int s = l.securityNodesCount + l.securityNodesL2Count + l.securityNodesL3Count +
                  2 * l.spiderNodesCount + 2 * l.vampireNodesCount;
    if (s <= 0) return 0;
    if (s <= 4) return 1;
    if (s <= 10) return 2;
    if (s <= 16) return 3;
    if (s <= 20) return 4;
    return 5;
}

SurvivalLevelSO Hideout(const SurvivalLevelSO& base, const std::vector<OwnedSurvivalAbility>& owned,
                        const SurvivalAbilitiesListSO& abilities) {
    SurvivalLevelSO hideout = base;
    // Only an empty list keeps the base counts; a list of nothing but unknown ids gives a 5 by 5
    // grid with these three counts at 0.
    if (owned.empty()) return hideout;
    int size = 0, defence = 0, miners = 0, vulnerabilities = 0;
    for (const OwnedSurvivalAbility& o : owned) {
        const SurvivalAbilitySO* record = nullptr;
        for (const SurvivalAbilitySO* a : abilities.allAbilities)
            if (a != nullptr && a->id == o.id) {
                record = a;
                break;
            }
        if (record == nullptr) continue;
        size += record->sizeBonus;
        defence += record->maxDefenceNodesCountBounus;
        miners += record->maxMinersNodesCountBonus;
        // The division rounds down for each ability before summing: two abilities with 5 defence
        // each give 2 + 2 = 4, whereas their total of 10 would give 6.
        vulnerabilities += 2 * (record->maxDefenceNodesCountBounus / 3);
    }
    // The sums replace the base's values and are not added to them.
    hideout.gridWidth = hideout.gridHeight = kHideoutBaseSide + size;
    hideout.securityNodesCount = defence;
    hideout.vulnerabilityNodesCount = vulnerabilities;
    hideout.resourceNodesCount = miners;
    return hideout;
}

}  // namespace hb::SurvivalBlueprints
