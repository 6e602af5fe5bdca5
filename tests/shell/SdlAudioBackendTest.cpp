// The SDL mixer back end on SDL's dummy driver (real time, no sound card): every clip
// the game names is synthesised (on a worker, while the game goes on), voices start, end
// by themselves on the audio thread, stop, and follow their group's volume. And the
// recipes stay quiet.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "ShellTestSupport.h"
#include "engine/base/Json.h"
#include "engine/sdl/SdlAudioBackend.h"
#include "shell/SoundClipCatalog.h"

namespace hb {
namespace {

// Checks the synthesis of the clips and their playback. One test renders each listed clip straight
// to WAV bytes with RenderWav and measures its length and loudness; the other two open a back end
// on the dummy driver, drive it with Play, Stop and Pause, and read the outcome from
// SoundingVoices. The worker and the audio thread run on real time, so those tests poll with
// WaitUntil, and their conditions call Update to let finished clips in. A clip missing from this
// list is neither rendered nor looked up here.
const char* const kGameClips[] = {
    "click",          "win",           "mistake",          "security_node_appear", "security_node_hacked",
    "security_alarm", "receive_money", "receive_virus_hp", "receive_virus_damage", "nullifier_use",
    "node_opening",   "main_ost",      "main_ost_second",  "menu_background",
};

// A missing or unparsable file fails an expectation but still returns an empty object, so the
// caller carries on; the render test then stops at its check of the sample rate, which defaults to
// 0.
Json Recipes() {
    auto text = Files::ReadText(SoundClipCatalog::DefaultRecipesFile());
    EXPECT_TRUE(text.has_value());
    auto doc = text ? ParseJson(*text) : std::nullopt;
    EXPECT_TRUE(doc.has_value());
    return doc.value_or(Json::object());
}

// Polls every 10 ms on the steady clock, so a change of the system time can't stretch or cut the
// wait. The condition is asked once more after the deadline, which counts a success that came
// during the last sleep. It may be called many times, so its side effects must bear repeating.
bool WaitUntil(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST(SoundRecipesTest, EveryClipRendersAtItsLengthAndStaysQuiet) {
    test::ShellFolders folders;
    const Json recipes = Recipes();
    const SoundClipCatalog catalog = SoundClipCatalog::Load();
    // The default of 0 turns a missing rate into a failed assertion before the rate is used as a
    // divisor.
    const int rate = recipes.value("sampleRate", 0);
    ASSERT_GT(rate, 0);
    for (const char* name : kGameClips) {
        const std::vector<uint8_t> wav = SdlAudioBackend::RenderWav(recipes, name);
        // A plain PCM header takes 44 bytes, so a longer buffer holds at least some sample data;
        // without this the mean below could divide by zero.
        ASSERT_GT(wav.size(), 44u) << name;
        EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0) << name;
        EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0) << name;
        // Samples are 16-bit on one channel, two bytes each. At 44100 Hz, for instance, 0.08 s
        // would be 3528 samples or 7056 bytes after the header. The length may differ from the
        // catalog's by one sample, which allows for rounding.
        const size_t samples = (wav.size() - 44) / 2;
        EXPECT_NEAR(static_cast<double>(samples) / rate, catalog.Clip(name).duration, 1.0 / rate) << name;

        double peak = 0, energy = 0;
        for (size_t i = 0; i < samples; ++i) {
            int16_t s;
            // Copying the two bytes avoids reading a byte buffer through an int16_t pointer, which
            // the aliasing rules forbid.
            std::memcpy(&s, wav.data() + 44 + 2 * i, 2);
            const double v = s / 32768.0;
            peak = std::max(peak, std::abs(v));
            energy += v * v;
        }
        const double rms = std::sqrt(energy / static_cast<double>(samples));
        // The peak catches silence and single loud moments, the root mean square catches sustained
        // loudness: a clip that stays under a peak of 0.7 can still fail by holding 0.3
        // throughout.
        EXPECT_GT(peak, 0.01) << name << " is silent";
        EXPECT_LT(peak, 0.7) << name << " is too loud";
        EXPECT_LT(rms, 0.2) << name << " is too loud";
    }
    EXPECT_TRUE(SdlAudioBackend::RenderWav(recipes, "no_such_clip").empty());
}

// SDL chooses its driver from the environment when audio is initialised, so the variable has to be
// set before Open.
TEST(SdlAudioBackendTest, PlaysStopsAndEndsVoicesOnTheDummyDriver) {
    test::ShellFolders folders;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = SdlAudioBackend::Open(SoundClipCatalog::DefaultRecipesFile(), &error);
    ASSERT_TRUE(backend) << error;
    EXPECT_EQ(backend->DriverName(), "dummy");
    for (const char* name : kGameClips) EXPECT_TRUE(backend->HasClip(name)) << name;

    AudioPlayback click;
    click.voice = 1;
    click.clip = "click";
    backend->Play(click);
    // The voice counts from the moment of Play, even if its clip is still being synthesised.
    EXPECT_EQ(backend->SoundingVoices(), 1);
    // 80 ms of click once its clip is in: the end arrives from the audio thread.
    EXPECT_TRUE(WaitUntil(
        [&] {
            // Update belongs inside the condition: clips from the worker are not loaded without
            // it, so polling the count alone could wait for a click that has not begun.
            backend->Update();
            return backend->SoundingVoices() == 0;
        },
        5.0));
    // Waits for the whole set, so the voices below start from loaded clips instead of queueing for
    // them.
    EXPECT_TRUE(WaitUntil(
        [&] {
            backend->Update();
            return backend->ClipsReady();
        },
        5.0));

    AudioPlayback music;
    music.voice = 2;
    music.clip = "main_ost";
    music.loop = true;
    music.group = AudioGroup::Music;
    backend->Play(music);
    AudioPlayback money;  // into its clip, at another pitch: its own resampled copy
    money.voice = 3;
    money.clip = "receive_money";
    money.startTime = 0.2f;
    money.pitch = 1.25f;
    backend->Play(money);
    EXPECT_EQ(backend->SoundingVoices(), 2);
    // At -80 dB the amplitude is a ten-thousandth, yet the music still counts as sounding two
    // lines further down.
    backend->SetGroupVolumeDb(AudioGroup::Music, -80.0f);
    backend->Stop(3);
    EXPECT_EQ(backend->SoundingVoices(), 1);
    backend->Pause(2);
    backend->Resume(2);
    EXPECT_EQ(backend->SoundingVoices(), 1) << "a looping voice sounds until it is stopped";
    backend->Stop(2);
    backend->Stop(2);  // harmless a second time
    EXPECT_EQ(backend->SoundingVoices(), 0);

    AudioPlayback late = click;  // started past its end: nothing to play
    late.voice = 4;
    // The click lasts 80 ms, so a start at 5 s lies far behind its end.
    late.startTime = 5.0f;
    backend->Play(late);
    AudioPlayback unknown = click;
    unknown.voice = 5;
    unknown.clip = "no_such_clip";
    backend->Play(unknown);
    EXPECT_EQ(backend->SoundingVoices(), 0);
}

TEST(SdlAudioBackendTest, VoicesAskedForBeforeTheirClipsStartWhenTheClipsComeIn) {
    test::ShellFolders folders;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = SdlAudioBackend::Open(SoundClipCatalog::DefaultRecipesFile(), &error);
    ASSERT_TRUE(backend) << error;
    // Open leaves the synthesis to the worker: nothing is loaded before the first Update.
    EXPECT_FALSE(backend->ClipsReady());
    // Answered while no clip is loaded yet, so a true result means the clip is known, not that it
    // can sound already.
    EXPECT_TRUE(backend->HasClip("menu_background"));
    EXPECT_FALSE(backend->HasClip("no_such_clip"));

    // Looping voices don't end by themselves, so the counts below don't depend on how long the
    // synthesis takes.
    auto loop = [](uint64_t voice, const char* clip) {
        AudioPlayback p;
        p.voice = voice;
        p.clip = clip;
        p.loop = true;
        p.group = AudioGroup::Music;
        return p;
    };
    backend->Play(loop(1, "menu_background"));
    backend->Play(loop(2, "main_ost"));
    backend->Stop(2);  // stopped while it waits: it never starts
    backend->Play(loop(3, "main_ost_second"));
    backend->Pause(3);
    // Voices 1 and 3: a waiting voice counts, and so does one paused while it waits.
    EXPECT_EQ(backend->SoundingVoices(), 2);

    EXPECT_TRUE(WaitUntil(
        [&] {
            backend->Update();
            return backend->ClipsReady();
        },
        10.0));
    EXPECT_EQ(backend->SoundingVoices(), 2) << "the waiting voices started, the stopped one did not";
    backend->Stop(1);
    backend->Stop(3);
    EXPECT_EQ(backend->SoundingVoices(), 0);
}

}  // namespace
}  // namespace hb
