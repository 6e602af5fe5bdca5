/*
 * Shows what tapping the node under the pointer would add to the suspicion or disconnection count,
 * before the player commits to it. Each Update finds that node, RiseOfTap works out its cost, and
 * Show adjusts it for the alert and the shield before writing the slider and caption. The counts
 * and budgets are read from the two controllers on the same object and are not changed here.
 */
#include "play/ActionCostPreview.h"

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "engine/Camera.h"
#include "engine/CircleCollider.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "play/AlertProximityController.h"
#include "play/ConnectionController.h"
#include "play/DisconnectionController.h"
#include "play/NodeInput.h"
#include "play/PlayerVirus.h"
#include "shell/InterfaceTexts.h"
#include "shell/TextKeys.h"

namespace hb {

namespace {

std::string Caption(std::string_view key, int count, int budget, int rise) {
    std::string caption =
        InterfaceTexts::Say(key) + "  " + std::to_string(count) + " / " + std::to_string(budget);
    // A negative rise means there is no action to preview, whereas 0 is shown as "+0".
    if (rise < 0) return caption;
    caption += "  +" + std::to_string(rise);
    // At 7 of 10, a rise of 3 reaches the budget and adds the alert note. A rise of 0 never does,
    // even with the count already full.
    if (rise > 0 && count + rise >= budget) caption += " → " + InterfaceTexts::Say(texts::kLevelPreviewAlert);
    return caption;
}

void SetText(Text* text, const std::string& caption) {
    // Update calls this again and again, so an unchanged caption is not assigned anew.
    if (text && text->text != caption) text->text = caption;
}

}  // namespace

// Gives nullopt when a tap has no cost to show, and 0 when it acts without raising anything. The
// order of the tests matters: the selected nullifier is priced before the empty-node test, so it
// has a cost on an empty connected node too.
std::optional<int> ActionCostPreview::RiseOfTap(const ConnectionController& node,
                                                const AlertProximityController& alert) {
    if (node.LevelHasEnded()) return std::nullopt;
    if (node.isAvailable()) return alert.connectCircumspectionRise;
    if (!node.isConnected()) return std::nullopt;
    const GameManager* game = GameManager::instance.Get();
    if (game && game->GetIsBlindNullifierSelected()) return alert.nullifierDisconnectionRisePoint;
    if (node.IsEmpty()) return std::nullopt;
    // The step that takes the core ends the level: it raises nothing.
    if (node.IsCoreNode() && node.NodeHealth() <= PlayerVirus::Power()) return 0;
    return alert.hackCircumspectionRise;
}

ConnectionController* ActionCostPreview::NodeUnderPointer() const {
    World& world = GetWorld();
    Input& input = world.GetInput();
    const Vec2 at = input.GetPointerPosition();
    // Interface elements come first, so a node behind a button gets no preview.
    if (NodeInput::IsOverInterface(world, at)) return nullptr;
    Camera* camera = Camera::Main(world);
    CircleCollider* hit = camera ? world.GetPhysics().ColliderAt(camera->ScreenToWorld(at)) : nullptr;
    // The collider may sit on a child object, so the search climbs the parents to the nearest
    // node.
    for (Object* o = hit ? &hit->GetObject() : nullptr; o; o = o->GetParent())
        if (auto* node = o->GetComponent<ConnectionController>()) return node;
    return nullptr;
}

void ActionCostPreview::Update() {
    const bool busy = PlayerVirus::IsBusy(PlayerVirus::IsSurvivalMode());
    // While the virus is busy, Show still runs with null, which clears the preview and keeps the
    // counts current.
    Show(busy ? nullptr : NodeUnderPointer());
}

void ActionCostPreview::Show(const ConnectionController* node) {
    auto* alert = GetObject().GetComponent<AlertProximityController>();
    if (!alert) return;
    auto* disconnection = GetObject().GetComponent<DisconnectionController>();
    std::optional<int> rise = node ? RiseOfTap(*node, *alert) : std::nullopt;
    const GameManager* game = GameManager::instance.Get();
    // During the alert every action counts one disconnection point instead.
    if (rise && alert->isDefenceEngaged) rise = 1;
    // Comes after the alert's rule, so an active shield brings that single point down to 0 as
    // well.
    if (rise && game && game->GetCircumspectionShieldValue() > 0) rise = 0;
    // Without a preview this is -1, which Caption reads as no rise, and the slider's preview value
    // becomes one less than the count.
    const int shown = rise.value_or(-1);

    // One gauge is written at a time: suspicion until the defence is engaged, disconnection
    // afterwards.
    if (!alert->isDefenceEngaged) {
        const int count = alert->currentCircumspectionAlertPoints;
        if (Slider* s = alert->proximityAlertSlider.Get())
            s->SetPreviewValue(static_cast<float>(count + shown));
        // What the alarm would cost, so the later acts' shorter countdown is seen before it bites.
        const std::string countdown = InterfaceTexts::Fill(InterfaceTexts::Say(texts::kLevelAlarmCountdown),
                                                           "{steps}", std::to_string(alert->alarmCountdown));
        SetText(alert->text.Get(),
                Caption(texts::kLevelSuspicion, count, alert->maxCircumspectionAlertPoints, shown) + "\n" +
                    countdown);
    } else if (disconnection) {
        const int count = disconnection->currentDisconnectionPoints;
        if (Slider* s = disconnection->disconnectionSlider.Get())
            s->SetPreviewValue(static_cast<float>(count + shown));
        SetText(disconnection->text.Get(),
                Caption(texts::kLevelDisconnection, count, disconnection->maxDisconnectionPoints, shown));
    }
}

}  // namespace hb
