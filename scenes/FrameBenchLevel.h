#pragma once
// FrameBenchLevel: the level the frame benchmark draws (bench/frame_bench.cpp), and the
// same level in the browser for the page's frame measurement (bench/web/frame, the page's
// `?bench-frame`): one definition, so that the two figures are of one level.
//
// The level is level 4's mix of node kinds on a smaller or larger grid, grown from a fixed
// seed, with a virus too tough to lose early, played by the level bot for a few taps and
// then left until its animations settle. Each measured frame nudges the camera by a hair,
// so the board moves and is drawn whole (as in a drag).

#include <cstdint>
#include <optional>

#include "persistence/LevelSO.h"

namespace hb {
class World;
}

namespace hb::FrameBenchLevel {

inline constexpr uint64_t kSeed = 3;
inline constexpr int kBotTaps = 12;
inline constexpr int kSettleFrames = 90;

/// The level of about `nodes` nodes (the benchmark's sizes: 60 and 600). Nothing when the
/// installed content has no level 4.
std::optional<LevelSO> Make(int nodes);

/// Opens `level` in `world` as the benchmark does: the random sources seeded, the story map
/// and then the level loaded, the bot's taps played and the animations settled, each frame
/// stepping `frameSeconds`. The world's scenes are registered and its renderer set;
/// `level` must outlive the level scene (the game keeps a pointer to it).
void Open(World& world, LevelSO& level, float frameSeconds);

/// The camera a hair to one side (even frames) and back (odd ones).
void Nudge(World& world, uint64_t frame);

/// The level's nodes now in `world`.
int CountNodes(World& world);

}  // namespace hb::FrameBenchLevel
