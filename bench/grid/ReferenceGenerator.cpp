/*
 * Builds one hex level with plain lists and spends its own state on the way. Cells join a maze,
 * neighbouring maze cells give the links, a breadth-first walk from the start cell gives each cell
 * its step, and node types are then laid over the cells until the counters run out. The same
 * shared models sit in several lists, so a type set through one list shows in the others. The
 * stages must run in Generate's order, because each reads what the one before left behind, and the
 * two Plan methods come after it. An instance makes one level: its counters are used up and its
 * lists are not reset.
 */
#include "ReferenceGenerator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

#include "engine/Random.h"

namespace hb::reference {

// Appends the cell and records its index as the live one. Remove erases only the index entry, so a
// cell removed and added again has two places in order_; IsCurrent accepts just the newer one, and
// the cell enumerates at its new position.
bool PlainHexSet::Add(Hex h) {
    if (Contains(h)) return false;
    position_.emplace(h, order_.size());
    order_.push_back(h);
    return true;
}

Hex PlainHexSet::ElementAt(int n) const {
    // n goes down only on live entries, since the && skips the decrement for a removed one. With
    // order_ A, B, C and B removed, n = 1 passes A, skips B and returns C. An n past the end falls
    // through to a default Hex.
    for (size_t i = 0; i < order_.size(); ++i)
        if (IsCurrent(i) && n-- == 0) return order_[i];
    return Hex{};
}

std::vector<Hex> PlainHexSet::ToVector() const {
    std::vector<Hex> out;
    for (size_t i = 0; i < order_.size(); ++i)
        if (IsCurrent(i)) out.push_back(order_[i]);
    return out;
}

// The counters are copied because generation counts them down; the settings themselves stay as
// they were.
ReferenceGenerator::ReferenceGenerator(const GridGenerationData& s)
    : securityNodesCount(s.securityNodesCount),
      securityNodesL2Count(s.securityNodesL2Count),
      securityNodesL3Count(s.securityNodesL3Count),
      spiderNodesCount(s.spiderNodesCount),
      vampireNodesCount(s.vampireNodesCount),
      vulnerabilityNodesCount(s.vulnerabilityNodesCount),
      vulnerabilityNodesL2Count(s.vulnerabilityNodesL2Count),
      vulnerabilityNodesL3Count(s.vulnerabilityNodesL3Count),
      resourceNodesCount(s.resourceNodesCount),
      resourceNodesL2Count(s.resourceNodesL2Count),
      resourceNodesL3Count(s.resourceNodesL3Count),
      evidenceNodeCount(s.evidenceNodeCount),
      gridWidth(s.gridWidth),
      gridHeight(s.gridHeight),
      isSurvivalMode(s.isSurvivalMode),
      coreNodeSet(s.coreNodeSet) {}

// calculateConnectors has to come before calculateSteps, which empties inMaze as it walks. The
// types need the steps and the list of models that calculateSteps makes.
void ReferenceGenerator::Generate() {
    generateNodesList();
    mazeGeneration();
    calculateConnectors();
    calculateSteps();
    findOutNodesTypes();
}

// ---- Maze ----

void ReferenceGenerator::generateNodesList() {
    for (int i = 0; i < gridWidth; ++i)
        for (int j = 0; j < gridHeight; ++j) allNodes.Add(Hex{i, j});
}

// Seeds the maze with one random cell and the wall list with its neighbours inside the grid. A 1 x
// 1 grid leaves the wall list empty, so the growing loop is skipped.
Hex ReferenceGenerator::prepareInitialNode() {
    const int q = Random::Range(0, gridWidth);
    const int r = Random::Range(0, gridHeight);
    startNodeHex = Hex{q, r};
    inMaze.Add(startNodeHex);
    for (Hex n : startNodeHex.Neighbours())
        if (allNodes.Contains(n)) walls.push_back(n);
    return startNodeHex;
}

// Needs a non-empty wall list, which the loop in mazeGeneration checks. Both places that fill the
// list keep to the grid, so the first draw is accepted.
Hex ReferenceGenerator::findRandomWall() {
    for (;;) {
        const Hex wall = walls[static_cast<size_t>(Random::Range(0, static_cast<int>(walls.size())))];
        if (allNodes.Contains(wall)) return wall;
    }
}

std::vector<int> ReferenceGenerator::NeighboursInMazeIndexes(Hex hex, const PlainHexSet& setOfHexes) const {
    std::vector<int> out;
    for (int i = 0; i < 6; ++i)
        if (setOfHexes.Contains(hex + Hex::AXIAL_DIRECTIONS[static_cast<size_t>(i)])) out.push_back(i);
    return out;
}

// Does not look for the cell in walls, so a cell is listed once for each neighbour that joined the
// maze. A cell listed twice thus touches two maze cells and can no longer be opened.
void ReferenceGenerator::AddAllNeighboursToWalls(Hex hex) {
    for (Hex n : hex.Neighbours())
        if (IsHexWithinGrid(n) && !inMaze.Contains(n)) walls.push_back(n);
}

// Random growth from the wall list: a drawn cell joins only if it touches exactly one maze cell,
// which keeps this part free of loops. Each pass takes one entry out, and entries are added only
// when a new cell joins, so the loop ends.
void ReferenceGenerator::mazeGeneration() {
    prepareInitialNode();
    while (!walls.empty()) {
        const Hex wall = findRandomWall();
        if (NeighboursInMazeIndexes(wall, inMaze).size() == 1) {
            inMaze.Add(wall);
            AddAllNeighboursToWalls(wall);
        }
        // Takes out the first equal entry, which need not be the one drawn. The choice shapes the
        // order of the list, and with it what later draws pick.
        walls.erase(std::find(walls.begin(), walls.end(), wall));
    }
    // Tops the maze up to 70 percent of the grid: 10 x 5 has 50 cells, so 35 are wanted, and a
    // maze of 30 asks for 5 more.
    const int wanted = static_cast<int>(std::nearbyint(static_cast<float>(allNodes.Count()) * 0.7f));
    if (inMaze.Count() < wanted) AddWantedCountNodes(wanted - inMaze.Count());
}

Hex ReferenceGenerator::findRandomHex(int max) {
    return inMaze.ElementAt(Random::Range(0, max));
}

// Hosts are drawn from the maze as it was before the call, while new cells go into a copy, so an
// added cell never hosts another. Each draw adds the first free neighbour, which may close a loop.
// A host with all its neighbours taken adds nothing, so the maze can end below the wanted count.
void ReferenceGenerator::AddWantedCountNodes(int wantedCount) {
    PlainHexSet grown = inMaze;
    for (int i = 0; i < wantedCount; ++i) {
        const Hex h = findRandomHex(inMaze.Count());
        for (Hex n : h.Neighbours())
            if (!grown.Contains(n)) {
                grown.Add(n);
                break;
            }
    }
    inMaze = grown;
}

// Links are stored relative to the start cell, which becomes the origin. A neighbouring pair is
// met from both ends; Connector's own equality decides what counts as a repeat, and the first one
// found stays.
void ReferenceGenerator::calculateConnectors() {
    std::vector<Connector> all;
    for (Hex h : inMaze.ToVector())
        for (Hex d : Hex::AXIAL_DIRECTIONS)
            if (inMaze.Contains(h + d)) all.emplace_back(h - startNodeHex, h + d - startNodeHex);
    connectors.clear();
    for (const Connector& c : all)
        if (std::find(connectors.begin(), connectors.end(), c) == connectors.end()) connectors.push_back(c);
}

// Breadth-first walk: layer k holds the cells k moves from the start. A cell leaves inMaze as soon
// as it is reached, so it gets one model with its shortest distance, and inMaze is drained by the
// end.
void ReferenceGenerator::calculateSteps() {
    auto makeModel = [](Hex hex, int step) {
        auto m = std::make_shared<HexModel>();
        m->hex = hex;
        m->step = step;
        m->nodeType = NodeType::Empty;
        m->nodeLevel = 0;
        return m;
    };
    std::vector<std::vector<HexModelPtr>> layers;
    layers.push_back({makeModel(startNodeHex, 0)});
    inMaze.Remove(startNodeHex);
    int index = 1;
    for (; inMaze.Count() > 0; ++index) {
        std::vector<HexModelPtr> layer;
        for (const auto& m : layers[static_cast<size_t>(index - 1)])
            for (Hex n : m->hex.Neighbours())
                if (inMaze.Contains(n)) {
                    layer.push_back(makeModel(n, index));
                    inMaze.Remove(n);
                }
        // Without this, cells that no layer can reach would keep the loop running for ever.
        if (layer.empty()) break;
        layers.push_back(std::move(layer));
    }
    // This is the number of layers, one more than the deepest step: layers 0 to 7 give 8.
    maxStep = index;
    for (const auto& layer : layers)
        for (const auto& m : layer) {
            inMazeWithSteps.Add(m->hex);
            inMazeWithStepsModel.push_back(m);
        }
}

// ---- Types ----

void ReferenceGenerator::findOutNodesTypes() {
    findIfCoreNode(inMazeWithStepsModel);
    std::vector<HexModelPtr> firstRunResults;
    for (const auto& m : inMazeWithStepsModel) {
        findIfStartNode(*m);
        findEndsOfMaze(*m);
        firstRunResults.push_back(m);
    }
    findOtherPlacesForResource(firstRunResults);
    findIfVulnearability(firstRunResults);
    // Security beside typed nodes goes first; what is left of the counters is then handed out in
    // list order, nearest steps first.
    for (const auto& m : firstRunResults)
        if (m->nodeType == NodeType::Empty && isAnySecurityNodeCount()) findIfSecurityNode(*m);
    if (isAnySecurityNodeCount())
        for (const auto& m : firstRunResults) placeRandomSecurityNodes(*m);
    findIfEvidence(firstRunResults);
    resultMazeWithAllDataSetUp = firstRunResults;
}

// The core goes into one of the last three layers: with maxStep 8 the step must be at least 5. If
// coreNodeSet is already true, no core is placed.
void ReferenceGenerator::findIfCoreNode(const std::vector<HexModelPtr>& hexModelsWithSteps) {
    if (coreNodeSet) return;
    HexModel* m = findRandomHexModelByStep(hexModelsWithSteps, maxStep - 3);
    if (!m) return;
    coreNodeSet = true;
    m->nodeType = NodeType::Core;
    m->nodeLevel = 1;
}

HexModel& ReferenceGenerator::findIfStartNode(HexModel& model) {
    if (model.hex == startNodeHex || model.step == 0) model.nodeType = NodeType::Start;
    return model;
}

// A dead end is a cell with exactly one maze neighbour. A levelled resource here uses up one from
// the base counter as well as one from its own: counters 2, 1, 0 give one level 2 and one level 1
// node over two dead ends.
HexModel& ReferenceGenerator::findEndsOfMaze(HexModel& model) {
    if (model.nodeType == NodeType::Empty && resourceNodesCount > 0) {
        int n = 0;
        for (Hex h : model.hex.Neighbours())
            if (inMazeWithSteps.Contains(h)) ++n;
        if (n == 1) {
            model.nodeType = NodeType::Resource;
            model.nodeLevel = 1;
            resourceNodesCount--;
            if (resourceNodesL2Count > 0) {
                resourceNodesL2Count--;
                model.nodeLevel = 2;
            } else if (resourceNodesL3Count > 0) {
                resourceNodesL3Count--;
                model.nodeLevel = 3;
            }
        }
    }
    return model;
}

// Here each counter stands for nodes of its own, unlike at the dead ends: counters 2, 1, 0 still
// unspent give three nodes. Placing stops early once no Empty cell is left.
void ReferenceGenerator::findOtherPlacesForResource(const std::vector<HexModelPtr>& list) {
    auto place = [&](int& count, int level) {
        while (count > 0) {
            HexModel* m = findRandomHexModel(list);
            if (!m) return;
            m->nodeType = NodeType::Resource;
            m->nodeLevel = level;
            count--;
        }
    };
    place(resourceNodesCount, 1);
    place(resourceNodesL2Count, 2);
    place(resourceNodesL3Count, 3);
}

void ReferenceGenerator::findIfVulnearability(const std::vector<HexModelPtr>& list) {
    auto place = [&](int& count, int level) {
        while (count > 0) {
            HexModel* m = findRandomHexModel(list);
            if (!m) return;
            m->nodeType = NodeType::Vuln;
            m->nodeLevel = level;
            count--;
        }
    };
    place(vulnerabilityNodesCount, 1);
    place(vulnerabilityNodesL2Count, 2);
    place(vulnerabilityNodesL3Count, 3);
}

void ReferenceGenerator::findIfEvidence(const std::vector<HexModelPtr>& list) {
    if (!isSurvivalMode) return;
    while (evidenceNodeCount > 0) {
        HexModel* m = findRandomHexModel(list);
        if (!m) return;
        m->nodeType = NodeType::Evidence;
        m->nodeLevel = 1;
        evidenceNodeCount--;
    }
}

bool ReferenceGenerator::isAnySecurityNodeCount() const {
    return securityNodesCount > 0 || securityNodesL2Count > 0 || securityNodesL3Count > 0;
}

// Finds the models by scanning inMazeWithStepsModel for each direction, after the set has ruled
// out cells that are not there. The pointers belong to that list's models.
std::vector<HexModel*> ReferenceGenerator::findNeighbours(const HexModel& model,
                                                          const PlainHexSet& actualSet) const {
    std::vector<HexModel*> out;
    for (Hex d : Hex::AXIAL_DIRECTIONS) {
        const Hex n = model.hex + d;
        if (!actualSet.Contains(n)) continue;
        for (const auto& m : inMazeWithStepsModel)
            if (m->hex == n) {
                out.push_back(m.get());
                break;
            }
    }
    return out;
}

// Gives the highest level among the neighbours, or 0 for no security node here. A Start or
// Security neighbour forces 0; a Core neighbour is passed over and lends no level. Empty, Resource
// level 2 and Vuln level 1 give 2, while Empty and Core alone give 0.
int ReferenceGenerator::isAtLeastOneNeighbourNotEmpty(const HexModel& model,
                                                      const PlainHexSet& setOfHexes) const {
    const std::vector<HexModel*> neighbours = findNeighbours(model, setOfHexes);
    int maxLevel = 0;
    int empty = 0;
    for (const HexModel* n : neighbours) {
        if (n->nodeType == NodeType::Core) continue;
        if (n->nodeType == NodeType::Start || n->nodeType == NodeType::Security) return 0;
        if (n->nodeLevel > maxLevel) maxLevel = n->nodeLevel;
        if (n->nodeType == NodeType::Empty) empty++;
    }
    return empty < static_cast<int>(neighbours.size()) ? maxLevel : 0;
}

// The new node takes the level of its strongest neighbour and is charged to that level's counter.
// Being typed at once, it keeps the cells beside it from becoming security in this pass.
HexModel& ReferenceGenerator::findIfSecurityNode(HexModel& model) {
    const int level = isAtLeastOneNeighbourNotEmpty(model, inMazeWithSteps);
    if (level == 0) return model;
    model.nodeType = NodeType::Security;
    model.nodeLevel = level;
    if (level == 1) securityNodesCount--;
    if (level == 2) securityNodesL2Count--;
    if (level == 3) securityNodesL3Count--;
    return model;
}

// Makes no random draw: it fills Empty cells as they come. One node can be raised and charged more
// than once: with all three counters at 1 and a step of 5, it passes levels 1 and 2, ends at level
// 3 and leaves every counter at 0. Level 2 needs step 4 or more, level 3 step 5 or more.
HexModel& ReferenceGenerator::placeRandomSecurityNodes(HexModel& model) {
    if (model.nodeType != NodeType::Empty) return model;
    if (securityNodesCount > 0) {
        securityNodesCount--;
        model.nodeType = NodeType::Security;
        model.nodeLevel = 1;
        if (securityNodesL2Count > 0 && model.step >= 4) {
            securityNodesL2Count--;
            model.nodeLevel = 2;
        }
    } else if (securityNodesL2Count > 0) {
        if (model.step >= 4) {
            securityNodesL2Count--;
            model.nodeType = NodeType::Security;
            model.nodeLevel = 2;
        }
    } else if (securityNodesL3Count <= 0) {
        return model;
    }
    if (securityNodesL3Count > 0 && model.step >= 5) {
        securityNodesL3Count--;
        model.nodeType = NodeType::Security;
        model.nodeLevel = 3;
    }
    return model;
}

HexModel* ReferenceGenerator::findRandomHexModel(const std::vector<HexModelPtr>& list) {
    return findRandomHexModelByStep(list, INT_MIN);
}

// Draws until an Empty model at or beyond the step turns up. Rejected draws also advance the
// random sequence, so picking straight from a filtered list would change every later result for
// the same seed. An empty list returns null through the check below.
HexModel* ReferenceGenerator::findRandomHexModelByStep(const std::vector<HexModelPtr>& list, int step) {
    // No endless drawing: give up when no model would be accepted.
    if (std::none_of(list.begin(), list.end(),
                     [&](const HexModelPtr& m) { return m->nodeType == NodeType::Empty && m->step >= step; }))
        return nullptr;
    for (;;) {
        HexModel* m = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))].get();
        if (m->nodeType == NodeType::Empty && m->step >= step) return m;
    }
}

