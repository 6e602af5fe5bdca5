/*
 * Ties a slider to the stored music volume: the saved mixer value is turned into a slider step at
 * the start, and later slider changes go back through the sound manager as decibels.
 */
#include "shell/MusicController.h"

#include "engine/Object.h"
#include "engine/base/Preferences.h"
#include "engine/ui/Slider.h"
#include "shell/SoundManager.h"
#include "shell/VolumeSteps.h"

namespace hb {

void MusicController::Awake() {
    if (!slider) slider = GetObject().GetComponent<Slider>();
}

void MusicController::Start() {
    // Shown before the listener is added, and without notifying, so putting the stored volume on
    // the slider does not send it back to the sound manager.
    SetPreferedVolume();
    if (Slider* s = slider.Get())
        s->onValueChanged.AddListener(Ref<Component>(this), [this](float value) { SetVolume(value); });
}

void MusicController::SetPreferedVolume() {
    if (Slider* s = slider.Get())
        s->SetValueWithoutNotify(BackConversion(Preferences::GetFloat(SoundManager::kMusicVolumeKey)));
}

void MusicController::SetVolume(float volume) {
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->SetMusicVolume(ConvertSliderValueToMixerValue(volume));
}

float MusicController::ConvertSliderValueToMixerValue(float sliderValue) {
    return VolumeSteps::ToDecibels(sliderValue);
}
float MusicController::BackConversion(float mixerValue) {
    return VolumeSteps::ToStep(mixerValue);
}

}  // namespace hb
