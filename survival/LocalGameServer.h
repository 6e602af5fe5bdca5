#pragma once
// LocalGameServer: one hexbreach-server process the game started (SQLite in a folder,
// loopback only), stopped when the game ends or is killed; and the /health question that
// tells a server by the identity it was started with. OwnLocalServer decides which
// server of a data folder to use.
//
// The server program is looked for next to the running program, then in the build
// tree's layout (build/<x>/server/hexbreach-server beside build/<x>/app/hexbreach or
// build/<x>/tools/hexbreach-tool), then in ../bin of an installed tree.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hb {

class LocalGameServer {
public:
    LocalGameServer() = default;
    ~LocalGameServer();
    LocalGameServer(const LocalGameServer&) = delete;
    LocalGameServer& operator=(const LocalGameServer&) = delete;

    /// What answered GET /health on 127.0.0.1:`port`.
    struct HealthAnswer {
        bool listens = false;       ///< something accepted the connection
        bool isGameServer = false;  ///< it answered HTTP with a JSON object carrying "status"
        std::string identity;       ///< the reply's "identity", empty when it has none
    };
    /// Asks 127.0.0.1:`port` for /health, waiting at most `limit` in all.
    static HealthAnswer AskHealth(int port,
                                  std::chrono::milliseconds limit = std::chrono::milliseconds(1500));
    /// The hexbreach-server program to start, or nullopt when none is found.
    static std::optional<std::filesystem::path> FindServerProgram();

    /// Starts `program` on 127.0.0.1:`port` (0: a free port, then Port() says which) with its database in
    /// `dataFolder` and the ability catalogue of `contentFolder`, and waits (at most a few seconds) until it
    /// listens. A non-empty `identity` is given to the server, whose /health repeats it; a non-empty
    /// `dailySecretFile` holds the secret its network of the day grows from. False (with a log line) when
    /// it could not start, for example when the port is taken.
    bool Start(const std::filesystem::path& program, int port, const std::filesystem::path& dataFolder,
               const std::filesystem::path& contentFolder, const std::string& identity = {},
               const std::filesystem::path& dailySecretFile = {});
    /// Options given to the server after the ones Start writes (tests: "--no-raid-pace" for bots).
    std::vector<std::string> extraArguments;
    /// Asks the server to stop and waits for it (then kills it after 3 s). Idempotent.
    void Stop();
    bool IsRunning() const { return pid_ > 0; }
    /// The port it listens on (after Start succeeded).
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace hb
