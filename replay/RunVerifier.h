#pragma once
// RunVerifier: a run record played again on the level's rules alone (LevelRules), with no
// scene, no window and no manager, and its outcome held against the one the record
// states. The tool (hexbreach-tool replay) and the game server link it.
//
// The maze comes from the level generator of grid/ seeded with the record's seed; the
// generator draws from the process's shared random source (engine/Random.h), so one
// verification runs at a time in a process (VerifyRun holds a lock while it generates).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// The content a verifier plays on, loaded once from a content folder, with its version:
/// what a program that has no content database of its own (the game server) holds.
class VerifierContent {
public:
    /// The folder's content, or null and `error` when it cannot be loaded.
    static std::shared_ptr<const VerifierContent> Load(const std::filesystem::path& dir, std::string& error);
    ~VerifierContent();

    const ContentDatabase& Database() const { return *database_; }
    const std::string& Digest() const { return digest_; }
    /// The story levels a network of the day may be, in ascending id: neither a tutorial
    /// nor a level that is always won.
    std::vector<int> DailyLevels() const;
    /// The difficulty of the corporate survival blueprint at `blueprint` (its place in
    /// survival_levels.json), or nullopt when that is no corporate blueprint.
    std::optional<int> CorporateDifficulty(int blueprint) const;
    /// The place of the hideout blueprint, or -1 when the content has none.
    int HideoutBlueprint() const;
    /// The most complexity a story virus can reach on this content: the base, every story
    /// upgrade's bonus and every dialog's complexity reward.
    int MostStoryComplexity() const;
    /// `record` verified on this content (VerifyRun).
    RunVerdict Verify(const RunRecord& record) const;

private:
    VerifierContent(std::unique_ptr<ContentDatabase> database, std::string digest);
    std::unique_ptr<ContentDatabase> database_;
    std::string digest_;
};

/// The virus the upgrades `owned` and the permanent bonuses give, as the game computes it
/// before a level (full health, base power, complexity).
RunVirus VirusFromUpgrades(const ContentDatabase& content, const RunRecord& record, std::string& error);

}  // namespace hb
