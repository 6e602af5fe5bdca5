#pragma once
// SurvivalBlueprints: the facts of a survival raid's network that the game and the game
// server must agree on, worked out from the content alone: a blueprint's number (its place
// in survival_levels.json), a corporate blueprint's difficulty, and another player's
// hideout as it is built from the abilities that player owns. The survival map, the run
// verifier and the server's raid tickets all ask here.

#include <optional>
#include <vector>

namespace hb {

class ContentDatabase;
struct SurvivalAbilitiesListSO;
struct SurvivalLevelSO;

/// An ability another player owns: its id and level.
struct OwnedSurvivalAbility {
    int id = 0;
    int level = 0;
    bool operator==(const OwnedSurvivalAbility&) const = default;
};

namespace SurvivalBlueprints {

inline constexpr int kHideoutBaseSide = 5;

/// The place of `level` in the content's survival levels, or -1 when it is not one of them.
int IndexOf(const ContentDatabase& content, const SurvivalLevelSO* level);
/// The blueprint at `index`, or null.
const SurvivalLevelSO* At(const ContentDatabase& content, int index);
/// The index of the hideout blueprint, or -1 when the content has none.
int HideoutIndex(const ContentDatabase& content);

/// Difficulty 0 to 5 from the blueprint's guards: the security nodes of every level, the
/// spiders and the vampires counted twice.
int Difficulty(const SurvivalLevelSO& level);

/// The hideout of a player who owns `owned`, grown on `base` (the content's hideout
/// blueprint): with no ability the blueprint as it is; otherwise its side is 5 plus the
/// abilities' size bonuses, its guards their defence bonuses, its miners their miner
/// bonuses and its vulnerabilities two for every three defence of each ability. Each owned
/// ability counts once, whatever its level; an id the list lacks adds nothing.
SurvivalLevelSO Hideout(const SurvivalLevelSO& base, const std::vector<OwnedSurvivalAbility>& owned,
                        const SurvivalAbilitiesListSO& abilities);

}  // namespace SurvivalBlueprints

}  // namespace hb
