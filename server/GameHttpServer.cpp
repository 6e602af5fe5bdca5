#include "server/GameHttpServer.h"

// Asio 1.74's coroutine support uses std::exchange without including <utility>.
#include <utility>

// Asio 1.74 looks for clang's coroutines in <experimental/coroutine>, which libstdc++ does not
// have; clang 14 supports the standard ones.
#if defined(__clang__) && defined(__cpp_impl_coroutine) && !defined(BOOST_ASIO_HAS_CO_AWAIT)
#define BOOST_ASIO_HAS_CO_AWAIT 1
#define BOOST_ASIO_HAS_STD_COROUTINE 1
#endif

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <charconv>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "server/FormReader.h"
#include "server/GameRules.h"
#include "server/PlayerToken.h"
#include "server/RateLimiter.h"
#include "server/ReplyWriter.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/WebAssets.h"

// Sections: requests and replies · routes · connections · serving.

namespace hb {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// ---- requests and replies -----------------------------------------------------------------

constexpr size_t kMaxLoggedPath = 160;
constexpr int kIdMax = INT_MAX;
constexpr std::string_view kPageSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; img-src 'self'; "
    "base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

using Request = http::request<http::string_body>;

/// What one request is, once read: the path decoded, the query string apart.
struct Incoming {
    const Request* message = nullptr;
    std::string_view method;
    std::string path;
    std::string_view query;
    bool head = false;
    const std::string* remote = nullptr;
    Clock::time_point start{};
};

/// What the reply says. Header values are the server's own constant texts.
struct Reply {
    int code = 200;
    std::string_view contentType;
    std::string body;
    std::vector<std::pair<std::string_view, std::string_view>> headers;
    bool close = false;  ///< the connection ends after this reply
    // For the request log: the status word and, for refusals, why.
    std::string_view word;
    std::string detail;
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

bool LessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) < lower(y);
    });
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
        case 431:
            return status::kPayloadTooLarge;
        case 429:
            return status::kRateLimited;
        case 503:
            return status::kUnavailable;
        default:
            return status::kError;
    }
}

void SetEnvelope(Reply& reply, const RuleReply& r) {
    reply.code = r.httpStatus;
    reply.word = r.status;
    reply.detail = r.detail;
    reply.contentType = "application/json";
    reply.body = ReplyWriter::Envelope(r);
}

Reply Envelope(const RuleReply& r) {
    Reply reply;
    SetEnvelope(reply, r);
    return reply;
}

/// A refusal that no rule made (rate limit, limits, unknown route, a fault).
Reply Refusal(int code, std::string_view detail = {}) {
    Reply reply = Envelope(Refuse(code, WordForHttpStatus(code), std::string(detail)));
    return reply;
}

/// The reply's bytes up to the body, in one piece: status line, then the headers in
/// alphabetical order (what the game's server has always sent).
std::string Head(const Reply& reply, bool keepAlive, bool headRequest, int keepAliveSeconds) {
    std::vector<std::pair<std::string_view, std::string_view>> headers = reply.headers;
    char length[24];
    auto [lengthEnd, ec] = std::to_chars(length, length + sizeof length, reply.body.size());
    headers.emplace_back("Content-Length", std::string_view(length, static_cast<size_t>(lengthEnd - length)));
    if (!reply.contentType.empty()) headers.emplace_back("Content-Type", reply.contentType);
    if (headRequest) headers.emplace_back("Accept-Ranges", "bytes");
    std::string keepAliveValue;
    if (keepAlive) {
        keepAliveValue = "timeout=" + std::to_string(keepAliveSeconds) + ", max=100000";
        headers.emplace_back("Keep-Alive", keepAliveValue);
    } else {
        headers.emplace_back("Connection", "close");
    }
    std::stable_sort(headers.begin(), headers.end(),
                     [](const auto& a, const auto& b) { return LessNoCase(a.first, b.first); });

    std::string out;
    out.reserve(256);
    out += "HTTP/1.1 ";
    out += std::to_string(reply.code);
    out += ' ';
    beast::string_view reason = http::obsolete_reason(static_cast<http::status>(reply.code));
    out.append(reason.data(), reason.size());
    out += "\r\n";
    for (const auto& [name, value] : headers) {
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    }
    out += "\r\n";
    return out;
}

