// hexbreach-server: the survival game server. See server/README.md for the rules it keeps
// and how to run several of it against one PostgreSQL database.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include "engine/base/Files.h"
#include "engine/base/InstallLayout.h"
#include "engine/base/Version.h"
#include "replay/RunVerifier.h"
#include "server/AbilityCatalogue.h"
#include "server/DailyNetwork.h"
#include "server/GameHttpServer.h"
#include "server/GameRules.h"
#include "server/RaidTickets.h"
#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/Store.h"
#include "server/WebSite.h"

#ifndef HB_DEFAULT_CONTENT_DIR
#define HB_DEFAULT_CONTENT_DIR "content"
#endif

namespace {

/// The installed content beside the program (../share/hexbreach/content), else the source tree's.
std::string DefaultContentDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto installed = exe.parent_path().parent_path() / "share" / "hexbreach" / "content";
        if (std::filesystem::exists(installed / "survival_abilities.json", ec)) return installed.string();
    }
    return HB_DEFAULT_CONTENT_DIR;
}

/// Whether ADDRESS:PORT can be listened on now (an address that is not a plain IPv4 or IPv6
/// one, and port 0, are left to the real bind). Asked before the database is opened, so a
/// server that cannot get its port creates no database file.
bool PortFree(const std::string& address, int port, std::string& error) {
    if (port == 0) return true;
    sockaddr_storage storage{};
    socklen_t length = 0;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    if (inet_pton(AF_INET, address.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v4;
    } else if (inet_pton(AF_INET6, address.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(static_cast<uint16_t>(port));
        length = sizeof *v6;
    } else {
        return true;
    }
    const int fd = socket(storage.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool free = bind(fd, reinterpret_cast<sockaddr*>(&storage), length) == 0;
    if (!free) error = address + ":" + std::to_string(port) + ": " + std::strerror(errno);
    close(fd);
    return free;
}

bool WritePortFile(const std::string& path, int port) {
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!(out << port << '\n')) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace hb;
    ParsedOptions parsed = ParseServerOptions(argc, argv);
    if (parsed.help) {
        std::cout << ServerUsage();
        return 0;
    }
    if (parsed.version) {
        std::cout << "hexbreach-server " << Version() << "\n";
        return 0;
    }
    if (!parsed.options) {
        std::cerr << "hexbreach-server: " << parsed.error << "\n(see hexbreach-server --help)\n";
        return 2;
    }
    const ServerOptions& options = *parsed.options;
    ServerLog log(options.logLevel);

    // SIGTERM and SIGINT are taken by sigwait below, never by a worker thread: block them
    // before any thread exists so every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::string contentDir = options.contentDir.empty() ? DefaultContentDir() : options.contentDir;
    std::string error;
    auto catalogue = AbilityCatalogue::Load(contentDir, error);
    if (!catalogue) {
        log.Write(LogSeverity::Error, "cannot load the ability catalogue", {{"error", error}});
        return 1;
    }

    if (!PortFree(options.bind, options.port, error)) {
        log.Write(LogSeverity::Error, "cannot listen", {{"error", error}});
        return 1;
    }

    StoreOptions storeOptions;
    storeOptions.maxConnections = options.dbConnections;
    auto store = OpenStore(options.db, storeOptions, error);
    if (!store) {
        log.Write(LogSeverity::Error, "cannot open the database",
                  {{"db", RedactDatabaseUrl(options.db)}, {"error", error}});
        return 1;
    }
    auto migrations = store->AppliedMigrations();

    // The game for web browsers: the folder named, else the installed build when there is one.
    std::optional<WebSite> site;
    std::string webDir = options.webDir;
    if (webDir.empty() && !options.noWeb) {
        std::filesystem::path installed = InstallLayout::FindDataFolder("web");
        std::error_code ec;
        if (!installed.empty() && std::filesystem::exists(installed / "index.html", ec))
            webDir = installed.string();
    }
    if (!webDir.empty() && !options.noWeb) {
        site = WebSite::Load(webDir, error);
        if (!site) {
            log.Write(LogSeverity::Error, "cannot load the web build", {{"web", webDir}, {"error", error}});
            return 1;
        }
    }

    // The network of the day: a secret, and the whole game content to verify its runs on.
    std::string dailySecret = options.dailySecret;
    if (dailySecret.empty() && !options.dailySecretFile.empty()) {
        std::optional<std::string> text = Files::ReadText(options.dailySecretFile);
        if (!text) {
            log.Write(LogSeverity::Error, "cannot read the daily network's secret",
                      {{"file", options.dailySecretFile}});
            return 1;
        }
        dailySecret = text->substr(0, text->find_first_of("\r\n"));
    }
    if (const char* env = std::getenv("HEXBREACH_DAILY_SECRET"); dailySecret.empty() && env != nullptr)
        dailySecret = env;
    std::unique_ptr<DailyNetwork> daily;
    if (!dailySecret.empty()) {
        auto content = VerifierContent::Load(contentDir, error);
        if (content) daily = DailyNetwork::Create(dailySecret, content, error);
        if (!daily) {
            log.Write(LogSeverity::Error, "cannot set up the daily network", {{"error", error}});
            return 1;
        }
    }

    GameRules rules(*store, *catalogue);
    // Raid tickets: every raid report is played again on the whole game content.
    std::shared_ptr<const VerifierContent> raidContent = VerifierContent::Load(contentDir, error);
    if (!raidContent && !options.acceptUnverifiedReports) {
        log.Write(LogSeverity::Error, "cannot load the game content to verify raids on",
                  {{"content", contentDir}, {"error", error}});
        return 1;
    }
    RaidTicketRules raidRules;
    raidRules.acceptUnverified = options.acceptUnverifiedReports;
    raidRules.checkPace = !options.noRaidPace;
    RaidTickets raids(rules, *store, raidContent, raidRules);
    HttpSettings http;
    http.bind = options.bind;
    http.port = options.port;
    http.threads = options.threads;
    http.maxConnections = options.maxConnections;
    http.maxConnectionsPerAddress = options.maxConnectionsPerAddress;
    http.backlog = options.backlog;
    // A PostgreSQL connection is only busy while a store thread uses it: have a thread for each.
    if (store->Kind() == "postgresql")
        http.storeThreads = std::max({16, 2 * options.threads, options.dbConnections});
    // One SQLite file has one server process: it sees every write. On PostgreSQL other
    // processes may write the same players, unseen here for at most a second.
    const int cacheMs = options.replyCacheMs >= 0   ? options.replyCacheMs
                        : store->Kind() == "sqlite" ? 0
                                                    : 1000;
    http.replyCache = options.replyCacheMs != 0;
    http.replyCacheMaxAge = std::chrono::milliseconds(cacheMs);
    http.requestTimeout = std::chrono::seconds(options.requestTimeout);
    http.idleTimeout = std::chrono::seconds(options.idleTimeout);
    http.rateLimit = options.rateLimit;
    http.schemaVersion = migrations.empty() ? 0 : migrations.back();
    http.identity = options.identity;
    http.daily = daily.get();
    http.raids = &raids;
    GameHttpServer server(rules, *store, log, http, site ? &*site : nullptr);
    if (!server.Bind(error)) {
        log.Write(LogSeverity::Error, "cannot listen", {{"error", error}});
        return 1;
    }
    if (!options.portFile.empty() && !WritePortFile(options.portFile, server.Port())) {
        log.Write(LogSeverity::Error, "cannot write the port file", {{"path", options.portFile}});
        return 1;
    }
    log.Write(LogSeverity::Info, "listening",
              {{"bind", options.bind},
               {"port", server.Port()},
               {"db", RedactDatabaseUrl(options.db)},
               {"database", store->Kind()},
               {"schemaVersion", http.schemaVersion},
               {"abilities", catalogue->All().size()},
               {"content", contentDir},
               {"web", site ? webDir : std::string("none")},
               {"threads", server.Threads()},
               {"maxConnections", server.MaxConnections()},
               {"maxConnectionsPerAddress", server.MaxConnectionsPerAddress()},
               {"rateLimit", options.rateLimit},
               {"replyCache", !http.replyCache ? "off"
                              : cacheMs == 0   ? "until written"
                                               : std::to_string(cacheMs) + " ms"},
               {"daily", daily != nullptr},
               {"unverifiedReports", options.acceptUnverifiedReports ? "accepted" : "refused"}});

    bool served = true;
    std::atomic<bool> finished{false};
    std::thread serving([&] {
        served = server.Serve();
        finished = true;
    });

    timespec tick{0, 200'000'000};
    int received = 0;
    while (!finished) {
        int sig = sigtimedwait(&stopSignals, nullptr, &tick);
        if (sig == SIGTERM || sig == SIGINT) {
            received = sig;
            log.Write(LogSeverity::Info, "stopping", {{"signal", sig == SIGTERM ? "SIGTERM" : "SIGINT"}});
            server.Stop();
            break;
        }
    }
    serving.join();
    if (!served) {
        log.Write(LogSeverity::Error, "the HTTP server stopped unexpectedly");
        return 1;
    }
    log.Write(LogSeverity::Info, "stopped", {{"afterSignal", received != 0}});
    return 0;
}
