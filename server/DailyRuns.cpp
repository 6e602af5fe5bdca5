/*
 * Takes posted runs of the day from raw text to a stored row, and builds the public board.
 * PostDailyRun reads the player in one store transaction, parses and replays the record with no
 * transaction open, then writes and reads back the standing in a second one. Refusals pass through
 * one local helper that logs them and stamps the date, while store failures become 500 or 503
 * without a refusal code. DailyBoardJson only reads, and shares the date rules of DailyNetwork.
 */
#include "server/DailyRuns.h"

#include "server/DailyNetwork.h"
#include "server/PlayerToken.h"
#include "server/ServerLog.h"
#include "server/StatusWords.h"
#include "server/Store.h"

namespace hb {

namespace {

constexpr int kTodaysPlaces = 20;
constexpr int kYesterdaysWinners = 3;
constexpr std::int64_t kDaySeconds = std::int64_t{24} * 60 * 60;

DailyVerdict Refused(int httpStatus, std::string_view status, std::string_view refusal, std::string reason) {
    DailyVerdict v;
    v.httpStatus = httpStatus;
    v.status = status;
    v.refusal = refusal;
    v.reason = std::move(reason);
    return v;
}

// Only an internal failure is a 500; the others answer 503, unavailable. `refusal` is not set,
// since the run itself was not judged.
DailyVerdict StoreFailed(const StoreResult& result) {
    DailyVerdict v;
    v.httpStatus = result.failure == StoreFailure::Internal ? 500 : 503;
    v.status = result.failure == StoreFailure::Internal ? status::kError : status::kUnavailable;
    v.reason = result.message;
    return v;
}

Json PlacesJson(const std::vector<DailyPlace>& places) {
    // Starts as an array so that a day without runs gives [] and not null.
    Json out = Json::array();
    for (const DailyPlace& p : places)
        out.push_back({{"place", p.place}, {"nickname", p.nickname}, {"taps", p.taps}, {"health", p.health}});
    return out;
}

}  // namespace

// The outcome, run count and place appear only on success; a refusal code appears only when one
// was set. `place` is written as null when the player has none, so the key is there in every
// success.
Json DailyVerdict::ToJson() const {
    Json out = {{"status", status}, {"date", date}};
    if (status == status::kSuccess) {
        out["verdict"] = verdict;
        out["result"] = outcome.result;
        out["taps"] = outcome.taps;
        out["health"] = outcome.health;
        out["runs"] = runs;
        out["place"] = place ? Json(*place) : Json(nullptr);
    } else if (!refusal.empty()) {
        out["refusal"] = refusal;
    }
    out["reason"] = reason;
    return out;
}

DailyVerdict PostDailyRun(Store& store, const DailyNetwork& daily, const ServerLog& log,
                          const DailyPost& post) {
    // The date is taken once from the time of posting and used for the check, the row and the
    // reply, so a run checked across midnight stays on one day. For example, 86399999 ms gives
    // 1970-01-01 and 86400000 ms gives 1970-01-02.
    const std::string date = DailyNetwork::UtcDate(post.atMs / 1000);
    auto refuse = [&](int code, std::string_view word, std::string_view refusal, std::string reason) {
        // The log entry comes first because `reason` is moved away just below.
        log.Write(LogSeverity::Warn, "daily run refused",
                  {{"player", post.playerId}, {"date", date}, {"refusal", refusal}, {"reason", reason}});
        DailyVerdict v = Refused(code, word, refusal, std::move(reason));
        v.date = date;
        return v;
    };

    // The token first: checking it is cheaper than playing the run again.
    bool authorized = false;
    StoreResult read = store.Run(TxMode::SingleRead, [&](StoreSession& s) {
        std::optional<PlayerRecord> player = s.FindPlayer(post.playerId, false);
        // An unknown player and a wrong token both leave this false and get the same 401.
        authorized = player && PlayerToken::Matches(post.token, player->tokenHash);
        return TxEnd::Commit;
    });
    // Must come before the `authorized` test: a failed read leaves it false and would otherwise be
    // answered as a bad token.
    if (!read.Ok()) return StoreFailed(read);
    if (!authorized)
        return refuse(401, status::kUnauthorized, daily_refusal::kUnauthorized,
                      "the token is not player " + std::to_string(post.playerId) + "'s");

    std::string error;
    std::optional<RunRecord> record = RunRecordFromText(post.record, "the posted run", error);
    if (!record) return refuse(400, status::kBadRequest, daily_refusal::kUnreadable, error);
    const DailyBoard board = daily.BoardFor(date);
    // Check makes the same comparison, but a mismatch found there would be reported as
    // kDoesNotReplay; testing here gives it its own refusal code and skips the replay.
    if (record->survival || record->level != board.level || record->seed != board.seed)
        return refuse(422, status::kRunRefused, daily_refusal::kOtherNetwork,
                      "the run is not of the network of " + date);
    // The W key hacks the core a step from anywhere: the developer's key, never a player's.
    for (const RunInput& in : record->inputs)
        if (in.kind == RunInputKind::CoreKey)
            return refuse(422, status::kRunRefused, daily_refusal::kDeveloperKey,
                          "the run uses the developer's W key");
    const DailyCheck check = daily.Check(*record, date);
    if (!check.accepted) return refuse(422, status::kRunRefused, daily_refusal::kDoesNotReplay, check.reason);

    // Result, taps and health come from the replay; the record is kept as the text that was
    // posted.
    DailyRun run{.day = date,
                 .playerId = post.playerId,
                 .result = check.outcome.result,
                 .taps = check.outcome.taps,
                 .health = check.outcome.health,
                 .at = post.atMs,
                 .record = std::string(post.record)};
    DailyVerdict v;
    v.status = status::kSuccess;
    v.date = date;
    v.outcome = check.outcome;
    // The insert and the reads after it share one transaction, so the place and the run count
    // already take in this run.
    StoreResult write = store.Run(TxMode::Write, [&](StoreSession& s) {
        bool ranked = false;
        // An empty result means the win was not taken as ranked, and it is then stored as
        // practice. A loss goes straight to practice.
        if (check.won) ranked = s.InsertRankedDailyRun(run).has_value();
        if (!ranked) s.InsertPracticeDailyRun(run);
        v.verdict = ranked ? "ranked" : "practice";
        v.place = s.DailyPlaceOf(date, post.playerId);
        v.runs = s.DailyRunsOf(date, post.playerId);
        return TxEnd::Commit;
    });
    // Nothing put into `v` is returned when the write fails.
    if (!write.Ok()) return StoreFailed(write);
    if (v.verdict == "ranked")
        v.reason = "ranked: the first verified win of the day";
    else if (check.won)
        v.reason = "practice: the player's first win of the day is the ranked one";
    else
        v.reason = "practice: only a win is ranked (" + OutcomeSummary(check.outcome) + ")";
    return v;
}

std::optional<Json> DailyBoardJson(Store& store, const DailyNetwork& daily, std::int64_t nowSeconds,
                                   std::string& error) {
    const DailyBoard today = daily.BoardFor(DailyNetwork::UtcDate(nowSeconds));
    // UTC days in Unix time are all 86400 seconds long, with no summer time, so this lands on the
    // previous date at any hour.
    const std::string yesterday = DailyNetwork::UtcDate(nowSeconds - kDaySeconds);
    std::vector<DailyPlace> places;
    std::vector<DailyPlace> winners;
    // Both lists are read in one transaction; the JSON is built after it ends.
    StoreResult read = store.Run(TxMode::Read, [&](StoreSession& s) {
        places = s.DailyBoard(today.date, kTodaysPlaces);
        winners = s.DailyBoard(yesterday, kYesterdaysWinners);
        return TxEnd::Commit;
    });
    if (!read.Ok()) {
        error = read.message;
        return std::nullopt;
    }
    // Today's level, seed and content version are what a client needs to play the board;
    // yesterday's entry carries only its date and its top places.
    return Json{
        {"date", today.date},         {"level", today.level},
        {"seed", today.seed},         {"content", today.content},
        {"runs", PlacesJson(places)}, {"yesterday", {{"date", yesterday}, {"runs", PlacesJson(winners)}}}};
}

}  // namespace hb
