#pragma once
// RulesPlayer: plays a story level on the level's rules alone (LevelRules, no scene), for
// the programs that need won runs of a network nobody recorded: the server's tests of the
// network of the day and its benchmark, whose board is drawn from a secret. Each playout
// taps as a careful player would (a connected guard is hacked before anything else, the
// core as soon as it is within reach, otherwise a node that opens the way, guards last),
// choosing at random among equals; the first playout that wins is kept.

#include <cstdint>
#include <optional>

#include "replay/RunRecord.h"

namespace hb {

class VerifierContent;

struct RulesPlayOptions {
    int attempts = 400;  ///< playouts tried before giving up
    int minTaps = 0;     ///< a win with fewer taps is not kept
    int maxTaps = 400;   ///< nor one with more
    uint64_t seed = 1;   ///< the playouts' random choices
};

/// `base` (its level, seed and virus; its inputs are replaced) played to a win on
/// `content`, with its outcome as the rules give it; nullopt when no playout won.
std::optional<RunRecord> WinOnRules(RunRecord base, const VerifierContent& content,
                                    const RulesPlayOptions& options = {});

/// `record`'s outcome set to what its inputs give on the rules (for a record changed by hand);
/// false when the inputs cannot be played.
bool SetOutcomeFromRules(RunRecord& record, const VerifierContent& content);

}  // namespace hb
