#pragma once
// LevelAssembler: where the level's objects go. The connector and node objects are
// children of the level container, in coordinates relative to the start cell (the start
// node sits at the container's origin), so that a node's position turns back into the
// cell its connectors name.
//
// The plans here are plain data: GridGenerationController creates the objects from
// them, and the tool and the benchmark use them without any scene.

#include <vector>

#include "engine/Math.h"
#include "grid/Connector.h"
#include "grid/GridGenerationData.h"
#include "grid/HexModel.h"
#include "grid/NodeTemplateKind.h"

namespace hb {

struct ConnectorPlacement {
    Connector connector;
    Vec3 localPosition;
    float angleZ = 0.0f;  ///< degrees about z
};

struct NodePlacement {
    const HexModel* model = nullptr;  ///< the cell, in the generator data's inMazeWithStepsModel
    NodeTemplateKind templateKind = NodeTemplateKind::emptyNodePrefab;
    Vec3 localPosition;
};

namespace LevelAssembler {

inline constexpr float kConnectorScale = 0.02f;
inline constexpr float kNodeScale = 1.6f;

/// The rotation of a connector object: (0, 0, angle) in degrees, from the direction of
/// first - second; (0, 0, 0) when the ends are not neighbours.
Vec3 FindAngle(const Connector& con);
/// The connector's offset from its first end, in template units (times kConnectorScale
/// in the plane); (0, 0, 0) when the ends are not neighbours.
Vec3 FindPositionOffset(const Connector& con);

/// One placement per connector, in list order.
std::vector<ConnectorPlacement> PlanConnections(const GridGenerationData& data);
/// Empties resultMazeWithAllDataSetUp in random order (a fresh GeneralRandom per pick)
/// and chooses each node's template in that order, which hands the spider and vampire
/// counters to random security cells. One placement per node, in creation order.
std::vector<NodePlacement> PlanMaze(GridGenerationData& data, const CoreTemplateChoice& core);

}  // namespace LevelAssembler

}  // namespace hb
