#pragma once
// The game's two random sources.
//
// Random: the one shared uniform generator of the game (level generation, effects).
//   Range(int min, int max)     integer in [min, max): max is excluded; min when max <= min
//   Range(float min, float max) float in [min, max]: both ends included
//   Value()                     float in [0, 1]
//   Seed(s)                     makes every later draw reproducible (tests, --seed)
//
// GeneralRandom: a general-purpose generator that the game makes afresh where it
// wants one "seeded from the clock". After Random::Seed the clock is replaced by a
// seeded sequence, so a --seed run reproduces those draws too.
//
// The shared generator belongs to the main thread; GeneralRandom objects may be
// made on any thread (each then belongs to its maker).

#include <cstdint>

namespace hb {

namespace Random {
void Seed(uint64_t seed);
/// Reseeds from the clock (the default at start).
void SeedFromClock();
int Range(int minInclusive, int maxExclusive);
/// Swapped ends (min > max) draw between them all the same.
float Range(float minInclusive, float maxInclusive);
float Value();

/// The float Range(min, max) gives for `step` of its 2^24 + 1 equally likely steps:
/// step 0 is min, step 2^24 is max. Exposed so the ends can be checked exactly.
float FloatAtStep(uint32_t step, float minInclusive, float maxInclusive);
inline constexpr uint32_t kFloatSteps = 1u << 24;
}  // namespace Random

class GeneralRandom {
public:
    /// Seeded from the clock, or from the seeded sequence after Random::Seed.
    GeneralRandom();
    explicit GeneralRandom(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Next(int minInclusive, int maxExclusive);
    /// Double in [0, 1).
    double NextDouble();
    /// 64 uniformly random bits.
    uint64_t NextUInt64();

private:
    uint64_t state_[2];
};

}  // namespace hb
