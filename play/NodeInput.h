#pragma once
// NodeInput: the pointer on a node. A release is a tap (ConnectionController's
// HackOrConnect) unless the press became a hold, a drag of the level is going on, or the
// pointer is over an interface element other than the drag surface.
//
// A press on a connected node that lasts past kHoldGraceSeconds is a hold: the node's
// hold ring (optional) fills around it until kLongPressSeconds, when the node's help
// dialog opens. Its release does nothing, whether the help opened or not, so a hold let
// go early never hacks; a press let go within the grace is a tap and shows nothing. A
// drag of the level ends the press.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class World;

struct DialogSO;
class ConnectionController;
class Image;

class NodeInput : public Component {
public:
    /// The node template gives the help dialog (none for some kinds).
    explicit NodeInput(DialogSO* helpDialog = nullptr) : helpDialog_(helpDialog) {}

    /// Seconds a press must last on a connected node to open its help dialog.
    static constexpr float kLongPressSeconds = 2.0f;
    /// Seconds a press on a connected node stays a tap; past them it is a hold.
    static constexpr float kHoldGraceSeconds = 0.3f;

    /// The ring that fills around the node while it is held (a radial fill), or none.
    Ref<Image> holdRing;
    /// The level's drag surface: a release over it alone still counts as a tap.
    static constexpr const char* kDragPanelName = "dragPanel";
    /// Whether interface other than the board's own drag surface covers `screen`: a tap
    /// there does not reach a node.
    static bool IsOverInterface(World& world, Vec2 screen);

    /// Registers for "disableClicks" / "enableClicks" (a drag of the level).
    void Start() override;
    /// Hold timing and the ring.
    void Update() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    /// A drag of the level began: the press ends and its release does nothing.
    void DisableClicks();
    void EnableClicks() { cancelNextRelease_ = false; }

    DialogSO* HelpDialog() const { return helpDialog_; }
    /// The pointer is down on the node (and no long press has fired yet).
    bool IsPressed() const { return pressed_; }
    /// The press has become a hold: its release will do nothing.
    bool IsHolding() const { return holding_; }
    /// The next release does nothing (a long press fired, or a drag is going on).
    bool CancelsNextRelease() const { return cancelNextRelease_; }

private:
    void CheckIfPressedMoreThan();
    void ShowHold();
    void EndPress();
    bool IsOverlapingWithUI() const;
    ConnectionController* Node() const;

    DialogSO* helpDialog_ = nullptr;
    bool pressed_ = false;
    bool holding_ = false;
    float secondsPressed_ = 0.0f;
    bool cancelNextRelease_ = false;
    Vec2 lastPointerPosition_;
    mutable Ref<ConnectionController> node_;
};

}  // namespace hb
