#pragma once
// UpgradesManager: the upgrade selected on an upgrade screen. Unlike the other
// managers it lives for one scene only, so the selection is forgotten on every
// scene change (each scene's Loader brings a fresh one).

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

struct AbilitySO;
struct SurvivalAbilitySO;

class UpgradesManager : public Component {
public:
    /// The manager of the current scene, or empty.
    static Ref<UpgradesManager> instance;

    AbilitySO* selectedAbility = nullptr;                  ///< the story upgrade selected
    SurvivalAbilitySO* selectedSurvivalAbility = nullptr;  ///< the survival upgrade selected

    void Awake() override;

    /// Selects `ability` and raises "AbilityUpgradeSelected".
    void SetSelectedUpgrade(AbilitySO* ability);
    AbilitySO* GetSelectedUpgrade() const;
    /// Selects `ability` and raises "SurvivalAbilityUpgradeSelected".
    void SetSelectedSurvivalUpgrade(SurvivalAbilitySO* ability);
    SurvivalAbilitySO* GetSelectedSurvivalUpgrade() const;
};

}  // namespace hb
