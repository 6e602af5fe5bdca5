#pragma once
// The server's connections: it listens, accepts, reads each request whole and hands it to the
// router, writes the reply, and closes connections when their time is up.
//
// Connections are served by an event loop on a few threads (Boost.Beast over Boost.Asio): a
// connection costs memory, never a thread, so slow or idle clients cannot shut others out.
// Every loop accepts, and keeps the connections it took. Every connection has a deadline for
// each whole request and for the quiet time between keep-alive requests, kept by one coarse
// sweep rather than a timer each; headers and bodies are bounded and refused before they are
// read; past the cap on open connections the longest idle one is closed first, and one client
// address holds at most its own share. Requests that write are answered on store threads,
// never on the loop that serves the connection's neighbours.

#include <memory>
#include <string>

namespace hb {

class RequestRouter;
class ServerLog;
struct HttpSettings;

class ConnectionManager {
public:
    /// The router and the log must outlive the manager.
    ConnectionManager(const HttpSettings& settings, RequestRouter& router, const ServerLog& log);
    ~ConnectionManager();
    ConnectionManager(const ConnectionManager&) = delete;
    ConnectionManager& operator=(const ConnectionManager&) = delete;

    /// Takes the address; false and `error` when it cannot. Call once, before Serve.
    bool Bind(std::string& error);
    /// The bound port (after Bind).
    int Port() const;
    /// Answers requests until Stop(); false when serving could not start.
    bool Serve();
    /// From any thread, even before Serve: no new connections are taken, idle ones close,
    /// requests still arriving get half the shutdown grace to arrive whole, the requests
    /// being answered are answered, the rest close when the grace ends, then Serve returns.
    void Stop();

    /// Event-loop threads and the open-connection cap actually in use.
    int Threads() const;
    int MaxConnections() const;
    /// The cap on one client address's open connections; 0 when there is none of its own.
    int MaxConnectionsPerAddress() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace hb
