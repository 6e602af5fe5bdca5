#pragma once
// SoundManager: the game's music and sound effects, one instance for the whole run.
//
// The interface click and the (unused) win sting have their own sources; the short
// effects of node play share a small pool of sources, first free one wins, and are
// dropped when the whole pool is busy. The music source plays one of two background
// tracks, or the end-of-story track once the blackout starts. Two exposed mixer
// parameters, "SoundVolume" and "MusicVolume" (decibels), set the effect and music
// group volumes; both are remembered in the preferences store under the same keys.
//
// Every field but `instance` is set by the manager's template.

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace hb {

class AudioSource;

class SoundManager : public Component {
public:
    /// Preference keys of the two stored volumes (floats, decibels, 0 when absent).
    static constexpr std::string_view kSoundVolumeKey = "SoundVolume";
    static constexpr std::string_view kMusicVolumeKey = "MusicVolume";

    static Ref<SoundManager> instance;

    AudioMixer mainMixer = AudioMixer::Standard();

    AudioClip clickSound;  ///< the clip of clickSource
    AudioClip winSound;    ///< the clip of winSource
    AudioClip mistakeSound;
    AudioClip securityNodeAppearSound;
    AudioClip securityNodeHackedSound;
    AudioClip securityAlarmSound;
    AudioClip receiveMoneySound;
    AudioClip receiveVirusHPSound;
    AudioClip receiveVirusDamageSound;
    AudioClip nullifierUseSound;
    AudioClip nodeOpeningSound;  ///< may be unset: connecting a node is then silent

    std::vector<Ref<AudioSource>> efxSources;  ///< the effect pool, tried in this order
    Ref<AudioSource> winSource;
    Ref<AudioSource> mistakeSource;
    Ref<AudioSource> clickSource;
    Ref<AudioSource> musicSource;

    AudioClip mainOst;
    AudioClip mainOstSecond;
    AudioClip menuBackground;  ///< the music of the end of the story

    /// Singleton rule; the first one survives scene loads.
    void Awake() override;
    /// The live instance applies the stored volumes and starts the music.
    void Start() override;

    /// Plays clickSource unless it is still sounding.
    void PlayClick();
    /// Plays winSource unless it is still sounding.
    void PlayWin();
    /// Plays `clip` on the first idle source of the pool, from `atTime` seconds, at
    /// `volume`, with a random pitch in [0.75, 1.25]. Nothing plays when the pool is busy.
    void PlaySingle(const AudioClip& clip, float volume, float atTime);

    void PlayMistake();
    void PlaySecurityNodeAppear();
    void PlaySecurityNodeHacked();
    void PlaySecurityAlarm();
    void PlayReceiveMoney();
    void PlayReceiveVirusHP();
    void ReceiveDamage();
    void PlayNullifierUse();
    /// Only when a node opening sound is set.
    void PlayNodeConnection();

    /// Starts the background music unless the music source is already playing.
    void NewCheckIfMusicPlay();
    /// Switches to the other background track (mainOst first) and plays it.
    void StartBackgroundOst();
    /// The end-of-story track.
    void StartFinalOst();

    /// Mixer "SoundVolume" := `volume` dB, and stores it.
    void SetSoundVolume(float volume);
    /// Mixer "MusicVolume" := `volume` dB, and stores it.
    void SetMusicVolume(float volume);
    void SetMixerMusicVolume(float volume);
    /// Mixer "SoundVolume" := the stored "SoundVolume".
    void SetPreferedVolume();
    /// Mixer "MusicVolume" := GetPreferedMusicVolume().
    void SetPreferedMusicVolume();
    float GetPreferedMusicVolume() const;
};

}  // namespace hb
