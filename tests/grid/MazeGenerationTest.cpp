/*
 * Checks how a level record turns into a maze, from the summing of its node counts to the finished
 * graph of cells. The settings tests fill a record and pass it to prepareAllCountsData on fresh
 * grid data; the generator tests call single steps of the generator or make a whole level from a
 * seed. CheckMaze holds the rules that do not depend on the draws: it rebuilds the graph from the
 * connectors and compares it with the stored steps. Cells carry grid coordinates while connectors
 * are relative to the start, so the start is added back before the two are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <queue>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GridTestSupport.h"
#include "engine/base/Log.h"
#include "grid/MazeGenerator.h"

namespace hb {
namespace {

using test::Generate;
using test::StoryLevel;

// The vulnerability and resource totals take in their level 2 and 3 counts, and those counts are
// kept beside the total as well: 6 + 7 + 8 gives 21 while the level 2 counter still says 7. Code
// that adds the counters up again would count the higher levels twice.
TEST(LevelSettings, StoryAndSurvivalRecordsAreSummedTheirOwnWay) {
    LevelSO story;
    story.securityNodesCount = 1, story.securityNodesL2Count = 2, story.securityNodesL3Count = 3;
    story.spiderNodesCount = 4, story.vampireNodesCount = 5;
    story.vulnerabilityNodesCount = 6, story.vulnerabilityNodesL2Count = 7,
    story.vulnerabilityNodesL3Count = 8;
    story.resourceNodesCount = 9, story.resourceNodesL2Count = 10, story.resourceNodesL3Count = 11;
    story.gridWidth = 12, story.gridHeight = 13;
    GridGenerationData s;
    s.prepareAllCountsData(story);
    EXPECT_EQ(s.securityNodesCount, 1 + 4 + 5);
    EXPECT_EQ(s.securityNodesL2Count, 2);
    EXPECT_EQ(s.securityNodesL3Count, 3);
    EXPECT_EQ(s.spiderNodesCount, 4);
    EXPECT_EQ(s.vampireNodesCount, 5);
    EXPECT_EQ(s.vulnerabilityNodesCount, 6 + 7 + 8);
    EXPECT_EQ(s.vulnerabilityNodesL2Count, 7);
    EXPECT_EQ(s.vulnerabilityNodesL3Count, 8);
    EXPECT_EQ(s.resourceNodesCount, 9 + 10 + 11);
    EXPECT_EQ(s.resourceNodesL2Count, 10);
    EXPECT_EQ(s.resourceNodesL3Count, 11);
    EXPECT_EQ(s.evidenceNodeCount, 0);
    EXPECT_EQ(s.gridWidth, 12);
    EXPECT_EQ(s.gridHeight, 13);

    SurvivalLevelSO survival;
    survival.securityNodesCount = 1, survival.securityNodesL2Count = 2, survival.securityNodesL3Count = 3;
    survival.spiderNodesCount = 4, survival.vampireNodesCount = 5;
    survival.vulnerabilityNodesCount = 6, survival.vulnerabilityNodesL2Count = 7;
    survival.vulnerabilityNodesL3Count = 8, survival.resourceNodesCount = 9;
    survival.resourceNodesL2Count = 10, survival.resourceNodesL3Count = 11;
    survival.evidenceNodesCount = 14, survival.gridWidth = 12, survival.gridHeight = 13;
    GridGenerationData v;
    v.prepareAllCountsData(survival);
    EXPECT_EQ(v.securityNodesCount, 1 + 2 + 3 + 4);
    EXPECT_EQ(v.vampireNodesCount, 5);
    EXPECT_EQ(v.vulnerabilityNodesCount, 21);
    EXPECT_EQ(v.resourceNodesCount, 30);
    EXPECT_EQ(v.evidenceNodeCount, 14);
    EXPECT_EQ(v.gridWidth, 12);
}

TEST(LevelSettings, BadValuesFallBackToTheDefaults) {
    // Inputs come first, then the values wanted after the fallback. The level 2 and level 3 inputs
    // are there to pull a sum below zero.
    struct Case {
        bool survival;
        int security, spider, vuln, vulnL2, resource, resourceL3, width, height;
        int wantSecurity, wantVuln, wantResource, wantWidth, wantHeight;
    };
    // A count falls back when its sum is negative: 3 + (-4) = -1 vulnerabilities become 2, and 2 +
    // (-3) = -1 resources become 4. A sum of zero is a valid count and stays zero, but a width or
    // height of zero or less is replaced, by 10 x 5 for a story level and 5 x 5 for a survival
    // level.
    const std::vector<Case> cases = {
        {false, -5, 1, -1, 0, -3, 0, 0, 0, 2, 2, 4, 10, 5},
        {true, -5, 1, -1, 0, -3, 0, -2, -7, 2, 2, 4, 5, 5},
        {false, 0, 0, 3, -4, 2, -3, 7, 3, 0, 2, 4, 7, 3},  // a negative level count makes the total negative
        {false, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // Fresh grid data for each case, so no value from the case before can pass for a default.
        GridGenerationData d;
        if (c.survival) {
            SurvivalLevelSO level;
            level.securityNodesCount = c.security, level.spiderNodesCount = c.spider;
            level.vulnerabilityNodesCount = c.vuln, level.vulnerabilityNodesL2Count = c.vulnL2;
            level.resourceNodesCount = c.resource, level.resourceNodesL3Count = c.resourceL3;
            level.gridWidth = c.width, level.gridHeight = c.height;
            d.prepareAllCountsData(level);
        } else {
            LevelSO level;
            level.securityNodesCount = c.security, level.spiderNodesCount = c.spider;
            level.vulnerabilityNodesCount = c.vuln, level.vulnerabilityNodesL2Count = c.vulnL2;
            level.resourceNodesCount = c.resource, level.resourceNodesL3Count = c.resourceL3;
            level.gridWidth = c.width, level.gridHeight = c.height;
            d.prepareAllCountsData(level);
        }
        EXPECT_EQ(d.securityNodesCount, c.wantSecurity);
        EXPECT_EQ(d.vulnerabilityNodesCount, c.wantVuln);
        EXPECT_EQ(d.resourceNodesCount, c.wantResource);
        EXPECT_EQ(d.gridWidth, c.wantWidth);
        EXPECT_EQ(d.gridHeight, c.wantHeight);
    }
}

TEST(LevelSettings, SurvivalTracesTheSizeBeforeTheDefaults) {
    // The capture has to exist before the settings are prepared, or the lines it should collect
    // would be missed.
    LogCapture log;
    SurvivalLevelSO level;
    level.gridHeight = 6;
    GridGenerationData d;
    d.prepareAllCountsData(level);
    std::vector<std::string> traces;
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Trace) traces.push_back(line.text);
    // The width is logged as the record holds it, 0, although it ends up as 5. The order of the
    // lines counts too, since the whole vector is compared.
    EXPECT_EQ(traces, (std::vector<std::string>{"prepareSurvivalLevelSettings called", "gridWidth: 0",
                                                "gridHeight: 6"}));
    EXPECT_EQ(d.gridWidth, 5);
}

TEST(MazeGenerator, WantedSizeIsSeventyPercentHalvesToEven) {
    // The halves show the rounding: 5 cells give 3.5 and go up to 4, 15 give 10.5 and go down to
    // 10, 25 give 17.5 and go up to 18. Ordinary rounding of halves upwards would turn 15 into 11.
    const std::vector<std::pair<int, int>> cases = {{1, 1},   {2, 1},   {5, 4},           {15, 10},
                                                    {25, 18}, {50, 35}, {1000000, 700000}};
    for (auto [cells, wanted] : cases) EXPECT_EQ(MazeGenerator::WantedMazeSize(cells), wanted) << cells;
}

TEST(MazeGenerator, OneCellGrid) {
    // The only cell is at step 0, and maxStep is one more than the deepest step, hence 1. With no
    // second cell there is nothing to link.
    const GridGenerationData d = Generate(3, StoryLevel(1, 1));
    EXPECT_EQ(d.startNodeHex, Hex(0, 0));
    EXPECT_TRUE(d.connectors.empty());
    EXPECT_EQ(d.maxStep, 1);
    ASSERT_EQ(d.inMazeWithStepsModel.size(), 1u);
    // The core is drawn on the only cell and the start takes its type over: no core, and
    // the start keeps the level the core gave it.
    EXPECT_TRUE(d.coreNodeSet);
    EXPECT_EQ(d.inMazeWithStepsModel[0].nodeType, NodeType::Start);
    EXPECT_EQ(d.inMazeWithStepsModel[0].nodeLevel, 1);
}

TEST(MazeGenerator, TwoCellGridStartsOnEitherCell) {
    std::set<int> starts;
    // Forty seeds are enough for both cells to come up as the start; the set at the end must hold
    // 0 and 1.
    for (uint64_t seed = 0; seed < 40; ++seed) {
        const GridGenerationData d = Generate(seed, StoryLevel(2, 1));
        starts.insert(d.startNodeHex.q);
        ASSERT_EQ(d.startNodeHex.r, 0);
        // Both cells are in the maze although the wanted size for two cells is 1, so growth may
        // end above the wanted size.
        ASSERT_EQ(d.inMazeWithStepsModel.size(), 2u);
        ASSERT_EQ(d.connectors.size(), 1u);
        EXPECT_EQ(d.maxStep, 2);
        // The cells are q = 0 and q = 1, so 1 - q names the other one. Connectors are relative to
        // the start: with the start at q = 1 the link runs from (0, 0) to (-1, 0).
        const Hex other{1 - d.startNodeHex.q, 0};
        EXPECT_EQ(d.connectors[0].first, Hex(0, 0));
        EXPECT_EQ(d.connectors[0].second, other - d.startNodeHex);
    }
    EXPECT_EQ(starts, (std::set<int>{0, 1}));
}

TEST(MazeGenerator, WallsTakeAFreeNeighbourAgainEvenIfItIsAlreadyAWall) {
    GridGenerationData d;
    d.gridWidth = 3;
    d.gridHeight = 1;
    MazeGenerator maze(d);
    // Lists the cells of the 3 x 1 grid without running the rest of the generation, so that the
    // maze and wall lists can be set by hand.
    maze.generateNodesList();
    d.inMaze.Add({0, 0});
    d.walls.push_back({1, 0});
    maze.AddAllNeighboursToWalls({0, 0});  // (-1, 0), (0, 1)... are outside the grid
    // The second (1, 0) is wanted. Filtering out duplicates would change the wall list that the
    // generator works on.
    EXPECT_EQ(d.walls.ToVector(), (std::vector<Hex>{{1, 0}, {1, 0}}));
    maze.AddAllNeighboursToWalls({1, 0});  // (0, 0) is in the maze: only (2, 0)
    EXPECT_EQ(d.walls.ToVector(), (std::vector<Hex>{{1, 0}, {1, 0}, {2, 0}}));
    // (1, -1) lies outside the grid, yet its neighbour is found, because the lookup is handed only
    // the cells of the maze. The result holds direction indexes, not cells.
    EXPECT_EQ(MazeGenerator::NeighboursInMazeIndexes({1, -1}, d.inMaze).size(), 1);
    EXPECT_EQ(MazeGenerator::NeighboursInMazeIndexes({1, -1}, d.inMaze)[0], 2);  // (1,-1) + (-1,1)
}

/// Every property a generated maze must have, whatever the draws.
void CheckMaze(const GridGenerationData& d, int width, int height) {
    SCOPED_TRACE(testing::Message() << width << "x" << height << " start " << d.startNodeHex.ToString());
    const auto& models = d.inMazeWithStepsModel;
    ASSERT_FALSE(models.empty());
    // The growth lists are working storage and must be drained by the end; the result lives in
    // inMazeWithSteps and the models.
    EXPECT_TRUE(d.inMaze.Empty());
    EXPECT_TRUE(d.walls.empty());
    ASSERT_EQ(d.inMazeWithSteps.Count(), static_cast<int>(models.size()));
    EXPECT_EQ(models[0].hex, d.startNodeHex);

    std::unordered_map<Hex, int> step;
    for (size_t i = 0; i < models.size(); ++i) {
        const Hex h = models[i].hex;
        ASSERT_TRUE(step.emplace(h, models[i].step).second) << "cell listed twice " << h.ToString();
        // Both lists must name the same cell at the same index, since an index found in one is
        // used to read the other.
        ASSERT_EQ(d.inMazeWithSteps.At(static_cast<int>(i)), h);
        if (i > 0) {
            ASSERT_LE(models[i - 1].step, models[i].step) << "not in breadth-first order";
        }
        // Growth stays in the grid; the top-up adds cells at most one step outside it.
        bool nearGrid = d.allNodes.Contains(h);
        for (Hex n : h.Neighbours()) nearGrid = nearGrid || d.allNodes.Contains(n);
        ASSERT_TRUE(nearGrid) << h.ToString();
    }
    // The models are sorted by step, so the last one is the deepest; a deepest step of 4 gives a
    // maxStep of 5.
    EXPECT_EQ(d.maxStep, models.back().step + 1);

    // Exactly one link per adjacent pair of maze cells, relative to the start, and nothing else.
    std::set<std::pair<std::pair<int, int>, std::pair<int, int>>> pairs;
    std::unordered_map<Hex, std::vector<Hex>> graph;
    for (const Connector& c : d.connectors) {
        const Hex a = c.first + d.startNodeHex, b = c.second + d.startNodeHex;
        ASSERT_TRUE(step.count(a) && step.count(b)) << c.ToString();
        ASSERT_EQ(a.DistanceTo(b), 1) << c.ToString();
        const std::pair<int, int> pa{a.q, a.r}, pb{b.q, b.r};
        // The lower end goes first, so a link from a to b and one from b to a get the same key and
        // count as a duplicate.
        const auto key = pa < pb ? std::pair{pa, pb} : std::pair{pb, pa};
        ASSERT_TRUE(pairs.insert(key).second) << "two links for " << c.ToString();
        graph[a].push_back(b);
        graph[b].push_back(a);
    }
    // Each adjacent pair is met twice, once from either end, which is why the number of links is
    // doubled for the comparison.
    size_t adjacentPairs = 0;
    for (const auto& [h, s] : step)
        for (Hex n : h.Neighbours()) adjacentPairs += step.count(n);
    EXPECT_EQ(pairs.size() * 2, adjacentPairs);

    // Steps are shortest paths over the links, and every cell is reached.
    std::unordered_map<Hex, int> distance{{d.startNodeHex, 0}};
    // A second breadth-first walk, made over the links alone. A cell enters the queue only when
    // emplace succeeds, so it keeps the first and therefore shortest distance.
    std::queue<Hex> open;
    open.push(d.startNodeHex);
    while (!open.empty()) {
        const Hex h = open.front();
        open.pop();
        for (Hex n : graph[h])
            if (distance.emplace(n, distance[h] + 1).second) open.push(n);
    }
    ASSERT_EQ(distance.size(), step.size()) << "unreachable maze cells";
    for (const auto& [h, s] : step) ASSERT_EQ(distance[h], s) << h.ToString();

    // Without a top-up (the grown tree reached the wanted size), the maze is a tree in the grid.
    const int wanted = MazeGenerator::WantedMazeSize(d.allNodes.Count());
    // A tree of n cells has n - 1 links, and one more link would close a loop. A maze of exactly
    // the wanted size is not checked here.
    if (static_cast<int>(models.size()) > wanted) {
        EXPECT_EQ(d.connectors.size(), models.size() - 1);
        for (const HexModel& m : models) EXPECT_TRUE(d.allNodes.Contains(m.hex));
    }
}

TEST(MazeGenerator, GeneratedMazesHoldTheirPropertiesOverManySeeds) {
    const std::vector<std::pair<int, int>> sizes = {{1, 1},  {2, 1}, {1, 6},   {3, 3},
                                                    {10, 5}, {5, 5}, {23, 11}, {40, 40}};
    for (auto [w, h] : sizes)
        for (uint64_t seed = 0; seed < 60; ++seed) {
            // Multiplying by a number larger than any width in the table keeps the seeds of
            // different widths apart.
            const GridGenerationData d = Generate(seed * 7919 + static_cast<uint64_t>(w), StoryLevel(w, h));
            // An ASSERT inside CheckMaze leaves only that function; this wrapper makes the failure
            // end the test as well.
            ASSERT_NO_FATAL_FAILURE(CheckMaze(d, w, h)) << "seed " << seed;
        }
}

TEST(MazeGenerator, TopUpMayLeaveTheGrid) {
    // The default story grid wants 35 cells; the default survival grid 18.
    int outsideTheGrid = 0;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        // Zero sizes fall back to the default 10 x 5 grid, and 70 percent of its 50 cells is 35.
        const GridGenerationData d = Generate(seed, StoryLevel(0, 0));
        ASSERT_EQ(d.gridWidth, 10);
        for (const HexModel& m : d.inMazeWithStepsModel)
            if (!d.allNodes.Contains(m.hex)) {
                ++outsideTheGrid;
                EXPECT_GE(m.step, 1);  // a cell like any other: numbered and linked
                EXPECT_TRUE(std::any_of(d.connectors.begin(), d.connectors.end(), [&](const Connector& c) {
                    return c.first + d.startNodeHex == m.hex || c.second + d.startNodeHex == m.hex;
                }));
            }
    }
    // Without this the checks in the loop could pass by never running.
    EXPECT_GT(outsideTheGrid, 0) << "the top-up never left the grid in 200 levels";
    SurvivalLevelSO survival;
    const GridGenerationData s = test::GenerateSurvival(1, survival);
    EXPECT_EQ(s.gridWidth, 5);
    EXPECT_EQ(MazeGenerator::WantedMazeSize(s.allNodes.Count()), 18);
}

TEST(MazeGenerator, TheSameSeedGivesTheSameMaze) {
    const GridGenerationData a = Generate(99, StoryLevel(30, 20));
    const GridGenerationData b = Generate(99, StoryLevel(30, 20));
    ASSERT_EQ(a.inMazeWithSteps.ToVector(), b.inMazeWithSteps.ToVector());
    ASSERT_EQ(a.connectors.size(), b.connectors.size());
    for (size_t i = 0; i < a.connectors.size(); ++i) {
        EXPECT_EQ(a.connectors[i].first, b.connectors[i].first);
        EXPECT_EQ(a.connectors[i].second, b.connectors[i].second);
    }
    // A neighbouring seed has to give another maze, otherwise a generator that ignored its seed
    // would pass the comparison above.
    const GridGenerationData c = Generate(100, StoryLevel(30, 20));
    EXPECT_NE(a.inMazeWithSteps.ToVector(), c.inMazeWithSteps.ToVector());
}

}  // namespace
}  // namespace hb
