#pragma once
// VirusPowerController: the virus's hacking power in the level display. It also applies
// the vampire node's drain: each connected vampire lowers the power by 1 until it is
// hacked (the shown and the used power never go below 1).

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Text;

class VirusPowerController : public Component {
public:
    Ref<Text> powerValueText;
    int powerCount = 0;

    /// Listens to "VampireConnected", "VampireDisconnected", "SomeAbilityPurchased", then
    /// draws the power.
    void Start() override;

    /// powerCount := the mode's power of a hack step (never below 1), drawn in decimal.
    void FetchCurrentVirusPower();
    /// A vampire was connected: the mode's power bonus -1.
    void DecreaseBonusDamageValue();
    /// The vampire was hacked: the mode's power bonus +1.
    void IncreaseBonusDamageValue();
    void recomputeValue();
};

}  // namespace hb
