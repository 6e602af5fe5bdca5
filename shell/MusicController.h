#pragma once
// MusicController: the music volume slider of the settings screen, the twin of
// SoundController for "MusicVolume" (without the click on release).

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Slider;

class MusicController : public Component {
public:
    Ref<Slider> slider;  ///< the slider on this object when left unset

    void Awake() override;
    void Start() override;

    /// The slider's value := BackConversion(stored "MusicVolume"), shown only.
    void SetPreferedVolume();
    /// A new slider step: SoundManager.SetMusicVolume(ConvertSliderValueToMixerValue(volume)).
    void SetVolume(float volume);
    static float ConvertSliderValueToMixerValue(float sliderValue);
    static float BackConversion(float mixerValue);
};

}  // namespace hb