std::string_view BearerToken(const Request& req) {
    auto it = req.find(http::field::authorization);
    if (it == req.end()) return {};
    beast::string_view value = it->value();
    return PlayerToken::FromAuthorizationHeader(std::string_view(value.data(), value.size()));
}

}  // namespace

// ---- the server ---------------------------------------------------------------------------

namespace {

size_t StoreThreads(const HttpSettings& settings, size_t loops) {
    return settings.storeThreads > 0 ? static_cast<size_t>(settings.storeThreads) : std::max<size_t>(16, 2 * loops);
}

std::vector<std::unique_ptr<asio::io_context>> MakeLoops(int threads) {
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::unique_ptr<asio::io_context>> loops;
    for (int i = 0; i < threads; ++i) loops.push_back(std::make_unique<asio::io_context>(1));
    return loops;
}

}  // namespace

class GameHttpServer::Impl {
public:
    Impl(GameRules& rules, Store& store, const ServerLog& log, HttpSettings settings, Metrics& metrics);

    bool Bind(std::string& error, int& port);
    bool Serve();
    void Stop();

    int threads = 1;
    int maxConnections = 1;

private:
    enum class State { Idle, Reading, Busy, Closing };
    struct Connection {
        explicit Connection(tcp::socket socket) : stream(std::move(socket)) {}
        beast::tcp_stream stream;
        std::string remote;
        // Changed by the connection's own session, except Idle/Reading -> Closing by whoever
        // closes it; read by the cap and the shutdown.
        std::atomic<State> state{State::Idle};
        std::atomic<Clock::rep> since{0};  ///< when it became idle, or began reading its request
        std::list<std::shared_ptr<Connection>>::iterator where;  ///< guarded by the connection lock
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    asio::awaitable<void> AcceptLoop();
    /// A connection's life: its requests, then its end, whatever happened.
    asio::awaitable<void> Session(ConnectionPtr c);
    asio::awaitable<void> Converse(ConnectionPtr c);
    /// Writes the reply, then counts and logs the request.
    asio::awaitable<bool> Send(Connection& c, const Incoming& in, Reply& reply, bool keepAlive);
    /// After a refusal whose request was not read: let the client see the reply before the
    /// connection goes (closing with unread input would reset it), without reading much.
    asio::awaitable<void> LingeringClose(Connection& c);

    Reply Handle(const Incoming& in);
    /// Requests whose rule writes to the store: the game's POSTs and the random enemy.
    static bool Writes(const Incoming& in);
    Reply HandleGet(const Incoming& in, Route route);
    Reply HandlePost(const Incoming& in, Route route);
    Reply ServeGetUser(std::string_view idText);

    // Connection bookkeeping. The list changes under mutex_ when a connection comes or
    // goes; a request only touches its own connection's atomics.
    bool Admit(const ConnectionPtr& c);
    void Forget(const ConnectionPtr& c);
    /// Marks `c` idle; false when the server is stopping or closing it, and it should end.
    bool BecomeIdle(Connection& c);
    /// Marks `c` busy with a request; false when it is being closed.
    bool BecomeActive(Connection& c, State state);
    /// Makes room at the cap: closes the connection that has been idle longest or, with none
    /// idle, the one whose request has been arriving longest (a slow client holding a place);
    /// false when every connection is busy being answered. Needs mutex_.
    bool CloseOldestIdleLocked();
    /// Closes `c` if it is in state `from`.
    static bool CloseIf(const ConnectionPtr& c, State from);
    static void CloseSoon(const ConnectionPtr& c);
    asio::io_context& NextLoop();

    void Record(const Incoming& in, const Reply& reply);

    GameRules& rules_;
    Store& store_;
    const ServerLog& log_;
    HttpSettings settings_;
    Metrics& metrics_;
    RateLimiter limiter_;
    std::string catalogueBody_;

