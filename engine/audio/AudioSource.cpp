/*
 * Turns a component's settings into voices on the back end and works out from game time whether a
 * sound is still going. Play copies pitch, loop and clip length into the played fields, so
 * IsPlaying judges the running sound by what it started with. The back end is told what to do but
 * never asked.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Object.h"
#include "engine/World.h"

namespace hb {

namespace {
uint64_t NextVoice() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
// A pitch of 0 (or below) would never end; treat it as the slowest audible speed.
constexpr float kMinimumPitch = 0.01f;
}  // namespace

double AudioSource::Now() const {
    return GetWorld().GetTime().time;
}

// A 2 s clip with offset 0.5 and pitch 0.5 lasts 3 s; a negative pitch counts by its size.
double AudioSource::Length(float offset) const {
    const float remaining = std::max(0.0f, playedDuration_ - offset);
    return static_cast<double>(remaining) / std::max(std::abs(playedPitch_), kMinimumPitch);
}

void AudioSource::Play() {
    if (started_) Audio::Backend().Stop(voice_);
    started_ = false;
    paused_ = false;
    if (!clip.IsSet()) return;

    voice_ = NextVoice();
    started_ = true;
    startedAt_ = Now();
    startOffset_ = std::max(0.0f, time);
    playedPitch_ = pitch;
    playedLoop_ = loop;
    playedDuration_ = clip.duration;

    AudioPlayback p;
    p.voice = voice_;
    p.clip = clip.name;
    p.clipDuration = clip.duration;
    // NaN becomes 0 first, since clamp would let it through.
    p.volume = mute ? 0.0f : std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
    p.pitch = pitch;
    p.loop = loop;
    p.startTime = startOffset_;
    p.group = outputGroup;
    p.gameTime = startedAt_;
    Audio::Backend().Play(p);
}

void AudioSource::Stop() {
    if (!started_) return;
    started_ = false;
    paused_ = false;
    Audio::Backend().Stop(voice_);
}

void AudioSource::Pause() {
    if (!IsPlaying()) return;
    paused_ = true;
    pausedAt_ = Now();
    Audio::Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (!started_ || !paused_) return;
    paused_ = false;
    // Moves the start on by the length of the pause: started at 10, paused at 12 and resumed at 15
    // gives 13.
    startedAt_ += Now() - pausedAt_;
    Audio::Backend().Resume(voice_);
}

bool AudioSource::IsPlaying() const {
    if (!started_ || paused_) return false;
    if (playedLoop_) return true;
    return Now() < startedAt_ + Length(startOffset_);
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace hb
