#pragma once
// RunVerifier: a run record played again on the level's rules alone (LevelRules), with no
// scene, no window and no manager, and its outcome held against the one the record
// states. The tool (hexbreach-tool replay) and the game server link it.
//
// The maze comes from the level generator of grid/ seeded with the record's seed; the
// generator draws from the process's shared random source (engine/Random.h), so one
// verification runs at a time in a process (VerifyRun holds a lock while it generates).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "replay/LevelRules.h"
#include "replay/RunRecord.h"

namespace hb {

class ContentDatabase;

struct RunVerdict {
    enum class Kind {
        Matches,  ///< played again, the outcome is the one recorded
        Differs,  ///< played again, another outcome
        Refused,  ///< cannot be played again here (another content version, a broken record)
    };
    Kind kind = Kind::Refused;
    std::string reason;  ///< why it was refused, or how the outcomes differ
    RunOutcome outcome;  ///< the outcome played again (not for a refusal)
    bool Matches() const { return kind == Kind::Matches; }
};

/// The level of `record` generated and set up on `content`, before any input; nullopt and
/// `error` when the record cannot be played on it. `contentDigest` is the content's
/// version (ContentVersion::Digest).
std::optional<LevelRules> BuildRunLevel(const RunRecord& record, const ContentDatabase& content,
                                        std::string_view contentDigest, std::string& error);

/// Plays every input of `record` on `level`; false and `error` at the first input the
/// rules could not have received (a tap where no node stands, a button that would not
/// take the tap, anything after the level's end).
bool PlayRunInputs(const RunRecord& record, LevelRules& level, std::string& error);

/// BuildRunLevel, PlayRunInputs, and the outcome against the recorded one.
RunVerdict VerifyRun(const RunRecord& record, const ContentDatabase& content, std::string_view contentDigest);

/// The virus the upgrades `owned` and the permanent bonuses give, as the game computes it
/// before a level (full health, base power, complexity).
RunVirus VirusFromUpgrades(const ContentDatabase& content, const RunRecord& record, std::string& error);

}  // namespace hb
