#pragma once
// AudioMixer: named exposed volume parameters in decibels, each driving an output
// group of the audio back end. Values are clamped to [-80, 20] dB.
//
// The game's mixer exposes "SoundVolume" (the Sound group) and "MusicVolume" (the
// Music group), both 0 dB at first.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioBackend.h"

namespace hb {

class AudioMixer {
public:
    static constexpr float kMinDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;

    /// The game's mixer with "SoundVolume" and "MusicVolume".
    static AudioMixer Standard();

    /// Adds an exposed parameter (0 dB) that sets `group`'s volume.
    void Expose(std::string name, AudioGroup group);
    /// False (and nothing changes) when no parameter has this name.
    bool SetFloat(std::string_view name, float decibels);
    /// The parameter's value, or nullopt when there is none of this name.
    std::optional<float> GetFloat(std::string_view name) const;

private:
    struct Parameter {
        AudioGroup group;
        float value = 0.0f;
    };
    std::map<std::string, Parameter, std::less<>> parameters_;
};

}  // namespace hb
