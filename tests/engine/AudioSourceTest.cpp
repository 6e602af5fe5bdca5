/*
 * Drives audio sources, the mixer and the recording null back end without real sound. The source
 * tests set public fields, call Play and step the world by frames, since playback ends by game
 * time rather than wall time. They then compare the source's state with the plays, stops, pauses
 * and resumes the back end recorded. The mixer test checks clamping and what is forwarded to each
 * group, and the last test checks that the back end's histories stay bounded.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"

namespace hb {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    // Declaration order matters: members are destroyed in reverse, so the world and its sources go
    // while the back end is still installed and alive.
    NullAudioBackend backend_;
    ScopedAudioBackend use_{backend_};
    World world_;
    Object& object_ = world_.CreateObject("SoundManager");
    AudioSource& source_ = object_.AddComponent<AudioSource>();

    // Runs whole frames: 0.5 s at 0.1 gives five. The tolerance keeps a sum that rounds just short
    // of the target from adding a sixth.
    void Advance(double seconds, float dt = 0.1f) {
        for (double t = 0; t < seconds - 1e-9; t += dt) world_.Frame(dt);
    }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthScaledByPitchAndStartOffset) {
    struct Case {
        float duration, pitch, offset;
        bool loop;
        double playingAt, stoppedAt;  // game seconds after Play
    };
    // The expected end is the clip length less the offset, or divided by the pitch: 2 s at pitch 2
    // ends at 1 s, at pitch 0.5 at 4 s, and from offset 0.5 at 1.5 s. Each is probed 0.1 s either
    // side. The looping case must still play at 10 s, five clip lengths in.
    for (const Case& c : {Case{2.0f, 1.0f, 0.0f, false, 1.9, 2.1}, Case{2.0f, 2.0f, 0.0f, false, 0.9, 1.1},
                          Case{2.0f, 0.5f, 0.0f, false, 3.9, 4.1}, Case{2.0f, 1.0f, 0.5f, false, 1.4, 1.6},
                          Case{2.0f, 1.0f, 0.0f, true, 1.9, 10.0}}) {
        source_.clip = {"click", c.duration};
        source_.pitch = c.pitch;
        source_.time = c.offset;
        source_.loop = c.loop;
        source_.Play();
        EXPECT_TRUE(source_.IsPlaying());
        const double start = world_.GetTime().time;
        while (world_.GetTime().time - start < c.playingAt) world_.Frame(0.05f);
        EXPECT_TRUE(source_.IsPlaying()) << c.duration << " " << c.pitch << " " << c.offset;
        while (world_.GetTime().time - start < c.stoppedAt) world_.Frame(0.05f);
        EXPECT_EQ(source_.IsPlaying(), c.loop) << c.duration << " " << c.pitch << " " << c.offset;
        source_.Stop();
    }
}

TEST_F(AudioSourceTest, TheBackEndSeesEachPlayAsItWasAsked) {
    // Moves the clock off zero, so the gameTime check below can tell a real timestamp from zero.
    world_.Frame(0.5f);
    source_.clip = {"receiveMoney", 1.0f};
    source_.volume = 1.5f;
    source_.pitch = 1.25f;
    source_.time = 0.2f;
    source_.outputGroup = AudioGroup::Sound;
    source_.Play();
    // Changed after the first Play, whose recorded entry must keep the values it started with:
    // volume 1.5 clamped to 1.0, and not muted.
    source_.mute = true;
    source_.volume = 0.45f;
    source_.Play();  // restarting stops the first voice

    ASSERT_EQ(backend_.Plays().size(), 2u);
    const AudioPlayback& first = backend_.Plays()[0];
    EXPECT_EQ(first.clip, "receiveMoney");
    EXPECT_EQ(first.volume, 1.0f);
    EXPECT_EQ(first.pitch, 1.25f);
    EXPECT_EQ(first.startTime, 0.2f);
    EXPECT_EQ(first.group, AudioGroup::Sound);
    EXPECT_DOUBLE_EQ(first.gameTime, world_.GetTime().time);
    EXPECT_EQ(backend_.Plays()[1].volume, 0.0f) << "muted";
    EXPECT_EQ(backend_.Stops(), (std::vector<uint64_t>{first.voice}));
    EXPECT_EQ(backend_.PlayCount("receiveMoney"), 2u);

    // No frame has run since the last Play, so its one-second clip has not run out; the source
    // stops because the clip is now empty.
    source_.clip = {};
    source_.Play();  // no clip: nothing plays
    EXPECT_FALSE(source_.IsPlaying());
    EXPECT_EQ(backend_.Plays().size(), 2u);
}

TEST_F(AudioSourceTest, PauseHoldsTheRemainingTime) {
    source_.clip = {"mainOst", 1.0f};
    source_.Play();
    // Half of the one-second clip is used here. The 5 s pause must cost nothing, so 0.4 s after
    // resuming 0.1 s is left, and another 0.2 s passes the end.
    Advance(0.5);
    source_.Pause();
    EXPECT_FALSE(source_.IsPlaying());
    EXPECT_TRUE(source_.IsPaused());
    Advance(5.0);
    source_.UnPause();
    EXPECT_TRUE(source_.IsPlaying());
    Advance(0.4);
    EXPECT_TRUE(source_.IsPlaying());
    Advance(0.2);
    EXPECT_FALSE(source_.IsPlaying());
    EXPECT_EQ(backend_.Pauses().size(), 1u);
    EXPECT_EQ(backend_.Resumes().size(), 1u);
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsSound) {
    // The clip is far longer than the test, so the recorded stop can only come from destroying the
    // object, and it must arrive without another frame.
    source_.clip = {"mainOst", 100.0f};
    source_.Play();
    const uint64_t voice = backend_.Plays().back().voice;
    world_.Destroy(object_);
    EXPECT_EQ(backend_.Stops(), (std::vector<uint64_t>{voice}));
}

TEST(AudioMixerTest, ExposedParametersClampAndDriveTheirGroup) {
    NullAudioBackend backend;
    ScopedAudioBackend use(backend);
    AudioMixer mixer = AudioMixer::Standard();
    EXPECT_EQ(mixer.GetFloat("SoundVolume"), 0.0f);
    EXPECT_EQ(mixer.GetFloat("MusicVolume"), 0.0f);
    struct Case {
        const char* name;
        float in, stored;
        AudioGroup group;
    };
    // Values are held to -80 through 20, and SetFloat still returns true when it clamps. NaN must
    // become -80; stored as it is, it would fail the equality check, since NaN equals nothing.
    for (const Case& c :
         {Case{"MusicVolume", -10, -10, AudioGroup::Music},
          Case{"SoundVolume", -4.5f, -4.5f, AudioGroup::Sound},
          Case{"SoundVolume", -200, -80, AudioGroup::Sound}, Case{"MusicVolume", 35, 20, AudioGroup::Music},
          Case{"MusicVolume", std::nanf(""), -80, AudioGroup::Music}}) {
        EXPECT_TRUE(mixer.SetFloat(c.name, c.in));
        EXPECT_EQ(mixer.GetFloat(c.name), c.stored);
        EXPECT_EQ(backend.GroupVolumeDb(c.group), c.stored);
    }
    // A name the mixer does not expose is refused, and reading it gives no value instead of a
    // default.
    EXPECT_FALSE(mixer.SetFloat("MasterVolume", 0));
    EXPECT_EQ(mixer.GetFloat("MasterVolume"), std::nullopt);
}

// A headless run of many games must not grow: every history is bounded, the counts stay exact.
TEST(NullAudioBackendTest, EveryHistoryKeepsOnlyTheNewestWhenBounded) {
    NullAudioBackend backend(4);
    for (int i = 0; i < 1000; ++i) {
        AudioPlayback p;
        p.voice = static_cast<uint64_t>(i);
        // Odd indices play "click" and even ones "hack", 500 each over 1000 rounds, far more than
        // the four entries a history may keep.
        p.clip = i % 2 ? "click" : "hack";
        backend.Play(p);
        backend.Stop(p.voice);
        backend.Pause(p.voice);
        backend.Resume(p.voice);
    }
    // The size is checked as an upper limit, so a history may drop several old entries at once,
    // but the newest voice, 999, must remain last.
    for (const std::vector<uint64_t>* history : {&backend.Stops(), &backend.Pauses(), &backend.Resumes()}) {
        ASSERT_LE(history->size(), 4u);
        EXPECT_EQ(history->back(), 999u);
    }
    ASSERT_LE(backend.Plays().size(), 4u);
    EXPECT_EQ(backend.Plays().back().voice, 999u);
    EXPECT_EQ(backend.PlayCount("click"), 500u);
    EXPECT_EQ(backend.PlayCount("hack"), 500u);
}

}  // namespace
}  // namespace hb
