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
// HB_SOAK_GAMES=N plays N games instead of 50,000 (a quick look; the goal needs >1,000).

#include <benchmark/benchmark.h>

#include <fcntl.h>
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
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "play/LevelBot.h"
#include "scenes/LevelScene.h"
#include "scenes/ManagerTemplates.h"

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

/// A fresh data folder for the run, removed afterwards; the content installed once.
class SoakSetup {
public:
    explicit SoakSetup(bool throwaway) {
        std::string pattern = (fs::temp_directory_path() / "hexbreach-soak-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        Files::SetPersistentDataPath(folder_);
        Files::SetThrowawayFolder(throwaway ? folder_ : fs::path());
        Preferences::Reload();
        Log::SetConsoleLevel(LogLevel::Error);
        if (!ContentDatabase::Get()) {
            ContentLoadResult loaded = ContentDatabase::Load(Files::ResourcePath());
            if (loaded.database) ContentDatabase::Install(std::move(loaded.database));
        }
    }
    ~SoakSetup() {
        Files::SetThrowawayFolder({});
        Files::SetPersistentDataPath({});
        Preferences::Reload();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    ContentDatabase* Content() const { return ContentDatabase::Get(); }

private:
    fs::path folder_;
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

constexpr size_t kProbeLevel = 5;
constexpr uint64_t kProbeSeed = 424242;

void BM_SoakStoryLevels(benchmark::State& state) {
    const char* env = std::getenv("HB_SOAK_GAMES");
    const int games = env && std::atoi(env) > 0 ? std::atoi(env) : 50000;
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
                LevelSO& level = *levels[probe ? kProbeLevel % levels.size() : static_cast<size_t>(g) % levels.size()];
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
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
        std::printf("soak: %d games in %.0f s; resident %.1f MB at game 1, %.1f MB at game %d, %.1f MB at the last"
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
