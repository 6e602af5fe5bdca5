/*
 * Shakes an image by feeding random offsets to its distortion material. Both kinds of damage start
 * a coroutine on the same loop, each with its own length and range. A finished run leaves the
 * object inactive, and nothing here shows it again.
 */
#include "play/DamageEffectController.h"

#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/render/Material.h"
#include "engine/sdl/ImageEffect.h"
#include "engine/sdl/ImageMaterial.h"
#include "engine/ui/Image.h"

namespace hb {

namespace {
constexpr const char* kParams = "_Params";
}

void DamageEffectController::Awake() {
    image_ = GetObject().GetComponent<Image>();
    auto* holder = GetObject().GetComponent<ImageMaterial>();
    // An existing holder is reused, so GetMaterial and this setup work on the same one.
    if (!holder) holder = &GetObject().AddComponent<ImageMaterial>();
    holder->material = Material(shaders::kDistort);
    holder->material.SetVector(kParams, {});
}

Material* DamageEffectController::GetMaterial() const {
    auto* holder = GetObject().GetComponent<ImageMaterial>();
    return holder ? &holder->material : nullptr;
}

void DamageEffectController::DealDamage() {
    StartCoroutine(showDamageEffect());
}

void DamageEffectController::DealLongDamage() {
    StartCoroutine(showLongDamageEffect());
}

Task DamageEffectController::showDamageEffect() {
    return Distort(kShortSeconds, kShortMin, kShortMax);
}

Task DamageEffectController::showLongDamageEffect() {
    return Distort(kLongSeconds, kLongMin, kLongMax);
}

Task DamageEffectController::Distort(float seconds, float minOffset, float maxOffset) {
    float timer = seconds;
    // The time is taken off before the draw, so the frame that uses it up still sets an offset:
    // 0.3 s at 0.125 s a frame gives three.
    while (timer > 0.0f) {
        timer -= GetTime().deltaTime;
        if (Material* m = GetMaterial())
            m->SetVector(kParams, {Random::Range(minOffset, maxOffset), 0.0f, 0.0f, 0.0f});
        co_await NextFrame{};
    }
    // Zero first: hiding the object ends this coroutine at its next wait.
    if (Material* m = GetMaterial()) m->SetVector(kParams, {});
    GetObject().SetActive(false);
}

}  // namespace hb
