#include "engine/sdl/SdlAudioBackend.h"

// Sections: the synthesiser (recipes to samples to WAV), the device (open, fall back to
// the dummy driver, close; the clips synthesised on a worker and loaded as they come in),
// voices (play, stop, pause, group volumes).

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <set>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/platform/Worker.h"

namespace hb {

namespace {

// --- the synthesiser ---

constexpr int kDefaultSampleRate = 44100;
// Bounds both a clip and a single note: at the highest rate, 96000, that is 5.76 million samples.
constexpr double kMaxClipSeconds = 60.0;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// An unknown name gives a sine rather than an error.
Wave WaveOf(const std::string& name) {
    if (name == "triangle") return Wave::Triangle;
    if (name == "square") return Wave::Square;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    return Wave::Sine;
}

// A value of another type counts as missing: the text "0.5" yields the fallback.
double Number(const Json& object, const char* key, double fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// One voice of a recipe: an oscillator (or noise) with a glide, a vibrato, an optional
// detuned twin, an attack-decay-sustain envelope with a release ramp, and a one-pole
// low-pass. With "notes" (MIDI numbers, null for a rest) it sounds once per note,
// "step" seconds apart, each note "length" seconds long.
struct Voice {
    Wave wave = Wave::Sine;
    double at = 0, length = 0.1, step = 0;
    double from = 440, to = 440;
    double gain = 0.5, attack = 0.005, decay = 0, sustain = 1, release = 0.05;
    double lowpass = 0;  // Hz; 0: off
    double detuneCents = 0;
    double vibratoHz = 0, vibratoCents = 0;
    std::vector<std::optional<double>> notes;  // frequencies
};

Voice ReadVoice(const Json& v) {
    Voice voice;
    if (auto it = v.find("wave"); it != v.end() && it->is_string())
        voice.wave = WaveOf(it->get<std::string>());
    voice.at = std::max(0.0, Number(v, "at", 0));
    voice.length = std::clamp(Number(v, "length", 0.1), 0.001, kMaxClipSeconds);
    voice.step = std::max(0.0, Number(v, "step", voice.length));
    voice.from = Number(v, "freq", 440);
    voice.to = Number(v, "to", voice.from);
    voice.gain = Number(v, "gain", 0.5);
    voice.attack = std::max(0.0, Number(v, "attack", 0.005));
    voice.decay = std::max(0.0, Number(v, "decay", 0));
    voice.sustain = std::clamp(Number(v, "sustain", 1), 0.0, 1.0);
    voice.release = std::max(0.0, Number(v, "release", 0.05));
    voice.lowpass = std::max(0.0, Number(v, "lowpass", 0));
    voice.detuneCents = Number(v, "detune", 0);
    voice.vibratoHz = Number(v, "vibratoHz", 0);
    voice.vibratoCents = Number(v, "vibratoCents", 0);
    if (auto it = v.find("notes"); it != v.end() && it->is_array())
        for (const Json& n : *it) {
            if (n.is_number())
                voice.notes.emplace_back(MidiToHz(n.get<double>()));
            else
                voice.notes.emplace_back(std::nullopt);
        }
    return voice;
}

double Envelope(const Voice& v, double t) {
    double level = v.sustain;
    if (v.attack > 0 && t < v.attack)
        level = t / v.attack;
    else if (v.decay > 0 && t < v.attack + v.decay)
        level = 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
    const double tail = v.length - t;
    if (v.release > 0 && tail < v.release) level *= std::max(0.0, tail / v.release);
    return level;
}

double Oscillator(Wave wave, double phase, uint32_t& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(2.0 * std::numbers::pi * p);
        case Wave::Triangle:
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::Square:
            return p < 0.5 ? 1.0 : -1.0;
        case Wave::Saw:
            return 2.0 * p - 1.0;
        case Wave::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<double>(noise) / 2147483648.0 - 1.0;
    }
    return 0.0;
}

// Adds one sounding of `v` at frequency `hz` (glide ratio kept) from `start` seconds.
// A looping clip wraps its tails round to its start, so the loop has no seam.
void RenderNote(const Voice& v, double start, double fromHz, double toHz, int rate, bool loop,
                std::vector<float>& out, uint32_t seed) {
    const auto total = static_cast<long>(out.size());
    const auto first = static_cast<long>(std::lround(start * rate));
    const auto count = static_cast<long>(std::lround(v.length * rate));
    // The low-pass moves this share of the way to the input on each sample. 1000 Hz at a rate of
    // 44100 gives about 0.133; with the filter off it is 1 and the input passes unchanged.
    const double cutoff = v.lowpass > 0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * v.lowpass / rate) : 1.0;
    // 1200 cents are an octave, so a detune of 1200 gives 2 and one of 100 about 1.06.
    const double twin = std::pow(2.0, v.detuneCents / 1200.0);
    // The twin starts a quarter cycle away from the first oscillator.
    double phase = 0, phase2 = 0.25, filtered = 0;
    uint32_t noise = seed | 1u;
    for (long n = 0; n < count; ++n) {
        long index = first + n;
        if (index >= total) {
            if (!loop) break;
            // With 1000 samples, index 1200 lands on 200. The shortest clip at the lowest rate
            // still has 80 samples, so total is never 0.
            index %= total;
        }
        const double t = static_cast<double>(n) / rate;
        // The glide is even in pitch, not in hertz: from 220 to 880 it passes 440 halfway through.
        double hz = fromHz * std::pow(toHz / fromHz, t / v.length);
        if (v.vibratoHz > 0)
            hz *= std::pow(2.0, v.vibratoCents / 1200.0 * std::sin(2.0 * std::numbers::pi * v.vibratoHz * t));
        // Phase is summed step by step, so glide and vibrato change the speed of the wave without
        // a jump in it. Computing it from t and the current frequency would click.
        phase += hz / rate;
        phase2 += hz * twin / rate;
        double x = Oscillator(v.wave, phase, noise);
        // The mean of the two keeps the range of one. Noise is left out: it has no pitch to
        // detune.
        if (v.detuneCents != 0 && v.wave != Wave::Noise) x = 0.5 * (x + Oscillator(v.wave, phase2, noise));
        filtered += cutoff * (x - filtered);
        // Added, not assigned: overlapping notes and voices mix here, and the sum may pass 1 until
        // RenderSamples saturates it.
        out[static_cast<size_t>(index)] += static_cast<float>(filtered * Envelope(v, t) * v.gain);
    }
}

std::vector<float> RenderSamples(const Json& clip, int rate) {
    const double duration = std::clamp(Number(clip, "duration", 0.5), 0.01, kMaxClipSeconds);
    const bool loop = clip.value("loop", false);
    std::vector<float> out(static_cast<size_t>(std::lround(duration * rate)), 0.0f);
    uint32_t seed = 0x9e3779b9u;
    if (auto voices = clip.find("voices"); voices != clip.end() && voices->is_array())
        for (const Json& j : *voices) {
            if (!j.is_object()) continue;
            const Voice v = ReadVoice(j);
            seed = seed * 1664525u + 1013904223u;
            if (v.notes.empty()) {
                if (v.from > 0 && v.to > 0) RenderNote(v, v.at, v.from, v.to, rate, loop, out, seed);
                continue;
            }
            for (size_t i = 0; i < v.notes.size(); ++i)
                if (v.notes[i] && *v.notes[i] > 0)
                    RenderNote(v, v.at + static_cast<double>(i) * v.step, *v.notes[i],
                               *v.notes[i] * v.to / v.from, rate, loop, out, seed + static_cast<uint32_t>(i));
        }
    // The clip's gain, then a gentle saturation instead of hard clipping.
    const double gain = Number(clip, "gain", 1.0);
    for (float& s : out) s = static_cast<float>(std::tanh(s * gain));
    return out;
}

// Lowest byte first, whatever the machine's own order: 258 in two bytes is written as 2, 1.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> WavOf(const std::vector<float>& samples, int rate) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> wav;
    wav.reserve(44 + dataBytes);
    for (char c : std::string_view("RIFF")) wav.push_back(static_cast<uint8_t>(c));
    PutLe(wav, 36 + dataBytes, 4);
    for (char c : std::string_view("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
    PutLe(wav, 16, 4);  // format chunk size
    PutLe(wav, 1, 2);   // PCM
    PutLe(wav, 1, 2);   // mono
    PutLe(wav, static_cast<uint32_t>(rate), 4);
    PutLe(wav, static_cast<uint32_t>(rate) * 2, 4);  // bytes per second
    PutLe(wav, 2, 2);                                // bytes per frame
    PutLe(wav, 16, 2);                               // bits per sample
    for (char c : std::string_view("data")) wav.push_back(static_cast<uint8_t>(c));
    PutLe(wav, dataBytes, 4);
    for (float s : samples) {
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        PutLe(wav, static_cast<uint16_t>(v), 2);
    }
    return wav;
}

int SampleRateOf(const Json& recipes) {
    return std::clamp(static_cast<int>(Number(recipes, "sampleRate", kDefaultSampleRate)), 8000, 96000);
}

// --- voices ---

constexpr int kChannels = 32;
constexpr float kSilenceDb = -80.0f;
// Full scale is kept for +2 dB, the loudest step of the volume sliders.
constexpr double kHeadroomDb = 2.0;

// The end-of-voice callback runs on the audio thread: it only counts. A channel's voice is
// still sounding while fewer ends than starts were counted on it.
std::array<std::atomic<uint32_t>, kChannels> g_finished{};

extern "C" void OnChannelFinished(int channel) {
    if (channel >= 0 && channel < kChannels) g_finished[static_cast<size_t>(channel)].fetch_add(1);
}

struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const {
        if (chunk) Mix_FreeChunk(chunk);
    }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

double GroupGain(float decibels) {
    // At or below the silence level the gain is exactly 0. Otherwise +2 dB gives 1 and 0 dB about
    // 0.79.
    if (decibels <= kSilenceDb) return 0.0;
    return std::pow(10.0, (decibels - kHeadroomDb) / 20.0);
}

}  // namespace

struct SdlAudioBackend::State {
    // A clip of the recipes: synthesised on the worker, loaded into the mixer on the main
    // thread once `rendered` is set (the worker writes `wav` before it sets it).
    struct Clip {
        std::string name;
        std::atomic<bool> rendered{false};
        std::vector<uint8_t> wav;
        bool loaded = false;
    };
    // A voice asked for before its clip was ready: it starts when the clip loads.
    struct Waiting {
        AudioPlayback playback;
        bool paused = false;
    };
    struct Channel {
        uint64_t voice = 0;
        AudioGroup group = AudioGroup::Sound;
        float volume = 1.0f;
        uint32_t started = 0;          // starts counted on this channel (main thread)
        ChunkPtr derived;              // this voice's own copy (offset or pitch), if any
        std::vector<int16_t> samples;  // the copy's samples: QuickLoad_RAW does not own them
    };

