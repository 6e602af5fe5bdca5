/*
 * Starts a server program as a child process, waits until it reports its port through a file, and
 * stops it again; apart from that, it asks a loopback port over a raw socket what listens there.
 * Start forks, then polls for an early exit or a filled port file. A pid_ above zero marks a child
 * that still has to be stopped and reaped, which Stop does, also from the destructor. AskHealth
 * and FindServerProgram are static and leave that state alone.
 */
#include "survival/LocalGameServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

constexpr auto kStartWait = std::chrono::seconds(8);
constexpr auto kStopWait = std::chrono::seconds(3);

// Polls every 10 ms with WNOHANG, so the limit holds even if the child never ends. The successful
// waitpid also reaps the child, which leaves no zombie. ECHILD means there is no such child left
// to wait for and counts as ended.
bool WaitForExit(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno == ECHILD)) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

LocalGameServer::~LocalGameServer() {
    Stop();
}

LocalGameServer::HealthAnswer LocalGameServer::AskHealth(int port, std::chrono::milliseconds limit) {
    HealthAnswer answer;
    const auto until = std::chrono::steady_clock::now() + limit;
    // Milliseconds left of the one limit that connecting, sending and receiving share. Never below
    // 0, because poll takes a negative time-out as "wait forever".
    auto left = [&until] {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        return static_cast<int>(std::max<long long>(0, ms.count()));
    };
    // Non-blocking, so that connect, send and recv return at once and the waiting is done in poll,
    // under the limit. SOCK_CLOEXEC keeps the descriptor out of a server started meanwhile.
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return answer;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (!connected && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, left()) == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            // A writable socket says only that the attempt is over; SO_ERROR says how it ended: 0
            // when connected, ECONNREFUSED when nothing listens.
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
            connected = error == 0;
        }
    }
    if (!connected) {
        close(fd);
        return answer;
    }
    answer.listens = true;

    const std::string request =
        "GET /health HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nConnection: close\r\n\r\n";
    size_t sent = 0;
    while (sent < request.size() && left() > 0) {
        // MSG_NOSIGNAL makes a send on a closed connection fail with an error instead of raising
        // SIGPIPE, which by default would end the game.
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, left());
        } else {
            break;
        }
    }
    // The reply, up to the server closing the connection (a health reply is a few hundred
    // bytes; anything much longer is not one).
    std::string reply;
    constexpr size_t kMaxReply = 16384;
    char buffer[4096];
    // Skipped when the request did not go out in full. The size is tested before each read, so a
    // reply can pass the cap by less than one buffer: 16383 bytes plus a read of 4096 gives at
    // most 20479.
    while (sent == request.size() && reply.size() < kMaxReply && left() > 0) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, left()) != 1) break;
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        reply.append(buffer, static_cast<size_t>(n));
    }
    close(fd);

    // The blank line ends the headers and the body starts 4 bytes after its position. Whatever
    // fails from here on still returns listens as true, which tells a foreign program from a free
    // port.
    const size_t bodyAt = reply.find("\r\n\r\n");
    if (!reply.starts_with("HTTP/1.") || bodyAt == std::string::npos) return answer;
    auto json = ParseJson(std::string_view(reply).substr(bodyAt + 4));
    if (!json || !json->is_object() || !json->contains("status")) return answer;
    answer.isGameServer = true;
    if (auto it = json->find("identity"); it != json->end() && it->is_string())
        answer.identity = it->get<std::string>();
    return answer;
}

std::optional<fs::path> LocalGameServer::FindServerProgram() {
    std::error_code ec;
    // The link gives the running program's own path, so the search does not depend on the working
    // directory. The first candidate that is a regular file and may be executed wins.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    const fs::path dir = self.parent_path();
    for (const fs::path& candidate :
         {dir / "hexbreach-server", dir.parent_path() / "server" / "hexbreach-server",
          dir.parent_path() / "bin" / "hexbreach-server"}) {
        if (fs::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

bool LocalGameServer::Start(const fs::path& program, int port, const fs::path& dataFolder,
                            const fs::path& contentFolder, const std::string& identity,
                            const fs::path& dailySecretFile) {
    // A second call while a child is held changes nothing: the new arguments are ignored and
    // Port() keeps its value.
    if (IsRunning()) return true;
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    const fs::path portFile = dataFolder / "hexbreach-server.port";
    const fs::path logFile = dataFolder / "hexbreach-server.log";
    // A port file left by an earlier run would end the wait below at once, with the old port.
    fs::remove(portFile, ec);

    // Everything the child needs is prepared before the fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> args{program.string(),
                                  "--port",
                                  std::to_string(port),
                                  "--bind",
                                  "127.0.0.1",
                                  "--db",
                                  "sqlite:" + (dataFolder / "hexbreach-server.db").string(),
                                  "--port-file",
                                  portFile.string(),
                                  "--log-level",
                                  "warn"};
    if (!contentFolder.empty()) {
        args.push_back("--content");
        args.push_back(contentFolder.string());
    }
    if (!identity.empty()) {
        args.push_back("--identity");
        args.push_back(identity);
    }
    if (!dailySecretFile.empty()) {
        args.push_back("--daily-secret-file");
        args.push_back(dailySecretFile.string());
    }
    args.insert(args.end(), extraArguments.begin(), extraArguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not change or go away before execv.
    // The closing nullptr marks the end of the list for execv.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string logPath = logFile.string();
    const pid_t parent = getpid();

    const pid_t pid = fork();
    if (pid < 0) {
        Log::Error("Could not start the local game server: fork failed");
        return false;
    }
    if (pid == 0) {
        // The server goes with the game, even when the game is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the game ended between fork and prctl, its death signal will never come. The child
        // then already has another parent, sees that here and ends itself.
        if (getppid() != parent) _exit(127);
        // The copies dup2 makes do not inherit O_CLOEXEC, so the server keeps its standard streams
        // while the extra descriptor closes at execv. A log that cannot be opened does not prevent
        // the start.
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (log >= 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
        }
        const int null = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (null >= 0) dup2(null, STDIN_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit skips the exit handlers and buffers copied from
        // the game; the parent notices the end in its wait loop.
        _exit(127);
    }
    pid_ = pid;
    port_ = port;

    const auto until = std::chrono::steady_clock::now() + kStartWait;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // This waitpid has reaped the child, so pid_ is cleared directly: a later Stop must not
        // signal a number the system may give to another process.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            Log::Error("The local game server stopped at once; see " + logPath);
            pid_ = -1;
            return false;
        }
        // The file can exist before its text is written, hence the size test as well.
        if (fs::exists(portFile, ec) && fs::file_size(portFile, ec) > 0) {
            // Port 0 asks the server for a free port; the file says which.
            if (auto text = Files::ReadText(portFile)) port_ = std::atoi(text->c_str());
            Log::Info("Local game server started on 127.0.0.1:" + std::to_string(port_));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Log::Error("The local game server did not start listening in time; see " + logPath);
    // Ends the child that was too slow and clears pid_, so that the next Start makes a real
    // attempt.
    Stop();
    return false;
}

void LocalGameServer::Stop() {
    // Also protects the kill below: a pid of 0 would signal the game's own process group, and -1
    // every process it may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Up to 3 s for an orderly end, then up to 3 s more after SIGKILL, so the caller can be held
    // for about 6 s.
    if (!WaitForExit(pid_, kStopWait)) {
        kill(pid_, SIGKILL);
        WaitForExit(pid_, kStopWait);
    }
    Log::Info("Local game server stopped");
    pid_ = -1;
}

}  // namespace hb
