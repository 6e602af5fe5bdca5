/*
 * Plays effects, interface sounds and music through audio sources, and carries volume settings
 * between the mixer and the preferences store. Awake claims the shared instance, and Start goes on
 * only for the manager that holds it. The named effects go through PlaySingle and its pool, while
 * click, win and music each use a source of their own. SetSoundVolume and SetMusicVolume write to
 * both mixer and store; the SetPrefered methods read the store back into the mixer.
 */
#include "shell/SoundManager.h"

#include "core/SingletonRule.h"
#include "engine/Random.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Preferences.h"

namespace hb {

namespace {

// Effects sound a little different every time: the pitch wanders around the clip's own.
constexpr float kLowestPitch = 0.75f;
constexpr float kHighestPitch = 1.25f;

// A call while the source is still sounding is ignored rather than restarting it, and an unset
// source is silently skipped.
void PlayUnlessPlaying(const Ref<AudioSource>& ref) {
    AudioSource* source = ref.Get();
    if (source && !source->IsPlaying()) source->Play();
}

}  // namespace

Ref<SoundManager> SoundManager::instance;

void SoundManager::Awake() {
    ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads);
}

void SoundManager::Start() {
    // A second manager from a later scene's Loader is on its way out: the music of the
    // first one goes on untouched.
    if (instance.Get() != this) return;
    // Both stored volumes reach the mixer before the music starts, so its first moments are not
    // heard at another level.
    SetPreferedVolume();
    SetPreferedMusicVolume();
    NewCheckIfMusicPlay();
}

void SoundManager::PlayClick() {
    PlayUnlessPlaying(clickSource);
}

void SoundManager::PlayWin() {
    PlayUnlessPlaying(winSource);
}

void SoundManager::PlaySingle(const AudioClip& clip, float volume, float atTime) {
    for (const Ref<AudioSource>& ref : efxSources) {
        AudioSource* source = ref.Get();
        // A missing source is passed over like a busy one, so a gap in the pool does not stop the
        // search.
        if (!source || source->IsPlaying()) continue;
        source->clip = clip;
        // Pool sources are shared, so start time, volume and pitch are set on each use; otherwise
        // the previous effect's values would carry over.
        source->time = atTime;
        source->volume = volume;
        source->pitch = Random::Range(kLowestPitch, kHighestPitch);
        source->Play();
        return;
    }
}

void SoundManager::PlayMistake() {
    PlaySingle(mistakeSound, 0.45f, 0.0f);
}
void SoundManager::PlaySecurityNodeAppear() {
    PlaySingle(securityNodeAppearSound, 1.0f, 0.0f);
}
void SoundManager::PlaySecurityNodeHacked() {
    PlaySingle(securityNodeHackedSound, 1.0f, 0.0f);
}
void SoundManager::PlaySecurityAlarm() {
    PlaySingle(securityAlarmSound, 0.6f, 0.0f);
}
// The coin chime starts a little into its clip, on the bright part.
void SoundManager::PlayReceiveMoney() {
    PlaySingle(receiveMoneySound, 1.0f, 0.2f);
}
void SoundManager::PlayReceiveVirusHP() {
    PlaySingle(receiveVirusHPSound, 1.0f, 0.0f);
}
void SoundManager::ReceiveDamage() {
    PlaySingle(receiveVirusDamageSound, 1.0f, 0.0f);
}
void SoundManager::PlayNullifierUse() {
    PlaySingle(nullifierUseSound, 1.0f, 0.0f);
}

void SoundManager::PlayNodeConnection() {
    if (nodeOpeningSound.IsSet()) PlaySingle(nodeOpeningSound, 1.0f, 0.0f);
}

void SoundManager::NewCheckIfMusicPlay() {
    AudioSource* music = musicSource.Get();
    if (music && !music->IsPlaying()) StartBackgroundOst();
}

void SoundManager::StartBackgroundOst() {
    AudioSource* music = musicSource.Get();
    if (!music) return;
    // With mainOst loaded this picks mainOstSecond; with any other clip, such as mainOstSecond or
    // menuBackground, it picks mainOst.
    music->clip = music->clip == mainOst ? mainOstSecond : mainOst;
    music->Play();
}

void SoundManager::StartFinalOst() {
    AudioSource* music = musicSource.Get();
    if (!music) return;
    music->clip = menuBackground;
    music->Play();
}

void SoundManager::SetSoundVolume(float volume) {
    mainMixer.SetFloat(kSoundVolumeKey, volume);
    Preferences::SetFloat(kSoundVolumeKey, volume);
}

void SoundManager::SetMusicVolume(float volume) {
    SetMixerMusicVolume(volume);
    Preferences::SetFloat(kMusicVolumeKey, volume);
}

// Leaves the stored value alone, so SetPreferedMusicVolume can bring the player's setting back
// after a temporary change.
void SoundManager::SetMixerMusicVolume(float volume) {
    mainMixer.SetFloat(kMusicVolumeKey, volume);
}

void SoundManager::SetPreferedVolume() {
    mainMixer.SetFloat(kSoundVolumeKey, Preferences::GetFloat(kSoundVolumeKey));
}

void SoundManager::SetPreferedMusicVolume() {
    SetMixerMusicVolume(GetPreferedMusicVolume());
}

float SoundManager::GetPreferedMusicVolume() const {
    return Preferences::GetFloat(kMusicVolumeKey);
}

}  // namespace hb
