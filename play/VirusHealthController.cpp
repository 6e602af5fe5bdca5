/*
 * Shows the virus's health and plays the hit effect, driven by events. Each handler reads the
 * running mode's manager afresh through FetchCurrentVirusHealth into two copied numbers, from
 * which the bar and the text are drawn. A purchase has the virus recomputed before that reading;
 * damage and healing redraw without recomputing.
 */
#include "play/VirusHealthController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "play/DamageEffectController.h"
#include "play/HudSources.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

void VirusHealthController::Start() {
    // The order matters: the recompute comes before the values are read, and PrepareHealthBar
    // needs the maximum that UpdateVirusHealthBars has fetched.
    recomputeAnotherManagers();
    UpdateVirusHealthBars();
    PrepareHealthBar();
    EventManager::StartListening(events::kDealDamageToVirus, this, &VirusHealthController::OnDamageDealt);
    EventManager::StartListening(events::kHealVirus, this, &VirusHealthController::OnHealthChange);
    EventManager::StartListening(events::kSomeAbilityPurchased, this, &VirusHealthController::recomputeValue);
}

void VirusHealthController::FetchCurrentVirusHealth() {
    if (hud::InSurvival()) {
        // If the mode's manager is absent, both numbers keep their last values, 0 at first.
        if (auto* virus = SurvivalVirusManager::instance.Get()) {
            currentVirusHealth = virus->GetCurrentVirusHealth();
            maxVirusHealth = virus->GetMaxVirusHealth();
        }
    } else if (auto* game = GameManager::instance.Get()) {
        currentVirusHealth = game->GetCurrentVirusHealth();
        maxVirusHealth = game->GetMaxVirusHealth();
    }
}

void VirusHealthController::UpdateVirusHealthBars() {
    FetchCurrentVirusHealth();
    if (Slider* bar = healthBar.Get()) {
        bar->SetValue(static_cast<float>(currentVirusHealth));
        if (Text* text = healthText.Get())
            text->text = std::to_string(currentVirusHealth) + " / " + std::to_string(maxVirusHealth);
    } else if (Text* text = healthText.Get()) {
        text->text = std::to_string(maxVirusHealth);
    }
}

void VirusHealthController::PrepareHealthBar() {
    Slider* bar = healthBar.Get();
    if (!bar) return;
    // The range is stretched to the maximum before the value is set to it, so that the value fits;
    // the lower end stays as the slider has it.
    bar->SetRange(bar->MinValue(), static_cast<float>(maxVirusHealth));
    bar->SetValue(static_cast<float>(maxVirusHealth));
}

void VirusHealthController::recomputeAnotherManagers() {
    hud::RecomputeSurvivalVirus();
}

void VirusHealthController::OnDamageDealt() {
    StartCoroutine(ShowDamageOverlay());
    UpdateVirusHealthBars();
}

void VirusHealthController::OnHealthChange() {
    UpdateVirusHealthBars();
}

void VirusHealthController::recomputeValue() {
    if (hud::InSurvival()) {
        recomputeAnotherManagers();
        hud::RecomputeSurvivalVirus();
    } else {
        hud::RecomputeStoryVirus();
    }
    FetchCurrentVirusHealth();
    if (Text* text = healthText.Get()) text->text = std::to_string(maxVirusHealth);
}

Task VirusHealthController::ShowDamageOverlay() {
    // The reference is copied and then resolved again after the wait, because the overlay may be
    // gone by the time the 0.56 s are over.
    Ref<Object> overlay = damageOverlay;
    if (Object* o = overlay.Get()) {
        o->SetActive(true);
        if (auto* effect = o->GetComponent<DamageEffectController>()) effect->DealDamage();
    }
    co_await WaitSeconds{kOverlaySeconds};
    if (Object* o = overlay.Get()) o->SetActive(false);
    co_await NextFrame{};
}

}  // namespace hb
