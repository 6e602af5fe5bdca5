#pragma once
// The command line of hexbreach-server.

#include <optional>
#include <string>

#include "server/ServerLog.h"

namespace hb {

/// One per core.
int DefaultServerThreads();

struct ServerOptions {
    int port = 3030;  ///< 0 picks a free port (see portFile)
    std::string bind = "127.0.0.1";
    std::string db = "sqlite:hexbreach-server.db";
    int threads = DefaultServerThreads();  ///< event-loop threads serving every connection
    int maxConnections = 0;                ///< open connections at once; 0 follows the process's file limit
    int maxConnectionsPerAddress = -1;  ///< from one client address; 0 is no cap, -1 a quarter of the above
    int backlog = 65535;                ///< the listening socket's queue; the kernel caps it at somaxconn
    int requestTimeout = 5;             ///< seconds from a request's first byte to its last
    int idleTimeout = 3;                ///< seconds a keep-alive connection may wait for its next request
    int dbConnections = 16;             ///< PostgreSQL connections per process
    LogSeverity logLevel = LogSeverity::Info;
    std::string contentDir;  ///< empty: the installed content, else the source tree's
    int rateLimit = 50;      ///< requests per second per client address; 0 is off
    std::string portFile;    ///< when set, the bound port is written there once listening
    std::string webDir;      ///< the game's web build to serve at "/"; empty: the installed one, if any
    bool noWeb = false;      ///< serve no web build, only the leaderboard page at "/"
    std::string identity;    ///< when set, /health repeats it (the program that started this server knows it)
    /// Milliseconds a kept getUser reply may be served at most; 0 keeps none, -1 (the default)
    /// is until its player is written on SQLite and 1000 on PostgreSQL.
    int replyCacheMs = -1;
    /// The secret the network of the day is derived from (also HEXBREACH_DAILY_SECRET);
    /// empty: no daily network.
    std::string dailySecret;
    /// A file whose first line is that secret (kept off the command line, which every user of
    /// the machine can read); used when dailySecret is not given.
    std::string dailySecretFile;
    /// Raid reports without a ticket paid on the client's word (off: refused).
    bool acceptUnverifiedReports = false;
    /// Verified raids paid whatever their pace (test bots).
    bool noRaidPace = false;
};

struct ParsedOptions {
    std::optional<ServerOptions> options;  ///< nullopt with `help` or `error`
    bool help = false;
    bool version = false;  ///< --version: print the release and exit
    std::string error;
};

ParsedOptions ParseServerOptions(int argc, const char* const* argv);
std::string ServerUsage();

}  // namespace hb
