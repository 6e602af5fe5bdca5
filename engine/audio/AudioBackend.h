#pragma once
// AudioBackend: what actually makes sound. AudioSource components and the AudioMixer
// tell the process-wide back end what to play; the SDL mixer one plays it, the null
// one only records it. The default back end is a NullAudioBackend.

#include <cstdint>
#include <string>

namespace hb {

/// The output group a source plays into; each has its own mixer volume.
enum class AudioGroup { Sound, Music };

/// Everything about one start of a source, taken when Play is called.
struct AudioPlayback {
    uint64_t voice = 0;  ///< names this playing sound for Stop / Pause / Resume
    std::string clip;
    float clipDuration = 0.0f;
    float volume = 1.0f;  ///< 0..1; 0 when muted
    float pitch = 1.0f;
    bool loop = false;
    float startTime = 0.0f;  ///< seconds into the clip
    AudioGroup group = AudioGroup::Sound;
    double gameTime = 0.0;  ///< game time of the frame it started in
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(const AudioPlayback& playback) = 0;
    /// Stopping a voice that has ended already is harmless.
    virtual void Stop(uint64_t voice) = 0;
    virtual void Pause(uint64_t voice) = 0;
    virtual void Resume(uint64_t voice) = 0;
    /// The group's volume in decibels (-80 is silence, 0 unchanged).
    virtual void SetGroupVolumeDb(AudioGroup group, float decibels) = 0;
};

namespace Audio {
/// The back end in use; never null.
AudioBackend& Backend();
}  // namespace Audio

/// Installs a back end for a scope (tests), restoring the previous one at its end.
class ScopedAudioBackend {
public:
    explicit ScopedAudioBackend(AudioBackend& backend);
    ~ScopedAudioBackend();
    ScopedAudioBackend(const ScopedAudioBackend&) = delete;
    ScopedAudioBackend& operator=(const ScopedAudioBackend&) = delete;

private:
    AudioBackend* previous_;
};

}  // namespace hb
