#include "server/ServerOptions.h"

#include <algorithm>
#include <string_view>
#include <thread>

#include "server/FormReader.h"

namespace hb {

namespace {
/// What an identity may be: short, and nothing that needs escaping anywhere it is shown.
bool IsIdentity(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}
}  // namespace

int DefaultServerThreads() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::string ServerUsage() {
    return R"(Usage: hexbreach-server [options]

The Hexbreach survival game server: HTTP + JSON for the game, the game for web browsers
at / (see --web), a leaderboard page, /health and /metrics.

Options:
  --port N            TCP port to listen on (default 3030; 0 picks a free one)
  --bind ADDRESS      address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)
  --db URL            sqlite:PATH (default sqlite:hexbreach-server.db, created on first start)
                      or postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE
  --threads N         threads serving HTTP (default: one per core); connections cost
                      no thread, but a request waiting on the database holds one
  --max-connections N open connections at once (default: what the file limit allows);
                      beyond it the longest-idle connections are closed first
  --max-connections-per-address N
                      open connections from one client address (default: a quarter
                      of --max-connections; 0 for none, e.g. behind a proxy)
  --backlog N         connections the kernel may hold before the server takes them
                      (default 65535; the kernel caps it at net.core.somaxconn)
  --request-timeout S seconds a request may take to arrive, headers and body (default 5)
  --idle-timeout S    seconds a keep-alive connection may wait for its next request (default 3)
  --db-connections N  PostgreSQL connections this process may open (default 16)
  --content DIR       folder holding survival_abilities.json (default: the installed game
                      content, else the source tree's content/)
  --rate-limit N      requests per second per client address, bursts of 2N (default 50;
                      0 turns it off); answered with HTTP 429 beyond that
  --reply-cache-ms N  getUser's replies are kept until the player changes, at most N ms
                      (default: no bound on SQLite, 1000 on PostgreSQL, where other
                      processes' writes go unseen that long; 0 keeps none)
  --log-level LEVEL   trace, debug, info (default), warn, error or off
  --port-file FILE    write the port to FILE once listening (useful with --port 0)
  --web DIR           serve the game for web browsers from DIR (what `make web` writes in
                      build/web/site) at /, the leaderboard then at /leaderboard (default:
                      the installed web build, when there is one)
  --no-web            serve no web build: the leaderboard page is at /
  --identity TEXT     repeated by /health, so the program that started this server can tell
                      it from another one (1 to 64 of A-Z a-z 0-9 . _ -)
  --daily-secret S    the secret the network of the day is grown from (at least 16
                      characters; default: the HEXBREACH_DAILY_SECRET environment variable,
                      else no daily network); needs the whole game content (--content)
  --daily-secret-file FILE
                      read that secret from the first line of FILE instead (kept off the
                      command line, which every user of the machine can read)
  --accept-unverified-reports
                      pay raid reports that carry no raid ticket on the client's word, as
                      servers did before tickets (default: such reports are refused)
  --no-raid-pace      pay verified raids whatever their pace (a person taps at most every
                      0.08 s on average, and a paid raid takes at least the wall time its
                      record lasts): for test bots only
  --help              show this text
  --version           print the release and exit

SIGTERM or SIGINT stops the server after the requests in flight are answered.
)";
}

ParsedOptions ParseServerOptions(int argc, const char* const* argv) {
    ParsedOptions out;
    ServerOptions o;
    auto fail = [&](std::string message) {
        out.error = std::move(message);
        return out;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out.help = true;
            return out;
        }
        if (arg == "--version") {
            out.version = true;
            return out;
        }
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (auto eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        auto next = [&]() -> std::optional<std::string_view> {
            if (value) return value;
            if (i + 1 >= argc) return std::nullopt;
            return std::string_view(argv[++i]);
        };
        auto number = [&](int min, int max, int& target) -> bool {
            auto text = next();
            if (!text) return false;
            auto parsed = ParseStrictInt(*text, min, max);
            if (!parsed) return false;
            target = *parsed;
            return true;
        };
        auto text = [&](std::string& target) -> bool {
            auto t = next();
            if (!t || t->empty()) return false;
            target = std::string(*t);
            return true;
        };
        bool ok = true;
        if (name == "--port") {
            ok = number(0, 65535, o.port);
        } else if (name == "--bind") {
            ok = text(o.bind);
        } else if (name == "--db") {
            ok = text(o.db);
        } else if (name == "--threads") {
            ok = number(1, 4096, o.threads);
        } else if (name == "--max-connections") {
            ok = number(1, 1'000'000, o.maxConnections);
        } else if (name == "--max-connections-per-address") {
            ok = number(0, 1'000'000, o.maxConnectionsPerAddress);
        } else if (name == "--backlog") {
            ok = number(1, 1'000'000, o.backlog);
        } else if (name == "--request-timeout") {
            ok = number(1, 3600, o.requestTimeout);
        } else if (name == "--idle-timeout") {
            ok = number(1, 3600, o.idleTimeout);
        } else if (name == "--db-connections") {
            ok = number(1, 1000, o.dbConnections);
        } else if (name == "--content") {
            ok = text(o.contentDir);
        } else if (name == "--rate-limit") {
            ok = number(0, 1'000'000, o.rateLimit);
        } else if (name == "--web") {
            ok = text(o.webDir);
        } else if (name == "--no-web") {
            ok = !value;
            o.noWeb = true;
        } else if (name == "--reply-cache-ms") {
            ok = number(0, 3'600'000, o.replyCacheMs);
        } else if (name == "--port-file") {
            ok = text(o.portFile);
        } else if (name == "--identity") {
            ok = text(o.identity) && IsIdentity(o.identity);
        } else if (name == "--daily-secret") {
            ok = text(o.dailySecret);
        } else if (name == "--daily-secret-file") {
            ok = text(o.dailySecretFile);
        } else if (name == "--no-raid-pace") {
            ok = !value;
            o.noRaidPace = true;
        } else if (name == "--accept-unverified-reports") {
            ok = !value;
            o.acceptUnverifiedReports = true;
        } else if (name == "--log-level") {
            auto t = next();
            auto level = t ? ParseLogSeverity(*t) : std::nullopt;
            ok = level.has_value();
            if (ok) o.logLevel = *level;
        } else {
            return fail("unknown option " + std::string(arg));
        }
        if (!ok) return fail("missing or bad value for " + std::string(name));
    }
    out.options = o;
    return out;
}

}  // namespace hb
