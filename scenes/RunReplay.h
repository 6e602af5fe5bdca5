#pragma once
// RunReplay: a run record played again in the window (hexbreach --replay FILE). The game
// is set up as the record says (the upgrades owned, the permanent bonuses, the
// difficulty, the level and its seed), the level scene is loaded, and a replay panel
// over it performs the record's inputs on the level's own objects as the level's clock
// reaches their fixed steps: at 1x, 2x or 4x, or one input at a time while paused. The
// keys (1, 2, 4, Space, N) are on the panel, and so are buttons for each.
//
// When the inputs are done the panel says how the run ended and whether that is what the
// record says.

#include <string>

#include "replay/RunRecord.h"

namespace hb {

class World;

namespace RunReplay {

/// The record about to be replayed (from Begin until its level is built), or null.
const RunRecord* Active();
/// Starts `record` in `world` (instead of the first scene): the story map's managers
/// first, then the level. The caller has checked the record against the content
/// (BuildRunLevel).
void Begin(World& world, RunRecord record);
/// Adds the replay panel to the level scene being built (the level scene's builder calls
/// it while a replay is active).
void AddPlayer(World& world);
/// How a run ended, in the player's language ("won, the core hacked").
std::string ResultWords(const RunOutcome& outcome);

}  // namespace RunReplay

}  // namespace hb
