#pragma once
// VirusHealthController: the virus's health in the level display (a bar and "4 / 6"),
// and the damage jolt when the virus is hit. On the upgrade screens, which have no bar,
// the text shows the maximum health alone. Reads GameManager, or SurvivalVirusManager
// in survival mode, on every event; keeps only copies.

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"

namespace hb {

class Object;
class Slider;
class Text;

class VirusHealthController : public Component {
public:
    Ref<Object> damageOverlay;  ///< carries a DamageEffectController; hidden between jolts
    Ref<Slider> healthBar;      ///< absent on screens without a bar
    Ref<Text> healthText;
    int currentVirusHealth = 0;
    int maxVirusHealth = 0;

    static constexpr float kOverlaySeconds = 0.56f;

    /// Recomputes the survival virus, draws the values, fills the bar, then listens to
    /// "dealDamageToVirus", "healVirus" and "SomeAbilityPurchased".
    void Start() override;

    /// Bar value := current health and text "current / max"; without a bar, text := max.
    void UpdateVirusHealthBars();
    /// Bar range and value := the maximum health (the bar starts full).
    void PrepareHealthBar();
    void FetchCurrentVirusHealth();
    /// SurvivalVirusManager.RecomputeVirusParams(), whatever the mode.
    void recomputeAnotherManagers();
    /// Shows the overlay with its short distortion for 0.56 s.
    Task ShowDamageOverlay();

    void OnDamageDealt();
    void OnHealthChange();
    /// After a purchase: recompute the mode's virus; the text shows the maximum alone.
    void recomputeValue();
};

}  // namespace hb
