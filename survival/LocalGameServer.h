#pragma once
// LocalGameServer: survival out of the box on one machine. When the game is set to the
// local default address and nothing listens there, it starts hexbreach-server itself
// (SQLite in the player's data folder, loopback only) and stops it when the game ends.
// A remote address is never started.
//
// The server program is looked for next to the running program, then in the build
// tree's layout (build/<x>/server/hexbreach-server beside build/<x>/app/hexbreach or
// build/<x>/tools/hexbreach-tool), then in ../bin of an installed tree.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace hb {

class LocalGameServer {
public:
    LocalGameServer() = default;
    ~LocalGameServer();
    LocalGameServer(const LocalGameServer&) = delete;
    LocalGameServer& operator=(const LocalGameServer&) = delete;

    /// Whether something accepts TCP connections on 127.0.0.1:`port` (a short probe).
    static bool SomethingListens(int port);
    /// The hexbreach-server program to start, or nullopt when none is found.
    static std::optional<std::filesystem::path> FindServerProgram();

    /// Starts `program` on 127.0.0.1:`port` (0: a free port, then Port() says which) with its database in
    /// `dataFolder` and the ability catalogue of `contentFolder`, and waits (at most a few seconds) until it
    /// listens. False (with a log line) when it could not start.
    bool Start(const std::filesystem::path& program, int port, const std::filesystem::path& dataFolder,
               const std::filesystem::path& contentFolder);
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
