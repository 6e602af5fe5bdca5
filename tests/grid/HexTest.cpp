/*
 * Tests the hexagonal grid arithmetic, the connector between two cells and the defaults of a
 * cell's model. A cell is a pair (q, r), and its centre in the plane is q * Q_BASIS + r * R_BASIS;
 * the way back solves for q and r and rounds each on its own. Most comparisons of floats are
 * exact, so a change in the order or precision of the arithmetic can fail them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "grid/Connector.h"
#include "grid/Hex.h"
#include "grid/HexModel.h"
#include "grid/HexVectorExtensions.h"

namespace hb {
namespace {

// The width is 2.5 times the square root of 3 in single precision. A step in r moves half a width
// sideways, 2.1650634, and three quarters of the height up, 0.75 * 5 = 3.75.
TEST(Hex, ConstantsAreTheSinglePrecisionProducts) {
    EXPECT_EQ(Hex::RADIUS, 2.5f);
    EXPECT_EQ(Hex::WIDTH, 4.3301268f);
    EXPECT_EQ(Hex::HEIGHT, 5.0f);
    EXPECT_EQ(Hex::Q_BASIS, (Vec2{4.3301268f, 0.0f}));
    EXPECT_EQ(Hex::R_BASIS, (Vec2{2.1650634f, 3.75f}));
    EXPECT_EQ(Hex::zero, Hex(0, 0));
}

TEST(Hex, FloatConstructorRoundsEachAxisHalvesToEven) {
    struct Case {
        float q, r;
        Hex expected;
    };
    // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. The third case takes the
    // floats just below and just above 0.5, which must round to 0 and 1.
    const std::vector<Case> cases = {
        {2.5f, 3.5f, {2, 4}},   {-0.5f, -1.5f, {0, -2}}, {0.49999997f, 0.50000006f, {0, 1}},
        {-2.5f, 1.5f, {-2, 2}}, {7.0f, -7.0f, {7, -7}},  {-0.75f, 0.25f, {-1, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Hex(c.q, c.r), c.expected) << c.q << ", " << c.r;
}

TEST(Hex, PlaneConversions) {
    // x = 2 * 4.3301268 + 3 * 2.1650634 = 15.155443 and y = 3 * 3.75 = 11.25.
    EXPECT_EQ(Hex(2, 3).ToPlanar(), (Vec2{15.155443f, 11.25f}));
    EXPECT_EQ(Hex(2, 3).ToWorld(), (Vec3{15.155443f, 11.25f, 0.0f}));
    struct Case {
        Vec2 point;
        Hex expected;
    };
    // Ties and corners are decided per axis, not by the nearest centre.
    const std::vector<Case> cases = {
        {{15.155443f, 11.25f}, {2, 3}}, {{0.0f, 1.875f}, {0, 0}},  // r = 0.5 exactly, q = -0.25
        {{0.0f, 5.625f}, {-1, 2}},                                 // r = 1.5, q = -0.75
        {{4.33f, 0.0f}, {1, 0}},        {{-2.2f, -3.7f}, {0, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex::FromPlanar(c.point), c.expected) << c.point.x << ", " << c.point.y;
    EXPECT_EQ(Hex::FromWorld({4.33f, 0.0f, 100.0f}), Hex(1, 0));
    EXPECT_EQ(HexVectorExtensions::ToHex(Vec3{4.33f, 0.0f, -5.0f}), Hex(1, 0));
    EXPECT_EQ(HexVectorExtensions::ToHex(Vec2{0.0f, 5.625f}), Hex(-1, 2));
    EXPECT_EQ(HexVectorExtensions::WorldToPlanar({1, 2, 3}), (Vec2{1, 2}));
    EXPECT_EQ(HexVectorExtensions::PlanarToWorld({1, 2}), (Vec3{1, 2, 0}));
}

TEST(Hex, EveryCellCentreTurnsBackIntoItsCell) {
    for (int q = -300; q <= 300; q += 3)
        for (int r = -300; r <= 300; r += 1) {
            // Rounding errors grow with the distance from the origin, hence the wide range. ASSERT
            // stops at the first failing cell instead of reporting thousands.
            const Hex h{q, r};
            ASSERT_EQ(Hex::FromPlanar(h.ToPlanar()), h);
            ASSERT_EQ(HexVectorExtensions::ToHex(h.ToWorld()), h);
        }
}

TEST(Hex, NeighbourOrderAndDistances) {
    const Hex origin{3, -2};
    // The order is part of the contract: the offsets are (1,0), (0,1), (-1,1), (-1,0), (0,-1),
    // (1,-1), counter-clockwise with y pointing up.
    const std::vector<Hex> expected = {{4, -2}, {3, -1}, {2, -1}, {2, -2}, {3, -3}, {4, -3}};
    const auto neighbours = origin.Neighbours();
    EXPECT_EQ(std::vector<Hex>(neighbours.begin(), neighbours.end()), expected);
    // The sequence starts over when walked again.
    EXPECT_EQ(std::vector<Hex>(neighbours.begin(), neighbours.end()), expected);
    for (Hex n : origin.Neighbours()) EXPECT_EQ(origin.DistanceTo(n), 1);

    // The outer ring has twelve cells and runs the other way, clockwise from (2,0) to (1,1).
    const std::vector<Hex> twoSteps = {{2, 0},  {2, -1}, {2, -2}, {1, -2}, {0, -2}, {-1, -1},
                                       {-2, 0}, {-2, 1}, {-2, 2}, {-1, 2}, {0, 2},  {1, 1}};
    const auto ring = Hex::zero.NeighboursTwoSteps();
    EXPECT_EQ(std::vector<Hex>(ring.begin(), ring.end()), twoSteps);
    for (Hex n : origin.NeighboursTwoSteps()) EXPECT_EQ(origin.DistanceTo(n), 2);
    EXPECT_EQ(Hex(0, 0).DistanceTo({3, -1}), 3);
    EXPECT_EQ(Hex(-4, 7).DistanceTo({-4, 7}), 0);
}

TEST(Hex, SmallOperations) {
    struct Case {
        Hex in, simple;
    };
    for (const Case& c :
         std::vector<Case>{{{5, -3}, {1, -1}}, {{0, 7}, {0, 1}}, {{-9, 0}, {-1, 0}}, {{0, 0}, {0, 0}}}) {
        Hex h = c.in;
        // Works in place and reduces each axis to its sign, so (5,-3) becomes (1,-1) and zero
        // stays zero.
        h.makeSimple();
        EXPECT_EQ(h, c.simple);
    }
    EXPECT_EQ(Hex(1, 2) + Hex(3, -5), Hex(4, -3));
    EXPECT_EQ(Hex(1, 2) - Hex(3, -5), Hex(-2, 7));
    EXPECT_NE(Hex(1, 2), Hex(2, 1));
    EXPECT_TRUE(Hex(1, 2).Equals(Hex(1, 2)));

    EXPECT_EQ(Hex(3, -1).ToString(), "(3;-1)");
    EXPECT_EQ(Hex(3, -1).ToString().size(), 6u);
    EXPECT_EQ(Hex(-12, 40).ToString(), "(-12;40)");

    // The hash is q + r * 1000000 in 32 bits, so (7,2) gives 2000007. For r = 3000 the product is
    // 3000000000, and subtracting 2^32 = 4294967296 gives the negative value below.
    EXPECT_EQ(Hex(7, 2).GetHashCode(), 2000007);
    EXPECT_EQ(Hex(0, 3000).GetHashCode(), -1294967296);  // 3e9 wraps around
    EXPECT_EQ(Hex(-1, 0).GetHashCode(), -1);
}

TEST(Connector, EqualityIgnoresTheOrderOfTheEnds) {
    Connector a({0, 0}, {1, 0});
    const Connector b({1, 0}, {0, 0});
    EXPECT_FALSE(a.wasRotated);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Connector({0, 0}, {0, 1}));
    // The flag is set by hand to show that reverse swaps the ends without touching it, and that
    // equality ignores it.
    a.wasRotated = true;
    a.reverse();
    EXPECT_EQ(a.first, Hex(1, 0));
    EXPECT_EQ(a.second, Hex(0, 0));
    EXPECT_TRUE(a.wasRotated);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, Connector({0, 0}, {1, 0}));
}

TEST(HexModel, ReadsCoreUntilItsTypeIsSet) {
    const HexModel model;
    // A model whose type was not assigned looks like a core, so code that creates one must set the
    // type before anything searches for the core.
    EXPECT_EQ(model.nodeType, NodeType::Core);
    EXPECT_EQ(model.step, 0);
    EXPECT_EQ(model.nodeLevel, 0);
    EXPECT_EQ(model.hex, Hex::zero);
    EXPECT_EQ(NodeTypeName(NodeType::Evidence), "Evidence");
    EXPECT_EQ(static_cast<int>(NodeType::Start), 5);
}

}  // namespace
}  // namespace hb
