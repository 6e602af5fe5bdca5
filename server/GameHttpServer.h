#pragma once
// The HTTP face of the server: the game's eight routes, the leaderboard page, /health and
// /metrics, with the rate limit, body limit, request log and metrics around every request.
// Routes only read the form and the token, call GameRules and write the reply.

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "server/Metrics.h"

namespace httplib {
struct Response;
}

namespace hb {

class GameRules;
class Store;
class ServerLog;
class RateLimiter;

struct HttpSettings {
    std::string bind = "127.0.0.1";
    int port = 3030;  ///< 0 picks a free port
    int threads = 64;
    int rateLimit = 50;          ///< requests per second per address; 0 is off
    size_t maxBodyBytes = 8192;  ///< larger bodies are answered 413
    int schemaVersion = 0;       ///< shown by /health
};

class GameHttpServer {
public:
    /// All three must outlive the server.
    GameHttpServer(GameRules& rules, Store& store, const ServerLog& log, HttpSettings settings);
    ~GameHttpServer();
    GameHttpServer(const GameHttpServer&) = delete;
    GameHttpServer& operator=(const GameHttpServer&) = delete;

    /// Takes the address; false and `error` when it cannot. Call once, before Serve.
    bool Bind(std::string& error);
    /// The bound port (after Bind).
    int Port() const { return port_; }
    /// Answers requests until Stop(); false when serving could not start.
    bool Serve();
    /// From any thread, even before Serve: no new connections are taken, the requests in
    /// flight are answered, then Serve returns.
    void Stop();

    Metrics& RequestMetrics() { return metrics_; }

private:
    class Listener;
    void AddRoutes();
    void ServeGetUser(std::string_view idText, httplib::Response& res);

    GameRules& rules_;
    Store& store_;
    const ServerLog& log_;
    HttpSettings settings_;
    Metrics metrics_;
    std::unique_ptr<RateLimiter> limiter_;
    std::unique_ptr<Listener> http_;
    int port_ = 0;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> serving_{false};
    std::atomic<bool> served_{false};
};

}  // namespace hb