    // One event loop per thread, as nginx has one per worker: a connection stays on the loop
    // that accepted it, and loops share nothing but the connection list.
    std::vector<std::unique_ptr<asio::io_context>> loops_;
    size_t nextLoop_ = 0;  ///< used by the accept loop only
    tcp::acceptor acceptor_;
    /// Threads that run the rules that write; declared after the loops so that it is joined
    /// (and its work done) before the loops and the sessions waiting on it go.
    asio::thread_pool writers_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::list<ConnectionPtr> connections_;
    size_t open_ = 0;
    std::atomic<bool> stopping_{false};
};

GameHttpServer::Impl::Impl(GameRules& rules, Store& store, const ServerLog& log, HttpSettings settings,
                           Metrics& metrics)
    : rules_(rules),
      store_(store),
      log_(log),
      settings_(std::move(settings)),
      metrics_(metrics),
      limiter_(settings_.rateLimit),
      catalogueBody_(ReplyWriter::Envelope(rules.AllAbilities())),
      loops_(MakeLoops(settings_.threads)),
      acceptor_(*loops_.front()),
      writers_(StoreThreads(settings_, loops_.size())) {
    threads = static_cast<int>(loops_.size());
    maxConnections = settings_.maxConnections;
    if (maxConnections <= 0) {
        // Leave room for the log, the listening socket and the database: an SQLite connection
        // per thread holds its file, its WAL and its shared memory; PostgreSQL, a socket each.
        rlimit limit{};
        long files = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                         ? static_cast<long>(limit.rlim_cur)
                         : 1024;
        long reserve = 64 + 4 * static_cast<long>(loops_.size() + StoreThreads(settings_, loops_.size()));
        maxConnections = static_cast<int>(std::clamp(files - reserve, 16L, 1'000'000L));
    }
}

// ---- routes -------------------------------------------------------------------------------

Reply GameHttpServer::Impl::ServeGetUser(std::string_view idText) {
    auto id = ParseStrictInt(idText, 1, kIdMax);
    if (!id) return Envelope(Refuse(400, status::kBadRequest, "player id"));
    return Envelope(rules_.GetUser(*id));
}

Reply GameHttpServer::Impl::HandleGet(const Incoming& in, Route route) {
    const std::string& path = in.path;
    switch (route) {
        case Route::GetUser:
            // "/getUser" without an id is no route at all.
            if (path.size() < sizeof("/getUser/") - 1) return Refusal(404);
            return ServeGetUser(std::string_view(path).substr(sizeof("/getUser/") - 1));
        case Route::GetRandomUser: {
            std::string_view rest = std::string_view(path).substr(std::min(path.size(), sizeof("/getRandomUser")));
            Reply reply;
            if (path.size() < sizeof("/getRandomUser/") - 1 || rest.find('/') != std::string_view::npos) {
                reply.code = 404;  // no such route; this route's refusals carry no envelope
                return reply;
            }
            auto id = ParseStrictInt(rest, 1, kIdMax);
            RuleReply r = id ? rules_.RandomEnemy(*id) : Refuse(400, status::kBadRequest);
            reply.code = r.httpStatus;
            reply.word = r.status;
            reply.detail = r.detail;
            if (r.player) {
                reply.contentType = "application/json";
                reply.body = ReplyWriter::Player(*r.player);
            } else {
                reply.contentType = "text/plain";  // nobody to raid: the game reads an empty reply as "no enemy"
            }
            return reply;
        }
        case Route::TopTen:
            return Envelope(rules_.TopTen());
        case Route::GetAllAbilities: {
            Reply reply;
            reply.word = status::kSuccess;
            reply.contentType = "application/json";
            reply.body = catalogueBody_;
            return reply;
        }
        case Route::Health: {
            StoreResult ping = store_.Ping();
            Json body = {{"status", ping.Ok() ? "ok" : "unavailable"},
                         {"database", store_.Kind()},
                         {"schemaVersion", settings_.schemaVersion}};
            Reply reply;
            if (!ping.Ok()) {
                reply.detail = ping.message;  // the database's words go to the log, not to the caller
                log_.Write(LogSeverity::Warn, "health check failed", {{"error", ping.message}});
            }
            reply.code = ping.Ok() ? 200 : 503;
            reply.headers.emplace_back("Cache-Control", "no-store");
            reply.contentType = "application/json";
            reply.body = DumpJson(body, false);
            return reply;
        }
        case Route::Metrics: {
            Reply reply;
            reply.headers.emplace_back("Cache-Control", "no-store");
            reply.contentType = "text/plain; version=0.0.4; charset=utf-8";
            reply.body = metrics_.Render();
            return reply;
        }
        case Route::Page:
            for (const WebAsset& asset : WebAssets()) {
                if (asset.path != path && !(path == "/" && asset.path == "/index.html")) continue;
                Reply reply;
                reply.headers = {{"X-Content-Type-Options", "nosniff"},
                                 {"Cache-Control", "no-cache"},
                                 {"Content-Security-Policy", kPageSecurityPolicy}};
                reply.contentType = asset.contentType;
                reply.body = std::string(asset.body);
                return reply;
            }
            return Refusal(404);
        default:
            return Refusal(404);
    }
}

Reply GameHttpServer::Impl::HandlePost(const Incoming& in, Route route) {
    if (route != Route::SendHackerNickname && route != Route::HideoutHacked && route != Route::NpcHacked &&
        route != Route::PurchaseAbility)
        return Refusal(404);
    // The game sends its fields in the body only; a query string would be a second source
    // of the same fields.
    if (!in.query.empty()) return Envelope(Refuse(400, status::kBadRequest, "fields in the query string"));
    const Request& req = *in.message;
    FormReader::Fields fields;
    auto type = req.find(http::field::content_type);
    if (type != req.end()) {
        beast::string_view t = type->value();
        if (StartsWithNoCase(std::string_view(t.data(), t.size()), "application/x-www-form-urlencoded"))
            ParseFormFields(req.body(), fields);
    }
    FormReader form(fields);
    auto badForm = [&] { return Envelope(Refuse(400, status::kBadRequest, form.Problem())); };
    auto noToken = [] { return Envelope(Refuse(401, status::kUnauthorized, "no bearer token")); };

    if (route == Route::SendHackerNickname) {
        auto nickname = form.Text("nickname");
        if (!form.Ok()) return badForm();
        return Envelope(rules_.Register(*nickname));
    }
    auto token = BearerToken(req);
    if (token.empty()) return noToken();
    if (route == Route::HideoutHacked) {
        HideoutRaidReport report;
        report.attackerId = form.Int("attackerId", 1, kIdMax).value_or(0);
        report.defenderId = form.Int("defenderId", 1, kIdMax).value_or(0);
        report.attackerWon = form.Bool("isAttackerWin").value_or(false);
        report.currencyStolen = form.Int("currencyStolen", 0, kIdMax).value_or(0);
        if (!form.Ok()) return badForm();
        return Envelope(rules_.HideoutRaid(token, report));
    }
    if (route == Route::NpcHacked) {
        CorporateRaidReport report;
        report.playerId = form.Int("id", 1, kIdMax).value_or(0);
        report.difficulty = form.Int("difficulty", 0, GameRules::kMaxDifficulty).value_or(0);
        report.currencyStolen = form.Int("currencyStolen", 0, kIdMax).value_or(0);
        report.evidenceCount = form.Int("currentEvidenceCount", 0, kIdMax).value_or(0);
        if (!form.Ok()) return badForm();
        return Envelope(rules_.CorporateRaid(token, report));
    }
    PurchaseOrder order;
    order.playerId = form.Int("userId", 1, kIdMax).value_or(0);
    order.abilityId = form.Int("abilityId", 0, kIdMax).value_or(0);
    order.abilityLevel = form.Int("abilityLevel", 1, kIdMax).value_or(0);
    if (!form.Ok()) return badForm();
    return Envelope(rules_.Purchase(token, order));
}

bool GameHttpServer::Impl::Writes(const Incoming& in) {
    if (in.method == "POST") return true;
    return std::string_view(in.path).starts_with("/getRandomUser/");
}

Reply GameHttpServer::Impl::Handle(const Incoming& in) {
    Route route = RouteOfPath(in.path);
    bool probe = route == Route::Health || route == Route::Metrics;
    if (!probe && !limiter_.Allow(*in.remote, in.start)) {
        Reply reply = Refusal(429);
        reply.headers.emplace_back("Retry-After", "1");
        return reply;
    }
    try {
        if (in.method == "GET" || in.head) return HandleGet(in, route);
        if (in.method == "POST") return HandlePost(in, route);
        return Refusal(404);
    } catch (const std::exception& e) {
        log_.Write(LogSeverity::Error, "route failed", {{"error", e.what()}});
    } catch (...) {
        log_.Write(LogSeverity::Error, "route failed", {{"error", "unknown exception"}});
    }
    return Refusal(500);
}

void GameHttpServer::Impl::Record(const Incoming& in, const Reply& reply) {
    double seconds = std::chrono::duration<double>(Clock::now() - in.start).count();
    Route route = RouteOfPath(in.path);
    metrics_.Record(route, reply.code, seconds);
    if (!log_.Enabled(LogSeverity::Info)) return;
    Json fields = {{"method", std::string(in.method)},
                   {"route", RouteName(route)},
                   {"path", in.path.substr(0, kMaxLoggedPath)},
                   {"code", reply.code},
                   {"ms", std::round(seconds * 1e6) / 1e3},
                   {"remote", *in.remote}};
    if (!reply.word.empty()) fields["status"] = reply.word;
    if (!reply.detail.empty()) fields["detail"] = reply.detail;
    log_.Write(LogSeverity::Info, "request", fields);
}

// ---- connections --------------------------------------------------------------------------

bool GameHttpServer::Impl::CloseIf(const ConnectionPtr& c, State from) {
    if (!c->state.compare_exchange_strong(from, State::Closing)) return false;
    CloseSoon(c);
    return true;
}

bool GameHttpServer::Impl::CloseOldestIdleLocked() {
    // Only at the cap: a scan of every connection is cheap next to refusing a player.
    for (State which : {State::Idle, State::Reading}) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            ConnectionPtr oldest;
            Clock::rep since = 0;
            for (auto& c : connections_) {
                if (c->state.load() != which) continue;
                Clock::rep t = c->since.load();
                if (!oldest || t < since) {
                    oldest = c;
                    since = t;
                }
            }
            if (!oldest) break;
            if (CloseIf(oldest, which)) return true;  // else it moved on meanwhile: look again
        }
    }
    return false;
}

