/*
 * Keeps the currency text in step with the running mode. The events and, in story mode, a
 * comparison made every frame lead to one handler, which reads the amount from the mode's manager,
 * stores it in currencyCount and writes it out.
 */
#include "play/CurrencyController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/ui/Text.h"
#include "play/HudSources.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

void CurrencyController::Start() {
    EventManager::StartListening(events::kCurrencyCountChanged, this,
                                 &CurrencyController::OnCurrencyCountChanged);
    EventManager::StartListening(events::kSurvivalCurrencyCountChanged, this,
                                 &CurrencyController::OnCurrencyCountChanged);
    // No comparison runs in survival mode, so without this call the text would wait for the first
    // event.
    if (hud::InSurvival()) OnCurrencyCountChanged();
}

void CurrencyController::Update() {
    if (hud::InSurvival()) return;
    // With 40 stored and a total of 55, the handler stores 55, so the next frame finds them equal.
    if (auto* game = GameManager::instance.Get(); game && currencyCount != game->GetCurrentCurrencyVaule())
        OnCurrencyCountChanged();
}

void CurrencyController::OnCurrencyCountChanged() {
    if (hud::InSurvival())
        UpdateSurvivalCurrency();
    else
        UpdateStoryModeCurrency();
}

void CurrencyController::UpdateStoryModeCurrency() {
    // Without a manager the last stored count is drawn again.
    if (auto* game = GameManager::instance.Get()) currencyCount = game->GetCurrentCurrencyVaule();
    if (Text* text = currencyCountText.Get()) text->text = std::to_string(currencyCount);
}

void CurrencyController::UpdateSurvivalCurrency() {
    if (auto* virus = SurvivalVirusManager::instance.Get()) currencyCount = virus->GetCurrentCurrencyValue();
    if (Text* text = currencyCountText.Get()) text->text = std::to_string(currencyCount);
}

}  // namespace hb