    int frequency = 48000;
    int deviceChannels = 2;
    std::map<std::string, ChunkPtr, std::less<>> clips;
    std::array<Channel, kChannels> channels;
    std::map<AudioGroup, float> groupDb{{AudioGroup::Sound, 0.0f}, {AudioGroup::Music, 0.0f}};
    std::set<std::string, std::less<>> missingLogged;

    std::shared_ptr<const Json> recipes;
    std::vector<std::unique_ptr<Clip>> pending;  // in the recipes' order; never resized after Open
    size_t unloaded = 0;                         // clips of `pending` not yet in `clips`
    std::mutex orderMutex;
    std::deque<size_t> renderOrder;  // indices into `pending` the worker has not taken yet
    std::vector<Waiting> waiting;
    // Last: it goes first, so no job outlives what it writes into.
    std::unique_ptr<Worker> worker;

    Clip* PendingClip(std::string_view name) {
        for (auto& c : pending)
            if (!c->loaded && c->name == name) return c.get();
        return nullptr;
    }
    // The worker's job: synthesise the next clip in the order (one a job).
    void RenderNext() {
        size_t index = 0;
        {
            std::lock_guard lock(orderMutex);
            if (renderOrder.empty()) return;
            index = renderOrder.front();
            renderOrder.pop_front();
        }
        Clip& clip = *pending[index];
        clip.wav = RenderWav(*recipes, clip.name);
        clip.rendered.store(true, std::memory_order_release);
    }
    // A clip somebody waits for goes to the front of the order.
    void Hurry(const Clip& clip) {
        std::lock_guard lock(orderMutex);
        for (auto it = renderOrder.begin(); it != renderOrder.end(); ++it)
            if (pending[*it].get() == &clip) {
                const size_t index = *it;
                renderOrder.erase(it);
                renderOrder.push_front(index);
                return;
            }
    }