void GameHttpServer::Impl::CloseSoon(const ConnectionPtr& c) {
    // The connection's own loop runs the close, never beside its session's work.
    asio::post(c->stream.get_executor(), [c] {
        beast::error_code ignored;
        c->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
        c->stream.close();
    });
}

bool GameHttpServer::Impl::Admit(const ConnectionPtr& c) {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    // Closing connections still hold their sockets until their sessions notice.
    if (open_ >= static_cast<size_t>(maxConnections) && !CloseOldestIdleLocked()) return false;
    c->since = Clock::now().time_since_epoch().count();
    connections_.push_back(c);
    c->where = std::prev(connections_.end());
    ++open_;
    return true;
}

void GameHttpServer::Impl::Forget(const ConnectionPtr& c) {
    std::lock_guard lock(mutex_);
    connections_.erase(c->where);
    --open_;
    if (stopping_ && open_ == 0) changed_.notify_all();
}

bool GameHttpServer::Impl::BecomeIdle(Connection& c) {
    if (stopping_) return false;
    c.since.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    State was = c.state.load();
    while (was != State::Closing) {
        if (c.state.compare_exchange_weak(was, State::Idle)) return !stopping_;
    }
    return false;
}

bool GameHttpServer::Impl::BecomeActive(Connection& c, State state) {
    if (state == State::Reading) c.since.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    State was = c.state.load();
    while (was != State::Closing) {
        if (c.state.compare_exchange_weak(was, state)) return true;
    }
    return false;
}

