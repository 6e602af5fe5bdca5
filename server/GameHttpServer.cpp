#include "server/GameHttpServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <thread>

#include "server/FormReader.h"
#include "server/GameRules.h"
#include "server/PlayerToken.h"
#include "server/RateLimiter.h"
#include "server/ReplyWriter.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/WebAssets.h"

// Sections: the listener · per-request context · replies · routes · serving.

namespace hb {

// ---- the listener -------------------------------------------------------------------------

/// cpp-httplib's server with a listen backlog that survives a burst of connections.
class GameHttpServer::Listener : public httplib::Server {
public:
    bool BindWithBacklog(const std::string& host, int port, int& bound) {
        if (port == 0) {
            bound = bind_to_any_port(host);
            if (bound <= 0) return false;
        } else {
            if (!bind_to_port(host, port)) return false;
            bound = port;
        }
        return ::listen(svr_sock_.load(), 1024) == 0;
    }
};

namespace {

using Clock = std::chrono::steady_clock;

// ---- per-request context ------------------------------------------------------------------

// cpp-httplib runs the pre-routing step, the route and the logger of one request on one
// worker thread, so the request's own notes can live in thread-local storage.
struct RequestNotes {
    Clock::time_point start{};
    bool started = false;
    std::string_view word;
    std::string detail;
};
thread_local RequestNotes tNotes;

// ---- replies ------------------------------------------------------------------------------

constexpr size_t kMaxLoggedPath = 160;

// The game's replies carry no headers beyond what HTTP needs: every header costs time on
// the busiest routes, and the game reads none. Operations replies say they are not to be
// cached; the page adds its own protections.
void SendJson(httplib::Response& res, int httpStatus, const Json& body) {
    res.status = httpStatus;
    res.set_header("Cache-Control", "no-store");
    res.set_content(DumpJson(body, false), "application/json");
}

std::string_view WordForHttpStatus(int code) {
    switch (code) {
        case 400:
            return status::kBadRequest;
        case 401:
            return status::kUnauthorized;
        case 404:
            return status::kNotFound;
        case 413:
            return status::kPayloadTooLarge;
        case 429:
            return status::kRateLimited;
        case 503:
            return status::kUnavailable;
        default:
            return status::kError;
    }
}

void SendEnvelope(httplib::Response& res, const RuleReply& r) {
    tNotes.word = r.status;
    tNotes.detail = r.detail;
    res.status = r.httpStatus;
    res.set_content(ReplyWriter::Envelope(r), "application/json");
}

/// A refusal that no rule made (rate limit, body too large, unknown route, a fault).
void SendRefusal(httplib::Response& res, int httpStatus, std::string_view word) {
    SendEnvelope(res, Refuse(httpStatus, word));
}

RuleReply BadForm(const FormReader& form) {
    return Refuse(400, status::kBadRequest, form.Problem());
}

RuleReply NoToken() {
    return Refuse(401, status::kUnauthorized, "no bearer token");
}

std::string_view BearerToken(const httplib::Request& req) {
    auto it = req.headers.find("Authorization");
    if (it == req.headers.end()) return {};
    return PlayerToken::FromAuthorizationHeader(it->second);
}

constexpr int kIdMax = INT_MAX;

}  // namespace

// ---- routes -------------------------------------------------------------------------------

GameHttpServer::GameHttpServer(GameRules& rules, Store& store, const ServerLog& log, HttpSettings settings)
    : rules_(rules),
      store_(store),
      log_(log),
      settings_(std::move(settings)),
      limiter_(std::make_unique<RateLimiter>(settings_.rateLimit)),
      http_(std::make_unique<Listener>()) {
    int threads = settings_.threads;
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http_->set_tcp_nodelay(true);
    // SO_REUSEADDR only: the library's default adds SO_REUSEPORT, which would let a second
    // server on the same port start silently and steal half the traffic.
    http_->set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    http_->set_keep_alive_max_count(100000);
    http_->set_keep_alive_timeout(3);
    http_->set_read_timeout(5, 0);
    http_->set_write_timeout(5, 0);
    http_->set_payload_max_length(settings_.maxBodyBytes);
    AddRoutes();
}

GameHttpServer::~GameHttpServer() = default;

void GameHttpServer::AddRoutes() {
    using httplib::Request;
    using httplib::Response;
    auto& http = *http_;

    http.set_pre_routing_handler([this](const Request& req, Response& res) {
        tNotes = RequestNotes{};
        tNotes.start = Clock::now();
        tNotes.started = true;
        Route route = RouteOfPath(req.path);
        bool probe = route == Route::Health || route == Route::Metrics;
        if (!probe && !limiter_->Allow(req.remote_addr, tNotes.start)) {
            res.set_header("Retry-After", "1");
            SendRefusal(res, 429, status::kRateLimited);
            return httplib::Server::HandlerResponse::Handled;
        }
        // The busiest route is answered here, before the library's pattern matching.
        // "/getUser" without an id is no route at all: it falls through to the 404.
        if (route == Route::GetUser && req.path.size() >= sizeof("/getUser/") - 1 &&
            (req.method == "GET" || req.method == "HEAD")) {
            ServeGetUser(std::string_view(req.path).substr(sizeof("/getUser/") - 1), res);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    http.set_logger([this](const Request& req, const Response& res) {
        double seconds =
            tNotes.started ? std::chrono::duration<double>(Clock::now() - tNotes.start).count() : 0.0;
        Route route = RouteOfPath(req.path);
        metrics_.Record(route, res.status, seconds);
        if (log_.Enabled(LogSeverity::Info)) {
            Json fields = {{"method", req.method},
                           {"route", RouteName(route)},
                           {"path", req.path.substr(0, kMaxLoggedPath)},
                           {"code", res.status},
                           {"ms", std::round(seconds * 1e6) / 1e3},
                           {"remote", req.remote_addr}};
            if (!tNotes.word.empty()) fields["status"] = tNotes.word;
            if (!tNotes.detail.empty()) fields["detail"] = tNotes.detail;
            log_.Write(LogSeverity::Info, "request", fields);
        }
        tNotes.started = false;
    });

    http.set_error_handler([](const Request& req, Response& res) {
        // A route's own body stays; only bare library errors (404, 413, ...) get an envelope.
        // The random-enemy reply has no envelope: an empty body there means "nobody".
        if (!res.body.empty() || RouteOfPath(req.path) == Route::GetRandomUser) return;
        SendRefusal(res, res.status, WordForHttpStatus(res.status));
    });

    http.set_exception_handler([this](const Request&, Response& res, std::exception_ptr ep) {
        std::string what = "unknown exception";
        try {
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        log_.Write(LogSeverity::Error, "route failed", {{"error", what}});
        SendRefusal(res, 500, status::kError);
    });

    // -- the game's reads ("getUser" is served by the pre-routing step above)
    http.Get(R"(/getRandomUser/([^/]*))", [this](const Request& req, Response& res) {
        auto id = ParseStrictInt(req.matches[1].str(), 1, kIdMax);
        RuleReply r = id ? rules_.RandomEnemy(*id) : Refuse(400, status::kBadRequest);
        tNotes.word = r.status;
        tNotes.detail = r.detail;
        res.status = r.httpStatus;
        if (r.player) {
            res.set_content(ReplyWriter::Player(*r.player), "application/json");
        } else {
            res.set_content("", "text/plain");  // nobody to raid: the game reads an empty reply as "no enemy"
        }
    });

    http.Get("/topten", [this](const Request&, Response& res) { SendEnvelope(res, rules_.TopTen()); });

    const std::string catalogueBody = ReplyWriter::Envelope(rules_.AllAbilities());
    http.Get("/getAllAbilities", [catalogueBody](const Request&, Response& res) {
        tNotes.word = status::kSuccess;
        res.status = 200;
        res.set_content(catalogueBody, "application/json");
    });

    // -- the game's writes
    http.Post("/sendHackerNickname", [this](const Request& req, Response& res) {
        FormReader form(req.params);
        auto nickname = form.Text("nickname");
        if (!form.Ok()) return SendEnvelope(res, BadForm(form));
        SendEnvelope(res, rules_.Register(*nickname));
    });

    http.Post("/hideoutHacked", [this](const Request& req, Response& res) {
        auto token = BearerToken(req);
        if (token.empty()) return SendEnvelope(res, NoToken());
        FormReader form(req.params);
        HideoutRaidReport report;
        report.attackerId = form.Int("attackerId", 1, kIdMax).value_or(0);
        report.defenderId = form.Int("defenderId", 1, kIdMax).value_or(0);
        report.attackerWon = form.Bool("isAttackerWin").value_or(false);
        report.currencyStolen = form.Int("currencyStolen", 0, kIdMax).value_or(0);
        if (!form.Ok()) return SendEnvelope(res, BadForm(form));
        SendEnvelope(res, rules_.HideoutRaid(token, report));
    });

    http.Post("/npcHacked", [this](const Request& req, Response& res) {
        auto token = BearerToken(req);
        if (token.empty()) return SendEnvelope(res, NoToken());
        FormReader form(req.params);
        CorporateRaidReport report;
        report.playerId = form.Int("id", 1, kIdMax).value_or(0);
        report.difficulty = form.Int("difficulty", 0, GameRules::kMaxDifficulty).value_or(0);
        report.currencyStolen = form.Int("currencyStolen", 0, kIdMax).value_or(0);
        report.evidenceCount = form.Int("currentEvidenceCount", 0, kIdMax).value_or(0);
        if (!form.Ok()) return SendEnvelope(res, BadForm(form));
        SendEnvelope(res, rules_.CorporateRaid(token, report));
    });

    http.Post("/purchaseAbility", [this](const Request& req, Response& res) {
        auto token = BearerToken(req);
        if (token.empty()) return SendEnvelope(res, NoToken());
        FormReader form(req.params);
        PurchaseOrder order;
        order.playerId = form.Int("userId", 1, kIdMax).value_or(0);
        order.abilityId = form.Int("abilityId", 0, kIdMax).value_or(0);
        order.abilityLevel = form.Int("abilityLevel", 1, kIdMax).value_or(0);
        if (!form.Ok()) return SendEnvelope(res, BadForm(form));
        SendEnvelope(res, rules_.Purchase(token, order));
    });

    // -- operations
    http.Get("/health", [this](const Request&, Response& res) {
        StoreResult ping = store_.Ping();
        Json body = {{"status", ping.Ok() ? "ok" : "unavailable"},
                     {"database", store_.Kind()},
                     {"schemaVersion", settings_.schemaVersion}};
        if (!ping.Ok()) {
            tNotes.detail = ping.message;  // the database's words go to the log, not to the caller
            log_.Write(LogSeverity::Warn, "health check failed", {{"error", ping.message}});
        }
        SendJson(res, ping.Ok() ? 200 : 503, body);
    });

    http.Get("/metrics", [this](const Request&, Response& res) {
        res.status = 200;
        res.set_header("Cache-Control", "no-store");
        res.set_content(metrics_.Render(), "text/plain; version=0.0.4; charset=utf-8");
    });

    // -- the leaderboard page
    for (const WebAsset& asset : WebAssets()) {
        auto serve = [asset](const Request&, Response& res) {
            res.status = 200;
            res.set_header("X-Content-Type-Options", "nosniff");
            res.set_header("Cache-Control", "no-cache");
            res.set_header("Content-Security-Policy",
                           "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
                           "img-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'");
            res.set_content(std::string(asset.body), std::string(asset.contentType));
        };
        http.Get(std::string(asset.path), serve);
        if (asset.path == "/index.html") http.Get("/", serve);
    }
}

void GameHttpServer::ServeGetUser(std::string_view idText, httplib::Response& res) {
    auto id = ParseStrictInt(idText, 1, kIdMax);
    if (!id) {
        RuleReply r;
        r.httpStatus = 400;
        r.status = status::kBadRequest;
        r.detail = "player id";
        return SendEnvelope(res, r);
    }
    SendEnvelope(res, rules_.GetUser(*id));
}

// ---- serving ------------------------------------------------------------------------------

bool GameHttpServer::Bind(std::string& error) {
    int bound = 0;
    if (!http_->BindWithBacklog(settings_.bind, settings_.port, bound)) {
        error = "cannot listen on " + settings_.bind + ":" + std::to_string(settings_.port) +
                " (address in use, or not an address of this machine)";
        return false;
    }
    port_ = bound;
    return true;
}

bool GameHttpServer::Serve() {
    // Announce first, then look: with Stop() doing the opposite, one of the two always sees
    // the other and a stop request is never lost.
    serving_ = true;
    if (stopRequested_) {
        served_ = true;
        return true;
    }
    bool ok = http_->listen_after_bind();
    served_ = true;
    return ok || stopRequested_;
}

void GameHttpServer::Stop() {
    stopRequested_ = true;
    // The library must be running before stop() means anything: wait for Serve to get there.
    for (int i = 0; i < 2000 && !served_; ++i) {
        if (serving_ && http_->is_running()) {
            http_->stop();
            return;
        }
        if (!serving_) return;  // Serve has not begun: it will see the request and return at once
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace hb
