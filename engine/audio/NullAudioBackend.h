#pragma once
// NullAudioBackend: plays nothing and remembers everything, for headless runs and tests.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace hb {

class NullAudioBackend final : public AudioBackend {
public:
    /// Keeps at most `keep` plays (the newest), so a long headless run does not grow.
    explicit NullAudioBackend(size_t keep = SIZE_MAX) : keep_(keep) {}

    void Play(const AudioPlayback& playback) override;
    void Stop(uint64_t voice) override { stops_.push_back(voice); }
    void Pause(uint64_t voice) override { pauses_.push_back(voice); }
    void Resume(uint64_t voice) override { resumes_.push_back(voice); }
    void SetGroupVolumeDb(AudioGroup group, float decibels) override { groupVolumes_[group] = decibels; }

    /// Every Play, oldest first.
    const std::vector<AudioPlayback>& Plays() const { return plays_; }
    /// How many times a clip of this name was played.
    size_t PlayCount(std::string_view clip) const;
    const std::vector<uint64_t>& Stops() const { return stops_; }
    const std::vector<uint64_t>& Pauses() const { return pauses_; }
    const std::vector<uint64_t>& Resumes() const { return resumes_; }
    /// The last volume set for the group; 0 dB when never set.
    float GroupVolumeDb(AudioGroup group) const;
    void Clear();

private:
    std::vector<AudioPlayback> plays_;
    std::vector<uint64_t> stops_;
    std::vector<uint64_t> pauses_;
    std::vector<uint64_t> resumes_;
    std::map<AudioGroup, float> groupVolumes_;
    size_t keep_;
};

}  // namespace hb
