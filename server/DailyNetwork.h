#pragma once
// DailyNetwork: the network of the day that every player plays. Its seed comes from the
// UTC date and a secret only the server knows (a setting), so nobody can grow tomorrow's
// network in advance; the story level it is grown from is drawn from the same digest among
// the levels fit for it (VerifierContent::DailyLevels). A posted run counts only when it
// is the day's level and seed, on the server's content, and plays again on the level's
// rules (replay/RunVerifier) to the outcome it states.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "replay/RunRecord.h"

namespace hb {

class VerifierContent;

/// What the day's board is: the date it is for, the level and the seed.
struct DailyBoard {
    std::string date;  ///< UTC, "2027-01-03"
    int level = 0;
    uint64_t seed = 0;
    std::string content;  ///< the content version the runs must be played on
};

struct DailyCheck {
    bool accepted = false;  ///< a run of the day that plays again to its stated outcome
    bool won = false;       ///< accepted, and won: it may be ranked
    std::string reason;     ///< why it was refused
    RunOutcome outcome;     ///< as played again (accepted runs)
};

class DailyNetwork {
public:
    /// Secrets shorter than this are refused: the seeds must not be guessable.
    static constexpr size_t kShortestSecret = 16;

    /// Null and `error` for a secret that is too short.
    static std::unique_ptr<DailyNetwork> Create(std::string secret,
                                                std::shared_ptr<const VerifierContent> content,
                                                std::string& error);

    /// The board of `date` ("YYYY-MM-DD").
    DailyBoard BoardFor(std::string_view date) const;
    /// The UTC date of a moment, "YYYY-MM-DD".
    static std::string UtcDate(std::int64_t unixSeconds);

    /// `record` held against the board of `date`.
    DailyCheck Check(const RunRecord& record, std::string_view date) const;

private:
    DailyNetwork(std::string secret, std::shared_ptr<const VerifierContent> content);

    std::string secret_;
    std::shared_ptr<const VerifierContent> content_;
};

}  // namespace hb
