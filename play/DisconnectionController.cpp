/*
 * Counts disconnection points against a maximum derived from the number of nodes and shows them on
 * a slider. StartDisconnection has to come first: until then the maximum is 0, which the first
 * point would already reach. After that, each event spends a shield charge or adds a point.
 */
#include "play/DisconnectionController.h"

#include <string>

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/base/Log.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace hb {

void DisconnectionController::StartDisconnection(int nodesCount) {
    // The maximum comes before the slider setup, which takes it as the upper end of the range.
    ConfigureDisconnectionPointsValue(nodesCount);
    ConfigureSlider();
    if (Slider* slider = disconnectionSlider.Get()) slider->GetObject().SetActive(true);
    if (Text* caption = text.Get()) caption->GetObject().SetActive(true);
}

void DisconnectionController::ConfigureDisconnectionPointsValue(int nodesCount) {
    Log::Info("nodesCount: " + std::to_string(nodesCount));
    const GameManager* game = GameManager::instance.Get();
    if (game == nullptr) return;
    // A part of the alert budget, by act (half, a quarter, a fifth; persistence/AlertRule.h).
    maxDisconnectionPoints = game->GetMaxDisconnectionPoints(nodesCount);
}

void DisconnectionController::ConfigureSlider() {
    if (Slider* slider = disconnectionSlider.Get())
        slider->SetRange(slider->MinValue(), static_cast<float>(maxDisconnectionPoints));
}

void DisconnectionController::UpdateSlider() {
    if (Slider* slider = disconnectionSlider.Get())
        slider->SetValue(static_cast<float>(currentDisconnectionPoints));
}

void DisconnectionController::UpdateDisconnectionPoints(int /*forceValue*/) {
    // A charge absorbs the whole event: neither the count nor the slider moves.
    if (GameManager* game = GameManager::instance.Get();
        game != nullptr && game->GetCircumspectionShieldValue() >= 1) {
        game->DecrementCircumspectionShieldValue();
        return;
    }
    ChangeDisconnectionPointsValue(0);
}

void DisconnectionController::ChangeDisconnectionPointsValue(int forceValue) {
    currentDisconnectionPoints += forceValue != 0 ? forceValue : 1;
    UpdateSlider();
    // With a maximum of 5 and a count of 4, passing 3 gives 7, so the test must also catch a count
    // that jumps past the maximum.
    if (currentDisconnectionPoints >= maxDisconnectionPoints)
        if (GameManager* game = GameManager::instance.Get())
            game->CompleteLevel(false, LevelEndCause::AlertCountdown);
}

}  // namespace hb
