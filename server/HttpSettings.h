#pragma once
// How the server listens and how much it lets a client send: the numbers the command line
// sets, shared by the connections and the routes.

#include <chrono>
#include <cstddef>
#include <string>

namespace hb {

class DailyNetwork;
class RaidTickets;

struct HttpSettings {
    std::string bind = "127.0.0.1";
    int port = 3030;             ///< 0 picks a free port
    int threads = 0;             ///< event-loop threads; 0 is one per core
    int rateLimit = 50;          ///< requests per second per address; 0 is off
    size_t maxBodyBytes = 8192;  ///< larger bodies are answered 413, unread
    /// The bound of a route that takes a large body (a run record of a few hundred inputs: the network of the
    /// day, a raid report).
    size_t maxLargeBodyBytes = 65536;
    size_t maxHeaderBytes = 16384;  ///< request line and headers together; beyond: 431
    int maxHeaderCount = 100;       ///< header lines; beyond: 431
    int maxConnections = 0;         ///< open connections; 0 follows the process's file limit
    int backlog = 65535;            ///< connections the kernel may queue before accept (capped by somaxconn)
    /// Open connections from one client address; 0 is no cap of its own, -1 a quarter of
    /// maxConnections.
    int maxConnectionsPerAddress = -1;
    int storeThreads = 0;  ///< threads for requests that write; 0 is 16, or twice the loops when more
    std::chrono::milliseconds requestTimeout{5000};  ///< from a request's first byte to its last
    std::chrono::milliseconds idleTimeout{3000};     ///< between keep-alive requests
    std::chrono::milliseconds writeTimeout{5000};    ///< for a reply to be taken by the client
    std::chrono::milliseconds shutdownGrace{2500};   ///< Stop() closes what is still open after this
    int schemaVersion = 0;                           ///< shown by /health
    std::string identity;                            ///< shown by /health when set
    bool replyCache = true;                          ///< getUser's replies kept until their player is written
    /// How long a kept reply may be served at most (zero: until written); bounds what another
    /// process's writes may leave unseen.
    std::chrono::milliseconds replyCacheMaxAge{0};
    const DailyNetwork* daily = nullptr;  ///< the network of the day, when set up
    const RaidTickets* raids = nullptr;   ///< raid tickets and verified raid reports, when set up
};

}  // namespace hb
