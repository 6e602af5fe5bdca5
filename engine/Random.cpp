#include "engine/Random.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>

namespace hb {

// Both generators are xoroshiro128** (Blackman and Vigna, 2018): two 64-bit words of
// state, fast, and good in every bit. States are filled through splitmix64, which
// turns any seed (0 included) into a well-mixed, never all-zero state.

namespace {

uint64_t SplitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

uint64_t Xoroshiro(uint64_t (&s)[2]) {
    const uint64_t s0 = s[0];
    uint64_t s1 = s[1];
    const uint64_t result = Rotl(s0 * 5, 7) * 9;
    s1 ^= s0;
    s[0] = Rotl(s0, 24) ^ s1 ^ (s1 << 16);
    s[1] = Rotl(s1, 37);
    return result;
}

void Fill(uint64_t (&s)[2], uint64_t seed) {
    s[0] = SplitMix64(seed);
    s[1] = SplitMix64(seed);
}

/// Uniform in [0, n) without modulo bias (Lemire's multiply-and-reject); n in [1, 2^32].
uint64_t Bounded(uint64_t (&s)[2], uint64_t n) {
    // 32 random bits times n fits in 64 bits for n <= 2^32.
    uint64_t m = (Xoroshiro(s) >> 32) * n;
    uint64_t low = m & 0xFFFFFFFFull;
    if (low < n) {
        const uint64_t threshold = ((1ull << 32) - n) % n;
        while (low < threshold) {
            m = (Xoroshiro(s) >> 32) * n;
            low = m & 0xFFFFFFFFull;
        }
    }
    return m >> 32;
}

int RangeInt(uint64_t (&s)[2], int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Bounded(s, span)));
}

uint64_t ClockSeed() {
    // The clock alone would repeat for two generators made in the same tick, and
    // across runs started together: mix in a counter and one OS random word.
    static const uint64_t osWord = [] {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }();
    static std::atomic<uint64_t> counter{0};
    uint64_t x = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    x ^= static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) *
         0x9E3779B97F4A7C15ull;
    x ^= osWord;
    x += counter.fetch_add(1, std::memory_order_relaxed) * 0xD1B54A32D192ED03ull;
    return SplitMix64(x);
}

struct Shared {
    uint64_t state[2];
    Shared() { Fill(state, ClockSeed()); }
};

Shared& SharedGenerator() {
    static Shared shared;
    return shared;
}

/// Where new GeneralRandoms take their seeds: the clock, or after Random::Seed a
/// splitmix64 sequence of its own, so that a seeded run reproduces them in order.
struct GeneralSeeds {
    std::mutex mutex;
    bool seeded = false;
    uint64_t sequence = 0;
};

GeneralSeeds& GeneralSeedSource() {
    static GeneralSeeds source;
    return source;
}

uint64_t NextGeneralSeed() {
    GeneralSeeds& source = GeneralSeedSource();
    std::lock_guard lock(source.mutex);
    if (!source.seeded) return ClockSeed();
    return SplitMix64(source.sequence);
}

}  // namespace

namespace Random {

void Seed(uint64_t seed) {
    Fill(SharedGenerator().state, seed);
    GeneralSeeds& source = GeneralSeedSource();
    std::lock_guard lock(source.mutex);
    source.seeded = true;
    // A different stream from the shared generator's, still a function of the seed.
    source.sequence = seed ^ 0x6A09E667F3BCC909ull;
}

void SeedFromClock() {
    Fill(SharedGenerator().state, ClockSeed());
    GeneralSeeds& source = GeneralSeedSource();
    std::lock_guard lock(source.mutex);
    source.seeded = false;
}

int Range(int minInclusive, int maxExclusive) {
    return RangeInt(SharedGenerator().state, minInclusive, maxExclusive);
}

float FloatAtStep(uint32_t step, float minInclusive, float maxInclusive) {
    if (step >= kFloatSteps) return maxInclusive;
    if (step == 0) return minInclusive;
    const float t = static_cast<float>(step) / static_cast<float>(kFloatSteps);
    const float v = minInclusive + (maxInclusive - minInclusive) * t;
    return std::clamp(v, std::min(minInclusive, maxInclusive), std::max(minInclusive, maxInclusive));
}

float Range(float minInclusive, float maxInclusive) {
    // 2^24 + 1 equally likely steps from min to max, both ends included: a float's
    // mantissa holds 24 bits, so the steps are exact and the ends really come up.
    const auto step = static_cast<uint32_t>(Bounded(SharedGenerator().state, uint64_t{kFloatSteps} + 1));
    return FloatAtStep(step, minInclusive, maxInclusive);
}

float Value() {
    return Range(0.0f, 1.0f);
}

}  // namespace Random

GeneralRandom::GeneralRandom() {
    Fill(state_, NextGeneralSeed());
}

GeneralRandom::GeneralRandom(uint64_t seed) {
    Fill(state_, seed);
}

int GeneralRandom::Next(int minInclusive, int maxExclusive) {
    return RangeInt(state_, minInclusive, maxExclusive);
}

double GeneralRandom::NextDouble() {
    return static_cast<double>(Xoroshiro(state_) >> 11) * 0x1.0p-53;
}

uint64_t GeneralRandom::NextUInt64() {
    return Xoroshiro(state_);
}

}  // namespace hb
