#pragma once
// UpgradesManager: the upgrade selected on an upgrade screen, and buying it. Unlike the
// other managers it lives for one scene only, so the selection is forgotten on every
// scene change (each scene's Loader brings a fresh one).
//
// The story half (selection, purchase, unlocking) is in UpgradesManager.cpp; the
// survival half has files of its own in this folder.

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

struct AbilitySO;
struct SurvivalAbilitySO;

/// Why a story upgrade cannot be bought now (the screen says it to the player).
enum class UpgradeRefusal {
    None,  ///< it can be bought
    NothingSelected,
    AlreadyPurchased,
    Locked,         ///< an upgrade that lists it must be bought first
    ActRestricted,  ///< the story has not reached its act yet
    NotEnoughCurrency,
};

class UpgradesManager : public Component {
public:
    /// The manager of the current scene, or empty.
    static Ref<UpgradesManager> instance;

    AbilitySO* selectedAbility = nullptr;                  ///< the story upgrade selected
    SurvivalAbilitySO* selectedSurvivalAbility = nullptr;  ///< the survival upgrade selected

    void Awake() override;

    // --- story upgrades ---
    /// Selects `ability` and raises "AbilityUpgradeSelected".
    void SetSelectedUpgrade(AbilitySO* ability);
    AbilitySO* GetSelectedUpgrade() const;
    /// Buys the selected upgrade when it is available and the story currency covers its
    /// price (equal is enough): the currency drops and is saved, the upgrade is marked
    /// purchased ("AbilityPurchased"<id>, "SomeAbilityPurchased"), the upgrades it lists
    /// become available ("AbilityUnlocked"<id> each), the virus is recomputed and the
    /// purchase is reported. Anything else does nothing. The act restriction is the
    /// purchase button's business (SelectedUpgradeController).
    void TryToPurchaseAnUpgrade();
    /// Marks `abilityToPurchase` purchased and no longer available, writes it through to
    /// the abilities file and raises "AbilityPurchased"<id> then "SomeAbilityPurchased".
    /// Null does nothing.
    void PurchaseAbility(AbilitySO* abilityToPurchase);
    /// Makes each upgrade of the list available, in order, up to the first null entry:
    /// written through, then "AbilityUnlocked"<id>. An upgrade already purchased stays
    /// purchased and is never offered again.
    void UnlockAbility(const std::vector<AbilitySO*>& abilitiesToUnlock);
    /// What stands between `ability` and a purchase now, act restriction included.
    static UpgradeRefusal WhyNotPurchasable(const AbilitySO* ability);

    // --- survival upgrades ---
    /// Selects `ability` and raises "SurvivalAbilityUpgradeSelected".
    void SetSelectedSurvivalUpgrade(SurvivalAbilitySO* ability);
    SurvivalAbilitySO* GetSelectedSurvivalUpgrade() const;
    /// Asks the server for the next level of the selected survival ability when the vault
    /// holds its price (SurvivalUpgradePrice); otherwise raises "ServerRequestSuccess" (the
    /// button is released) and sends nothing. The virus is recomputed right after sending.
    void TryToPurchaseASurvivalUpgrade();
    /// What the server charges for the next level: currencyCost x (level + 1).
    static int SurvivalUpgradePrice(const SurvivalAbilitySO& ability);
};

}  // namespace hb
