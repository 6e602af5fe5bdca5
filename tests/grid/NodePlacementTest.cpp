/*
 * Checks which type and level each maze cell receives and which template is then chosen for it.
 * Most tests build a small maze by hand, set the counters in the grid data, run NodeTypePlacer and
 * read back both the cells and what is left in the counters; others generate whole levels over
 * many seeds. The counters are shared state: placing a node takes from them, and so does choosing
 * a spider or vampire template. The random steps draw from one seeded generator, so a test that
 * needs fixed draws seeds it just before the run.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "GridTestSupport.h"
#include "engine/base/Log.h"
#include "grid/LevelAssembler.h"
#include "grid/NodeTypePlacer.h"

namespace hb {
namespace {

using test::CellSpec;
using test::HandMadeMaze;
using test::ModelAt;
using T = NodeType;

// Calls the guard rule on one empty cell, without the passes around it. The expected number is the
// guard's level, and 0 means the cell must stay empty.
TEST(GuardRule, LevelComesFromTheTypedNeighbours) {
    struct Case {
        const char* what;
        std::vector<CellSpec> neighbours;  // around the empty cell (0, 0), at step 2
        int expected;
    };
    const std::vector<Case> cases = {
        {"resource L2, vuln L1, two empty",
         {{{1, 0}, 1, T::Resource, 2}, {{0, 1}, 1, T::Vuln, 1}, {{-1, 1}, 3}, {{-1, 0}, 3}},
         2},
        {"a start neighbour blocks", {{{1, 0}, 1, T::Resource, 2}, {{0, 1}, 1, T::Start}, {{-1, 0}, 3}}, 0},
        {"a security neighbour blocks", {{{1, 0}, 1, T::Resource, 3}, {{0, -1}, 1, T::Security, 1}}, 0},
        {"the core alone does not count", {{{1, 0}, 1, T::Core, 1}, {{0, 1}, 3}}, 0},
        {"the core is passed over", {{{1, 0}, 1, T::Core, 1}, {{0, 1}, 3, T::Resource, 3}}, 3},
        {"only the core", {{{1, 0}, 1, T::Core, 1}}, 0},
        {"all empty", {{{1, 0}, 1}, {{0, 1}, 3}}, 0},
        {"evidence counts as typed", {{{1, 0}, 1, T::Evidence, 1}, {{0, 1}, 3}}, 1},
    };
    for (const Case& c : cases) {
        // The start is put at (5, 5), too far away to be a neighbour of the tested cell, because a
        // start beside it would block the guard.
        GridGenerationData d = HandMadeMaze({{{5, 5}, 0, T::Start}});
        // Both lists grow together so that a cell has the same index in each; adding to only one
        // would make the neighbour lookup read the wrong model.
        auto add = [&](const CellSpec& s) {
            d.inMazeWithStepsModel.push_back(HexModel{s.hex, s.step, s.type, s.level});
            d.inMazeWithSteps.Add(s.hex);
        };
        add({{0, 0}, 2});
        for (const CellSpec& n : c.neighbours) add(n);
        d.securityNodesCount = d.securityNodesL2Count = d.securityNodesL3Count = 1;
        NodeTypePlacer placer(d);
        // Index 0 is the start and index 1 the empty cell. The reference is taken after the last
        // push_back, which could move the vector's elements.
        HexModel& cell = d.inMazeWithStepsModel[1];
        EXPECT_EQ(placer.isAtLeastOneNeighbourNotEmpty(cell, d.inMazeWithSteps), c.expected) << c.what;
        // The neighbour list includes the empty cells, unlike the rule itself, which looks at
        // typed ones.
        EXPECT_EQ(placer.findNeighbours(cell, d.inMazeWithSteps).size(), c.neighbours.size()) << c.what;
        placer.findIfSecurityNode(cell);
        EXPECT_EQ(cell.nodeType, c.expected ? T::Security : T::Empty) << c.what;
        EXPECT_EQ(cell.nodeLevel, c.expected) << c.what;
        // All three counters start at 1, so only the one for the placed level may drop to 0. When
        // the rule refuses, none of them may change.
        EXPECT_EQ(d.securityNodesCount, c.expected == 1 ? 0 : 1) << c.what;
        EXPECT_EQ(d.securityNodesL2Count, c.expected == 2 ? 0 : 1) << c.what;
        EXPECT_EQ(d.securityNodesL3Count, c.expected == 3 ? 0 : 1) << c.what;
    }
}

TEST(GuardRule, ALevelCounterMayGoBelowZeroWhileAnotherLasts) {
    // S - E - E - R1 - E - R1 - E - R2 - E - R1, in a line.
    GridGenerationData d = HandMadeMaze({{{0, 0}, 0, T::Start},
                                         {{1, 0}, 1},
                                         {{2, 0}, 2},
                                         {{3, 0}, 3, T::Resource, 1},
                                         {{4, 0}, 4},
                                         {{5, 0}, 5, T::Resource, 1},
                                         {{6, 0}, 6},
                                         {{7, 0}, 7, T::Resource, 2},
                                         {{8, 0}, 8},
                                         {{9, 0}, 9, T::Resource, 1}});
    // Only level 2 has a count. The cells at 2 and 4 become level 1 guards and take the level 1
    // counter to -1 and then -2, allowed because level 2 is still above zero. The cell at 6 lies
    // beside the level 2 resource and uses that last count, so the cell at 8 gets nothing.
    d.securityNodesL2Count = 1;
    NodeTypePlacer(d).findOutNodesTypes();
    EXPECT_EQ(ModelAt(d, {1, 0}).nodeType, T::Empty);  // next to the start
    EXPECT_EQ(ModelAt(d, {2, 0}).nodeLevel, 1);
    EXPECT_EQ(ModelAt(d, {4, 0}).nodeLevel, 1);
    EXPECT_EQ(ModelAt(d, {6, 0}).nodeType, T::Security);
    EXPECT_EQ(ModelAt(d, {6, 0}).nodeLevel, 2);
    EXPECT_EQ(ModelAt(d, {8, 0}).nodeType, T::Empty);  // nothing left above zero
    EXPECT_EQ(d.securityNodesCount, -2);
    EXPECT_EQ(d.securityNodesL2Count, 0);
    // The result list holds all ten cells, the empty ones included.
    EXPECT_EQ(d.resultMazeWithAllDataSetUp.size(), 10u);
}

// The cells lie in a line with one cell per step, so a step number is enough to name the cell.
// None of them has a typed neighbour other than the core or the start, so the guard rule places
// nothing and the whole count reaches the leftover pass.
TEST(LeftoverSecurity, GoesToTheEmptyCellsNearestTheStart) {
    struct Case {
        const char* what;
        int l1, l2, l3;
        std::map<int, int> levelAtStep;  // expected security level per step of the line; absent: empty
        int left1, left2, left3;
    };
    // One cell can use up several counters, with the higher level replacing the lower. With counts
    // 2, 0, 1 step 5 takes a level 1 and then the level 3, and step 6 takes the other level 1.
    // Neighbouring cells may both become guards here, which the guard rule would refuse. In the
    // last case three cells take level 2, so one of the four stays counted.
    const std::vector<Case> cases = {
        {"one cell takes all three", 1, 1, 1, {{5, 3}}, 0, 0, 0},
        {"level 2 only from step 4", 0, 2, 0, {{4, 2}, {5, 2}}, 0, 0, 0},
        {"level 1 first, then level 3 from step 5", 2, 0, 1, {{5, 3}, {6, 1}}, 0, 0, 0},
        {"level 3 only from step 5", 0, 0, 2, {{5, 3}, {6, 3}}, 0, 0, 0},
        {"more counts than cells", 0, 4, 0, {{4, 2}, {5, 2}, {6, 2}}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Steps 1-4 hold the core (skipped by the guard rule), steps 5 and 6 are empty.
        GridGenerationData d = HandMadeMaze({{{0, 0}, 0, T::Start},
                                             {{1, 0}, 1, T::Core, 1},
                                             {{2, 0}, 2, T::Core, 1},
                                             {{3, 0}, 3, T::Core, 1},
                                             {{4, 0}, 4, T::Core, 1},
                                             {{5, 0}, 5},
                                             {{6, 0}, 6}});
        // The level 2 cases need free cells at steps 2 and 3 to show that they are passed over,
        // and one at step 4 to show where level 2 begins.
        if (c.l2 > 0 && c.l1 == 0 && c.l3 == 0) {
            // Make steps 2 to 4 empty, with no typed neighbour but the core.
            for (int q = 2; q <= 4; ++q) d.inMazeWithStepsModel[static_cast<size_t>(q)].nodeType = T::Empty;
            // The level is cleared with the type, because a cell that was a core still carries
            // level 1.
            d.inMazeWithStepsModel[2].nodeLevel = d.inMazeWithStepsModel[3].nodeLevel = 0;
            d.inMazeWithStepsModel[4].nodeLevel = 0;
        }
        d.securityNodesCount = c.l1, d.securityNodesL2Count = c.l2, d.securityNodesL3Count = c.l3;
        NodeTypePlacer(d).findOutNodesTypes();
        for (const HexModel& m : d.inMazeWithStepsModel) {
            // The start and the remaining core cells were typed beforehand and say nothing about
            // this pass.
            if (m.step == 0 || (m.nodeType == T::Core)) continue;
            auto it = c.levelAtStep.find(m.step);
            if (it == c.levelAtStep.end()) {
                EXPECT_EQ(m.nodeType, T::Empty) << c.what << " step " << m.step;
            } else {
                EXPECT_EQ(m.nodeType, T::Security) << c.what << " step " << m.step;
                EXPECT_EQ(m.nodeLevel, it->second) << c.what << " step " << m.step;
            }
        }
        EXPECT_EQ(d.securityNodesCount, c.left1) << c.what;
        EXPECT_EQ(d.securityNodesL2Count, c.left2) << c.what;
        EXPECT_EQ(d.securityNodesL3Count, c.left3) << c.what;
    }
}

// Three arms of two cells around the start; the arm ends are the dead ends.
GridGenerationData ThreeArms() {
    // The cells beside the start have two links each and the ends have one, so the three dead ends
    // are known and equally deep.
    return HandMadeMaze(
        {{{0, 0}, 0}, {{1, 0}, 1}, {{-1, 1}, 1}, {{0, -1}, 1}, {{2, 0}, 2}, {{-2, 2}, 2}, {{0, -2}, 2}});
}

TEST(Resources, DeadEndsFirstLevelTwoThenLevelOne) {
    GridGenerationData d = ThreeArms();
    // A level 2 resource on a dead end also comes off the total. The first end takes the level 2
    // and lowers the total from 2 to 1, the second takes a level 1 and lowers it to 0, and the
    // third stays empty.
    d.resourceNodesCount = 2;  // the total of 1 level-1 and 1 level-2
    d.resourceNodesL2Count = 1;
    Random::Seed(1);
    NodeTypePlacer(d).findOutNodesTypes();
    EXPECT_EQ(ModelAt(d, {0, 0}).nodeType, T::Start);
    EXPECT_EQ(ModelAt(d, {2, 0}).nodeType, T::Resource);
    EXPECT_EQ(ModelAt(d, {2, 0}).nodeLevel, 2);
    EXPECT_EQ(ModelAt(d, {-2, 2}).nodeType, T::Resource);
    EXPECT_EQ(ModelAt(d, {-2, 2}).nodeLevel, 1);
    EXPECT_EQ(ModelAt(d, {0, -2}).nodeType, T::Empty);
    for (Hex h : {Hex{1, 0}, Hex{-1, 1}, Hex{0, -1}}) EXPECT_EQ(ModelAt(d, h).nodeType, T::Empty);
    EXPECT_EQ(d.resourceNodesCount, 0);
    EXPECT_EQ(d.resourceNodesL2Count, 0);
}

TEST(Resources, WithoutEmptyDeadEndsTheLevelCountsComeOnTop) {
    for (uint64_t seed = 0; seed < 20; ++seed) {
        // S - E - E - E - C: both leaves are typed before the dead-end pass.
        GridGenerationData d =
            HandMadeMaze({{{0, 0}, 0}, {{1, 0}, 1}, {{2, 0}, 2}, {{3, 0}, 3}, {{4, 0}, 4, T::Core, 1}});
        // With no dead end free, the total of 2 is placed as level 1 and the level 2 count is
        // added to it. That makes three resources for the three empty cells, so the result is the
        // same for every seed.
        d.resourceNodesCount = 2;
        d.resourceNodesL2Count = 1;
        Random::Seed(seed);
        NodeTypePlacer(d).findOutNodesTypes();
        std::map<int, int> levels;
        for (const HexModel& m : d.inMazeWithStepsModel)
            if (m.nodeType == T::Resource) ++levels[m.nodeLevel];
        EXPECT_EQ(levels, (std::map<int, int>{{1, 2}, {2, 1}}));
    }
}

TEST(Evidence, OnlyInSurvivalMode) {
    for (const bool survival : {false, true}) {
        GridGenerationData d = ThreeArms();
        d.isSurvivalMode = survival;
        // The count is set in both modes. Only survival may spend it; a story level must leave all
        // three counted and place none.
        d.evidenceNodeCount = 3;
        Random::Seed(4);
        NodeTypePlacer(d).findOutNodesTypes();
        int evidence = 0;
        for (const HexModel& m : d.inMazeWithStepsModel)
            if (m.nodeType == T::Evidence) {
                ++evidence;
                EXPECT_EQ(m.nodeLevel, 1);
            }
        EXPECT_EQ(evidence, survival ? 3 : 0);
        EXPECT_EQ(d.evidenceNodeCount, survival ? 0 : 3);
    }
}

TEST(RandomPicks, StopWithALogLineWhenNoEmptyCellIsLeft) {
    for (uint64_t seed = 0; seed < 10; ++seed) {
        LogCapture log;
        LevelSO level = test::StoryLevel(2, 1);
        // Five vulnerabilities are asked for in a maze of two cells, one of which is the start, so
        // at most one can be placed and the search must give up instead of looping.
        level.vulnerabilityNodesCount = 5;
        level.resourceNodesCount = 2;
        const GridGenerationData d = test::Generate(seed, level);
        int typed = 0;
        for (const HexModel& m : d.inMazeWithStepsModel)
            typed += m.nodeType == T::Vuln || m.nodeType == T::Resource;
        EXPECT_LE(typed, 1);
        EXPECT_TRUE(log.ContainsFragment("No empty cell left for a vulnerability node"));
        EXPECT_GT(d.vulnerabilityNodesCount, 0);  // what could not be placed stays counted
    }
    GridGenerationData d = HandMadeMaze({{{0, 0}, 0, T::Start}});
    // The only cell is the start, which is not empty, so both searches answer with a null pointer
    // that callers have to check.
    EXPECT_EQ(NodeTypePlacer::findRandomHexModel(d.inMazeWithStepsModel), nullptr);
    EXPECT_EQ(NodeTypePlacer::findRandomHexModelByStep(d.inMazeWithStepsModel, 0), nullptr);
}

// The start type is set after the core is drawn and replaces it when both fall on the same cell.
// That is why coreNodeSet is true even in a level with no core.
TEST(Core, LiesOnTheThreeDeepestLayersOrOnlyWhereTheStartCouldBeDrawn) {
    int withoutCore = 0;
    // The two narrow grids give mazes shallow enough for the start to be drawn; the larger ones
    // cover the usual deep case.
    for (const auto& size : std::vector<std::pair<int, int>>{{2, 1}, {3, 1}, {10, 5}, {25, 25}})
        for (uint64_t seed = 0; seed < 80; ++seed) {
            const GridGenerationData d = test::Generate(seed, test::StoryLevel(size.first, size.second));
            EXPECT_TRUE(d.coreNodeSet);
            int cores = 0;
            for (const HexModel& m : d.inMazeWithStepsModel) {
                if (m.nodeType != T::Core) continue;
                ++cores;
                // maxStep is one more than the deepest step, so with a maxStep of 8 the allowed
                // steps are 5, 6 and 7. The start at step 0 qualifies only when maxStep is 3 or
                // less.
                EXPECT_GE(m.step, d.maxStep - 3);
                EXPECT_EQ(m.nodeLevel, 1);
            }
            EXPECT_LE(cores, 1);
            if (cores == 0) {
                ++withoutCore;
                EXPECT_LE(d.maxStep, 3) << "the start is a candidate only when the deepest step is 2 or less";
            }
            EXPECT_EQ(d.inMazeWithStepsModel[0].nodeType, T::Start);
        }
    EXPECT_GT(withoutCore, 0);
}

TEST(Counters, AreConsumedAsTheLevelAsks) {
    LevelSO level = test::StoryLevel(10, 5);
    level.vulnerabilityNodesCount = 2, level.vulnerabilityNodesL2Count = 1,
    level.vulnerabilityNodesL3Count = 1;
    level.resourceNodesCount = 1, level.resourceNodesL2Count = 1, level.resourceNodesL3Count = 1;
    level.securityNodesCount = 1, level.securityNodesL2Count = 1;
    for (uint64_t seed = 0; seed < 100; ++seed) {
        const GridGenerationData d = test::Generate(seed, level);
        // Counts cells by type and level together. The lookups below stand in extra parentheses
        // because the comma inside the braces would otherwise split the macro's arguments.
        std::map<std::pair<T, int>, int> placed;
        for (const HexModel& m : d.inMazeWithStepsModel) ++placed[{m.nodeType, m.nodeLevel}];
        // The vulnerability total goes to level 1, the level counts come on top.
        EXPECT_EQ((placed[{T::Vuln, 1}]), 4);
        EXPECT_EQ((placed[{T::Vuln, 2}]), 1);
        EXPECT_EQ((placed[{T::Vuln, 3}]), 1);
        // Each level count is placed once, on a dead end or on top of the total.
        EXPECT_EQ((placed[{T::Resource, 2}]), 1);
        EXPECT_EQ((placed[{T::Resource, 3}]), 1);
        const int resources = placed[{T::Resource, 1}] + 2;
        // The resource total is 1 + 1 + 1 = 3. If both higher levels land on dead ends they come
        // out of that total and 3 cells are used; if neither does, three level 1 cells and the two
        // higher ones make 5.
        EXPECT_GE(resources, 3);
        EXPECT_LE(resources, 5);
        EXPECT_EQ(d.vulnerabilityNodesCount + d.vulnerabilityNodesL2Count + d.vulnerabilityNodesL3Count, 0);
        EXPECT_EQ(d.resourceNodesCount + d.resourceNodesL2Count + d.resourceNodesL3Count, 0);
        // True here means that no security counter is above zero; as the guard rule shows, a
        // counter may lie below it.
        EXPECT_FALSE(d.isAnySecurityNodeCount()) << "a 35-cell maze has room for the guards";
        EXPECT_EQ((placed[{T::Start, 0}]), 1);
    }
}

TEST(TemplateChoice, FollowsTypeLevelAndAct) {
    using K = NodeTemplateKind;
    // The core field matters only for core cells. Its number picks the template while the cell's
    // own level plays no part, and a number without a template of its own, such as 7, gets the
    // first one.
    struct Case {
        T type;
        int level;
        CoreTemplateChoice core;
        K expected;
    };
    const std::vector<Case> cases = {
        {T::Core, 1, {false, 1, true}, K::coreNodePrefab},
        {T::Core, 1, {false, 2, true}, K::coreNodePrefabL2},
        {T::Core, 1, {false, 3, false}, K::coreNodePrefabL3},
        {T::Core, 1, {false, 7, false}, K::coreNodePrefab},
        {T::Core, 1, {true, 3, true}, K::unbeatableCoreNodePrefab},
        {T::Core, 1, {true, 3, false}, K::coreNodePrefabL3},  // no unbeatable template in the scene
        {T::Security, 1, {}, K::securityPrefab},
        {T::Security, 2, {}, K::securityPrefabL2},
        {T::Security, 3, {}, K::securityPrefabL3},
        {T::Vuln, 1, {}, K::vulnerabilityPrefab},
        {T::Vuln, 2, {}, K::vulnerabilityPrefabL2},
        {T::Vuln, 3, {}, K::vulnerabilityPrefabL3},
        {T::Resource, 1, {}, K::resourcesPrefab},
        {T::Resource, 2, {}, K::resourcesPrefabL2},
        {T::Resource, 3, {}, K::resourcesPrefabL3},
        {T::Start, 0, {}, K::startNodePrefab},
        {T::Evidence, 1, {}, K::evidencePrefab},
        {T::Empty, 0, {}, K::emptyNodePrefab},
        {static_cast<T>(42), 0, {}, K::emptyNodePrefab},
    };
    for (const Case& c : cases) {
        // New grid data has no spiders or vampires to place, so security cells get the template of
        // their level.
        GridGenerationData d;
        const HexModel model{{0, 0}, 1, c.type, c.level};
        EXPECT_EQ(NodeTypePlacer::findOutWhatPrefabToChose(d, model, c.core), c.expected)
            << NodeTypeName(c.type) << c.level;
    }
}

// The order of the calls decides the result, because each spider or vampire chosen lowers its
// counter. Spiders are taken first and at any level: the level 3 and first level 1 cells use up
// both. The level 2 cell cannot be a vampire, the next level 1 cell can, and the last gets the
// plain template.
TEST(TemplateChoice, SpidersAndVampiresGoToTheFirstSecurityNodesCreated) {
    using K = NodeTemplateKind;
    GridGenerationData d;
    d.spiderNodesCount = 2;
    d.vampireNodesCount = 1;
    const HexModel l3{{0, 0}, 5, T::Security, 3}, l1{{1, 0}, 5, T::Security, 1},
        l2{{2, 0}, 5, T::Security, 2};
    const HexModel l1b{{3, 0}, 5, T::Security, 1}, l1c{{4, 0}, 5, T::Security, 1};
    EXPECT_EQ(NodeTypePlacer::findOutWhatPrefabToChose(d, l3, {}), K::spiderNodePrefab);
    EXPECT_EQ(NodeTypePlacer::findOutWhatPrefabToChose(d, l1, {}), K::spiderNodePrefab);
    EXPECT_EQ(NodeTypePlacer::findOutWhatPrefabToChose(d, l2, {}),
              K::securityPrefabL2);  // vampires only at level 1
    EXPECT_EQ(NodeTypePlacer::findOutWhatPrefabToChose(d, l1b, {}), K::vampireNodePrefab);
    EXPECT_EQ(NodeTypePlacer::findOutWhatPrefabToChose(d, l1c, {}), K::securityPrefab);
    EXPECT_EQ(d.spiderNodesCount, 0);
    EXPECT_EQ(d.vampireNodesCount, 0);

    // In a level, the spider counts fall on random security cells through the creation order.
    GridGenerationData level = HandMadeMaze({{{0, 0}, 0, T::Start},
                                             {{1, 0}, 1, T::Security, 1},
                                             {{2, 0}, 2, T::Security, 2},
                                             {{3, 0}, 3, T::Security, 3}});
    // The result list is filled by hand with the model indexes, since the placer that normally
    // builds it is not run here.
    level.resultMazeWithAllDataSetUp = {0, 1, 2, 3};
    level.spiderNodesCount = 2;
    Random::Seed(8);
    const auto plan = LevelAssembler::PlanMaze(level, {});
    int securitySeen = 0;
    for (const NodePlacement& p : plan) {
        if (p.model->nodeType != T::Security) continue;
        ++securitySeen;
        // Whatever order the plan comes in, the first two security cells in it must be spiders and
        // the third must not.
        EXPECT_EQ(p.templateKind == K::spiderNodePrefab, securitySeen <= 2);
    }
    // Makes sure the plan holds all three security cells, so that the check in the loop covered
    // both outcomes.
    EXPECT_EQ(securitySeen, 3);
}

}  // namespace
}  // namespace hb
