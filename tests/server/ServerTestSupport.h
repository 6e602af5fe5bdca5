#pragma once
// What the server tests share: a real hexbreach-server process on a loopback port, a fresh
// database for it (an SQLite file, or a new database in the run's private PostgreSQL
// cluster), and a small HTTP client that speaks the game's protocol.

#include <sys/types.h>

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Json.h"

namespace hb::test {

enum class Backend { Sqlite, Postgres };
std::string BackendName(Backend backend);
inline void PrintTo(Backend backend, std::ostream* os) {
    *os << BackendName(backend);
}

/// A database nobody else uses. For PostgreSQL the cluster's URL comes from the file named
/// by HB_PG_URL_FILE (written by scripts/pg-test-cluster); without it, `Error()` says why.
class TestDatabase {
public:
    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const std::string& Url() const { return url_; }
    const std::string& Error() const { return error_; }
    /// Runs one SQL statement against the database directly, returning the first column
    /// of the first row ("" when none). For checks the protocol cannot make.
    std::string Query(const std::string& sql) const;
    /// Runs one SQL statement that writes (a fixture the protocol cannot make); false on failure.
    bool Exec(const std::string& sql) const;

private:
    Backend backend_;
    std::string url_;
    std::string error_;
    std::string folder_;
    std::string adminUrl_;
    std::string name_;
};

struct ServerConfig {
    std::string db;
    std::string contentDir;  ///< empty: the test fixture catalogue
    int threads = 16;
    int rateLimit = 0;
    /// --accept-unverified-reports: the economy's tests report raids the old way; the raid
    /// ticket tests turn it off.
    bool unverifiedReports = true;
    std::vector<std::string> extraArgs;
};

/// A running hexbreach-server. Started by the constructor; `Started()` says whether it came
/// up (with the reason in `Log()` when not). The destructor stops it with SIGTERM.
class ServerProcess {
public:
    explicit ServerProcess(ServerConfig config);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool Started() const { return port_ > 0; }
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    /// Everything the server wrote to stdout and stderr so far.
    std::string Log() const;
    /// SIGTERM, then waits; returns the exit status (-1 when it had to be killed).
    int Stop();

private:
    ServerConfig config_;
    std::string folder_;
    pid_t pid_ = -1;
    int port_ = 0;
    int exitStatus_ = 0;
};

struct HttpReply {
    int code = 0;  ///< 0 when the exchange failed
    std::string body;
    Json json;  ///< the body parsed, or null
    std::string Status() const;
};

struct Player {
    int id = 0;
    std::string token;
    std::string nickname;
};

/// One client (one connection at a time); make one per thread.
class GameClient {
public:
    explicit GameClient(int port);

    HttpReply Get(const std::string& path) const;
    /// POSTs `body` as a url-encoded form; with `token`, as "Authorization: Bearer <token>".
    HttpReply Post(const std::string& path, const std::string& body, const std::string& token = {}) const;
    /// POSTs with `authorization` as the whole "Authorization" header value (none when empty).
    HttpReply PostAuthorized(const std::string& path, const std::string& body,
                             const std::string& authorization) const;

    /// Registers and returns the new player; `id` 0 when refused.
    Player Register(const std::string& nickname) const;
    /// The getUser record ("playerData"), or null.
    Json PlayerData(int id) const;
    int Vault(int id) const;
    /// Corporate raids at difficulty 5 until the vault holds at least `amount`.
    void Fund(const Player& p, int amount) const;
    HttpReply Purchase(const Player& p, int abilityId, int level) const;
    HttpReply Raid(const Player& attacker, int defenderId, bool won, int stolen) const;
    HttpReply Corporate(const Player& p, int difficulty, int stolen, int evidence) const;

private:
    int port_;
};

/// A raw loopback connection, for what a well-behaved client library will not do.
class RawConnection {
public:
    /// Connects from `source` (another loopback address, such as "127.0.0.2", stands for
    /// another client) or, without one, from 127.0.0.1. `receiveBuffer` > 0 shrinks the
    /// socket's receive buffer first, for a client that reads slowly or never.
    explicit RawConnection(int port, const char* source = nullptr, int receiveBuffer = 0);
    ~RawConnection();
    RawConnection(RawConnection&& other) noexcept
        : fd_(std::exchange(other.fd_, -1)), pending_(std::move(other.pending_)) {}
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Open() const { return fd_ >= 0; }

    /// False once the server has closed (or reset) the connection.
    bool Send(std::string_view bytes);
    /// Sends what the socket takes without waiting; the bytes sent.
    size_t SendSome(std::string_view bytes);
    /// True when something (data or the end) can be read within `timeout`.
    bool Readable(std::chrono::milliseconds timeout) const;

    /// One reply (headers, then Content-Length bytes), or "" when the connection ended first
    /// or nothing came within `timeout`.
    std::string ReadReply(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    /// The reply to a HEAD: headers only, whatever Content-Length says.
    std::string ReadHead(std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    /// True when the server ends the connection within `timeout` (whatever it sent before).
    bool ClosedWithin(std::chrono::milliseconds timeout);

private:
    std::string Read(std::chrono::milliseconds timeout, bool withBody);

    int fd_ = -1;
    std::string pending_;
};

/// "a=1&b=2" from pairs, each value url-encoded.
std::string Form(const std::vector<std::pair<std::string, std::string>>& fields);

/// Level of `abilityId` in a player record, 0 when not listed.
int LevelOf(const Json& player, int abilityId);

/// The fixture catalogue's folder.
std::string FixtureContentDir();

}  // namespace hb::test
