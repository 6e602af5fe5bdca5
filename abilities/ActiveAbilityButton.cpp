/*
 * Gives the ability buttons their shared look, tap handling and answer to a refused tap. A derived
 * controller calls AttachToButton once; after that the click goes to its TaskOnClick, while the
 * pointer going down is checked separately and may start a sound and a timed flash. The flash is
 * one coroutine whose state lives in refusal_, refusalElapsed_ and restColor_.
 */
#include "abilities/ActiveAbilityButton.h"

#include <string>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "persistence/AbilitySO.h"
#include "shell/AnalyticsManager.h"
#include "shell/RefusalLook.h"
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
    // The callback holds a Ref and tests it first, so a click after the component is gone does
    // nothing.
    button->AddListener(Ref<Component>(this), [self = Ref<ActiveAbilityButton>(this)] {
        if (self) self->TaskOnClick();
    });
    button->AddPointerDownListener(Ref<Component>(this), [self = Ref<ActiveAbilityButton>(this)] {
        const Button* b = self ? self->GetObject().GetComponent<Button>() : nullptr;
        // Silent when the click itself will be taken; otherwise TaskOnClick has nothing to do and
        // this press gives the answer.
        if (b == nullptr || (b->IsInteractable() && self->TakesTap())) return;
        self->AnswerRefusedTap();
    });
}

void ActiveAbilityButton::AnswerRefusedTap() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
    Image* image = GetObject().GetComponent<Image>();
    if (image == nullptr) return;
    refusalElapsed_ = 0.0f;  // a second refusal during the flash starts it again
    if (refusal_ != 0) return;
    // Saved only when no flash is running; during one, the image holds a reddened colour that
    // would then become the resting colour.
    restColor_ = image->color;
    refusal_ = StartCoroutine(RefusalFlash());
}

Task ActiveAbilityButton::RefusalFlash() {
    constexpr float kSeconds = 0.35f;
    while (refusalElapsed_ < kSeconds) {
        if (Image* image = GetObject().GetComponent<Image>()) {
            // Falls from 1 to 0: at 0.07 s it is 0.8.
            const float left = 1.0f - refusalElapsed_ / kSeconds;
            image->color = refusal::Flashed(restColor_, left);
        }
        co_await NextFrame{};
        refusalElapsed_ += GetWorld().GetTime().deltaTime;
    }
    if (Image* image = GetObject().GetComponent<Image>()) image->color = restColor_;
    refusal_ = 0;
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
