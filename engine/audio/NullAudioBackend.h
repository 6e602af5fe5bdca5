#pragma once
// NullAudioBackend: plays nothing and remembers what it was asked, for headless runs and
// tests. Its memory is bounded: each history (plays, stops, pauses, resumes) keeps at most
// the newest `keep` entries, so a bot playing fifty thousand levels in one process does
// not grow; the play count per clip stays exact (one counter per clip name).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace hb {

class NullAudioBackend final : public AudioBackend {
public:
    /// Keeps at most `keep` entries of each history (the newest).
    explicit NullAudioBackend(size_t keep = SIZE_MAX) : keep_(keep) {}

    void Play(const AudioPlayback& playback) override;
    void Stop(uint64_t voice) override { Remember(stops_, voice); }
    void Pause(uint64_t voice) override { Remember(pauses_, voice); }
    void Resume(uint64_t voice) override { Remember(resumes_, voice); }
    void SetGroupVolumeDb(AudioGroup group, float decibels) override { groupVolumes_[group] = decibels; }

    /// The kept plays, oldest first.
    const std::vector<AudioPlayback>& Plays() const { return plays_; }
    /// How many times a clip of this name was played since the last Clear (every play,
    /// kept or not).
    size_t PlayCount(std::string_view clip) const;
    const std::vector<uint64_t>& Stops() const { return stops_; }
    const std::vector<uint64_t>& Pauses() const { return pauses_; }
    const std::vector<uint64_t>& Resumes() const { return resumes_; }
    /// The last volume set for the group; 0 dB when never set.
    float GroupVolumeDb(AudioGroup group) const;
    void Clear();

private:
    /// Appends, first dropping the older half when full (amortised O(1) a call).
    template <class T>
    void Remember(std::vector<T>& history, const T& value) {
        if (keep_ == 0) return;
        if (history.size() >= keep_)
            history.erase(history.begin(), history.begin() + static_cast<long>(history.size() / 2 + 1));
        history.push_back(value);
    }

    std::vector<AudioPlayback> plays_;
    std::vector<uint64_t> stops_;
    std::vector<uint64_t> pauses_;
    std::vector<uint64_t> resumes_;
    std::map<std::string, size_t, std::less<>> playCounts_;
    std::map<AudioGroup, float> groupVolumes_;
    size_t keep_;
};

}  // namespace hb
