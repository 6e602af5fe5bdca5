/*
 * Checks the shared Random generator and the separate GeneralRandom generators: the bounds of
 * their ranges, how evenly they draw, and how seeds decide their sequences. Random keeps one state
 * for the whole process, so the fixture seeds it before each of its tests and hands it back to the
 * clock afterwards. A GeneralRandom made without a seed takes its start from that state, which is
 * why reseeding Random also repeats what such generators give.
 */
#include "engine/Random.h"

#include <climits>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace hb {
namespace {

class RandomTest : public ::testing::Test {
protected:
    // A fixed seed makes the statistical checks below give the same result on every run.
    void SetUp() override { Random::Seed(12345); }
    void TearDown() override { Random::SeedFromClock(); }
};

TEST_F(RandomTest, IntRangeExcludesMaxAndReachesEveryValue) {
    struct Case {
        int min, max;
    };
    for (Case c : std::vector<Case>{{0, 1}, {-3, 3}, {10, 17}, {0, 2}}) {
        std::set<int> seen;
        // The largest case has 7 values, so 2000 draws leave practically no chance of missing one.
        // For {-3, 3} the set must end up with 6 values, -3 to 2.
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min)) << c.min << ".." << c.max;
    }
}

TEST_F(RandomTest, EmptyOrReversedIntRangeGivesMin) {
    struct Case {
        int min, max;
    };
    // In the last case max - min doesn't fit an int, so the bounds have to be compared, not
    // subtracted.
    for (Case c : std::vector<Case>{{5, 5}, {5, 3}, {0, -1}, {INT_MAX, INT_MIN}}) {
        EXPECT_EQ(Random::Range(c.min, c.max), c.min);
        GeneralRandom g(1);
        EXPECT_EQ(g.Next(c.min, c.max), c.min);
    }
}

TEST_F(RandomTest, WidestIntRangeStaysInBounds) {
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // This range holds 4294967295 values, INT_MAX itself being excluded: a width that fits 32
        // unsigned bits but not an int.
        const int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST_F(RandomTest, IntRangeIsUniform) {
    std::map<int, int> counts;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) ++counts[Random::Range(0, 10)];
    // Each value is expected 10000 times, give or take 1000. The standard deviation is about 95,
    // so an even generator stays well inside.
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, draws / 10, draws / 100) << value;
}

TEST(RandomFloatSteps, EndsAreExactAndStepsStayInside) {
    struct Case {
        float min, max;
    };
    // The cases are picked for rounding: 0.1f has no exact binary form, and near 1e6f neighbouring
    // floats lie 0.0625 apart. The last one is reversed, so step 0 gives 2 and the last step -2.
    for (Case c :
         std::vector<Case>{{0.0f, 1.0f}, {0.75f, 1.25f}, {-3.5f, 0.1f}, {1e6f, 1e6f + 3.0f}, {2.0f, -2.0f}}) {
        EXPECT_EQ(Random::FloatAtStep(0, c.min, c.max), c.min);
        EXPECT_EQ(Random::FloatAtStep(Random::kFloatSteps, c.min, c.max), c.max);
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        // The steps next to either end are where rounding could carry a result past a bound.
        for (uint32_t step : {1u, 2u, Random::kFloatSteps / 2, Random::kFloatSteps - 1}) {
            const float v = Random::FloatAtStep(step, c.min, c.max);
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
        }
    }
    EXPECT_EQ(Random::FloatAtStep(Random::kFloatSteps / 2, 0.0f, 1.0f), 0.5f);
}

TEST_F(RandomTest, FloatDrawsCoverTheRangeWithinBounds) {
    float lowest = 2.0f, highest = 0.0f;
    double sum = 0.0;
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        const float v = Random::Range(0.75f, 1.25f);
        ASSERT_GE(v, 0.75f);
        // Unlike the int range, the float range may return its upper bound.
        ASSERT_LE(v, 1.25f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        sum += Random::Value();
    }
    // About one draw in a thousand falls within 0.0005 of an end, so some 100 of the 100000 are
    // expected there.
    EXPECT_LT(lowest, 0.7505f);
    EXPECT_GT(highest, 1.2495f);
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

// Takes 32 ints and one float from the shared generator, so a comparison covers both kinds of
// draw. Each call moves the generator on, hence the reseeding before each call below.
std::vector<int> Draws() {
    std::vector<int> out;
    for (int i = 0; i < 32; ++i) out.push_back(Random::Range(0, 1000000));
    out.push_back(static_cast<int>(Random::Value() * 1e6f));
    return out;
}

TEST_F(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
    Random::Seed(7);
    const auto a = Draws();
    Random::Seed(7);
    EXPECT_EQ(Draws(), a);
    Random::Seed(8);
    EXPECT_NE(Draws(), a);
    Random::Seed(0);  // zero is a seed like any other
    EXPECT_NE(Draws(), a);
}

std::vector<uint64_t> GeneralDraws() {
    std::vector<uint64_t> out;
    // Each generator adds two entries, so indexes 0, 2 and 4 hold the first 64-bit value of the
    // three generators.
    for (int g = 0; g < 3; ++g) {
        GeneralRandom random;
        out.push_back(random.NextUInt64());
        out.push_back(static_cast<uint64_t>(random.Next(0, 1000)));
    }
    return out;
}

TEST_F(RandomTest, GeneralRandomFollowsTheSeedAndIsFreshOtherwise) {
    Random::Seed(99);
    const auto a = GeneralDraws();
    Random::Seed(99);
    EXPECT_EQ(GeneralDraws(), a);
    // Generators made one after another still differ from each other.
    EXPECT_NE(a[0], a[2]);
    EXPECT_NE(a[2], a[4]);

    Random::SeedFromClock();
    const auto b = GeneralDraws();
    // There is no reseeding between the two batches, so generators made later must start from
    // somewhere else.
    EXPECT_NE(GeneralDraws(), b);
    EXPECT_NE(b, a);
}

TEST(GeneralRandomTest, ExplicitSeedAndDoubleRange) {
    GeneralRandom a(5), b(5), c(6);
    EXPECT_EQ(a.NextUInt64(), b.NextUInt64());
    EXPECT_NE(a.NextUInt64(), c.NextUInt64());
    double sum = 0.0;
    for (int i = 0; i < 10000; ++i) {
        const double d = a.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        sum += d;
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

}  // namespace
}  // namespace hb
