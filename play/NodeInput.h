#pragma once
// NodeInput: the pointer on a node. A release is a tap (ConnectionController's
// HackOrConnect) unless the press was long, a drag of the level is going on, or the
// pointer is over an interface element other than the drag surface. A press held past
// kLongPressSeconds on a connected node opens the node's help dialog and cancels its
// release.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

struct DialogSO;
class ConnectionController;

class NodeInput : public Component {
public:
    /// The node template gives the help dialog (none for some kinds).
    explicit NodeInput(DialogSO* helpDialog = nullptr) : helpDialog_(helpDialog) {}

    /// Seconds a press must last on a connected node to open its help dialog.
    static constexpr float kLongPressSeconds = 2.0f;
    /// The level's drag surface: a release over it alone still counts as a tap.
    static constexpr const char* kDragPanelName = "dragPanel";

    /// Registers for "disableClicks" / "enableClicks" (a drag of the level).
    void Start() override;
    /// Long-press timing.
    void Update() override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

    void DisableClicks() { cancelNextRelease_ = true; }
    void EnableClicks() { cancelNextRelease_ = false; }

    DialogSO* HelpDialog() const { return helpDialog_; }
    /// The pointer is down on the node (and no long press has fired yet).
    bool IsPressed() const { return pressed_; }
    /// The next release does nothing (a long press fired, or a drag is going on).
    bool CancelsNextRelease() const { return cancelNextRelease_; }

private:
    void CheckIfPressedMoreThan();
    bool IsOverlapingWithUI() const;
    ConnectionController* Node() const;

    DialogSO* helpDialog_ = nullptr;
    bool pressed_ = false;
    float secondsPressed_ = 0.0f;
    bool cancelNextRelease_ = false;
    Vec2 lastPointerPosition_;
    mutable Ref<ConnectionController> node_;
};

}  // namespace hb