// ---- Objects ----

NodeTemplateKind ReferenceGenerator::findOutWhatPrefabToChose(const HexModel& model,
                                                              const CoreTemplateChoice& core) {
    using K = NodeTemplateKind;
    switch (model.nodeType) {
        case NodeType::Core:
            if (core.isAlwaysVictory && core.hasUnbeatableCoreTemplate) return K::unbeatableCoreNodePrefab;
            return core.actId == 3   ? K::coreNodePrefabL3
                   : core.actId == 2 ? K::coreNodePrefabL2
                                     : K::coreNodePrefab;
        case NodeType::Security:
            if (spiderNodesCount > 0) {
                spiderNodesCount--;
                return K::spiderNodePrefab;
            }
            if (model.nodeLevel == 3) return K::securityPrefabL3;
            if (model.nodeLevel == 2) return K::securityPrefabL2;
            if (vampireNodesCount > 0) {
                vampireNodesCount--;
                return K::vampireNodePrefab;
            }
            return K::securityPrefab;
        case NodeType::Vuln:
            return model.nodeLevel == 3   ? K::vulnerabilityPrefabL3
                   : model.nodeLevel == 2 ? K::vulnerabilityPrefabL2
                                          : K::vulnerabilityPrefab;
        case NodeType::Resource:
            return model.nodeLevel == 3   ? K::resourcesPrefabL3
                   : model.nodeLevel == 2 ? K::resourcesPrefabL2
                                          : K::resourcesPrefab;
        case NodeType::Start:
            return K::startNodePrefab;
        case NodeType::Evidence:
            return K::evidencePrefab;
        default:
            return K::emptyNodePrefab;
    }
}

