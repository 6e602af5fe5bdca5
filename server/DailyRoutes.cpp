// The routes of the network of the day's runs (RouteHandlers, declared with the others):
// POST /daily takes a run record, GET /dailyBoard serves today's board and yesterday's
// winners. The rules are DailyRuns'.

#include <chrono>
#include <climits>
#include <ctime>

#include "server/AsciiText.h"
#include "server/DailyNetwork.h"
#include "server/DailyRuns.h"
#include "server/FormReader.h"
#include "server/HttpReply.h"
#include "server/HttpRequest.h"
#include "server/PlayerToken.h"
#include "server/RouteHandlers.h"
#include "server/StatusWords.h"

namespace hb {

namespace {

// Every answer of these routes is built here and marked no-store, because the board and a player's
// standing change during the day. `detail` is carried beside the body and is not part of the JSON.
HttpReply JsonReply(int code, std::string_view word, const Json& body, std::string detail = {}) {
    HttpReply reply{.code = code,
                    .contentType = "application/json",
                    .body = DumpJson(body, false),
                    .headers = {{"Cache-Control", "no-store"}},
                    .word = word,
                    .detail = std::move(detail)};
    return reply;
}

HttpReply NoDailyNetwork() {
    return JsonReply(404, status::kNotFound,
                     Json{{"status", status::kNotFound}, {"reason", "this server has no daily network"}},
                     "no daily network");
}

// The reason goes out twice: in the body for the client and as the reply's detail.
HttpReply Refusal(int code, std::string_view word, std::string reason) {
    return JsonReply(code, word, Json{{"status", word}, {"reason", reason}}, reason);
}

}  // namespace

// Checks run in a fixed order: daily network present, no query fields, bearer token, then form
// fields. A request lacking both token and fields is therefore answered 401, not 400. Whether the
// token belongs to the player is settled later, in PostDailyRun.
HttpReply RouteHandlers::PostDaily(const HttpRequest& in, Argument) const {
    if (daily_ == nullptr) return NoDailyNetwork();
    if (!in.query.empty()) return Refusal(400, status::kBadRequest, "fields in the query string");
    FormReader::Fields fields;
    // Only the start of the type is compared, so "application/x-www-form-urlencoded;
    // charset=UTF-8" passes too. With another type `fields` stays empty.
    if (ascii::StartsWithNoCase(in.contentType, "application/x-www-form-urlencoded"))
        ParseFormFields(in.body, fields);
    const std::string_view token = PlayerToken::FromAuthorizationHeader(in.authorization);
    if (token.empty()) return Refusal(401, status::kUnauthorized, "no bearer token");
    FormReader form(fields);
    // The 0 and the empty text below are placeholders that let both fields be read before
    // form.Ok() decides; ids start at 1, so 0 is no valid id.
    const int id = form.Int("id", 1, INT_MAX).value_or(0);
    const std::string_view record = form.Text("record").value_or("");
    if (!form.Ok()) return Refusal(400, status::kBadRequest, form.Problem());
    // The wall clock is needed here, not a steady one, because this moment decides which UTC date
    // the run is held against.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const DailyVerdict verdict =
        PostDailyRun(store_, *daily_, log_,
                     {.playerId = id,
                      .token = token,
                      .record = record,
                      .atMs = std::chrono::duration_cast<std::chrono::milliseconds>(now).count()});
    return JsonReply(verdict.httpStatus, verdict.status, verdict.ToJson(),
                     verdict.status == status::kSuccess ? std::string() : verdict.reason);
}

HttpReply RouteHandlers::DailyBoardReply(const HttpRequest&, Argument) const {
    if (daily_ == nullptr) return NoDailyNetwork();
    std::string error;
    std::optional<Json> board =
        DailyBoardJson(store_, *daily_, static_cast<std::int64_t>(std::time(nullptr)), error);
    // The board is missing only when the store could not be read, hence 503 and not 404.
    if (!board) return Refusal(503, status::kUnavailable, error);
    return JsonReply(200, status::kSuccess, *board);
}

}  // namespace hb