asio::io_context& GameHttpServer::Impl::NextLoop() {
    asio::io_context& loop = *loops_[nextLoop_];
    nextLoop_ = (nextLoop_ + 1) % loops_.size();
    return loop;
}

asio::awaitable<void> GameHttpServer::Impl::LingeringClose(Connection& c) {
    beast::error_code ec;
    c.stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    c.stream.expires_after(std::chrono::milliseconds(500));
    std::array<char, 4096> sink{};
    size_t drained = 0;
    while (!ec && drained < 256 * 1024) {
        drained += co_await c.stream.async_read_some(asio::buffer(sink), asio::redirect_error(asio::use_awaitable, ec));
    }
}

asio::awaitable<bool> GameHttpServer::Impl::Send(Connection& c, const Incoming& in, Reply& reply, bool keepAlive) {
    std::string head = Head(reply, keepAlive, in.head,
                            static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(settings_.idleTimeout).count()));
    std::array<asio::const_buffer, 2> buffers = {asio::buffer(head), asio::buffer(reply.body)};
    if (in.head) buffers[1] = asio::const_buffer();
    beast::error_code ec;
    c.stream.expires_after(settings_.writeTimeout);
    co_await asio::async_write(c.stream, buffers, asio::redirect_error(asio::use_awaitable, ec));
    Record(in, reply);
    co_return !ec;
}

asio::awaitable<void> GameHttpServer::Impl::Session(ConnectionPtr c) {
    try {
        co_await Converse(c);
    } catch (const std::exception& e) {
        log_.Write(LogSeverity::Error, "connection failed", {{"error", e.what()}, {"remote", c->remote}});
    } catch (...) {
        log_.Write(LogSeverity::Error, "connection failed", {{"remote", c->remote}});
    }
    beast::error_code ignored;
    c->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    c->stream.close();
    Forget(c);
}

