#pragma once
// The HTTP face of the server: the game's eight routes, the leaderboard page, /health and
// /metrics, with the rate limit, body limit, request log and metrics around every request.
// It puts together the connections (ConnectionManager), the router (RequestRouter), the
// route table (RouteTable) with its handlers (RouteHandlers) and the metrics.

#include <string>

#include "server/ConnectionManager.h"
#include "server/HttpSettings.h"
#include "server/Metrics.h"
#include "server/PlayerReplyCache.h"
#include "server/RequestRouter.h"
#include "server/RouteHandlers.h"

namespace hb {

class WebSite;

class GameRules;
class Store;
class ServerLog;

class GameHttpServer {
public:
    /// All three, and `site` (the game's web build, served at "/") when there is one, must
    /// outlive the server.
    GameHttpServer(GameRules& rules, Store& store, const ServerLog& log, HttpSettings settings,
                   const WebSite* site = nullptr);
    ~GameHttpServer();
    GameHttpServer(const GameHttpServer&) = delete;
    GameHttpServer& operator=(const GameHttpServer&) = delete;

    /// Takes the address; false and `error` when it cannot. Call once, before Serve.
    bool Bind(std::string& error) { return connections_.Bind(error); }
    /// The bound port (after Bind).
    int Port() const { return connections_.Port(); }
    /// Answers requests until Stop(); false when serving could not start.
    bool Serve() { return connections_.Serve(); }
    /// From any thread, even before Serve: no new connections are taken, idle ones close,
    /// the requests in flight are answered, the rest close within the shutdown grace, then
    /// Serve returns.
    void Stop() { connections_.Stop(); }

    /// Threads and open-connection cap actually in use (after the constructor).
    int Threads() const { return connections_.Threads(); }
    int MaxConnections() const { return connections_.MaxConnections(); }
    int MaxConnectionsPerAddress() const { return connections_.MaxConnectionsPerAddress(); }

private:
    // In the order they are built; the connections go first, their threads joined, before
    // what they call.
    HttpSettings settings_;
    Store& store_;
    Metrics metrics_;
    PlayerReplyCache replyCache_;
    RouteHandlers handlers_;
    RequestRouter router_;
    ConnectionManager connections_;
};

}  // namespace hb
