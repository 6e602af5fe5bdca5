/*
 * Shows vault currency, evidence, fame and the hideout lock on the survival map. Each component
 * subscribes in Start and also refreshes once there, so it shows the present number without
 * waiting for an event. The numbers are read afresh from SurvivalHideoutManager each time, and 0
 * stands in while there is none.
 */
#include "survival/SurvivalMapCounters.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalMapUi.h"

namespace hb {

using survival_map::ButtonOn;
using survival_map::OnClick;
using survival_map::PlayClick;
using survival_map::TextOn;

// ---- Counters ----

void SurvivalCurrencyInVaultController::Start() {
    // Hiding does not end Start: the listeners and the first text are set up even outside survival
    // mode.
    if (GameManager* game = GameManager::instance.Get(); game && !game->IsInSurvivalMode())
        GetObject().SetActive(false);
    EventManager::StartListening(events::kCurrencyInVaultValueChanged, this,
                                 &SurvivalCurrencyInVaultController::OnCurrencyCountChanged);
    // A purchase refreshes the vault too, even if no separate change event comes with it.
    EventManager::StartListening(events::kSomeAbilityPurchased, this,
                                 &SurvivalCurrencyInVaultController::OnCurrencyCountChanged);
    UpdateSurvivalCurrency();
}

void SurvivalCurrencyInVaultController::OnCurrencyCountChanged() {
    UpdateSurvivalCurrency();
}

void SurvivalCurrencyInVaultController::UpdateSurvivalCurrency() {
    const SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get();
    // The string is kept in currencyText even when no Text is assigned to show it.
    currencyText = std::to_string(hideout ? hideout->GetCurrencyInVaultValue() : 0);
    if (currencyCountText) currencyCountText->text = currencyText;
}

void EvidenceAmountController::Start() {
    EventManager::StartListening(events::kEvidenceAmountChange, this,
                                 &EvidenceAmountController::UpdateAmount);
    UpdateAmount();
}

void EvidenceAmountController::UpdateAmount() {
    const SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get();
    if (Text* t = TextOn(*this)) t->text = std::to_string(hideout ? hideout->GetEvidenceCount() : 0);
}

void FameAmountController::Start() {
    EventManager::StartListening(events::kFameAmountChange, this, &FameAmountController::UpdateFameAmount);
    UpdateFameAmount();
}

void FameAmountController::UpdateFameAmount() {
    const SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get();
    if (Text* t = TextOn(*this)) t->text = std::to_string(hideout ? hideout->GetFameCount() : 0);
}

void SurvivalHideoutDisablingController::Start() {
    // The evidence the server last reported: the player record's copy is only refreshed
    // by evidence found in a level, so it can lag behind the server's count.
    auto refresh = [this] {
        const SurvivalHideoutManager* hideout = SurvivalHideoutManager::instance.Get();
        currentEvidenceCount = hideout ? hideout->GetEvidenceCount() : 0;
        UpdateDisabledOverlay();
    };
    EventManager::StartListening(events::kEvidenceAmountChange, Ref<Component>(this), refresh);
    refresh();
}

void SurvivalHideoutDisablingController::UpdateDisabledOverlay() {
    if (disableOverlay == nullptr) return;
    // Zero evidence covers the hideout fully without reaching the division. With 3 needed, 2
    // pieces leave 1 - 2/3, about 0.33.
    fillAmount = currentEvidenceCount == 0 ? 1.0f
                                           : 1.0f - static_cast<float>(currentEvidenceCount) /
                                                        static_cast<float>(evidenceCountNeededToOpen);
    disableOverlay->SetFillAmount(fillAmount);
    // From the needed count upwards the fill is 0 or less, so the overlay object is switched off;
    // it comes back if the count drops again.
    disableOverlay->GetObject().SetActive(fillAmount > 0.0f);
    if (evidenceCount)
        evidenceCount->text =
            std::to_string(currentEvidenceCount) + "/" + std::to_string(evidenceCountNeededToOpen);
}

}  // namespace hb