    bool Sounding(int c) const {
        return g_finished[static_cast<size_t>(c)].load() < channels[static_cast<size_t>(c)].started;
    }
    int ChannelOf(uint64_t voice) const {
        for (int c = 0; c < kChannels; ++c)
            if (channels[static_cast<size_t>(c)].voice == voice && Sounding(c)) return c;
        return -1;
    }
    void ApplyVolume(int c) {
        const Channel& ch = channels[static_cast<size_t>(c)];
        const double level =
            std::clamp(static_cast<double>(ch.volume), 0.0, 1.0) * GroupGain(groupDb[ch.group]);
        Mix_Volume(c, static_cast<int>(std::lround(std::clamp(level, 0.0, 1.0) * MIX_MAX_VOLUME)));
    }
    // A copy of `clip`'s samples from `offset` seconds on, resampled for `pitch` (linear
    // interpolation on the device's 16-bit frames).
    std::vector<int16_t> Derive(const Mix_Chunk& clip, float offset, float pitch) const {
        const size_t width = static_cast<size_t>(deviceChannels);
        const size_t frames = clip.alen / (sizeof(int16_t) * width);
        const auto* in = reinterpret_cast<const int16_t*>(clip.abuf);
        const double speed = std::clamp(static_cast<double>(pitch), 0.05, 8.0);
        const double first = std::max(0.0, static_cast<double>(offset)) * frequency;
        std::vector<int16_t> out;
        if (first >= static_cast<double>(frames)) return out;
        const auto count = static_cast<size_t>((static_cast<double>(frames) - first) / speed);
        out.reserve(count * width);
        for (size_t i = 0; i < count; ++i) {
            const double pos = first + static_cast<double>(i) * speed;
            const auto a = static_cast<size_t>(pos);
            const size_t b = std::min(a + 1, frames - 1);
            const double f = pos - static_cast<double>(a);
            for (size_t k = 0; k < width; ++k) {
                const double s = in[a * width + k] * (1.0 - f) + in[b * width + k] * f;
                out.push_back(static_cast<int16_t>(std::lround(s)));
            }
        }
        return out;
    }
};

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Works from the recipes alone and needs no open device. The result is empty when the clip is
// absent or is not an object.
std::vector<uint8_t> SdlAudioBackend::RenderWav(const Json& recipes, std::string_view name) {
    auto clips = recipes.find("clips");
    if (clips == recipes.end() || !clips->is_object()) return {};
    auto clip = clips->find(std::string(name));
    if (clip == clips->end() || !clip->is_object()) return {};
    const int rate = SampleRateOf(recipes);
    return WavOf(RenderSamples(*clip, rate), rate);
}

// --- the device ---

namespace {

bool OpenDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Asks for 16-bit stereo, the sample type Derive reads. 1024 frames at 48000 Hz are about 21
    // ms per buffer.
    if (Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // SDL picks its driver when the subsystem starts, so a failed attempt has to shut it down
        // for the dummy driver to be chosen on the next one.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(const std::filesystem::path& recipesFile,
                                                       std::string* error) {
    std::string why;
    if (!OpenDevice(why)) {
        // No sound card (a server, a container): play into SDL's dummy driver instead.
        Log::Info("no audio device (" + why + "); sound goes to the dummy driver");
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice(why)) {
            if (error) *error = "audio does not start: " + why;
            return nullptr;
        }
    }
    auto state = std::make_unique<State>();
    Uint16 format = 0;
    Mix_QuerySpec(&state->frequency, &format, &state->deviceChannels);
    Mix_AllocateChannels(kChannels);
    for (auto& f : g_finished) f.store(0);
    Mix_ChannelFinished(OnChannelFinished);