asio::awaitable<void> GameHttpServer::Impl::Converse(ConnectionPtr c) {
    // Room for one request's headers and body, and a little of a pipelined next one.
    beast::flat_buffer buffer(settings_.maxHeaderBytes + settings_.maxBodyBytes + 4096);
    beast::error_code ec;
    auto token = asio::redirect_error(asio::use_awaitable, ec);
    for (;;) {
        // Quiet time before a request: the idle deadline. The request's own deadline starts
        // with its first byte.
        if (buffer.size() == 0) {
            if (!BecomeIdle(*c)) break;
            c->stream.expires_after(settings_.idleTimeout);
            size_t n = co_await c->stream.async_read_some(buffer.prepare(4096), token);
            if (ec) break;
            buffer.commit(n);
        }
        if (!BecomeActive(*c, State::Reading)) break;
        Incoming in;
        in.remote = &c->remote;
        in.start = Clock::now();
        c->stream.expires_after(settings_.requestTimeout);

        http::request_parser<http::string_body> parser;
        parser.header_limit(static_cast<std::uint32_t>(settings_.maxHeaderBytes));
        parser.body_limit(settings_.maxBodyBytes);
        co_await http::async_read_header(c->stream, buffer, parser, token);

        std::optional<Reply> refusal;
        if (ec == http::error::header_limit) {
            refusal = Refusal(431, "headers too large");
        } else if (ec == http::error::body_limit) {
            refusal = Refusal(413, "body too large");
        } else if (ec == beast::error::timeout || ec == http::error::end_of_stream ||
                   ec == http::error::partial_message || ec == asio::error::eof ||
                   ec == asio::error::operation_aborted || ec == asio::error::connection_reset) {
            break;  // a client that stopped sending, or went: nothing to answer
        } else if (ec) {
            refusal = Refusal(400, "malformed request");
        } else {
            const auto& header = parser.get();
            beast::string_view target = header.target();
            std::string_view whole(target.data(), target.size());
            size_t mark = whole.find('?');
            in.path = PercentDecode(whole.substr(0, mark), false);
            if (mark != std::string_view::npos) in.query = whole.substr(mark + 1);
            beast::string_view method = header.method_string();
            in.method = std::string_view(method.data(), method.size());
            in.head = header.method() == http::verb::head;
            if (std::distance(header.begin(), header.end()) > settings_.maxHeaderCount) {
                refusal = Refusal(431, "too many headers");
            } else if (parser.content_length() && *parser.content_length() > settings_.maxBodyBytes) {
                refusal = Refusal(413, "body too large");
            }
        }
        if (refusal) {
            // The rest of this request is never read: the connection ends with the refusal.
            BecomeActive(*c, State::Busy);
            co_await Send(*c, in, *refusal, false);
            co_await LingeringClose(*c);
            break;
        }

        if (!parser.is_done()) {
            auto expect = parser.get().find(http::field::expect);
            if (expect != parser.get().end() && beast::iequals(expect->value(), "100-continue")) {
                static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                co_await asio::async_write(c->stream, asio::buffer(kContinue), token);
                if (ec) break;
            }
            co_await http::async_read(c->stream, buffer, parser, token);
            if (ec == http::error::body_limit) {
                Reply tooLarge = Refusal(413, "body too large");
                BecomeActive(*c, State::Busy);
                co_await Send(*c, in, tooLarge, false);
                co_await LingeringClose(*c);
                break;
            }
            if (ec == beast::error::timeout || ec == asio::error::operation_aborted) break;
            if (ec) {
                Reply bad = Refusal(400, "malformed body");
                co_await Send(*c, in, bad, false);
                break;
            }
        }

        bool closing = !BecomeActive(*c, State::Busy);
        Request request = parser.release();
        in.message = &request;
        Reply reply;
        if (Writes(in)) {
            // A write may wait on the database (its lock, an fsync, the network): it waits
            // on a store thread, never on the loop that serves this connection's neighbours.
            reply = co_await asio::co_spawn(
                writers_, [this, &in]() -> asio::awaitable<Reply> { co_return Handle(in); }, asio::use_awaitable);
        } else {
            reply = Handle(in);
        }
        bool keepAlive = request.keep_alive() && !reply.close && !closing && !stopping_;
        bool sent = co_await Send(*c, in, reply, keepAlive);
        if (!sent || !keepAlive) break;
    }
}

