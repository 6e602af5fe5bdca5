#pragma once
// ActionCostPreview: what the next tap would cost, shown before it is made. While the
// pointer rests on (a mouse) or presses (a finger) a node, the suspicion bar shows the
// points a tap there would add as brighter cells past its count, and its caption reads
// "SUSPICION 4 / 9  +2", with the alert's word when the tap would set the alert off.
// During the alert the disconnection bar does the same with its one point per action. A
// shield charge takes a rise whole: then the preview says +0. Nothing is previewed over
// the interface, on a node a tap would not act on, or while the virus is busy.
//
// Sits on the level container beside AlertProximityController and DisconnectionController.

#include <optional>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class AlertProximityController;
class ConnectionController;
class DisconnectionController;

class ActionCostPreview : public Component {
public:
    void Update() override;

    /// The suspicion points a tap on `node` would add now (before a shield takes them), or
    /// nothing when such a tap raises no suspicion or is refused: an available node costs a
    /// connect, a connected one a hack step (the nullifier's rise while it is armed), the
    /// step that takes the core nothing.
    static std::optional<int> RiseOfTap(const ConnectionController& node,
                                        const AlertProximityController& alert);

private:
    ConnectionController* NodeUnderPointer() const;
    void Show(const ConnectionController* node);
};

}  // namespace hb
