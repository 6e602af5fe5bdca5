#include "grid/LevelAssembler.h"

#include <array>

#include "engine/Random.h"
#include "grid/NodeTypePlacer.h"
#include "grid/RankedSlots.h"

namespace hb::LevelAssembler {

namespace {

struct DirectionLook {
    Vec3 offset;
    float angle;
};

// Indexed like Hex::AXIAL_DIRECTIONS, looked up by first - second.
constexpr std::array<DirectionLook, 6> kLooks{{
    {{-85.0f, 0.0f, 0.0f}, 90.0f},
    {{-48.0f, -85.0f, 0.0f}, 150.0f},
    {{48.0f, -85.0f, 0.0f}, 210.0f},
    {{85.0f, 0.0f, 0.0f}, -90.0f},
    {{48.0f, 85.0f, 0.0f}, -30.0f},
    {{-48.0f, 85.0f, 0.0f}, 30.0f},
}};

const DirectionLook* LookOf(const Connector& con) {
    const Hex d = con.first - con.second;
    for (size_t i = 0; i < Hex::AXIAL_DIRECTIONS.size(); ++i)
        if (Hex::AXIAL_DIRECTIONS[i] == d) return &kLooks[i];
    return nullptr;
}

}  // namespace

Vec3 FindAngle(const Connector& con) {
    const DirectionLook* look = LookOf(con);
    return Vec3{0.0f, 0.0f, look ? look->angle : 0.0f};
}

Vec3 FindPositionOffset(const Connector& con) {
    const DirectionLook* look = LookOf(con);
    return look ? look->offset : Vec3{};
}

std::vector<ConnectorPlacement> PlanConnections(const GridGenerationData& data) {
    std::vector<ConnectorPlacement> out;
    out.reserve(data.connectors.size());
    for (const Connector& con : data.connectors)
        out.push_back(
            {con, con.first.ToWorld() + FindPositionOffset(con) * kConnectorScale, FindAngle(con).z});
    return out;
}

std::vector<NodePlacement> PlanMaze(GridGenerationData& data, const CoreTemplateChoice& core) {
    auto& remaining = data.resultMazeWithAllDataSetUp;
    const Hex offsetHex = -data.startNodeHex;

    // First the creation order. The k-th model still in the list is the k-th live slot,
    // so picks and removals never shift the rest; `ids` leads from a slot back to the
    // list, and dead slots are compacted away once they are the majority.
    std::vector<int32_t> ids(remaining.size());
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<int32_t>(i);
    RankedSlots left;
    left.Reserve(static_cast<int32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) left.Append();
    std::vector<int32_t> order;
    order.reserve(ids.size());
    while (left.LiveCount() > 0) {
        GeneralRandom random;
        const int32_t slot = left.FindLive(random.Next(0, left.LiveCount()));
        order.push_back(ids[static_cast<size_t>(slot)]);
        left.Kill(slot);
        if (left.SlotCount() >= 2 * left.LiveCount() + 1024) {
            size_t kept = 0;
            for (int32_t s = 0; s < left.SlotCount(); ++s)
                if (left.IsLive(s)) ids[kept++] = ids[static_cast<size_t>(s)];
            ids.resize(kept);
            left.Clear();
            left.Reserve(static_cast<int32_t>(kept));
            for (size_t i = 0; i < kept; ++i) left.Append();
        }
    }

    // Then the templates, in creation order: that is what hands out the spider and
    // vampire counters. The models are read in list order and the placements written
    // where they belong, so that large levels are walked through memory in sequence.
    struct Cell {
        NodeType type;
        int32_t level;
    };
    std::vector<Cell> cells;
    cells.reserve(remaining.size());
    for (const CellIndex index : remaining) {
        const HexModel& model = data.inMazeWithStepsModel[static_cast<size_t>(index)];
        cells.push_back({model.nodeType, model.nodeLevel});
    }
    std::vector<NodeTemplateKind> kinds;
    kinds.reserve(order.size());
    for (const int32_t index : order) {
        const Cell& cell = cells[static_cast<size_t>(index)];
        kinds.push_back(NodeTypePlacer::findOutWhatPrefabToChose(data, cell.type, cell.level, core));
    }
    std::vector<int32_t> rank(order.size());
    for (size_t j = 0; j < order.size(); ++j) rank[static_cast<size_t>(order[j])] = static_cast<int32_t>(j);

    std::vector<NodePlacement> out(order.size());
    for (size_t i = 0; i < remaining.size(); ++i) {
        NodePlacement& p = out[static_cast<size_t>(rank[i])];
        p.model = &data.inMazeWithStepsModel[static_cast<size_t>(remaining[i])];
        p.localPosition = (p.model->hex + offsetHex).ToWorld();
        p.templateKind = kinds[static_cast<size_t>(rank[i])];
    }
    remaining.clear();
    return out;
}

}  // namespace hb::LevelAssembler
