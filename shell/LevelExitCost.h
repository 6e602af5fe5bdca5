#pragma once
// What leaving or restarting the running level costs, said in the player's language for
// the level's leave and restart dialogs. Read from the game state when the dialog opens,
// so the figures are the ones the defeat will apply.

#include <string>

namespace hb {

enum class LevelExit : bool { Leave, Restart };

/// Story: the lead ("The level counts as lost." / "A restart counts as a lost level."), the
/// coin kept (the wallet's share of the coin held now) and, in normal difficulty past the
/// act's first level, the level the act starts again from. Survival: a raid left or
/// restarted records nothing.
std::string DescribeLevelExitCost(LevelExit exit);

}  // namespace hb
