// The generator against the step-by-step reference of bench/grid: for the same seed
// both must give the same level, down to the order of every list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GridTestSupport.h"
#include "grid/LevelAssembler.h"
#include "grid/ReferenceGenerator.h"

namespace hb {
namespace {

// Every case turns one row of counts and one grid size into settings, then runs both generators on
// them from the same seed. The results are compared piece by piece: cells, connectors and
// placement plans are rendered to text by the Describe overloads, so a difference in content or
// order becomes a string mismatch that gtest can print. Random is state shared by both runs, so it
// has to be seeded again before each one.
struct Counts {
    // The count tables fill these by position, so the order of the fields matters. The row {1, 2,
    // 3, 2, 1, 3, 2, 1, 1, 2, 3, 3} means security 1/2/3, spider 2, vampire 1, vulnerability
    // 3/2/1, resource 1/2/3 and evidence 3.
    int security, securityL2, securityL3, spider, vampire, vuln, vulnL2, vulnL3, resource, resourceL2,
        resourceL3, evidence;
};

template <class Record>
Record MakeRecord(const Counts& c, int width, int height) {
    Record r;
    r.securityNodesCount = c.security, r.securityNodesL2Count = c.securityL2,
    r.securityNodesL3Count = c.securityL3;
    r.spiderNodesCount = c.spider, r.vampireNodesCount = c.vampire;
    r.vulnerabilityNodesCount = c.vuln, r.vulnerabilityNodesL2Count = c.vulnL2,
    r.vulnerabilityNodesL3Count = c.vulnL3;
    r.resourceNodesCount = c.resource, r.resourceNodesL2Count = c.resourceL2,
    r.resourceNodesL3Count = c.resourceL3;
    r.gridWidth = width, r.gridHeight = height;
    // Resolved at compile time for each record type: one without this field still compiles, and
    // its evidence count is dropped.
    if constexpr (requires { r.evidenceNodesCount; }) r.evidenceNodesCount = c.evidence;
    return r;
}

std::string Describe(const HexModel& m) {
    return m.hex.ToString() + ":" + std::to_string(m.step) + ":" +
           std::to_string(static_cast<int>(m.nodeType)) + ":" + std::to_string(m.nodeLevel) + " ";
}

// The generator's cells, and the reference's shared models: the same text for the same cells.
std::string Describe(const std::vector<HexModel>& models) {
    std::string s;
    for (const HexModel& m : models) s += Describe(m);
    return s;
}

std::string Describe(const std::vector<reference::HexModelPtr>& models) {
    std::string s;
    for (const auto& m : models) s += Describe(*m);
    return s;
}

std::string Describe(const std::vector<Connector>& connectors) {
    std::string s;
    for (const Connector& c : connectors) s += c.ToString() + " ";
    return s;
}

// The cell is read through the model pointer and written as its hex, because the two generators
// hold different model objects and their addresses could not match.
std::string Describe(const std::vector<NodePlacement>& plan) {
    std::string s;
    for (const NodePlacement& p : plan)
        s += p.model->hex.ToString() + ":" + std::string(NodeTemplateKindName(p.templateKind)) + ":" +
             std::to_string(p.localPosition.x) + "," + std::to_string(p.localPosition.y) + " ";
    return s;
}

std::string Describe(const std::vector<ConnectorPlacement>& plan) {
    std::string s;
    for (const ConnectorPlacement& p : plan)
        s += p.connector.ToString() + "@" + std::to_string(p.localPosition.x) + "," +
             std::to_string(p.localPosition.y) + "/" + std::to_string(p.angleZ) + " ";
    return s;
}

// The ASSERT macros only return from this function, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop at the first level that differs.
void ExpectSameLevel(const GridGenerationData& settings, uint64_t seed) {
    const CoreTemplateChoice core{false, 2, false};

    GridGenerationData fast = settings;
    // Without the second Seed below, the reference would continue the sequence where this run left
    // it. Both sides also plan connections before the maze, so any draws made there fall in the
    // same order.
    Random::Seed(seed);
    GenerateLevelData(fast);
    const auto fastConnectors = LevelAssembler::PlanConnections(fast);
    const auto fastNodes = LevelAssembler::PlanMaze(fast, core);

    reference::ReferenceGenerator plain(settings);
    Random::Seed(seed);
    plain.Generate();
    const auto plainConnectors = plain.PlanConnections();
    const auto plainNodes = plain.PlanMaze(core);

    // The first mismatch ends the comparison, so an early divergence shows up as a start hex or
    // step count before the long texts are compared.
    ASSERT_EQ(fast.startNodeHex, plain.startNodeHex);
    ASSERT_EQ(fast.maxStep, plain.maxStep);
    ASSERT_EQ(Describe(fast.inMazeWithStepsModel), Describe(plain.inMazeWithStepsModel));
    ASSERT_EQ(fast.inMazeWithSteps.ToVector(), plain.inMazeWithSteps.ToVector());
    ASSERT_EQ(Describe(fast.connectors), Describe(plain.connectors));
    ASSERT_EQ(Describe(fastConnectors), Describe(plainConnectors));
    ASSERT_EQ(Describe(fastNodes), Describe(plainNodes));
    ASSERT_EQ(fast.allNodes.Count(), plain.allNodes.Count());
    // Both vectors must list the counters in the same order, since a mismatch is identified only
    // by its index: index 3 is the spiders.
    const std::vector<int> fastCounters = {
        fast.securityNodesCount,        fast.securityNodesL2Count,      fast.securityNodesL3Count,
        fast.spiderNodesCount,          fast.vampireNodesCount,         fast.vulnerabilityNodesCount,
        fast.vulnerabilityNodesL2Count, fast.vulnerabilityNodesL3Count, fast.resourceNodesCount,
        fast.resourceNodesL2Count,      fast.resourceNodesL3Count,      fast.evidenceNodeCount};
    const std::vector<int> plainCounters = {
        plain.securityNodesCount,        plain.securityNodesL2Count,      plain.securityNodesL3Count,
        plain.spiderNodesCount,          plain.vampireNodesCount,         plain.vulnerabilityNodesCount,
        plain.vulnerabilityNodesL2Count, plain.vulnerabilityNodesL3Count, plain.resourceNodesCount,
        plain.resourceNodesL2Count,      plain.resourceNodesL3Count,      plain.evidenceNodeCount};
    ASSERT_EQ(fastCounters, plainCounters);
    ASSERT_EQ(fast.coreNodeSet, plain.coreNodeSet);
}

TEST(ReferenceEquivalence, SameLevelsForManySeedsSizesAndCounts) {
    const std::vector<std::pair<int, int>> sizes = {{1, 1}, {2, 1},  {1, 7},   {3, 3},  {10, 5},
                                                    {5, 5}, {17, 9}, {30, 30}, {40, 24}};
    // The last row adds up to 190 nodes, 170 without evidence.
    const std::vector<Counts> counts = {
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},           {2, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 2},
        {1, 2, 3, 2, 1, 3, 2, 1, 1, 2, 3, 3},           {0, 3, 0, 0, 0, 1, 0, 0, 4, 0, 2, 0},
        {40, 10, 10, 5, 5, 30, 10, 10, 30, 10, 10, 20},  // more than small mazes hold
    };
    int levels = 0;
    for (auto [w, h] : sizes)
        for (size_t c = 0; c < counts.size(); ++c)
            for (uint64_t seed = 0; seed < 10; ++seed) {
                SCOPED_TRACE(testing::Message() << w << "x" << h << " counts " << c << " seed " << seed);
                GridGenerationData story;
                story.prepareAllCountsData(MakeRecord<LevelSO>(counts[c], w, h));
                // Story seeds run from 0 to 9 * 31 + 4 = 283 and survival seeds from 1000 to 1337,
                // so the two modes never share one.
                ASSERT_NO_FATAL_FAILURE(ExpectSameLevel(story, seed * 31 + c));
                GridGenerationData survival;
                survival.isSurvivalMode = true;
                survival.prepareAllCountsData(MakeRecord<SurvivalLevelSO>(counts[c], w, h));
                ASSERT_NO_FATAL_FAILURE(ExpectSameLevel(survival, seed * 37 + c + 1000));
                levels += 2;
            }
    // Guards against a table or loop being shortened unnoticed: 900 levels must have been
    // compared.
    EXPECT_EQ(levels, 9 * 5 * 10 * 2);
}

// A single seed on 100 x 80 with 300 nodes requested, far beyond the sizes in the test above.
TEST(ReferenceEquivalence, SameLevelOnALargeGrid) {
    GridGenerationData settings;
    settings.prepareAllCountsData(
        MakeRecord<LevelSO>({60, 20, 20, 10, 10, 50, 20, 20, 50, 20, 20, 0}, 100, 80));
    ASSERT_NO_FATAL_FAILURE(ExpectSameLevel(settings, 1));
}

}  // namespace
}  // namespace hb