    const std::optional<std::string> text = Files::ReadText(recipesFile);
    std::optional<Json> recipes = text ? ParseJson(*text) : std::nullopt;
    if (!recipes || !recipes->contains("clips") || !(*recipes)["clips"].is_object()) {
        Log::Error("sound recipes missing or unreadable: " + recipesFile.string() +
                   "; the game stays silent");
    } else {
        // The first frame does not wait for the synthesis: the worker renders the clips
        // while the game starts, and a voice asked for early starts when its clip is in.
        state->recipes = std::make_shared<const Json>(std::move(*recipes));
        for (const auto& [name, clip] : (*state->recipes)["clips"].items()) {
            if (!clip.is_object()) continue;
            auto c = std::make_unique<State::Clip>();
            c->name = name;
            state->renderOrder.push_back(state->pending.size());
            state->pending.push_back(std::move(c));
        }
        state->unloaded = state->pending.size();
        state->worker = std::make_unique<Worker>();
        for (size_t i = 0; i < state->pending.size(); ++i)
            state->worker->Post([s = state.get()] { s->RenderNext(); });
    }
    Log::Trace("audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
               ", " + std::to_string(state->pending.size()) + " clips");
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(state)));
}

void SdlAudioBackend::Update() {
    if (state_->unloaded == 0) return;
    if (state_->worker) state_->worker->Pump();
    for (auto& clip : state_->pending) {
        if (clip->loaded || !clip->rendered.load(std::memory_order_acquire)) continue;
        clip->loaded = true;
        --state_->unloaded;
        const std::vector<uint8_t> wav = std::move(clip->wav);
        if (wav.empty()) continue;
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        if (!chunk) {
            Log::Error("sound " + clip->name + " does not load: " + Mix_GetError());
            continue;
        }
        state_->clips.emplace(clip->name, ChunkPtr(chunk));
    }
    // The voices that waited for a clip now in start, in the order they were asked for.
    std::vector<State::Waiting> ready;
    std::erase_if(state_->waiting, [&](State::Waiting& w) {
        if (state_->PendingClip(w.playback.clip)) return false;
        ready.push_back(std::move(w));
        return true;
    });
    for (const State::Waiting& w : ready) {
        Play(w.playback);
        if (w.paused) Pause(w.playback.voice);
    }
}

