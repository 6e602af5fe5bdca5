/*
 * Tests how generated grid data becomes a plan of positions for connectors and nodes. A connector
 * is placed from the direction between its two cells, which selects a fixed offset and angle.
 * Nodes are placed relative to the start cell and come out in a random order, so those tests run
 * over fixed seeds and check properties of the plan rather than one exact list.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "GridTestSupport.h"
#include "grid/HexVectorExtensions.h"
#include "grid/LevelAssembler.h"

namespace hb {
namespace {

TEST(LevelAssembler, ConnectorAngleAndOffsetByDirection) {
    struct Case {
        Hex d;  // first - second
        Vec3 offset;
        float angle;
    };
    // Each of the six neighbour directions has its own offset and angle, and opposite directions
    // have opposite offsets. Cells that are not adjacent, or are the same, get zero for both.
    const std::vector<Case> cases = {
        {{1, 0}, {-85, 0, 0}, 90},  {{0, 1}, {-48, -85, 0}, 150}, {{-1, 1}, {48, -85, 0}, 210},
        {{-1, 0}, {85, 0, 0}, -90}, {{0, -1}, {48, 85, 0}, -30},  {{1, -1}, {-48, 85, 0}, 30},
        {{2, 0}, {0, 0, 0}, 0},     {{0, 0}, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        const Connector con(Hex{3, 4} + c.d, Hex{3, 4});
        EXPECT_EQ(LevelAssembler::FindPositionOffset(con), c.offset) << c.d.ToString();
        EXPECT_EQ(LevelAssembler::FindAngle(con), (Vec3{0, 0, c.angle})) << c.d.ToString();
    }
}

TEST(LevelAssembler, ConnectorsSitBetweenTheirCells) {
    GridGenerationData d;
    d.connectors = {Connector({0, 0}, {-1, 0}), Connector({0, 0}, {1, 0}), Connector({2, -1}, {2, 0})};
    const auto plan = LevelAssembler::PlanConnections(d);
    ASSERT_EQ(plan.size(), 3u);
    // Here first - second is (1,0), so the offset is -85 and the angle 90. An offset unit is 0.02
    // world units: -85 * 0.02 = -1.7.
    EXPECT_FLOAT_EQ(plan[0].localPosition.x, -1.7f);
    EXPECT_FLOAT_EQ(plan[0].localPosition.y, 0.0f);
    EXPECT_EQ(plan[0].angleZ, 90.0f);
    EXPECT_FLOAT_EQ(plan[1].localPosition.x, 1.7f);
    EXPECT_EQ(plan[1].angleZ, -90.0f);
    // Each connector sits between its ends, 1.7 to 1.95 units from `first`.
    for (const ConnectorPlacement& p : plan) {
        const Vec3 a = p.connector.first.ToWorld(), b = p.connector.second.ToWorld();
        const float fromFirst = (p.localPosition - a).Length();
        EXPECT_GE(fromFirst, 1.69f);
        EXPECT_LE(fromFirst, 1.96f);
        // The distance from `first` alone would also accept an offset pointing the wrong way; this
        // check requires the connector to lie towards `second`.
        EXPECT_LT((p.localPosition - b).Length(), (a - b).Length());
    }
}

TEST(LevelAssembler, NodesAreCreatedOnceEachInRandomOrderRelativeToTheStart) {
    LevelSO level = test::StoryLevel(12, 8);
    level.securityNodesCount = 3, level.spiderNodesCount = 1, level.vampireNodesCount = 1;
    level.vulnerabilityNodesCount = 3;
    int shuffled = 0;
    for (uint64_t seed = 0; seed < 6; ++seed) {
        GridGenerationData d = test::Generate(seed, level);
        // The order and the count are taken before planning, because PlanMaze works on the same
        // data and leaves its result list empty.
        const std::vector<Hex> breadthFirst = d.inMazeWithSteps.ToVector();
        const size_t cells = d.inMazeWithStepsModel.size();
        const auto plan = LevelAssembler::PlanMaze(d, {});
        EXPECT_TRUE(d.resultMazeWithAllDataSetUp.empty());
        ASSERT_EQ(plan.size(), cells);
        std::set<const HexModel*> seen;
        std::vector<Hex> order;
        for (const NodePlacement& p : plan) {
            // The insertion reports false for a model already seen. Together with the size check
            // above, this rules out both repeated and dropped nodes.
            EXPECT_TRUE(seen.insert(p.model).second);
            order.push_back(p.model->hex);
            EXPECT_EQ(p.localPosition, (p.model->hex - d.startNodeHex).ToWorld());
            // A node's position turns back into the cell its connectors name.
            EXPECT_EQ(HexVectorExtensions::ToHex(p.localPosition), p.model->hex - d.startNodeHex);
            if (p.model->nodeType == NodeType::Start) {
                EXPECT_EQ(p.localPosition, (Vec3{0, 0, 0}));
            }
        }
        // Adds 1 for each seed whose order differs from breadth-first. All six must differ, and
        // the fixed seeds keep the outcome repeatable.
        shuffled += order != breadthFirst;
        EXPECT_EQ(d.spiderNodesCount, 0);
        EXPECT_EQ(d.vampireNodesCount, 0);
    }
    EXPECT_EQ(shuffled, 6) << "nodes were created in breadth-first order";
    EXPECT_EQ((Hex{1, 0}.ToWorld()), (Vec3{4.3301268f, 0, 0}));
    EXPECT_EQ((Hex{0, 1}.ToWorld()), (Vec3{2.1650634f, 3.75f, 0}));
}

}  // namespace
}  // namespace hb
