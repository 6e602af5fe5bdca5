/*
 * Reads the game server's JSON answers into plain view structs and sends the two requests that
 * fetch them. FetchBoard passes its reply through ParseBoard, PostRun through ParseVerdict.
 * Neither parser keeps state, so both can be called on a bare body or response. Fields of the
 * wrong type are read as if absent, and each request ends in one call of `done`.
 */
#include "scenes/DailyClient.h"

#include <utility>

#include "engine/Component.h"
#include "engine/World.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/http/HttpClient.h"
#include "replay/RunRecord.h"
#include "survival/GameServerConnection.h"
#include "survival/SurvivalGameManager.h"

namespace hb {

namespace {

// A missing key, a text such as "3" or a fraction such as 3.5 gives 0, so a caller that must tell
// absent from zero has to look at the key itself, as ParseVerdict does for the place.
int IntOf(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string TextOf(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Keeps the server's order and skips entries that are not objects, so one odd entry does not cost
// the whole ranking.
std::vector<DailyPlaceView> PlacesOf(const Json& list) {
    std::vector<DailyPlaceView> out;
    if (!list.is_array()) return out;
    for (const Json& p : list) {
        if (!p.is_object()) continue;
        out.push_back({IntOf(p, "place"), TextOf(p, "nickname"), IntOf(p, "taps"), IntOf(p, "health")});
    }
    return out;
}

}  // namespace

std::optional<DailyBoardView> DailyClient::ParseBoard(const std::string& body) {
    auto json = ParseJson(body);
    if (!json || !json->is_object()) return std::nullopt;
    const Json& j = *json;
    auto seed = j.find("seed");
    // The seed must be a non-negative integer: -1, 7.0 or "7" makes the whole board unreadable,
    // since a level grown from a replaced seed would be a different one.
    if (!j.contains("level") || seed == j.end() || !seed->is_number_unsigned()) return std::nullopt;
    DailyBoardView board;
    board.date = TextOf(j, "date");
    board.level = IntOf(j, "level");
    board.seed = seed->get<uint64_t>();
    board.content = TextOf(j, "content");
    // A board without runs is still a board; its list stays empty.
    if (auto runs = j.find("runs"); runs != j.end()) board.runs = PlacesOf(*runs);
    if (auto y = j.find("yesterday"); y != j.end() && y->is_object()) {
        board.yesterday = TextOf(*y, "date");
        if (auto runs = y->find("runs"); runs != y->end()) board.yesterdayWinners = PlacesOf(*runs);
    }
    return board;
}

DailyVerdictView DailyClient::ParseVerdict(const HttpResponse& r) {
    DailyVerdictView v;
    if (r.isNetworkError) return v;  // Unreachable
    auto json = ParseJson(r.body);
    if (!json || !json->is_object()) {
        // A body that is no JSON object, say a proxy's HTML page with status 502, becomes refusal
        // "bad_reply" with reason "HTTP 502".
        v.kind = DailyVerdictView::Kind::Refused;
        v.refusal = "bad_reply";
        v.reason = "HTTP " + std::to_string(r.status);
        return v;
    }
    const Json& j = *json;
    v.reason = TextOf(j, "reason");
    if (TextOf(j, "status") != "success") {
        v.kind = DailyVerdictView::Kind::Refused;
        v.refusal = TextOf(j, "refusal");
        // Without a refusal word the status stands in: {"status":"unauthorized"} gives the refusal
        // "unauthorized", which the daily screen has words for.
        if (v.refusal.empty()) v.refusal = TextOf(j, "status");
        return v;
    }
    v.kind =
        TextOf(j, "verdict") == "ranked" ? DailyVerdictView::Kind::Ranked : DailyVerdictView::Kind::Practice;
    v.result = TextOf(j, "result");
    v.taps = IntOf(j, "taps");
    v.health = IntOf(j, "health");
    // Left empty when absent or null, so a run without a place differs from a numbered one; taps
    // and health fall back to 0 instead.
    if (auto place = j.find("place"); place != j.end() && place->is_number_integer())
        v.place = place->get<int>();
    return v;
}

void DailyClient::FetchBoard(World& world, Ref<Component> owner,
                             std::function<void(std::optional<DailyBoardView>, DailyProblem)> done) {
    GameServerConnection& connection = GameServerConnection::For(world);
    connection.Client().Get(
        connection.ServerUrl() + "dailyBoard", owner, [done = std::move(done)](const HttpResponse& r) {
            if (r.isNetworkError) {
                Log::Error("The network of the day: no answer from the server: " + r.error);
                return done(std::nullopt, DailyProblem::Unreachable);
            }
            // Taken before the general error test below, which would report it as BadReply.
            if (r.status == 404) return done(std::nullopt, DailyProblem::NoDaily);
            std::optional<DailyBoardView> board = r.isHttpError ? std::nullopt : ParseBoard(r.body);
            if (!board) Log::Error("The network of the day: the board cannot be read");
            done(board, board ? DailyProblem::None : DailyProblem::BadReply);
        });
}

void DailyClient::PostRun(World& world, const RunRecord& record, std::function<void(DailyVerdictView)> done) {
    SurvivalGameManager* survival = SurvivalGameManager::instance.Get();
    std::optional<SurvivalPlayerInfoDTO> player;
    if (survival != nullptr) player = survival->GetPlayerInfo();
    // `done` runs inside this call here, before PostRun returns, so callers must have their own
    // state ready beforehand.
    if (!player || player->id <= 0 || player->token.empty()) {
        DailyVerdictView v;
        v.kind = DailyVerdictView::Kind::NoPlayer;
        done(v);
        return;
    }
    GameServerConnection& connection = GameServerConnection::For(world);
    // The form carries the id and the record as text; the token travels in the Authorization
    // header.
    const HttpFields form = {{"id", std::to_string(player->id)}, {"record", RunRecordToText(record)}};
    // The connection outlives every scene: the verdict comes back whatever is on screen.
    connection.Client().PostForm(
        connection.ServerUrl() + "daily", form, Ref<Component>(&connection),
        [done = std::move(done)](const HttpResponse& r) {
            DailyVerdictView v = ParseVerdict(r);
            if (v.kind == DailyVerdictView::Kind::Refused)
                Log::Error("The network of the day refused the run (" + v.refusal + "): " + v.reason);
            done(std::move(v));
        },
        {{"Authorization", "Bearer " + player->token}});
}

}  // namespace hb
