#pragma once
// SoundController: the effects volume slider of the settings screen. It sits on the
// slider's object, shows the stored "SoundVolume" as one of ten steps when its scene
// starts, turns each new step into decibels for the sound manager, and clicks when the
// pointer is released on the slider.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Slider;

class SoundController : public Component {
public:
    Ref<Slider> slider;  ///< the slider on this object when left unset

    void Awake() override;
    void Start() override;
    void OnPointerUp(const PointerEventData& e) override;

    /// The slider's value := BackConversion(stored "SoundVolume"); the stored value is
    /// only shown, not written back.
    void SetPreferedVolume();
    /// A new slider step: SoundManager.SetSoundVolume(ConvertSliderValueToMixerValue(volume)).
    void SetVolume(float volume);
    static float ConvertSliderValueToMixerValue(float sliderValue);
    static float BackConversion(float mixerValue);
};

}  // namespace hb
