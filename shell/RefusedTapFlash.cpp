/*
 * Plays the mistake sound and runs a coroutine that fades the image from red back to its resting
 * colour.
 */
#include "shell/RefusedTapFlash.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "shell/RefusalLook.h"
#include "shell/SoundManager.h"

namespace hb {

void RefusedTapFlash::Play() {
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayMistake();
    const Image* image = GetObject().GetComponent<Image>();
    if (image == nullptr || !GetObject().IsActiveInHierarchy()) return;
    // A running flash reads this same clock, so resetting it is enough to begin again.
    elapsed_ = 0.0f;
    if (flash_ != 0) return;
    // Taken only when no flash runs; during one the tint itself would be saved as the resting
    // colour.
    restColor_ = image->color;
    flash_ = StartCoroutine(Flash());
}

Task RefusedTapFlash::Flash() {
    while (elapsed_ < kSeconds) {
        if (Image* image = GetObject().GetComponent<Image>())
            image->color = refusal::Flashed(restColor_, 1.0f - elapsed_ / kSeconds);
        co_await NextFrame{};
        elapsed_ += GetWorld().GetTime().deltaTime;
    }
    if (Image* image = GetObject().GetComponent<Image>()) image->color = restColor_;
    flash_ = 0;
}

}  // namespace hb