// The link ends are already relative to the start cell, so they share their origin with the node
// positions of PlanMaze.
std::vector<ConnectorPlacement> ReferenceGenerator::PlanConnections() const {
    std::vector<ConnectorPlacement> out;
    for (const Connector& c : connectors)
        out.push_back({c, c.first.ToWorld() + LevelAssembler::FindPositionOffset(c) * 0.02f,
                       LevelAssembler::FindAngle(c).z});
    return out;
}

// Takes the models out in random order until resultMazeWithAllDataSetUp is empty, so a second call
// returns an empty plan. The placements hold bare pointers that stay valid because
// inMazeWithStepsModel still shares the models; the generator must outlive the plan.
std::vector<NodePlacement> ReferenceGenerator::PlanMaze(const CoreTemplateChoice& core) {
    std::vector<NodePlacement> out;
    while (!resultMazeWithAllDataSetUp.empty()) {
        GeneralRandom random;
        const int i = random.Next(0, static_cast<int>(resultMazeWithAllDataSetUp.size()));
        const HexModelPtr model = resultMazeWithAllDataSetUp[static_cast<size_t>(i)];
        out.push_back(
            {model.get(), findOutWhatPrefabToChose(*model, core), (model->hex - startNodeHex).ToWorld()});
        resultMazeWithAllDataSetUp.erase(resultMazeWithAllDataSetUp.begin() + i);
    }
    return out;
}

}  // namespace hb::reference
