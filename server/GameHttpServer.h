#pragma once
// The HTTP face of the server: the game's eight routes, the leaderboard page, /health and
// /metrics, with the rate limit, body limit, request log and metrics around every request.
// Routes only read the form and the token, call GameRules and write the reply.
//
// Connections are served by an event loop on a few threads (Boost.Beast over Boost.Asio):
// a connection costs memory, never a thread, so slow or idle clients cannot shut others
// out. Every connection has a deadline for each whole request and for the quiet time
// between keep-alive requests; headers and bodies are bounded and refused before they are
// read; past the cap on open connections the oldest idle ones are closed first.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "server/Metrics.h"

namespace hb {

class GameRules;
class Store;
class ServerLog;

struct HttpSettings {
    std::string bind = "127.0.0.1";
    int port = 3030;  ///< 0 picks a free port
    int threads = 0;  ///< event-loop threads; 0 is one per core
    int rateLimit = 50;          ///< requests per second per address; 0 is off
    size_t maxBodyBytes = 8192;  ///< larger bodies are answered 413, unread
    size_t maxHeaderBytes = 16384;  ///< request line and headers together; beyond: 431
    int maxHeaderCount = 100;       ///< header lines; beyond: 431
    int maxConnections = 0;         ///< open connections; 0 follows the process's file limit
    int storeThreads = 0;           ///< threads for requests that write; 0 is 16, or twice the loops when more
    std::chrono::milliseconds requestTimeout{5000};  ///< from a request's first byte to its last
    std::chrono::milliseconds idleTimeout{3000};     ///< between keep-alive requests
    std::chrono::milliseconds writeTimeout{5000};    ///< for a reply to be taken by the client
    std::chrono::milliseconds shutdownGrace{2500};   ///< Stop() closes what is still open after this
    int schemaVersion = 0;  ///< shown by /health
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
    /// From any thread, even before Serve: no new connections are taken, idle ones close,
    /// the requests in flight are answered, the rest close within the shutdown grace, then
    /// Serve returns.
    void Stop();

    /// Threads and open-connection cap actually in use (after the constructor).
    int Threads() const;
    int MaxConnections() const;

    Metrics& RequestMetrics() { return metrics_; }

private:
    class Impl;
    Metrics metrics_;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace hb
