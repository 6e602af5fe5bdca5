#pragma once
// A raid played for a ticket, as a perfect player's game would report it: the record the
// game would make of that network (its blueprint, the server's seed, the player's
// abilities), played to its end by a plain strategy on the level's rules (connect towards
// the core, hack what stands in the way, hack the core). The server tests and the raid
// benchmark report such records.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "replay/RunRecord.h"

namespace hb {
class VerifierContent;
}

namespace hb::test {

/// The game content the server verifies on (the source tree's), loaded once.
const VerifierContent& RaidContent();
std::string RaidContentDir();

/// The record of the raid `ticket` (the reply's "raidTicket") names, for a player owning
/// `owned` (id, level), played `stepsPerInput` fixed steps apart until it ends or
/// `maxInputs` are made.
RunRecord PlayRaid(const Json& ticket, const std::vector<OwnedAbility>& owned, int stepsPerInput = 5,
                   int maxInputs = 400);

}  // namespace hb::test
