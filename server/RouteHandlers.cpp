#include "server/RouteHandlers.h"

#include <climits>
#include <ctime>
#include <utility>

#include "engine/base/Version.h"
#include "server/AsciiText.h"
#include "server/DailyNetwork.h"
#include "server/FormReader.h"
#include "server/GameRules.h"
#include "server/HttpReply.h"
#include "server/HttpRequest.h"
#include "server/Metrics.h"
#include "server/PlayerReplyCache.h"
#include "server/PlayerToken.h"
#include "server/RaidTickets.h"
#include "server/ReplyWriter.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/WebAssets.h"
#include "server/WebSite.h"

namespace hb {

namespace {

constexpr int kIdMax = INT_MAX;
constexpr std::string_view kPageSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
// The game's page: its loader is inline, WebAssembly needs compiling, and the game talks to this
// server only (its address on the web is the page's own origin).
constexpr std::string_view kGameSecurityPolicy =
    "default-src 'self'; script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'self' "
    "'unsafe-inline'; "
    "img-src 'self' data: blob:; connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors "
    "'none'";

/// A file of the game's web build: the precompressed copy for a client that takes gzip, and
/// 304 for one that holds this version. Every file is revalidated (the build's names carry no
/// version), so a new build reaches players on their next visit.
HttpReply SiteReply(const HttpRequest& in, const SiteFile& file) {
    HttpReply reply{
        .contentType = file.contentType,
        .headers = {
            {"X-Content-Type-Options", "nosniff"}, {"Cache-Control", "no-cache"}, {"ETag", file.etag}}};
    if (file.contentType.starts_with("text/html"))
        reply.headers.emplace_back("Content-Security-Policy", kGameSecurityPolicy);
    if (!file.gzipBody.empty()) reply.headers.emplace_back("Vary", "Accept-Encoding");
    if (WebSite::MatchesTag(in.ifNoneMatch, file.etag)) {
        reply.code = 304;
        return reply;
    }
    if (!file.gzipBody.empty() && WebSite::AcceptsGzip(in.acceptEncoding)) {
        reply.headers.emplace_back("Content-Encoding", "gzip");
        reply.keptBody = file.gzipBody;
    } else {
        reply.keptBody = file.body;
    }
    return reply;
}

/// The fields of a POST's url-encoded body (none for another body type); a refusal when the
/// request also carries a query string, a second source of the same fields.
std::optional<HttpReply> ReadForm(const HttpRequest& in, FormReader::Fields& fields) {
    if (!in.query.empty())
        return HttpReply::Envelope(Refuse(400, status::kBadRequest, "fields in the query string"));
    if (ascii::StartsWithNoCase(in.contentType, "application/x-www-form-urlencoded"))
        ParseFormFields(in.body, fields);
    return std::nullopt;
}

HttpReply BadForm(const FormReader& form) {
    return HttpReply::Envelope(Refuse(400, status::kBadRequest, form.Problem()));
}

HttpReply NoToken() {
    return HttpReply::Envelope(Refuse(401, status::kUnauthorized, "no bearer token"));
}

/// A raid report's added fields: the ticket and the run record; nullopt when the report
/// has no ticket.
struct TicketFields {
    std::string_view ticket;
    std::string_view record;
};
std::optional<TicketFields> ReadTicketFields(const FormReader::Fields& fields, FormReader& form) {
    if (fields.count("ticket") == 0 && fields.count("record") == 0) return std::nullopt;
    TicketFields out;
    out.ticket = form.Text("ticket").value_or("");
    out.record = form.Text("record").value_or("");
    return out;
}

HttpReply NoTicket() {
    return HttpReply::Envelope(Refuse(400, status::kTicketRequired, "a raid report without a ticket"));
}

}  // namespace

RouteHandlers::RouteHandlers(GameRules& rules, Store& store, const Metrics& metrics, const ServerLog& log,
                             int schemaVersion, PlayerReplyCache* replyCache, std::string identity,
                             const WebSite* site)
    : rules_(rules),
      store_(store),
      metrics_(metrics),
      log_(log),
      schemaVersion_(schemaVersion),
      replyCache_(replyCache),
      identity_(std::move(identity)),
      site_(site),
      catalogueBody_(ReplyWriter::Envelope(rules.AllAbilities())) {}

// ---- the game's routes --------------------------------------------------------------------

HttpReply RouteHandlers::GetUser(const HttpRequest&, Argument idText) const {
    if (!idText) return HttpReply::Refusal(404);  // "/getUser" without an id is no route at all
    auto id = ParseStrictInt(*idText, 1, kIdMax);
    if (!id) return HttpReply::Envelope(Refuse(400, status::kBadRequest, "player id"));
    if (!replyCache_) return HttpReply::Envelope(rules_.GetUser(*id));
    // Read again and again while nothing changed: the reply the database gave last time.
    HttpReply cached{.contentType = "application/json", .word = status::kSuccess};
    if (replyCache_->Find(*id, cached.body)) return cached;
    auto ticket = replyCache_->Begin(*id);
    HttpReply reply = HttpReply::Envelope(rules_.GetUser(*id));
    if (reply.code == 200) replyCache_->Fill(ticket, reply.body);
    return reply;
}

HttpReply RouteHandlers::GetRandomUser(const HttpRequest&, Argument idText) const {
    // No such route; this route's refusals carry no envelope.
    if (!idText || idText->find('/') != std::string_view::npos) return HttpReply{.code = 404};
    auto id = ParseStrictInt(*idText, 1, kIdMax);
    return HttpReply::BarePlayer(id ? rules_.RandomEnemy(*id) : Refuse(400, status::kBadRequest));
}

HttpReply RouteHandlers::TopTen(const HttpRequest&, Argument) const {
    return HttpReply::Envelope(rules_.TopTen());
}

HttpReply RouteHandlers::GetAllAbilities(const HttpRequest&, Argument) const {
    return HttpReply{.contentType = "application/json", .body = catalogueBody_, .word = status::kSuccess};
}

HttpReply RouteHandlers::SendHackerNickname(const HttpRequest& in, Argument) const {
    FormReader::Fields fields;
    if (auto refusal = ReadForm(in, fields)) return *refusal;
    FormReader form(fields);
    auto nickname = form.Text("nickname");
    if (!form.Ok()) return BadForm(form);
    return HttpReply::Envelope(rules_.Register(*nickname));
}

HttpReply RouteHandlers::HideoutHacked(const HttpRequest& in, Argument) const {
    FormReader::Fields fields;
    if (auto refusal = ReadForm(in, fields)) return *refusal;
    auto token = PlayerToken::FromAuthorizationHeader(in.authorization);
    if (token.empty()) return NoToken();
    FormReader form(fields);
    HideoutRaidReport report;
    report.attackerId = form.Int("attackerId", 1, kIdMax).value_or(0);
    report.defenderId = form.Int("defenderId", 1, kIdMax).value_or(0);
    report.attackerWon = form.Bool("isAttackerWin").value_or(false);
    report.currencyStolen = form.Int("currencyStolen", 0, kIdMax).value_or(0);
    auto ticket = ReadTicketFields(fields, form);
    if (!form.Ok()) return BadForm(form);
    if (raids_ && ticket)
        return raids_->ReportHideout(token, report.attackerId, report.defenderId, ticket->ticket,
                                     ticket->record);
    if (raids_ && !raids_->AcceptsUnverified()) return NoTicket();
    return HttpReply::Envelope(rules_.HideoutRaid(token, report));
}

HttpReply RouteHandlers::NpcHacked(const HttpRequest& in, Argument) const {
    FormReader::Fields fields;
    if (auto refusal = ReadForm(in, fields)) return *refusal;
    auto token = PlayerToken::FromAuthorizationHeader(in.authorization);
    if (token.empty()) return NoToken();
    FormReader form(fields);
    CorporateRaidReport report;
    report.playerId = form.Int("id", 1, kIdMax).value_or(0);
    report.difficulty = form.Int("difficulty", 0, GameRules::kMaxDifficulty).value_or(0);
    report.currencyStolen = form.Int("currencyStolen", 0, kIdMax).value_or(0);
    report.evidenceCount = form.Int("currentEvidenceCount", 0, kIdMax).value_or(0);
    auto ticket = ReadTicketFields(fields, form);
    if (!form.Ok()) return BadForm(form);
    if (raids_ && ticket)
        return raids_->ReportCorporate(token, report.playerId, ticket->ticket, ticket->record);
    if (raids_ && !raids_->AcceptsUnverified()) return NoTicket();
    return HttpReply::Envelope(rules_.CorporateRaid(token, report));
}

HttpReply RouteHandlers::PurchaseAbility(const HttpRequest& in, Argument) const {
    FormReader::Fields fields;
    if (auto refusal = ReadForm(in, fields)) return *refusal;
    auto token = PlayerToken::FromAuthorizationHeader(in.authorization);
    if (token.empty()) return NoToken();
    FormReader form(fields);
    PurchaseOrder order;
    order.playerId = form.Int("userId", 1, kIdMax).value_or(0);
    order.abilityId = form.Int("abilityId", 0, kIdMax).value_or(0);
    order.abilityLevel = form.Int("abilityLevel", 1, kIdMax).value_or(0);
    if (!form.Ok()) return BadForm(form);
    return HttpReply::Envelope(rules_.Purchase(token, order));
}

HttpReply RouteHandlers::RaidTicket(const HttpRequest& in, Argument) const {
    FormReader::Fields fields;
    if (auto refusal = ReadForm(in, fields)) return *refusal;
    auto token = PlayerToken::FromAuthorizationHeader(in.authorization);
    if (token.empty()) return NoToken();
    FormReader form(fields);
    const int player = form.Int("id", 1, kIdMax).value_or(0);
    const std::string kind(form.Text("kind").value_or(""));
    int blueprint = 0, defender = 0;
    if (kind == "hideout")
        defender = form.Int("defenderId", 1, kIdMax).value_or(0);
    else
        blueprint = form.Int("blueprint", 0, kIdMax).value_or(0);
    if (!form.Ok()) return BadForm(form);
    if (raids_ == nullptr)
        return HttpReply::Envelope(Refuse(503, status::kUnavailable, "this server issues no raid tickets"));
    return raids_->Issue(token, player, kind, blueprint, defender);
}

HttpReply RouteHandlers::Daily(const HttpRequest&, Argument) const {
    HttpReply reply;
    reply.headers.emplace_back("Cache-Control", "no-store");
    reply.contentType = "application/json";
    if (daily_ == nullptr) {
        reply.code = 404;
        reply.body = DumpJson(Json{{"error", "this server has no daily network"}}, false);
        return reply;
    }
    const DailyBoard board =
        daily_->BoardFor(DailyNetwork::UtcDate(static_cast<std::int64_t>(std::time(nullptr))));
    reply.code = 200;
    reply.body = DumpJson(
        Json{{"date", board.date}, {"level", board.level}, {"seed", board.seed}, {"content", board.content}},
        false);
    return reply;
}

// ---- the operations' routes ---------------------------------------------------------------

HttpReply RouteHandlers::Health(const HttpRequest&, Argument) const {
    // Healthy is both: a read answered, and a write that could be made now.
    StoreResult reads = store_.Ping();
    StoreResult writes = reads.Ok() ? store_.PingWrite() : reads;
    const bool ok = reads.Ok() && writes.Ok();
    Json body = {{"status", ok ? "ok" : "unavailable"},
                 {"database", store_.Kind()},
                 {"schemaVersion", schemaVersion_},
                 {"readable", reads.Ok()},
                 {"writable", writes.Ok()},
                 {"version", Version()}};
    if (!identity_.empty()) body["identity"] = identity_;
    HttpReply reply;
    if (!ok) {
        reply.detail = reads.Ok() ? writes.message : reads.message;  // the database's words go to the log
        log_.Write(LogSeverity::Warn, "health check failed", {{"error", reply.detail}});
    }
    reply.code = ok ? 200 : 503;
    reply.headers.emplace_back("Cache-Control", "no-store");
    reply.contentType = "application/json";
    reply.body = DumpJson(body, false);
    return reply;
}

HttpReply RouteHandlers::MetricsText(const HttpRequest&, Argument) const {
    return HttpReply{.contentType = "text/plain; version=0.0.4; charset=utf-8",
                     .body = metrics_.Render(),
                     .headers = {{"Cache-Control", "no-store"}}};
}

HttpReply RouteHandlers::PageFile(const HttpRequest& in, Argument file) const {
    std::string_view name = file && !file->empty() ? *file : "index.html";
    if (site_ != nullptr) {
        if (const SiteFile* found = site_->Find("/" + std::string(name))) return SiteReply(in, *found);
    }
    return LeaderboardFile(name);
}

HttpReply RouteHandlers::LeaderboardPage(const HttpRequest&, Argument) const {
    return LeaderboardFile("index.html");
}

HttpReply RouteHandlers::LeaderboardFile(std::string_view name) {
    for (const WebAsset& asset : WebAssets()) {
        if (asset.path.substr(1) != name) continue;
        return HttpReply{.contentType = asset.contentType,
                         .body = std::string(asset.body),
                         .headers = {{"X-Content-Type-Options", "nosniff"},
                                     {"Cache-Control", "no-cache"},
                                     {"Content-Security-Policy", kPageSecurityPolicy}}};
    }
    return HttpReply::Refusal(404);
}

}  // namespace hb
