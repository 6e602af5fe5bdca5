/*
 * Ties a slider to the stored sound volume, sends its changes to the sound manager in decibels,
 * and clicks when the pointer is released.
 */
#include "shell/SoundController.h"

#include "engine/Object.h"
#include "engine/base/Preferences.h"
#include "engine/ui/Slider.h"
#include "shell/SoundManager.h"
#include "shell/VolumeSteps.h"

namespace hb {

void SoundController::Awake() {
    if (!slider) slider = GetObject().GetComponent<Slider>();
}

void SoundController::Start() {
    SetPreferedVolume();
    if (Slider* s = slider.Get())
        s->onValueChanged.AddListener(Ref<Component>(this), [this](float value) { SetVolume(value); });
}

void SoundController::OnPointerUp(const PointerEventData&) {
    // Played on release rather than in SetVolume, which can run many times during one drag.
    if (SoundManager* sound = SoundManager::instance.Get()) sound->PlayClick();
}

void SoundController::SetPreferedVolume() {
    // The preferences hold the mixer's value, not a slider step, hence the conversion. Setting
    // without notifying keeps a call made after Start from sending the volume back.
    if (Slider* s = slider.Get())
        s->SetValueWithoutNotify(BackConversion(Preferences::GetFloat(SoundManager::kSoundVolumeKey)));
}

void SoundController::SetVolume(float volume) {
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->SetSoundVolume(ConvertSliderValueToMixerValue(volume));
}

float SoundController::ConvertSliderValueToMixerValue(float sliderValue) {
    return VolumeSteps::ToDecibels(sliderValue);
}
float SoundController::BackConversion(float mixerValue) {
    return VolumeSteps::ToStep(mixerValue);
}

}  // namespace hb
