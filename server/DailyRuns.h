#pragma once
// DailyRuns: the runs players post for the network of the day, and its boards. A posted run
// is played again on the verifier (DailyNetwork::Check) before anything is written; a run
// that does not play again to what it states, or is not today's network, is refused with
// its reason and logged. A verified win is the player's ranked run of the day when it is the
// first (the store's unique index decides, also between server processes on one database);
// every other verified run is kept as practice. A board ranks fewest taps, then most health
// left, then the earliest post.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Json.h"
#include "replay/RunRecord.h"

namespace hb {

class DailyNetwork;
class ServerLog;
class Store;

/// What the player sent: who, with which token, and the record's text.
struct DailyPost {
    int playerId = 0;
    std::string_view token;
    std::string_view record;
    std::int64_t atMs = 0;  ///< when it arrived, unix milliseconds (also the day it is for)
};

/// Why a run was refused, as the reply's `refusal` names it (the game words it).
namespace daily_refusal {
inline constexpr std::string_view kUnauthorized = "unauthorized";      ///< not the player's token
inline constexpr std::string_view kUnreadable = "unreadable";          ///< not a run record
inline constexpr std::string_view kOtherNetwork = "other_network";     ///< not today's level and seed
inline constexpr std::string_view kDoesNotReplay = "does_not_replay";  ///< plays again to another outcome
inline constexpr std::string_view kDeveloperKey = "developer_key";     ///< the W key, a developer's hack step
}  // namespace daily_refusal

struct DailyVerdict {
    int httpStatus = 200;
    std::string_view status;   ///< "success", "run_refused", "unauthorized", "unavailable", "error"
    std::string_view verdict;  ///< "ranked" or "practice" (success only)
    std::string_view refusal;  ///< daily_refusal (refusals only)
    std::string reason;        ///< how it was judged, in words (also for the log)
    std::string date;
    RunOutcome outcome;        ///< as played again (success only)
    std::optional<int> place;  ///< the place of the player's ranked run of the day, if it has one
    int runs = 0;              ///< the player's runs of the day, this one included
    Json ToJson() const;
};

/// Posts a run for the network of the day of `post.atMs`.
DailyVerdict PostDailyRun(Store& store, const DailyNetwork& daily, const ServerLog& log,
                          const DailyPost& post);

/// Today's board (the day of `nowSeconds`): the network and its ranked runs, best first (at
/// most 20), and yesterday's winners (the first three); nullopt and `error` when the store
/// could not be read.
std::optional<Json> DailyBoardJson(Store& store, const DailyNetwork& daily, std::int64_t nowSeconds,
                                   std::string& error);

}  // namespace hb
