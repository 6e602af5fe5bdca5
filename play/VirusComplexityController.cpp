/*
 * Shows the virus's complexity and refreshes it after each purchase. The number is copied from the
 * running mode's manager, and a purchase has that mode's virus recomputed before the copy is
 * taken.
 */
#include "play/VirusComplexityController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/ui/Text.h"
#include "play/HudSources.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

void VirusComplexityController::Start() {
    FetchCurrentVirusComplexity();
    EventManager::StartListening(events::kSomeAbilityPurchased, this,
                                 &VirusComplexityController::recomputeValue);
}

void VirusComplexityController::FetchCurrentVirusComplexity() {
    if (hud::InSurvival()) {
        if (auto* virus = SurvivalVirusManager::instance.Get())
            complexityCount = virus->GetPlayerVirusComplexity();
    } else if (auto* game = GameManager::instance.Get()) {
        complexityCount = game->GetPlayerVirusComplexity();
    }
    // Drawn even if no manager was found: the text then repeats the last count, or 0 at the start.
    if (Text* text = complexityValueText.Get()) text->text = std::to_string(complexityCount);
}

void VirusComplexityController::recomputeValue() {
    if (hud::InSurvival()) {
        hud::RecomputeSurvivalVirus();
    } else {
        hud::RecomputeStoryVirus();
    }
    FetchCurrentVirusComplexity();
}

}  // namespace hb
