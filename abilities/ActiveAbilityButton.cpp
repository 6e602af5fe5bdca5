#include "abilities/ActiveAbilityButton.h"

#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/AbilitySO.h"
#include "shell/AnalyticsManager.h"
#include "shell/SoundManager.h"

namespace hb {

void ActiveAbilityButton::ShowUnlocked() {
    if (Button* button = GetObject().GetComponent<Button>()) button->interactable = true;
    if (Image* icon = abilityIcon.Get()) icon->GetObject().SetActive(true);
    if (Object* lock = isUnlockedOverlay.Get()) lock->SetActive(false);
}

bool ActiveAbilityButton::IsPurchased() const {
    return ability != nullptr && ability->isPurchased;
}

void ActiveAbilityButton::AttachToButton() {
    Button* button = GetObject().GetComponent<Button>();
    if (button == nullptr) return;
    button->AddListener(Ref<Component>(this), [self = Ref<ActiveAbilityButton>(this)] {
        if (self) self->TaskOnClick();
    });
    button->AddPointerDownListener(Ref<Component>(this), [self = Ref<ActiveAbilityButton>(this)] {
        const Button* b = self ? self->GetObject().GetComponent<Button>() : nullptr;
        if (b == nullptr || (b->IsInteractable() && self->TakesTap())) return;
        if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
    });
}

void ActiveAbilityButton::SetDisabledFill(float fill) {
    if (Image* overlay = disableOverlay.Get()) overlay->SetFillAmount(fill);
}

void ActiveAbilityButton::ReportUse() const {
    if (ability == nullptr) return;
    if (AnalyticsManager* analytics = AnalyticsManager::instance.Get())
        analytics->ActiveAbilityUsed(std::to_string(ability->id));
}

}  // namespace hb
