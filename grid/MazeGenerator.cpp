#include "grid/MazeGenerator.h"

#include <string>
#include <utility>

#include "engine/Random.h"
#include "engine/base/Log.h"
#include "grid/HexBitSet.h"
#include "grid/RoundHalfToEven.h"

namespace hb {

namespace {

// Maze cells stay within one step of the grid (the top-up adds neighbours of grid
// cells), so the flat indexes cover the grid and a margin of one.
HexBox MazeBox(const GridGenerationData& d) {
    return HexBox::AroundGrid(d.gridWidth, d.gridHeight, 1);
}

}  // namespace

int MazeGenerator::WantedMazeSize(int64_t allowedCells) {
    return RoundHalfToEven(static_cast<float>(allowedCells) * 0.7f);
}

void MazeGenerator::generateNodesList() {
    d_.allNodes = HexParallelogram(d_.gridWidth, d_.gridHeight);
}

Hex MazeGenerator::prepareInitialNode() {
    const int q = Random::Range(0, d_.gridWidth);
    const int r = Random::Range(0, d_.gridHeight);
    const Hex start{q, r};
    d_.startNodeHex = start;
    d_.inMaze.Add(start);
    for (Hex n : start.Neighbours())
        if (IsHexWithinGrid(n)) d_.walls.push_back(n);
    return start;
}

Hex MazeGenerator::findRandomWall() {
    // Only allowed cells are ever added, so the first draw always stands.
    for (;;) {
        const Hex wall = d_.walls[Random::Range(0, d_.walls.size())];
        if (IsHexWithinGrid(wall)) return wall;
    }
}

DirectionIndexes MazeGenerator::NeighboursInMazeIndexes(Hex hex, const OrderedHexSet& setOfHexes) {
    DirectionIndexes out;
    for (int i = 0; i < 6; ++i)
        if (setOfHexes.Contains(hex + Hex::AXIAL_DIRECTIONS[static_cast<size_t>(i)]))
            out.index[static_cast<size_t>(out.count++)] = static_cast<int8_t>(i);
    return out;
}

int MazeGenerator::CountNeighboursIn(Hex hex, const OrderedHexSet& setOfHexes) {
    // Summed, not branched on: whether a neighbour is in the maze is a coin toss.
    int count = 0;
    for (Hex dir : Hex::AXIAL_DIRECTIONS) count += static_cast<int>(setOfHexes.Contains(hex + dir));
    return count;
}

void MazeGenerator::AddAllNeighboursToWalls(Hex hex) {
    for (Hex n : hex.Neighbours())
        if (IsHexWithinGrid(n) && !d_.inMaze.Contains(n)) d_.walls.push_back(n);
}

void MazeGenerator::mazeGeneration() {
    const HexBox box = MazeBox(d_);
    d_.inMaze = OrderedHexSet(box);
    d_.walls.clear();
    d_.inMaze.Reserve(static_cast<size_t>(d_.allNodes.Count()));
    prepareInitialNode();
    while (!d_.walls.empty()) {
        const Hex wall = findRandomWall();
        if (CountNeighboursIn(wall, d_.inMaze) == 1) {  // NeighboursInMazeIndexes has one entry
            d_.inMaze.Add(wall);
            AddAllNeighboursToWalls(wall);
        }
        d_.walls.RemoveFirst(wall);
    }
    const int wanted = WantedMazeSize(d_.allNodes.Count());
    if (d_.inMaze.Count() < wanted) AddWantedCountNodes(wanted - d_.inMaze.Count());
}

Hex MazeGenerator::findRandomHex(int max) {
    return d_.inMaze.At(Random::Range(0, max));
}

void MazeGenerator::AddWantedCountNodes(int wantedCount) {
    OrderedHexSet grown = d_.inMaze;
    const int before = d_.inMaze.Count();
    for (int round = 0; round < wantedCount; ++round) {
        const Hex h = findRandomHex(before);
        for (Hex n : h.Neighbours())
            if (grown.Add(n)) break;
    }
    d_.inMaze = std::move(grown);
}

void MazeGenerator::calculateConnectors() {
    // Every adjacent pair is met from both ends; the link kept is the one met first,
    // from the end that comes first in set order: a neighbour not walked yet.
    d_.connectors.clear();
    HexBitSet walked(MazeBox(d_));
    for (Hex h : d_.inMaze) {
        for (Hex dir : Hex::AXIAL_DIRECTIONS) {
            const Hex n = h + dir;
            if (d_.inMaze.Contains(n) && !walked.Contains(n))
                d_.connectors.emplace_back(h - d_.startNodeHex, n - d_.startNodeHex);
        }
        walked.Add(h);
    }
}

void MazeGenerator::calculateSteps() {
    d_.inMazeWithSteps = OrderedHexSet(MazeBox(d_));
    d_.inMazeWithStepsModel.clear();
    const size_t total = static_cast<size_t>(d_.inMaze.Count());
    d_.inMazeWithStepsModel.reserve(total);
    d_.inMazeWithSteps.Reserve(total);

    // The layers follow one another in one list: layer `index` is [layerBegin, end).
    // The models lie side by side in breadth-first order, which keeps the placement
    // passes over them in cache.
    auto& models = d_.inMazeWithStepsModel;
    auto makeModel = [&](Hex hex, int step) { models.push_back(HexModel{hex, step, NodeType::Empty, 0}); };
    makeModel(d_.startNodeHex, 0);
    d_.inMaze.Remove(d_.startNodeHex);
    size_t previousBegin = 0;
    int index = 1;
    for (; !d_.inMaze.Empty(); ++index) {
        const size_t layerBegin = models.size();
        for (size_t m = previousBegin; m < layerBegin; ++m) {
            const Hex parent = models[m].hex;
            for (Hex n : parent.Neighbours())
                if (d_.inMaze.Remove(n)) makeModel(n, index);
        }
        if (models.size() == layerBegin) {
            Log::Error("calculateSteps: " + std::to_string(d_.inMaze.Count()) +
                       " maze cells cannot be reached from the start; numbering stopped");
            d_.inMaze.Clear();
            break;
        }
        previousBegin = layerBegin;
    }
    d_.maxStep = index;
    for (const HexModel& model : models) d_.inMazeWithSteps.Add(model.hex);
}

}  // namespace hb
