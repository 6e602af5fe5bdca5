#pragma once
// MazeGenerator: the maze steps of level generation, on a GridGenerationData.
//   generateNodesList   the allowed cells (a gridWidth x gridHeight parallelogram)
//   mazeGeneration      a random tree grown from a random start, topped up to 70 %
//   calculateConnectors one link per adjacent pair of maze cells
//   calculateSteps      breadth-first numbering from the start
// Every random draw is the shared Random generator's integer draw, in the order the
// game has always drawn them, so a seed reproduces the maze.

#include <array>
#include <cstdint>

#include "grid/GridGenerationData.h"
#include "grid/Hex.h"

namespace hb {

/// Direction indexes 0..5 (into Hex::AXIAL_DIRECTIONS), in order; at most six.
struct DirectionIndexes {
    std::array<int8_t, 6> index{};
    int count = 0;
    int size() const { return count; }
    int operator[](int i) const { return index[static_cast<size_t>(i)]; }
};

class MazeGenerator {
public:
    explicit MazeGenerator(GridGenerationData& data) : d_(data) {}

    void generateNodesList();
    void mazeGeneration();
    /// Draws the start cell, puts it in the maze and its allowed neighbours in the walls.
    Hex prepareInitialNode();
    /// A random element of the walls (walls must not be empty).
    Hex findRandomWall();
    /// The directions whose neighbour of `hex` is in `setOfHexes`.
    static DirectionIndexes NeighboursInMazeIndexes(Hex hex, const OrderedHexSet& setOfHexes);
    /// How many neighbours of `hex` are in `setOfHexes` (the size of the list above).
    static int CountNeighboursIn(Hex hex, const OrderedHexSet& setOfHexes);
    /// Appends every neighbour of `hex` that is allowed and not in the maze, even if already a wall.
    void AddAllNeighboursToWalls(Hex hex);
    bool IsHexWithinGrid(Hex hex) const { return d_.allNodes.Contains(hex); }
    /// The top-up: `wantedCount` rounds, each adding the first free neighbour of a random
    /// cell of the maze as it was before the top-up. Added cells may lie outside the grid.
    void AddWantedCountNodes(int wantedCount);
    /// The n-th maze cell for a random n in [0, max).
    Hex findRandomHex(int max);
    void calculateConnectors();
    void calculateSteps();

    /// The maze size the top-up aims for: 70 % of the allowed cells, halves to even.
    static int WantedMazeSize(int64_t allowedCells);

private:
    GridGenerationData& d_;
};

}  // namespace hb
