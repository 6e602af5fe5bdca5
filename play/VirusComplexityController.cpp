#include "play/VirusComplexityController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/ui/Text.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

namespace {

bool InSurvival() { return GameManager::instance && GameManager::instance->IsInSurvivalMode(); }

}  // namespace

void VirusComplexityController::Start() {
    FetchCurrentVirusComplexity();
    EventManager::StartListening(events::kSomeAbilityPurchased, this, &VirusComplexityController::recomputeValue);
}

void VirusComplexityController::FetchCurrentVirusComplexity() {
    if (InSurvival()) {
        if (auto* virus = SurvivalVirusManager::instance.Get()) complexityCount = virus->playerVirusComplexity;
    } else if (auto* game = GameManager::instance.Get()) {
        complexityCount = game->playerVirusComplexity;
    }
    if (Text* text = complexityValueText.Get()) text->text = std::to_string(complexityCount);
}

void VirusComplexityController::recomputeValue() {
    if (InSurvival()) {
        if (auto* virus = SurvivalVirusManager::instance.Get()) virus->RecomputeVirusParams();
    } else if (auto* game = GameManager::instance.Get()) {
        game->RecomputeVirusParams();
    }
    FetchCurrentVirusComplexity();
}

}  // namespace hb
