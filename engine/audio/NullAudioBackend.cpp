#include "engine/audio/NullAudioBackend.h"

namespace hb {

void NullAudioBackend::Play(const AudioPlayback& playback) {
    if (keep_ == 0) return;
    if (plays_.size() >= keep_) plays_.erase(plays_.begin(), plays_.begin() + static_cast<long>(plays_.size() / 2 + 1));
    plays_.push_back(playback);
}

size_t NullAudioBackend::PlayCount(std::string_view clip) const {
    size_t n = 0;
    for (const auto& p : plays_)
        if (p.clip == clip) ++n;
    return n;
}

float NullAudioBackend::GroupVolumeDb(AudioGroup group) const {
    auto it = groupVolumes_.find(group);
    return it == groupVolumes_.end() ? 0.0f : it->second;
}

void NullAudioBackend::Clear() {
    plays_.clear();
    stops_.clear();
    pauses_.clear();
    resumes_.clear();
    groupVolumes_.clear();
}

}  // namespace hb
