#pragma once
// SdlAudioBackend: the audio back end that really sounds, on SDL2_mixer.
//
// Every clip is synthesised from the recipes file (assets/sounds/clips.json: a few tones,
// noise bursts and envelopes per clip name) into a WAV image in memory that SDL_mixer
// converts to the device's format. Nothing is read from sound files. The synthesis runs
// on a worker (engine/platform/Worker.h) after the device opens, so the game's first
// frame does not wait for it; Update, once a frame, loads the clips that are done. A
// voice asked for while its clip is still being made counts as sounding and starts when
// the clip comes in (its clip goes to the front of the worker's order). A playback starting into its clip or
// at a pitch other than 1 gets its own resampled copy of the samples for as long as it sounds.
//
// The Sound and Music groups' volumes (decibels from the mixer) scale every voice of the
// group, the ones sounding included; +2 dB, the loudest slider step, is full scale.
//
// With no sound card the device is opened on SDL's "dummy" driver, which plays in real
// time into nothing. Main thread only (SDL_mixer's end-of-voice callback, which runs on
// the audio thread, only counts finished voices).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Json.h"

namespace hb {

class SdlAudioBackend final : public AudioBackend {
public:
    /// Opens the audio device and starts rendering every clip of `recipesFile`. nullptr (and
    /// `error` filled) when no device opens, not even the dummy one. A missing or broken
    /// recipes file is logged and leaves the back end without clips (it plays nothing).
    /// Only one may be open at a time.
    static std::unique_ptr<SdlAudioBackend> Open(const std::filesystem::path& recipesFile,
                                                 std::string* error = nullptr);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Play(const AudioPlayback& playback) override;
    void Stop(uint64_t voice) override;
    void Pause(uint64_t voice) override;
    void Resume(uint64_t voice) override;
    void SetGroupVolumeDb(AudioGroup group, float decibels) override;

    /// Once a frame, main thread: loads the clips the worker has finished and starts the
    /// voices that waited for them.
    void Update();
    /// Whether every clip of the recipes is loaded (or failed to).
    bool ClipsReady() const;

    /// The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    std::string DriverName() const;
    /// Whether the recipes have a clip `name` that is loaded or on its way.
    bool HasClip(std::string_view name) const;
    /// How many voices are sounding right now (a voice ends on the audio thread), the
    /// ones waiting for their clip included.
    int SoundingVoices() const;

    /// The clip `name` of a recipes document as a WAV file image (16-bit mono PCM at the
    /// document's "sampleRate"); empty when the document has no such clip.
    static std::vector<uint8_t> RenderWav(const Json& recipes, std::string_view name);

    struct State;

private:
    explicit SdlAudioBackend(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace hb