bool SdlAudioBackend::ClipsReady() const {
    return state_->unloaded == 0;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback stops first, because the mixer reads the samples that are freed below. Chunks are
    // released before the mixer closes, not left to the destruction of the state.
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    for (auto& ch : state_->channels) ch.derived.reset();
    state_->clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// --- voices ---

void SdlAudioBackend::Play(const AudioPlayback& playback) {
    auto it = state_->clips.find(playback.clip);
    if (it == state_->clips.end())
        if (const State::Clip* early = state_->PendingClip(playback.clip)) {
            state_->Hurry(*early);
            state_->waiting.push_back({playback, false});
            return;
        }
    if (it == state_->clips.end()) {
        if (state_->missingLogged.insert(playback.clip).second) Log::Error("no sound named " + playback.clip);
        return;
    }
    Mix_Chunk* chunk = it->second.get();
    std::vector<int16_t> samples;
    ChunkPtr derived;
    if (playback.startTime > 0.0f || playback.pitch != 1.0f) {
        samples = state_->Derive(*chunk, playback.startTime, playback.pitch);
        if (samples.empty()) return;  // started past its end
        derived.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                                        static_cast<Uint32>(samples.size() * sizeof(int16_t))));
        if (!derived) return;
        chunk = derived.get();
    }
    // The channel is chosen first, so the voice starts at its own volume, never for a
    // moment at the previous voice's. Only this thread starts voices: a free channel
    // stays free until it is used here.
    const int c = Mix_GroupAvailable(-1);
    if (c < 0 || c >= kChannels) {
        Log::Trace("audio: every channel busy, " + playback.clip + " dropped");
        return;
    }
    State::Channel& ch = state_->channels[static_cast<size_t>(c)];
    ch.voice = playback.voice;
    ch.group = playback.group;
    ch.volume = playback.volume;
    state_->ApplyVolume(c);
    if (Mix_PlayChannel(c, chunk, playback.loop ? -1 : 0) != c) {
        Log::Error("sound " + playback.clip + " does not play: " + Mix_GetError());
        ch.voice = 0;
        return;
    }
    ch.started += 1;
    ch.derived = std::move(derived);  // the previous voice's copy goes: it had ended
    ch.samples = std::move(samples);
}

void SdlAudioBackend::Stop(uint64_t voice) {
    std::erase_if(state_->waiting, [&](const State::Waiting& w) { return w.playback.voice == voice; });
    if (const int c = state_->ChannelOf(voice); c >= 0) Mix_HaltChannel(c);
}

void SdlAudioBackend::Pause(uint64_t voice) {
    for (State::Waiting& w : state_->waiting)
        if (w.playback.voice == voice) w.paused = true;
    if (const int c = state_->ChannelOf(voice); c >= 0) Mix_Pause(c);
}

void SdlAudioBackend::Resume(uint64_t voice) {
    for (State::Waiting& w : state_->waiting)
        if (w.playback.voice == voice) w.paused = false;
    if (const int c = state_->ChannelOf(voice); c >= 0) Mix_Resume(c);
}

void SdlAudioBackend::SetGroupVolumeDb(AudioGroup group, float decibels) {
    // Kept for voices that start later. Ended channels are adjusted below too, but Play sets the
    // volume anew before it reuses one.
    state_->groupDb[group] = decibels;
    for (int c = 0; c < kChannels; ++c)
        if (state_->channels[static_cast<size_t>(c)].group == group) state_->ApplyVolume(c);
}

std::string SdlAudioBackend::DriverName() const {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

bool SdlAudioBackend::HasClip(std::string_view name) const {
    if (state_->clips.contains(name)) return true;
    for (const auto& c : state_->pending)
        if (c->name == name) return !c->loaded;  // loaded and not in `clips`: it failed
    return false;
}

int SdlAudioBackend::SoundingVoices() const {
    int n = static_cast<int>(state_->waiting.size());
    for (int c = 0; c < kChannels; ++c)
        if (state_->Sounding(c)) ++n;
    return n;
}

}  // namespace hb
