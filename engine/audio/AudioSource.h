#pragma once
// AudioSource: plays one clip at a time into the Sound or Music group.
//
// IsPlaying() follows game time: a started source plays until its clip has run from
// `time` to its end at the source's pitch (a clip of 2 s at pitch 2 lasts 1 s), or
// for ever when looping, or until Stop / Pause. Changing volume, pitch or mute while
// it plays applies from the next Play.

#include <cstdint>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace hb {

class AudioSource : public Component {
public:
    AudioClip clip;
    float volume = 1.0f;  ///< clamped to [0, 1] when played
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    float time = 0.0f;  ///< start offset in seconds for the next Play
    AudioGroup outputGroup = AudioGroup::Sound;

    /// Starts the clip from `time` (restarts it when playing). Without a clip nothing plays.
    void Play();
    void Stop();
    /// Holds the sound where it is; UnPause goes on from there.
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }

    void OnDestroy() override;

private:
    double Now() const;
    /// Seconds of game time the sound lasts from its start, given the offset.
    double Length(float offset) const;

    uint64_t voice_ = 0;  // 0: nothing started
    bool started_ = false;
    bool paused_ = false;
    double startedAt_ = 0.0;  // game time the current run began (moved on by UnPause)
    double pausedAt_ = 0.0;
    float startOffset_ = 0.0f;
    float playedPitch_ = 1.0f;
    bool playedLoop_ = false;
    float playedDuration_ = 0.0f;
};

}  // namespace hb
