/*
 * Turns a numbered maze into typed cells through a series of passes which, apart from the start's,
 * claim only cells still Empty, so an earlier pass has priority over a later one.
 * findOutNodesTypes runs them over one model array, and the counters in the shared
 * GridGenerationData carry what is left from pass to pass. The maze must be numbered first, since
 * the core's depth comes from maxStep and the neighbour tests from inMazeWithSteps. Later,
 * findOutWhatPrefabToChose turns type and level into a template and uses up the spider and vampire
 * counters, so the order of its calls matters.
 */
#include "grid/NodeTypePlacer.h"

#include <cstdint>
#include <string>

#include "engine/Random.h"
#include "engine/base/Log.h"

namespace hb {

namespace {

/// Draws until an Empty model at `step` or deeper comes up; the list must hold one.
HexModel* DrawEmpty(std::vector<HexModel>& list, int step) {
    const int count = static_cast<int>(list.size());
    for (;;) {
        HexModel& m = list[static_cast<size_t>(Random::Range(0, count))];
        // Rejected draws advance the shared generator too. With no acceptable model this loop has
        // no exit, which is why PlaceRandom keeps count of the Empty cells.
        if (m.nodeType == NodeType::Empty && m.step >= step) return &m;
    }
}

int CountEmpty(const std::vector<HexModel>& list) {
    int n = 0;
    for (const HexModel& m : list) n += m.nodeType == NodeType::Empty;
    return n;
}

}  // namespace

std::string_view NodeTemplateKindName(NodeTemplateKind kind) {
    switch (kind) {
        case NodeTemplateKind::emptyNodePrefab:
            return "emptyNodePrefab";
        case NodeTemplateKind::startNodePrefab:
            return "startNodePrefab";
        case NodeTemplateKind::coreNodePrefab:
            return "coreNodePrefab";
        case NodeTemplateKind::coreNodePrefabL2:
            return "coreNodePrefabL2";
        case NodeTemplateKind::coreNodePrefabL3:
            return "coreNodePrefabL3";
        case NodeTemplateKind::unbeatableCoreNodePrefab:
            return "unbeatableCoreNodePrefab";
        case NodeTemplateKind::securityPrefab:
            return "securityPrefab";
        case NodeTemplateKind::securityPrefabL2:
            return "securityPrefabL2";
        case NodeTemplateKind::securityPrefabL3:
            return "securityPrefabL3";
        case NodeTemplateKind::spiderNodePrefab:
            return "spiderNodePrefab";
        case NodeTemplateKind::vampireNodePrefab:
            return "vampireNodePrefab";
        case NodeTemplateKind::vulnerabilityPrefab:
            return "vulnerabilityPrefab";
        case NodeTemplateKind::vulnerabilityPrefabL2:
            return "vulnerabilityPrefabL2";
        case NodeTemplateKind::vulnerabilityPrefabL3:
            return "vulnerabilityPrefabL3";
        case NodeTemplateKind::resourcesPrefab:
            return "resourcesPrefab";
        case NodeTemplateKind::resourcesPrefabL2:
            return "resourcesPrefabL2";
        case NodeTemplateKind::resourcesPrefabL3:
            return "resourcesPrefabL3";
        case NodeTemplateKind::evidencePrefab:
            return "evidencePrefab";
    }
    return {};
}

void NodeTypePlacer::BuildModelIndex() const {
    // The margin of one makes room for cells the maze top-up added just outside the grid.
    modelIndex_ = HexIndex(HexBox::AroundGrid(d_.gridWidth, d_.gridHeight, 1));
    // Backwards, so that a cell listed twice maps to its first model.
    for (size_t i = d_.inMazeWithStepsModel.size(); i-- > 0;)
        modelIndex_.Set(d_.inMazeWithStepsModel[i].hex, static_cast<int32_t>(i));
    // ModelOf compares this size with the current one to notice a changed list. A new maze of
    // equal size would not be noticed that way, so findOutNodesTypes has to rebuild the table
    // unconditionally.
    indexedModels_ = d_.inMazeWithStepsModel.size();
}

void NodeTypePlacer::findOutNodesTypes() {
    BuildModelIndex();
    // The passes after the first all walk the cells in breadth-first order, so they work
    // on the cell array itself; the result lists every cell, in that order.
    std::vector<HexModel>& cells = d_.inMazeWithStepsModel;
    // The core goes first, while the deep cells are still Empty; the dead-end pass could otherwise
    // fill them with resources.
    findIfCoreNode(cells);
    // The start is typed before the dead-end test sees the same cell, so a start with a single
    // neighbour does not become a resource.
    for (HexModel& model : cells) findEndsOfMaze(findIfStartNode(model));

    findOtherPlacesForResource(cells);
    findIfVulnearability(cells);
    // Guards take their level from neighbouring resources and vulnerabilities, so those must be in
    // place by now. The counters are asked again at each Empty cell because findIfSecurityNode
    // lowers them.
    for (HexModel& model : cells)
        if (model.nodeType == NodeType::Empty && d_.isAnySecurityNodeCount()) findIfSecurityNode(model);
    if (d_.isAnySecurityNodeCount())
        for (HexModel& model : cells) placeRandomSecurityNodes(model);
    // Evidence comes last and gets only cells that no other pass took.
    findIfEvidence(cells);
    // The result holds positions in the cell array, so it is meaningful only while that array
    // keeps its order.
    d_.resultMazeWithAllDataSetUp.resize(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) d_.resultMazeWithAllDataSetUp[i] = static_cast<CellIndex>(i);
}

void NodeTypePlacer::findIfCoreNode(std::vector<HexModel>& hexModelsWithSteps) {
    if (d_.coreNodeSet) return;
    // calculateSteps leaves maxStep one above the deepest layer. With a deepest layer of 9,
    // maxStep is 10 and the limit 7, which admits layers 7, 8 and 9.
    HexModel* core = findRandomHexModelByStep(hexModelsWithSteps, d_.maxStep - 3);
    if (core == nullptr) {
        Log::Error("findIfCoreNode: no empty cell on the deepest layers; the level has no core");
        return;
    }
    d_.coreNodeSet = true;
    core->nodeType = NodeType::Core;
    core->nodeLevel = 1;
}

HexModel& NodeTypePlacer::findIfStartNode(HexModel& model) const {
    if (model.hex == d_.startNodeHex || model.step == 0) model.nodeType = NodeType::Start;
    return model;
}

// A dead end has exactly one neighbour in the maze. It takes one from resourceNodesCount and, if
// there is one, also from a higher level's counter, level 2 before level 3. With counters 3, 1 and
// 1, the first three dead ends get levels 2, 3 and 1, and all counters end at 0.
HexModel& NodeTypePlacer::findEndsOfMaze(HexModel& model) {
    if (model.nodeType != NodeType::Empty || d_.resourceNodesCount <= 0) return model;
    int inMaze = 0;
    for (Hex n : model.hex.Neighbours()) inMaze += d_.inMazeWithSteps.Contains(n);
    if (inMaze != 1) return model;
    model.nodeType = NodeType::Resource;
    model.nodeLevel = 1;
    --d_.resourceNodesCount;
    if (d_.resourceNodesL2Count > 0) {
        --d_.resourceNodesL2Count;
        model.nodeLevel = 2;
    } else if (d_.resourceNodesL3Count > 0) {
        --d_.resourceNodesL3Count;
        model.nodeLevel = 3;
    }
    return model;
}

// Both references are updated: `count` keeps the number not placed when cells run out, and
// `emptyLeft` must match the list exactly, because a total that is too high would send DrawEmpty
// into an endless loop.
void NodeTypePlacer::PlaceRandom(std::vector<HexModel>& list, int& count, NodeType type, int level,
                                 int& emptyLeft, const char* what) {
    while (count > 0) {
        if (emptyLeft == 0) {
            Log::Error(std::string("No empty cell left for ") + what + ": " + std::to_string(count) +
                       " not placed");
            return;
        }
        HexModel* model = DrawEmpty(list, INT32_MIN);
        model->nodeType = type;
        model->nodeLevel = level;
        --emptyLeft;
        --count;
    }
}

void NodeTypePlacer::findOtherPlacesForResource(std::vector<HexModel>& firstRunResults) {
    // One running total serves all three calls, each going on from what the previous one left.
    int empty = CountEmpty(firstRunResults);
    PlaceRandom(firstRunResults, d_.resourceNodesCount, NodeType::Resource, 1, empty, "a resource node");
    PlaceRandom(firstRunResults, d_.resourceNodesL2Count, NodeType::Resource, 2, empty,
                "a level-2 resource node");
    PlaceRandom(firstRunResults, d_.resourceNodesL3Count, NodeType::Resource, 3, empty,
                "a level-3 resource node");
}

void NodeTypePlacer::findIfVulnearability(std::vector<HexModel>& firstRunResults) {
    // Counted afresh, since the resource passes have taken cells in the meantime.
    int empty = CountEmpty(firstRunResults);
    PlaceRandom(firstRunResults, d_.vulnerabilityNodesCount, NodeType::Vuln, 1, empty,
                "a vulnerability node");
    PlaceRandom(firstRunResults, d_.vulnerabilityNodesL2Count, NodeType::Vuln, 2, empty,
                "a level-2 vulnerability node");
    PlaceRandom(firstRunResults, d_.vulnerabilityNodesL3Count, NodeType::Vuln, 3, empty,
                "a level-3 vulnerability node");
}

void NodeTypePlacer::findIfEvidence(std::vector<HexModel>& firstRunResults) {
    if (!d_.isSurvivalMode) return;
    int empty = CountEmpty(firstRunResults);
    PlaceRandom(firstRunResults, d_.evidenceNodeCount, NodeType::Evidence, 1, empty, "an evidence node");
}

// The pointer leads into inMazeWithStepsModel, so it is good only until that vector reallocates;
// nullptr means the cell has no model.
HexModel* NodeTypePlacer::ModelOf(Hex hex) const {
    if (indexedModels_ != d_.inMazeWithStepsModel.size()) BuildModelIndex();
    const int32_t i = modelIndex_.Get(hex);
    return i == HexIndex::kAbsent ? nullptr : &d_.inMazeWithStepsModel[static_cast<size_t>(i)];
}

std::vector<HexModel*> NodeTypePlacer::findNeighbours(const HexModel& model,
                                                      const OrderedHexSet& actualSet) const {
    std::vector<HexModel*> out;
    for (Hex n : model.hex.Neighbours())
        if (actualSet.Contains(n))
            if (HexModel* m = ModelOf(n)) out.push_back(m);
    return out;
}

// Neighbours of Empty, Resource level 2 and Vuln level 1 give 2; adding a Security neighbour gives
// 0, which keeps findIfSecurityNode from putting two guards side by side. A Core leaves maxLevel
// alone, so a cell with only Core and Empty neighbours gets 0 as well.
int NodeTypePlacer::isAtLeastOneNeighbourNotEmpty(const HexModel& model,
                                                  const OrderedHexSet& setOfHexes) const {
    int listed = 0;
    int empty = 0;
    int maxLevel = 0;
    for (Hex n : model.hex.Neighbours()) {
        if (!setOfHexes.Contains(n)) continue;
        const HexModel* neighbour = ModelOf(n);
        if (neighbour == nullptr) continue;
        ++listed;
        switch (neighbour->nodeType) {
            case NodeType::Core:
                break;  // neither blocks nor counts as typed
            case NodeType::Start:
            case NodeType::Security:
                return 0;
            default:
                if (neighbour->nodeLevel > maxLevel) maxLevel = neighbour->nodeLevel;
                if (neighbour->nodeType == NodeType::Empty) ++empty;
        }
    }
    return empty < listed ? maxLevel : 0;
}

// Overwrites the type without checking it, so the caller must pass an Empty cell.
HexModel& NodeTypePlacer::findIfSecurityNode(HexModel& model) {
    const int level = isAtLeastOneNeighbourNotEmpty(model, d_.inMazeWithSteps);
    if (level == 0) return model;
    // Every rewarding cell gets its guard: the counter of the guard's level is taken even
    // when it is already spent, and may go below zero (more guards than the level asked
    // for). placeRandomSecurityNodes places only while a counter is above zero.
    model.nodeType = NodeType::Security;
    model.nodeLevel = level;
    if (level == 1)
        --d_.securityNodesCount;
    else if (level == 2)
        --d_.securityNodesL2Count;
    else if (level == 3)
        --d_.securityNodesL3Count;
    return model;
}

// Nothing is drawn here: the cells come in breadth-first order, so the guards left over fill those
// nearest the start. Level 2 needs step 4 or deeper and level 3 step 5. An upgrade takes its own
// counter on top of those already taken: with counters 2, 1 and 1, a cell at step 4 gets level 2
// and leaves 1, 0 and 1.
HexModel& NodeTypePlacer::placeRandomSecurityNodes(HexModel& model) {
    if (model.nodeType != NodeType::Empty) return model;
    if (d_.securityNodesCount > 0) {
        --d_.securityNodesCount;
        model.nodeType = NodeType::Security;
        model.nodeLevel = 1;
        if (d_.securityNodesL2Count > 0 && model.step >= 4) {
            --d_.securityNodesL2Count;
            model.nodeLevel = 2;
        }
    } else if (d_.securityNodesL2Count > 0) {
        if (model.step >= 4) {
            --d_.securityNodesL2Count;
            model.nodeType = NodeType::Security;
            model.nodeLevel = 2;
        }
    } else if (d_.securityNodesL3Count <= 0) {
        return model;
    }
    // Also reached with only level-3 guards left, in which case a cell above step 5 stays Empty.
    if (d_.securityNodesL3Count > 0 && model.step >= 5) {
        --d_.securityNodesL3Count;
        model.nodeType = NodeType::Security;
        model.nodeLevel = 3;
    }
    return model;
}

HexModel* NodeTypePlacer::findRandomHexModel(std::vector<HexModel>& list) {
    return findRandomHexModelByStep(list, INT32_MIN);
}

HexModel* NodeTypePlacer::findRandomHexModelByStep(std::vector<HexModel>& list, int step) {
    // The draws go on until an acceptable model comes up, which on a large maze's deepest
    // layers can take many draws: they test a bit each, not a model far away in memory.
    std::vector<uint64_t> acceptable((list.size() + 63) / 64, 0);
    bool any = false;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].nodeType == NodeType::Empty && list[i].step >= step) {
            // The upper part of the index picks the word and the low six bits the bit: model 70 is
            // bit 6 of word 1.
            acceptable[i >> 6] |= uint64_t{1} << (i & 63);
            any = true;
        }
    // Leaving before any draw keeps the random sequence untouched and the loop below finite.
    if (!any) return nullptr;
    const int count = static_cast<int>(list.size());
    for (;;) {
        // Drawing over the whole list and rejecting gives each acceptable model the same chance.
        const auto i = static_cast<size_t>(Random::Range(0, count));
        if ((acceptable[i >> 6] >> (i & 63)) & 1u) return &list[i];
    }
}