asio::awaitable<void> GameHttpServer::Impl::AcceptLoop() {
    beast::error_code ec;
    asio::steady_timer pause(acceptor_.get_executor());
    for (;;) {
        tcp::socket socket =
            co_await acceptor_.async_accept(NextLoop(), asio::redirect_error(asio::use_awaitable, ec));
        if (ec) {
            if (!acceptor_.is_open() || ec == asio::error::operation_aborted) co_return;
            // Out of file descriptors: make room by closing the longest-idle connection, and
            // give the kernel a moment rather than spinning on the error.
            {
                std::lock_guard lock(mutex_);
                if (stopping_) co_return;
                CloseOldestIdleLocked();
            }
            pause.expires_after(std::chrono::milliseconds(20));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        beast::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        auto remote = socket.remote_endpoint(ignored);
        auto c = std::make_shared<Connection>(std::move(socket));
        c->remote = remote.address().to_string(ignored);
        if (!Admit(c)) {
            c->stream.socket().close(ignored);  // at the cap with nobody idle: refused
            continue;
        }
        asio::co_spawn(c->stream.get_executor(), Session(c), asio::detached);
    }
}

// ---- serving ------------------------------------------------------------------------------

bool GameHttpServer::Impl::Bind(std::string& error, int& port) {
    beast::error_code ec;
    tcp::resolver resolver(*loops_.front());
    auto results = resolver.resolve(settings_.bind, std::to_string(settings_.port),
                                    tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (!ec && results.begin() != results.end()) {
        tcp::endpoint endpoint = results.begin()->endpoint();
        acceptor_.open(endpoint.protocol(), ec);
        // SO_REUSEADDR only: SO_REUSEPORT would let a second server on the same port start
        // silently and steal half the traffic.
        if (!ec) acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec) acceptor_.bind(endpoint, ec);
        if (!ec) acceptor_.listen(1024, ec);
        if (!ec) port = acceptor_.local_endpoint(ec).port();
    }
    if (ec || results.begin() == results.end()) {
        error = "cannot listen on " + settings_.bind + ":" + std::to_string(settings_.port) +
                " (address in use, or not an address of this machine)";
        beast::error_code ignored;
        acceptor_.close(ignored);
        return false;
    }
    return true;
}

bool GameHttpServer::Impl::Serve() {
    if (stopping_) return true;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
    for (auto& loop : loops_) work.push_back(asio::make_work_guard(*loop));
    asio::co_spawn(acceptor_.get_executor(), AcceptLoop(), asio::detached);
    std::vector<std::thread> loops;
    for (auto& loop : loops_) loops.emplace_back([&loop] { loop->run(); });

    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_.load(); });
    // Stop taking connections; idle ones close now; requests being read get a short grace
    // to arrive whole; requests being answered finish. Whatever is left at the end of the
    // grace is cut.
    asio::post(acceptor_.get_executor(), [this] {
        beast::error_code ignored;
        acceptor_.close(ignored);
    });
    auto closeAll = [this](State which) {
        for (auto& c : connections_) CloseIf(c, which);
    };
    const auto graceEnds = Clock::now() + settings_.shutdownGrace;
    closeAll(State::Idle);
    changed_.wait_for(lock, settings_.shutdownGrace / 2, [this] { return open_ == 0; });
    closeAll(State::Reading);
    changed_.wait_until(lock, graceEnds, [this] { return open_ == 0; });
    lock.unlock();
    work.clear();
    for (auto& loop : loops_) loop->stop();
    for (auto& t : loops) t.join();
    writers_.join();
    return true;
}

void GameHttpServer::Impl::Stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
}

GameHttpServer::GameHttpServer(GameRules& rules, Store& store, const ServerLog& log, HttpSettings settings)
    : impl_(std::make_unique<Impl>(rules, store, log, std::move(settings), metrics_)) {}

GameHttpServer::~GameHttpServer() = default;

bool GameHttpServer::Bind(std::string& error) {
    return impl_->Bind(error, port_);
}

bool GameHttpServer::Serve() {
    return impl_->Serve();
}

void GameHttpServer::Stop() {
    impl_->Stop();
}

int GameHttpServer::Threads() const {
    return impl_->threads;
}

int GameHttpServer::MaxConnections() const {
    return impl_->maxConnections;
}

}  // namespace hb
