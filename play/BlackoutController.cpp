/*
 * Plays the ending of the story once the blackout event arrives. Start subscribes the handler, and
 * the developer key raises the same event, so both ways take one path. The handler sets off
 * picture, words, music and animation in a single call, while the fade continues as a coroutine
 * over the following frames. Scene references are checked one by one, and a missing one skips its
 * own part.
 */
#include "play/BlackoutController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/LevelSO.h"
#include "play/DamageEffectController.h"
#include "play/DeveloperKeys.h"
#include "shell/AnalyticsManager.h"
#include "shell/InterfaceTexts.h"
#include "shell/SoundManager.h"

namespace hb {

void BlackoutController::Start() {
    EventManager::StartListening(events::kBlackout, this, &BlackoutController::onBlackoutInitiated);
}

void BlackoutController::Update() {
    if (GetWorld().GetInput().GetKeyDown(Key::U) && DeveloperKeys::Active())
        EventManager::TriggerEvent(events::kBlackout);
}

void BlackoutController::onBlackoutInitiated() {
    if (Object* wrapper = blackoutWrapper.Get()) wrapper->SetActive(true);
    // Each ending closes on its own words: those of the last level won.
    const GameManager* game = GameManager::instance.Get();
    const LevelSO* level = game ? game->getCurrentLevel() : nullptr;
    // Without a level, or with no words of its own, the caption keeps the text it has.
    if (Text* words = farewellText.Get(); words && level && !level->blackoutText.empty())
        words->text = InterfaceTexts::Pick(level->blackoutText, level->blackoutTextRU);
    if (auto* sound = SoundManager::instance.Get()) sound->StartFinalOst();
    if (Object* panel = blackoutPanel.Get()) {
        panel->SetActive(true);
        if (auto* effect = panel->GetComponent<DamageEffectController>()) effect->DealLongDamage();
    }
    // Does not hold up the handler: the animation and the analytics report follow without waiting
    // for the fade to end.
    StartCoroutine(showLongDamageEffect());
    Cast();
    if (auto* analytics = AnalyticsManager::instance.Get()) analytics->GameFinished();
}

void BlackoutController::Cast() {
    if (Animator* animator = blackoutAnimator.Get()) animator->SetTrigger(kTrigger);
}

Task BlackoutController::showLongDamageEffect() {
    const float waitFor = kFadeSeconds;
    float timer = kFadeSeconds;
    Ref<Object> overlay = blackoutOverlayPanel;
    while (timer > 0.0f) {
        // The opacity grows as the timer falls: after 1 of 4 seconds it is 1 - 3/4 = 0.25. The
        // last pass takes the timer to zero or just below, which brings the overlay to full
        // opacity.
        timer -= GetTime().deltaTime;
        // Resolved anew each frame, because the overlay may go away between frames; the timer runs
        // on regardless.
        if (Object* o = overlay.Get())
            if (auto* image = o->GetComponent<Image>()) image->color.a = 1.0f - timer / waitFor;
        co_await NextFrame{};
    }
}

}  // namespace hb
