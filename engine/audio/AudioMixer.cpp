/*
 * Maps parameter names to output groups and forwards each accepted volume to the current audio
 * back end.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace hb {

AudioMixer AudioMixer::Standard() {
    AudioMixer mixer;
    mixer.Expose("SoundVolume", AudioGroup::Sound);
    mixer.Expose("MusicVolume", AudioGroup::Music);
    return mixer;
}

void AudioMixer::Expose(std::string name, AudioGroup group) {
    // Only records 0 dB; the back end is not told until SetFloat. Exposing a name again resets it.
    parameters_[std::move(name)] = Parameter{group, 0.0f};
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    // NaN is silence rather than a poisoned mixer.
    const float v = std::isnan(decibels) ? kMinDb : std::clamp(decibels, kMinDb, kMaxDb);
    // The clamped value is what is stored: after setting 30, GetFloat returns 20.
    it->second.value = v;
    Audio::Backend().SetGroupVolumeDb(it->second.group, v);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return std::nullopt;
    return it->second.value;
}

}  // namespace hb
