#pragma once
// RecentRuns: the settings' list of the runs the game keeps (the "keep recent runs"
// setting, play/LevelRun.h), newest first. A tap on one plays it again in a window of its
// own (hexbreach --replay), so the player's game and saves stay as they are; a run the
// game cannot play again (another content version) is refused with the mistake sound and
// a line saying why. Not offered where the game cannot start programs (the browser).

#include "engine/Math.h"

namespace hb {

class Button;
class Object;
class World;

namespace RecentRuns {

/// Adds the "Recent runs" button at `position` of `screen` and its dialog; returns the
/// dialog's close button (the screen binds Escape to it), or null when not offered.
Button* Build(World& world, Object& screen, Vec2 position, Vec2 size);

}  // namespace RecentRuns

}  // namespace hb