NodeTemplateKind NodeTypePlacer::findOutWhatPrefabToChose(GridGenerationData& data, const HexModel& model,
                                                          const CoreTemplateChoice& core) {
    return findOutWhatPrefabToChose(data, model.nodeType, model.nodeLevel, core);
}

NodeTemplateKind NodeTypePlacer::findOutWhatPrefabToChose(GridGenerationData& data, NodeType type, int level,
                                                          const CoreTemplateChoice& core) {
    switch (type) {
        case NodeType::Core:
            // Without an unbeatable template in the scene, the choice falls through to the act's
            // core.
            if (core.isAlwaysVictory && core.hasUnbeatableCoreTemplate)
                return NodeTemplateKind::unbeatableCoreNodePrefab;
            if (core.actId == 3) return NodeTemplateKind::coreNodePrefabL3;
            if (core.actId == 2) return NodeTemplateKind::coreNodePrefabL2;
            return NodeTemplateKind::coreNodePrefab;
        case NodeType::Security:
            // A spider replaces a guard of any level, a vampire only one of level 1. With one of
            // each left, guards of levels 2, 1 and 1 become spider, vampire and plain security.
            if (data.spiderNodesCount > 0) {
                --data.spiderNodesCount;
                return NodeTemplateKind::spiderNodePrefab;
            }
            if (level == 3) return NodeTemplateKind::securityPrefabL3;
            if (level == 2) return NodeTemplateKind::securityPrefabL2;
            if (data.vampireNodesCount > 0) {
                --data.vampireNodesCount;
                return NodeTemplateKind::vampireNodePrefab;
            }
            return NodeTemplateKind::securityPrefab;
        case NodeType::Vuln:
            if (level == 3) return NodeTemplateKind::vulnerabilityPrefabL3;
            if (level == 2) return NodeTemplateKind::vulnerabilityPrefabL2;
            return NodeTemplateKind::vulnerabilityPrefab;
        case NodeType::Resource:
            if (level == 3) return NodeTemplateKind::resourcesPrefabL3;
            if (level == 2) return NodeTemplateKind::resourcesPrefabL2;
            return NodeTemplateKind::resourcesPrefab;
        case NodeType::Start:
            return NodeTemplateKind::startNodePrefab;
        case NodeType::Evidence:
            return NodeTemplateKind::evidencePrefab;
        case NodeType::Empty:
            break;
    }
    return NodeTemplateKind::emptyNodePrefab;
}

}  // namespace hb
