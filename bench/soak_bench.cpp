// A long run of the game in one process: the level bot plays 50,000 story levels one
// after another (every level of the campaign in turn), each game in a world of its own as
// the tool's `play` command does, over one data folder. What must not grow: the resident
// memory and the event bus's registrations, compared between game 1,000 (once every
// cache and the allocator have settled) and the last game; those two (and the first) are
// the same game, level and seed, so the bus they start with must match. Goal: less than 2 % growth of
// resident memory and no growth of the bus; the run fails when either is missed.
//
// A second pair of figures plays the same games over a durable data folder and over a
// throwaway one (Files::SetThrowawayFolder: no fsync), to show what a bot run spends
// waiting on the disk.
//
// The survival half: 2,000 raids against a real hexbreach-server started on a free
// loopback port (the build's own, beside this program's folder), played by the survival
// bot through the game's screens and server client, in runs of 50 raids by two players
// taking turns (the second raids the first one's hideout when its evidence allows).
// Resident memory and threads are compared between raid 1,000 and the last.
//
// HB_SOAK_GAMES=N plays N games instead of 50,000, HB_SOAK_RAIDS=N N raids instead of
// 2,000 (a quick look; the goals need more than 1,000 of each).

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "play/LevelBot.h"
#include "scenes/LevelScene.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SurvivalBot.h"
#include "survival/GameServerSettings.h"
#include "survival/LocalGameServer.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int ThreadCount() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
        if (key == "Threads:") {
            int n = 0;
            status >> n;
            return n;
        }
    return 0;
}

/// A loopback port nobody uses right now.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        addr.sin_port = 0;
    ::close(fd);
    return ntohs(addr.sin_port);
}

