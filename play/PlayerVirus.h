#pragma once
// PlayerVirus: node play's one door to the virus of the current game mode. Story mode
// keeps the virus in GameManager; survival mode in SurvivalVirusManager, with the last
// clicked node and the level end in SurvivalGameManager and the evidence in
// SurvivalHideoutManager. Every call here picks the store for the mode it is given and
// does nothing when that manager does not exist (a scene built without its Loader).

#include "engine/Guid.h"

namespace hb {

class PlayerVirus {
public:
    /// GameManager says the game is in survival mode.
    static bool IsSurvivalMode();

    /// The busy flag: story's, or in survival mode either store's.
    static bool IsBusy(bool survival);
    static void MarkBusy(bool survival);
    static void MarkFree(bool survival);
    static void SetLastClickedNode(bool survival, const Guid& node);
    /// The last clicked node of the current mode's game state (empty id without one).
    static Guid LastClickedNode();

    /// The virus's health in the current mode (0 without a game state).
    static int Health();
    /// The power of one hack step in the current mode (at least 1).
    static int Power();
    /// The modifier added to a damaging node's record damage in the current mode.
    static int DamageModifier();
    static void Heal(bool survival, int heal);
    static void DealDamage(bool survival, int damage, bool forceDamageToBeDone);
    static void CompleteLevelWithWin(bool survival);
    static void AddEvidence(int evidence);
};

}  // namespace hb
