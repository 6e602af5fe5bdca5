// The sound manager: the effect pool, each effect's clip, volume and start, the click,
// the music's alternation and end track, and the two volumes with their stored values.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Preferences.h"

namespace hb {
namespace {

using SoundManagerTest = test::SoundFixture;

// Drives the sound manager built from the game's template and reads what reaches the null back
// end: a record of started sounds and a level for each group. Tests create the manager and run a
// frame, because its start step begins the music and applies the stored volumes. Where sounds are
// counted, backend.Clear() then drops the music's own entry. Game time moves only through frames,
// so Advance is what lets a sound finish and its source become idle. Volumes travel through
// Preferences, kept in the fixture's temporary folder.
TEST_F(SoundManagerTest, EveryEffectPlaysItsClipAtItsVolumeAndStartWithAWanderingPitch) {
    SoundManager& sm = CreateSoundManager();
    world.Frame(0.01f);
    // The operation's name serves only to label failures. The calls capture the manager by
    // reference and run within this test, while it exists.
    struct Case {
        const char* operation;
        std::function<void()> play;
        const char* clip;
        float volume, startTime;
    };
    const std::vector<Case> cases = {
        {"PlayMistake", [&] { sm.PlayMistake(); }, "mistake", 0.45f, 0.0f},
        {"PlaySecurityNodeAppear", [&] { sm.PlaySecurityNodeAppear(); }, "security_node_appear", 1.0f, 0.0f},
        {"PlaySecurityNodeHacked", [&] { sm.PlaySecurityNodeHacked(); }, "security_node_hacked", 1.0f, 0.0f},
        {"PlaySecurityAlarm", [&] { sm.PlaySecurityAlarm(); }, "security_alarm", 0.6f, 0.0f},
        {"PlayReceiveMoney", [&] { sm.PlayReceiveMoney(); }, "receive_money", 1.0f, 0.2f},
        {"PlayReceiveVirusHP", [&] { sm.PlayReceiveVirusHP(); }, "receive_virus_hp", 1.0f, 0.0f},
        {"ReceiveDamage", [&] { sm.ReceiveDamage(); }, "receive_virus_damage", 1.0f, 0.0f},
        {"PlayNullifierUse", [&] { sm.PlayNullifierUse(); }, "nullifier_use", 1.0f, 0.0f},
        {"PlayNodeConnection", [&] { sm.PlayNodeConnection(); }, "node_opening", 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so exactly one entry means this effect played once, and the last
        // entry is its own.
        backend.Clear();
        c.play();
        ASSERT_EQ(backend.Plays().size(), 1u) << c.operation;
        const AudioPlayback& p = backend.Plays().back();
        EXPECT_EQ(p.clip, c.clip) << c.operation;
        EXPECT_GT(p.clipDuration, 0.0f) << c.operation << ": the clip's length comes from its recipe";
        EXPECT_FLOAT_EQ(p.volume, c.volume) << c.operation;
        EXPECT_FLOAT_EQ(p.startTime, c.startTime) << c.operation;
        // The pitch differs from play to play, so only its range can be checked.
        EXPECT_GE(p.pitch, 0.75f) << c.operation;
        EXPECT_LE(p.pitch, 1.25f) << c.operation;
        EXPECT_EQ(p.group, AudioGroup::Sound) << c.operation;
        EXPECT_FALSE(p.loop) << c.operation;
        // Frees the source for the next case. The 1.7 s alarm at pitch 0.75 takes about 2.27 s,
        // inside the 3 s; without the pause the pool of three would fill up and the fourth effect
        // would be dropped.
        Advance(3.0);  // the slowest pitch of the longest effect is over by then
    }
}

TEST_F(SoundManagerTest, ThePoolTakesTheFirstIdleSourceAndDropsAnEffectWhenAllAreBusy) {
    SoundManager& sm = CreateSoundManager();
    world.Frame(0.01f);
    // The indices 0 to 2 below need three sources, and the fourth effect has to find none idle.
    ASSERT_EQ(sm.efxSources.size(), 3u);
    backend.Clear();

    // No frame runs between these four calls, so nothing can end and the first three fill the
    // sources in order.
    sm.ReceiveDamage();       // 0.35 s at most 0.47 s: the shortest of the three
    sm.PlaySecurityAlarm();   // 1.7 s
    sm.PlayReceiveVirusHP();  // 0.9 s
    sm.PlayNullifierUse();    // the fourth: every source busy
    ASSERT_EQ(backend.Plays().size(), 3u);
    EXPECT_EQ(backend.PlayCount("nullifier_use"), 0u);
    EXPECT_EQ(sm.efxSources[0]->clip.name, "receive_virus_damage");
    EXPECT_EQ(sm.efxSources[1]->clip.name, "security_alarm");
    EXPECT_EQ(sm.efxSources[2]->clip.name, "receive_virus_hp");

    // Half a second separates the sounds at any pitch from 0.75 to 1.25. The thud ends by 0.35 /
    // 0.75 = 0.47 s, while the 0.9 s sound needs at least 0.9 / 1.25 = 0.72 s and the alarm 1.36
    // s, so exactly one source is idle.
    Advance(0.5);  // the damage thud is over, the others still sound
    sm.PlayNullifierUse();
    // One play, not two: the effect refused earlier was dropped and not kept for the next idle
    // source.
    EXPECT_EQ(backend.PlayCount("nullifier_use"), 1u);
    EXPECT_EQ(sm.efxSources[0]->clip.name, "nullifier_use") << "the first idle source, in pool order";
    EXPECT_EQ(sm.efxSources[1]->clip.name, "security_alarm");
}

TEST_F(SoundManagerTest, NodeConnectionIsSilentWithoutAnOpeningSound) {
    SoundManager& sm = CreateSoundManager();
    world.Frame(0.01f);
    // A default clip stands for no sound, and the call must then leave the back end untouched.
    sm.nodeOpeningSound = {};
    backend.Clear();
    sm.PlayNodeConnection();
    EXPECT_TRUE(backend.Plays().empty());
}

TEST_F(SoundManagerTest, AClickIsNotRestartedWhileItStillSounds) {
    SoundManager& sm = CreateSoundManager();
    world.Frame(0.01f);
    backend.Clear();
    sm.PlayClick();
    sm.PlayClick();
    EXPECT_EQ(backend.PlayCount("click"), 1u);
    // Two frames of 0.05 s carry game time past the end of the click.
    Advance(0.1);  // the click is 80 ms long
    sm.PlayClick();
    EXPECT_EQ(backend.PlayCount("click"), 2u);

    // The win sound has the same guard: with no frame in between, the second call is ignored.
    sm.PlayWin();
    sm.PlayWin();
    EXPECT_EQ(backend.PlayCount("win"), 1u);
}

TEST_F(SoundManagerTest, MusicStartsOnceAtTheStartAndAlternatesBetweenTheTwoTracks) {
    SoundManager& sm = CreateSoundManager();
    // Building the manager must not play anything by itself, so whatever is recorded after the
    // first frame comes from its start step.
    EXPECT_TRUE(backend.Plays().empty()) << "the music waits for the start step";
    world.Frame(0.01f);
    ASSERT_EQ(backend.Plays().size(), 1u);
    const AudioPlayback& first = backend.Plays().back();
    EXPECT_EQ(first.clip, "main_ost");
    EXPECT_EQ(first.group, AudioGroup::Music);
    EXPECT_TRUE(first.loop);
    EXPECT_FLOAT_EQ(first.pitch, 1.0f);

    // Thirty seconds in 60 coarse frames. The track loops, so it is still playing afterwards and
    // the check has no reason to start another.
    Advance(30.0, 0.5f);
    sm.NewCheckIfMusicPlay();  // still playing: nothing changes
    EXPECT_EQ(backend.Plays().size(), 1u);

    std::vector<std::string> tracks;
    for (int i = 0; i < 3; ++i) {
        // Unlike the check above, this call changes the track even while one is playing. With
        // main_ost running, the first call moves to main_ost_second and the next one back.
        sm.StartBackgroundOst();
        tracks.push_back(sm.musicSource->clip.name);
    }
    EXPECT_EQ(tracks, (std::vector<std::string>{"main_ost_second", "main_ost", "main_ost_second"}));

    // The end track is outside the pair that alternates, so it tests what follows a track the
    // rotation doesn't know.
    sm.StartFinalOst();
    EXPECT_EQ(backend.Plays().back().clip, "menu_background");
    EXPECT_TRUE(sm.musicSource->IsPlaying());
    sm.StartBackgroundOst();  // from any other track the first background track comes next
    EXPECT_EQ(backend.Plays().back().clip, "main_ost");
}

TEST_F(SoundManagerTest, ASecondManagerFromALaterLoaderLeavesTheMusicAlone) {
    CreateSoundManager();
    world.Frame(0.01f);
    const size_t plays = backend.Plays().size();
    SoundManager& second = CreateSoundManager();
    world.Frame(0.01f);
    // More than one frame, so that a start step of the second manager has had its chance to play
    // something before the count is compared.
    world.Frame(0.01f);
    EXPECT_EQ(backend.Plays().size(), plays);
    // Only the address of the second manager is used here, so the comparison holds whether or not
    // the object outlived those frames.
    EXPECT_NE(SoundManager::instance.Get(), &second);
    EXPECT_TRUE(SoundManager::instance->musicSource->IsPlaying());
}

TEST_F(SoundManagerTest, AFreshInstallationHearsBothGroupsAtZeroDecibels) {
    // An odd level is set beforehand, since a back end that already stood at 0 dB would hide a
    // start step that applies nothing.
    backend.SetGroupVolumeDb(AudioGroup::Sound, -33.0f);
    backend.SetGroupVolumeDb(AudioGroup::Music, -33.0f);
    SoundManager& sm = CreateSoundManager();
    world.Frame(0.01f);
    EXPECT_FLOAT_EQ(backend.GroupVolumeDb(AudioGroup::Sound), 0.0f);
    EXPECT_FLOAT_EQ(backend.GroupVolumeDb(AudioGroup::Music), 0.0f);
    EXPECT_EQ(sm.mainMixer.GetFloat("SoundVolume"), 0.0f);
    EXPECT_FALSE(Preferences::HasKey("SoundVolume")) << "applying the stored volume writes nothing";
}

TEST_F(SoundManagerTest, TheStoredVolumesAreAppliedAtTheStart) {
    // Stored before the manager exists, because its start step is what reads them.
    Preferences::SetFloat("SoundVolume", -10.0f);
    Preferences::SetFloat("MusicVolume", -4.5f);  // not a slider step: the mixer takes it as it is
    SoundManager& sm = CreateSoundManager();
    world.Frame(0.01f);
    EXPECT_FLOAT_EQ(backend.GroupVolumeDb(AudioGroup::Sound), -10.0f);
    EXPECT_FLOAT_EQ(backend.GroupVolumeDb(AudioGroup::Music), -4.5f);
    EXPECT_EQ(sm.mainMixer.GetFloat("MusicVolume"), -4.5f);
    // The getter hands back the raw decibels and does not move them to the nearest slider step.
    EXPECT_FLOAT_EQ(sm.GetPreferedMusicVolume(), -4.5f);
}

TEST_F(SoundManagerTest, SettingAVolumeDrivesItsGroupAndIsRemembered) {
    SoundManager& sm = CreateSoundManager();
    world.Frame(0.01f);
    // Two different values, so a mix-up of the groups or of their keys would show.
    sm.SetSoundVolume(-15.0f);
    sm.SetMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(backend.GroupVolumeDb(AudioGroup::Sound), -15.0f);
    EXPECT_FLOAT_EQ(backend.GroupVolumeDb(AudioGroup::Music), 2.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("SoundVolume"), -15.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("MusicVolume"), 2.0f);

    // The next run's manager starts with them.
    worldOwner.reset();
    backend.Clear();
    // Makes the preferences read their file again, so the values below must have been written to
    // disk and not merely held in memory.
    Preferences::Reload();
    // The fixture's world reference refers to a destroyed world from here on, so the next run
    // needs a world of its own.
    World next;
    next.Instantiate(ManagerTemplates::Game().soundManager);
    next.Frame(0.01f);
    EXPECT_FLOAT_EQ(backend.GroupVolumeDb(AudioGroup::Sound), -15.0f);
    EXPECT_FLOAT_EQ(backend.GroupVolumeDb(AudioGroup::Music), 2.0f);
}

}  // namespace
}  // namespace hb
