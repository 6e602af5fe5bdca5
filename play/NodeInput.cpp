/*
 * Sorts presses on a node into taps, holds and cancelled releases. OnPointerDown starts a press,
 * Update times it and may open the help dialog, and OnPointerUp passes a plain tap to
 * HackOrConnect. The cancelNextRelease_ flag links these with level drags: a drag or a long press
 * sets it, and the next release or EnableClicks clears it.
 */
#include "play/NodeInput.h"

#include <string>
#include <vector>

#include "core/DialogPresenter.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "engine/ui/Image.h"
#include "play/ConnectionController.h"

namespace hb {

void NodeInput::Start() {
    EventManager::StartListening(events::kDisableClicks, this, &NodeInput::DisableClicks);
    EventManager::StartListening(events::kEnableClicks, this, &NodeInput::EnableClicks);
}

void NodeInput::Update() {
    if (pressed_) secondsPressed_ += GetWorld().GetTime().deltaTime;
    ShowHold();
    CheckIfPressedMoreThan();
}

void NodeInput::ShowHold() {
    const ConnectionController* node = Node();
    // A hold is on a connected node only: elsewhere a long press opens nothing.
    if (pressed_ && secondsPressed_ > kHoldGraceSeconds && node != nullptr && node->isConnected())
        holding_ = true;
    Image* ring = holdRing.Get();
    if (ring == nullptr) return;
    // holding_ outlasts a loss of the connection, so the ring hides but the release still does
    // nothing.
    const bool shown = holding_ && pressed_ && node != nullptr && node->isConnected();
    // The fill runs from 0 at the end of the grace to 1 at the long press: at 1.15 seconds it is
    // 0.85 / 1.7, or half.
    if (shown)
        ring->SetFillAmount((secondsPressed_ - kHoldGraceSeconds) / (kLongPressSeconds - kHoldGraceSeconds));
    if (ring->GetObject().IsActiveSelf() != shown) ring->GetObject().SetActive(shown);
}

void NodeInput::EndPress() {
    pressed_ = false;
    holding_ = false;
    secondsPressed_ = 0.0f;
    ShowHold();
}

void NodeInput::DisableClicks() {
    // Set even when this node is not pressed, because every listening node must ignore a release
    // during the drag.
    cancelNextRelease_ = true;
    if (pressed_) EndPress();
}

void NodeInput::CheckIfPressedMoreThan() {
    const ConnectionController* node = Node();
    // Time also counts on an unconnected node, so one that becomes connected after more than 2
    // seconds of pressing opens its help at once.
    if (!(secondsPressed_ > kLongPressSeconds) || node == nullptr || !node->isConnected()) return;
    if (helpDialog_ != nullptr && !node->LevelHasEnded()) {
        if (DialogPresenter* dialogs = DialogPresenter::Current())
            dialogs->ConfigureDialogPanel(helpDialog_);
        else
            Log::Error("ConnectionController: no dialog panel in this scene for the help of '" +
                       GetObject().GetName() + "'");
    }
    // Without a help dialog the long press still swallows its release.
    EndPress();
    // EndPress has just cleared holding_, so this flag alone tells the coming release to do
    // nothing.
    cancelNextRelease_ = true;
}

void NodeInput::OnPointerDown(const PointerEventData& data) {
    lastPointerPosition_ = data.position;
    pressed_ = true;
    holding_ = false;
    secondsPressed_ = 0.0f;
}

void NodeInput::OnPointerUp(const PointerEventData& data) {
    lastPointerPosition_ = data.position;
    // Must be read before EndPress, which resets holding_.
    const bool cancelled = cancelNextRelease_ || holding_;
    EndPress();
    if (cancelled) {
        cancelNextRelease_ = false;
        return;
    }
    if (!IsOverlapingWithUI())
        if (ConnectionController* node = Node()) node->HackOrConnect();
}

bool NodeInput::IsOverlapingWithUI() const {
    return IsOverInterface(GetWorld(), lastPointerPosition_);
}

bool NodeInput::IsOverInterface(World& world, Vec2 screen) {
    const std::vector<Object*> hits = world.GetInput().RaycastUi(screen);
    if (hits.empty()) return false;
    // The drag surface is let through only when it is the sole hit; with a button over it there
    // are two hits and the tap is blocked.
    return !(hits.size() == 1 && hits.front()->GetName() == kDragPanelName);
}

ConnectionController* NodeInput::Node() const {
    if (ConnectionController* c = node_.Get()) return c;
    // Looked up again whenever the cached reference is empty, so the result can still be null and
    // callers check it.
    node_ = GetObject().GetComponent<ConnectionController>();
    return node_.Get();
}

}  // namespace hb