/// A fresh data folder for the run, removed afterwards; the content installed once. Every
/// game starts the survival state, which asks the game server for its start-up data: that
/// goes to a loopback port where nothing listens (refused at once), never to a server
/// someone runs on the default port.
class SoakSetup {
public:
    explicit SoakSetup(bool throwaway) {
        std::string pattern = (fs::temp_directory_path() / "hexbreach-soak-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        Files::SetPersistentDataPath(folder_);
        Files::SetThrowawayFolder(throwaway ? folder_ : fs::path());
        Preferences::Reload();
        Log::SetConsoleLevel(LogLevel::Error);
        GameServerSettings& server = GameServerSettings::Current();
        savedServer_ = server;
        server.serverUrl = "http://127.0.0.1:" + std::to_string(FreePort()) + "/";
        if (!ContentDatabase::Get()) {
            ContentLoadResult loaded = ContentDatabase::Load(Files::ResourcePath());
            if (loaded.database) ContentDatabase::Install(std::move(loaded.database));
        }
    }
    ~SoakSetup() {
        GameServerSettings::Current() = savedServer_;
        Files::SetThrowawayFolder({});
        Files::SetPersistentDataPath({});
        Preferences::Reload();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    ContentDatabase* Content() const { return ContentDatabase::Get(); }

private:
    fs::path folder_;
    GameServerSettings savedServer_;
};

/// Log lines (a game server that is not there, 50,000 times) go to /dev/null while alive.
class QuietConsole {
public:
    QuietConsole() : savedOut_(::dup(STDOUT_FILENO)), savedErr_(::dup(STDERR_FILENO)) {
        std::fflush(stdout);
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    ~QuietConsole() {
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(savedOut_, STDOUT_FILENO);
        ::dup2(savedErr_, STDERR_FILENO);
        ::close(savedOut_);
        ::close(savedErr_);
    }

private:
    int savedOut_;
    int savedErr_;
};

struct Sample {
    double residentMb = 0;
    size_t registrations = 0;
    int threads = 0;
};

int EnvCount(const char* name, int fallback) {
    const char* env = std::getenv(name);
    return env && std::atoi(env) > 0 ? std::atoi(env) : fallback;
}

constexpr size_t kProbeLevel = 5;
constexpr uint64_t kProbeSeed = 424242;

void BM_SoakStoryLevels(benchmark::State& state) {
    const int games = EnvCount("HB_SOAK_GAMES", 50000);
    const int settled = std::min(1000, games);
    SoakSetup setup(/*throwaway=*/true);
    if (!setup.Content()) {
        state.SkipWithError("no content");
        return;
    }
    const std::vector<LevelSO*>& levels = setup.Content()->Levels().allGameLevels;
    const ManagerTemplates templates = ManagerTemplates::Game();

    for (auto _ : state) {
        Sample first, atSettled, last;
        int wins = 0;
        size_t maxRegistrations = 0;
        const auto start = std::chrono::steady_clock::now();
        {
            QuietConsole quiet;
            for (int g = 1; g <= games; ++g) {
                BotGameOptions options;
                options.maxTurns = 2000;
                size_t registrations = 0;
                options.beforePlay = [&](World&) { registrations = EventManager::TotalRegistrationCount(); };
                // The measured games are one and the same game (level and seed), so that what
                // the bus holds at its start can be compared; the others go round the campaign.
                const bool probe = g == 1 || g == settled || g == games;
                LevelSO& level =
                    *levels[probe ? kProbeLevel % levels.size() : static_cast<size_t>(g) % levels.size()];
                const uint64_t seed = probe ? kProbeSeed : static_cast<uint64_t>(g);
                const LevelBotResult r = PlayStoryLevelWithBot(level, seed, templates, options);
                wins += r.won;
                maxRegistrations = std::max(maxRegistrations, registrations);
                if (probe) {
                    const Sample s{ResidentMegabytes(), registrations, ThreadCount()};
                    if (g == 1) first = s;
                    if (g == settled) atSettled = s;
                    if (g == games) last = s;
                }
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double growth = 100.0 * (last.residentMb - atSettled.residentMb) / atSettled.residentMb;
        state.counters["games"] = games;
        state.counters["win_pct"] = 100.0 * wins / games;
        state.counters["ms_per_game"] = 1000.0 * seconds / games;
        state.counters["rss_mb_game1"] = first.residentMb;
        state.counters["rss_mb_game1000"] = atSettled.residentMb;
        state.counters["rss_mb_last"] = last.residentMb;
        state.counters["rss_growth_pct"] = growth;
        state.counters["bus_regs_game1000"] = static_cast<double>(atSettled.registrations);
        state.counters["bus_regs_last"] = static_cast<double>(last.registrations);
        state.counters["bus_regs_max"] = static_cast<double>(maxRegistrations);
        state.counters["threads_last"] = last.threads;
        std::printf(
            "soak: %d games in %.0f s; resident %.1f MB at game 1, %.1f MB at game %d, %.1f MB at the last"
            " (%+.2f %%); bus registrations %zu at game %d, %zu at the last (most %zu); threads %d -> %d\n",
            games, seconds, first.residentMb, atSettled.residentMb, settled, last.residentMb, growth,
            atSettled.registrations, settled, last.registrations, maxRegistrations, atSettled.threads,
            last.threads);
        if (games > settled && growth >= 2.0) state.SkipWithError("resident memory grew by 2 % or more");
        if (last.registrations > atSettled.registrations) state.SkipWithError("the event bus grew");
        if (last.threads > atSettled.threads) state.SkipWithError("threads were left running");
    }
}
BENCHMARK(BM_SoakStoryLevels)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

/// hexbreach-server of this build on a free loopback port, without its per-client rate
/// limit (every bot request comes from 127.0.0.1), stopped at the end.
class SoakServer {
public:
    explicit SoakServer(const fs::path& folder) {
        std::error_code ec;
        const fs::path program = fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() /
                                 "server" / "hexbreach-server";
        if (!fs::exists(program)) return;
        port_ = FreePort();
        const std::string port = std::to_string(port_);
        const std::string db = "sqlite:" + (folder / "server.db").string();
        const std::string content = (Files::ResourcePath()).string();
        pid_ = ::fork();
        if (pid_ == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execl(program.c_str(), program.c_str(), "--port", port.c_str(), "--bind", "127.0.0.1", "--db",
                    db.c_str(), "--content", content.c_str(), "--rate-limit", "1000000", nullptr);
            ::_exit(127);
        }
        for (int i = 0; i < 500 && !LocalGameServer::AskHealth(port_).listens; ++i) ::usleep(10000);
    }
    ~SoakServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    bool Up() const { return pid_ > 0 && LocalGameServer::AskHealth(port_).listens; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

void BM_SoakSurvivalRaids(benchmark::State& state) {
    constexpr int kRaidsPerRun = 50;
    const int raids = std::max(kRaidsPerRun, EnvCount("HB_SOAK_RAIDS", 2000) / kRaidsPerRun * kRaidsPerRun);
    const int settled = std::min(1000, raids / 2 / kRaidsPerRun * kRaidsPerRun);
    SoakSetup setup(/*throwaway=*/true);
    std::string pattern = (fs::temp_directory_path() / "hexbreach-soak-survival-XXXXXX").string();
    const fs::path root = mkdtemp(pattern.data());
    if (!setup.Content()) {
        state.SkipWithError("no content");
        return;
    }
    {
        SoakServer server(root);
        if (!server.Up()) {
            state.SkipWithError(
                "hexbreach-server of this build did not start (build the hexbreach-server target)");
            return;
        }
        GameServerSettings& settings = GameServerSettings::Current();
        const GameServerSettings saved = settings;
        settings.serverUrl = server.Url();
        const ManagerTemplates templates = ManagerTemplates::Game();

        for (auto _ : state) {
            Sample first, atSettled, last;
            int won = 0, hideoutRaids = 0, purchases = 0;
            std::string error;
            const auto start = std::chrono::steady_clock::now();
            {
                QuietConsole quiet;
                for (int done = 0, run = 0; done < raids && error.empty(); ++run) {
                    SurvivalBotOptions o;
                    o.games = kRaidsPerRun;
                    o.maxPurchases = 2;
                    o.nickname =
                        "soak_" + std::to_string(::getpid() % 100000) + "_" + std::to_string(run % 2);
                    o.raidHideouts = run % 2 == 1;
                    o.seed = static_cast<unsigned long long>(run) + 1;
                    const SurvivalBotReport r =
                        PlaySurvivalWithBot(root / ("player" + std::to_string(run % 2)), templates, o);
                    error = r.error;
                    won += r.raidsWon;
                    hideoutRaids += r.hideoutRaids;
                    purchases += r.purchases;
                    done += kRaidsPerRun;
                    const Sample s{ResidentMegabytes(), 0, ThreadCount()};
                    if (done == kRaidsPerRun) first = s;
                    if (done == settled) atSettled = s;
                    if (done >= raids) last = s;
                }
            }
            if (!error.empty()) {
                state.SkipWithError(("a survival run failed: " + error).c_str());
                break;
            }
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double growth = 100.0 * (last.residentMb - atSettled.residentMb) / atSettled.residentMb;
            state.counters["raids"] = raids;
            state.counters["won_pct"] = 100.0 * won / raids;
            state.counters["hideout_raids"] = hideoutRaids;
            state.counters["ms_per_raid"] = 1000.0 * seconds / raids;
            state.counters["rss_mb_raid50"] = first.residentMb;
            state.counters["rss_mb_raid1000"] = atSettled.residentMb;
            state.counters["rss_mb_last"] = last.residentMb;
            state.counters["rss_growth_pct"] = growth;
            state.counters["threads_last"] = last.threads;
            std::printf(
                "soak: %d survival raids (%d won, %d on hideouts, %d purchases) in %.0f s; resident %.1f MB "
                "after"
                " raid 50, %.1f MB after raid %d, %.1f MB at the last (%+.2f %%); threads %d -> %d\n",
                raids, won, hideoutRaids, purchases, seconds, first.residentMb, atSettled.residentMb, settled,
                last.residentMb, growth, atSettled.threads, last.threads);
            if (raids > settled && growth >= 2.0) state.SkipWithError("resident memory grew by 2 % or more");
            if (last.threads > atSettled.threads) state.SkipWithError("threads were left running");
        }
        settings = saved;
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}
BENCHMARK(BM_SoakSurvivalRaids)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

/// The same 300 games over a durable data folder (fsync on every save) and a throwaway one.
void BM_BotGamesByDataFolder(benchmark::State& state) {
    const bool throwaway = state.range(0) == 1;
    SoakSetup setup(throwaway);
    if (!setup.Content()) {
        state.SkipWithError("no content");
        return;
    }
    const std::vector<LevelSO*>& levels = setup.Content()->Levels().allGameLevels;
    const ManagerTemplates templates = ManagerTemplates::Game();
    constexpr int kGames = 300;
    for (auto _ : state) {
        QuietConsole quiet;
        for (int g = 1; g <= kGames; ++g)
            benchmark::DoNotOptimize(PlayStoryLevelWithBot(*levels[static_cast<size_t>(g) % levels.size()],
                                                           static_cast<uint64_t>(g), templates));
    }
    state.SetLabel(throwaway ? "throwaway folder (no fsync)" : "durable folder (fsync)");
    state.counters["games_per_s"] = benchmark::Counter(kGames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BotGamesByDataFolder)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace hb
