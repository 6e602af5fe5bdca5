/*
 * Keeps two separate records of each play: a counter per clip name, which is not trimmed, and a
 * history entry that Remember may later drop.
 */
#include "engine/audio/NullAudioBackend.h"

namespace hb {

void NullAudioBackend::Play(const AudioPlayback& playback) {
    auto it = playCounts_.find(playback.clip);
    if (it == playCounts_.end())
        playCounts_.emplace(playback.clip, 1);
    else
        ++it->second;
    Remember(plays_, playback);
}

size_t NullAudioBackend::PlayCount(std::string_view clip) const {
    auto it = playCounts_.find(clip);
    return it == playCounts_.end() ? 0 : it->second;
}

float NullAudioBackend::GroupVolumeDb(AudioGroup group) const {
    auto it = groupVolumes_.find(group);
    return it == groupVolumes_.end() ? 0.0f : it->second;
}

// Empties the records but leaves keep_ as constructed, so the same limit applies afterwards.
void NullAudioBackend::Clear() {
    plays_.clear();
    stops_.clear();
    pauses_.clear();
    resumes_.clear();
    playCounts_.clear();
    groupVolumes_.clear();
}

}  // namespace hb
