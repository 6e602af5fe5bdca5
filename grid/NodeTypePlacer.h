#pragma once
// NodeTypePlacer: decides what every maze cell becomes, on a GridGenerationData whose
// maze is numbered. In order: the core on one of the three deepest layers; the start;
// resources on dead ends, then on random cells; vulnerabilities on random cells;
// guards next to rewarding cells; the security left over on the cells nearest the
// start; evidence in survival mode. The counters are consumed as nodes are placed.
//
// A random pick draws until it meets an Empty cell. When no cell it would accept is
// left (a level asking for more typed nodes than its maze holds), placing that kind
// stops with an error line instead of drawing for ever.
//
// findOutWhatPrefabToChose is the second, small decision made when the node objects are
// created: the template of a typed cell, which also hands out the spider and vampire
// counters.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "grid/GridGenerationData.h"
#include "grid/HexIndex.h"
#include "grid/HexModel.h"
#include "grid/NodeTemplateKind.h"

namespace hb {

class NodeTypePlacer {
public:
    explicit NodeTypePlacer(GridGenerationData& data) : d_(data) {}

    /// Types every cell of inMazeWithStepsModel and lists them all, in order, in
    /// resultMazeWithAllDataSetUp.
    void findOutNodesTypes();
    void findIfCoreNode(std::vector<HexModel>& hexModelsWithSteps);
    HexModel& findIfStartNode(HexModel& model) const;
    HexModel& findEndsOfMaze(HexModel& model);
    void findOtherPlacesForResource(std::vector<HexModel>& firstRunResults);
    void findIfVulnearability(std::vector<HexModel>& firstRunResults);
    HexModel& findIfSecurityNode(HexModel& model);
    HexModel& placeRandomSecurityNodes(HexModel& model);
    void findIfEvidence(std::vector<HexModel>& firstRunResults);

    /// The level (0 to 3) a guard on `model` gets: the highest level among its typed
    /// neighbours, or 0 when it has a Start or Security neighbour or no typed one.
    int isAtLeastOneNeighbourNotEmpty(const HexModel& model, const OrderedHexSet& setOfHexes) const;
    /// The models of the neighbours of `model` that are in `actualSet`, in direction order.
    std::vector<HexModel*> findNeighbours(const HexModel& model, const OrderedHexSet& actualSet) const;

    /// A random Empty model of the list, or nullptr (and no draw) when it has none.
    static HexModel* findRandomHexModel(std::vector<HexModel>& list);
    /// A random Empty model whose step is at least `step`, or nullptr when there is none.
    static HexModel* findRandomHexModelByStep(std::vector<HexModel>& list, int step);

    /// The template of `model`; takes a spider or vampire counter when it hands one out.
    static NodeTemplateKind findOutWhatPrefabToChose(GridGenerationData& data, const HexModel& model,
                                                     const CoreTemplateChoice& core);
    /// The same from the cell's type and level.
    static NodeTemplateKind findOutWhatPrefabToChose(GridGenerationData& data, NodeType type, int level,
                                                     const CoreTemplateChoice& core);

private:
    HexModel* ModelOf(Hex hex) const;
    /// Draws Empty models for `count` nodes of one kind and level; stops (logged) when
    /// none is left. `emptyLeft` is the number of Empty models in the list.
    void PlaceRandom(std::vector<HexModel>& list, int& count, NodeType type, int level, int& emptyLeft,
                     const char* what);

    void BuildModelIndex() const;

    GridGenerationData& d_;
    // cell -> index of its first model in inMazeWithStepsModel, built when first needed
    mutable HexIndex modelIndex_;
    mutable size_t indexedModels_ = SIZE_MAX;
};

}  // namespace hb
