/*
 * Turns vampire and purchase events into changes of the running mode's power, then shows the
 * result. The power itself stays in the mode's manager; powerCount is a copy for drawing. Each
 * handler ends in FetchCurrentVirusPower, so the number on screen follows the change just made.
 */
#include "play/VirusPowerController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/ui/Text.h"
#include "play/HudSources.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

void VirusPowerController::Start() {
    EventManager::StartListening(events::kVampireConnected, this,
                                 &VirusPowerController::DecreaseBonusDamageValue);
    EventManager::StartListening(events::kVampireDisconnected, this,
                                 &VirusPowerController::IncreaseBonusDamageValue);
    EventManager::StartListening(events::kSomeAbilityPurchased, this, &VirusPowerController::recomputeValue);
    FetchCurrentVirusPower();
}

void VirusPowerController::FetchCurrentVirusPower() {
    if (hud::InSurvival()) {
        // Without the mode's manager powerCount keeps its last value, and that is still drawn.
        if (auto* virus = SurvivalVirusManager::instance.Get()) powerCount = virus->GetPlayerVirusPower();
    } else if (auto* game = GameManager::instance.Get()) {
        powerCount = game->GetPlayerVirusPower();
    }
    if (Text* text = powerValueText.Get()) text->text = std::to_string(powerCount);
}

// Moves the power bonus, despite the name. Each connection takes one step that a later
// disconnection gives back: after two connections and one disconnection, one step is still
// missing.
void VirusPowerController::DecreaseBonusDamageValue() {
    if (hud::InSurvival()) {
        if (auto* virus = SurvivalVirusManager::instance.Get()) virus->DecreaseBonusVirusPowerValue();
    } else if (auto* game = GameManager::instance.Get()) {
        game->DecreaseBonusVirusPowerValue();
    }
    FetchCurrentVirusPower();
}

void VirusPowerController::IncreaseBonusDamageValue() {
    if (hud::InSurvival()) {
        if (auto* virus = SurvivalVirusManager::instance.Get()) virus->IncreaseBonusVirusPowerValue();
    } else if (auto* game = GameManager::instance.Get()) {
        game->IncreaseBonusVirusPowerValue();
    }
    FetchCurrentVirusPower();
}

void VirusPowerController::recomputeValue() {
    if (hud::InSurvival()) {
        hud::RecomputeSurvivalVirus();
    } else {
        hud::RecomputeStoryVirus();
    }
    FetchCurrentVirusPower();
}

}  // namespace hb
