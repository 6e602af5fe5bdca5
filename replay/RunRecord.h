#pragma once
// RunRecord: one run of a level, enough to play it again: the content version, the level
// (or survival blueprint) and its seed, the virus the player brought in (the upgrades
// owned, the permanent bonuses and the fixed numbers of the rules), every input that
// reached the level's rules with the fixed step it came at, and the outcome the game saw.
// The file format is described in docs/replays.md.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grid/Hex.h"

namespace hb {

/// The four ability buttons of a level's HUD.
enum class RunButton : uint8_t { Shield, InstaHack, Nullifier, Repair };

enum class RunInputKind : uint8_t {
    Tap,      ///< a tap on a node that reached the rules (connect, hack step, refused, ignored)
    Button,   ///< an ability button that took the tap
    CoreKey,  ///< the W key: one hack step on the core
    Leave,    ///< Disconnect in the leave dialog
    Restart,  ///< the level's Restart
};

struct RunInput {
    int64_t step = 0;  ///< fixed steps of the level's clock before the input
    RunInputKind kind = RunInputKind::Tap;
    Hex node;                              ///< Tap: the node's cell, the start node at (0, 0)
    RunButton button = RunButton::Shield;  ///< Button
    bool operator==(const RunInput&) const = default;
};

/// The ways a run ends, as a (result, how) pair: the one spelling the game's recorder and
/// the verifier both write, and records keep.
struct RunEnd {
    std::string_view result;
    std::string_view how;
};
namespace run_end {
inline constexpr RunEnd kCoreHacked{"won", "core hacked"};
inline constexpr RunEnd kVirusDestroyed{"lost", "virus destroyed"};
inline constexpr RunEnd kAlertCountdown{"lost", "alert countdown"};
inline constexpr RunEnd kPlayerLeft{"left", "player left"};
inline constexpr RunEnd kPlayerRestarted{"restarted", "player restarted"};
inline constexpr RunEnd kUnknown{"lost", "unknown"};
}  // namespace run_end

/// How a run ended, as the game and the verifier report it.
struct RunOutcome {
    /// "won", "lost", "left", "restarted", or "unfinished" (the record stops before the end).
    std::string result = "unfinished";
    /// "core hacked", "virus destroyed", "alert countdown", "player left", "player restarted", or "".
    std::string how;
    int taps = 0;      ///< taps on nodes (the ability buttons and the W key not counted)
    int health = 0;    ///< the virus's health at the end
    int currency = 0;  ///< currency the hacked nodes paid in this run
    int evidence = 0;  ///< evidence the hacked nodes paid (survival)
    bool alertEngaged = false;
    int alertPoints = 0;
    int alertBudget = 0;
    int disconnectionPoints = 0;
    int disconnectionBudget = 0;
    bool operator==(const RunOutcome&) const = default;
};

/// The fixed numbers of the rules the run was played with (the game's, not the content's).
struct RunTuning {
    int baseHealth = 6;
    int alertPercentage = 60;
    int alertPerComplexity = 5;
    int instaHackCharges = 2;
    bool operator==(const RunTuning&) const = default;
};

struct RunVirus {
    int maxHealth = 6;
    int power = 2;
    int complexity = 1;
    /// Permanent bonuses (dialog rewards, the console), part of the numbers above.
    int bonusHealth = 0;
    int bonusPower = 0;
    int bonusComplexity = 0;
    bool operator==(const RunVirus&) const = default;
};

/// An upgrade or ability owned, with its number (1 for a story upgrade; the level of a
/// survival ability).
struct OwnedAbility {
    int id = 0;
    int number = 1;
    bool operator==(const OwnedAbility&) const = default;
};

/// What a survival raid brings in besides the survival virus: the story's state the level
/// scene reads in both modes, and, for another player's hideout, what that player owns.
struct SurvivalRaid {
    /// The story level current when the raid began (its act and kind shape the core, the
    /// guards and the nullifier's recharge); 0 for none.
    int storyLevel = 0;
    /// The story virus's complexity: the level's alert budget is counted from it in both modes.
    int storyComplexity = 1;
    bool nullifier = false;  ///< the story's blind nullifier is owned (its button works in survival)
    bool hideout = false;    ///< another player's hideout rather than a corporate network
    /// The hideout's owner's abilities (id and level), as the game server holds them.
    std::vector<OwnedAbility> defender;
    bool operator==(const SurvivalRaid&) const = default;
};

struct RunRecord {
    static constexpr int kFormat = 1;
    static constexpr std::string_view kKind = "hexbreach-run";

    std::string content;    ///< the content version (ContentVersion::Digest)
    bool survival = false;  ///< a survival blueprint rather than a story level
    bool easy = false;      ///< story in easy difficulty
    int level = 0;      ///< the story level's id, or the survival blueprint's place in survival_levels.json
    uint64_t seed = 0;  ///< the generator's seed
    std::string recordedAt;  ///< UTC, "2027-01-03T08:30:00Z" (informative)
    RunVirus virus;
    RunTuning tuning;
    std::vector<OwnedAbility> owned;  ///< story upgrades (or survival abilities) owned
    SurvivalRaid raid;                ///< survival only
    std::vector<RunInput> inputs;
    RunOutcome outcome;
};

std::string_view RunButtonName(RunButton button);
std::optional<RunButton> RunButtonFromName(std::string_view name);

/// The fixed numbers every survival raid is played with (the survival virus's base health).
inline constexpr RunTuning kSurvivalRaidTuning{.baseHealth = 4};

/// The record as the file holds it (pretty JSON, one input a line).
std::string RunRecordToText(const RunRecord& record);
/// The same record on one line, without spaces: what a raid report carries.
std::string RunRecordToCompactText(const RunRecord& record);
/// The record in `text`, or why it is not one (`error` set, nullopt returned). `source`
/// names the file in the message.
std::optional<RunRecord> RunRecordFromText(std::string_view text, std::string_view source,
                                           std::string& error);

std::string OutcomeSummary(const RunOutcome& outcome);

}  // namespace hb
