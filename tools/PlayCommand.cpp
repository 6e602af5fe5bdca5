// hexbreach-tool play: story levels played headless by the level bot, many games each,
// with the win rate, the taps, the health left and the alert reached per level: the
// balance instrument of the campaign.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "replay/RunRecord.h"
#include "scenes/LevelScene.h"
#include "scenes/ManagerTemplates.h"
#include "survival/GameServerSettings.h"
#include "tools/ArgReader.h"
#include "tools/ScratchDataFolder.h"
#include "tools/ToolCommand.h"

namespace hb::tool {

// Declared by hand, so the signature must be kept in step with its definition. It has to stay
// outside the unnamed namespace below, which would give it internal linkage.
int RunSurvivalPlay(const std::vector<std::string>& args);  // SurvivalPlayCommand.cpp

namespace {

// Exactly one of all and levelId must be given unless help is asked for. ParseOptions turns any
// other mix into an error, which is why RunPlay may dereference levelId whenever all is false.
struct PlayOptions {
    bool help = false;
    bool all = false;
    std::optional<int> levelId;
    uint64_t seed = 1;
    int games = 20;
    int maxTurns = 5000;
    bool verbose = false;
    bool trace = false;
    bool ownAll = false;
    std::vector<int> owned;  ///< story upgrades the virus owns, besides the save's
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> recordDir;
    std::string error;
};

/// --owned: "all", or upgrade ids separated by commas.
void ParseOwned(const std::string& list, PlayOptions& o, ArgReader& r) {
    if (list == "all") {
        o.ownAll = true;
        return;
    }
    size_t start = 0;
    // The bound is inclusive so that an empty last item is still seen and refused: for "3," the
    // second round starts at 2, the size of the text, finds nothing and fails. For "3,4" the last
    // round moves start to 4, past the size of 3, and the loop ends.
    while (start <= list.size()) {
        // When no comma is left, find returns npos, and the min turns that into the end of the
        // list, so the last item needs no case of its own.
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        int id = 0;
        const auto [stop, ec] = std::from_chars(item.data(), item.data() + item.size(), id);
        // from_chars stops at the first character it cannot use, so "4x" yields 4 with stop short
        // of the end, and the last test refuses it. A number too large for an int comes back as an
        // error code.
        if (item.empty() || ec != std::errc() || stop != item.data() + item.size()) {
            r.Fail("--owned takes 'all' or upgrade ids separated by commas");
            return;
        }
        o.owned.push_back(id);
        start = comma + 1;
    }
}

PlayOptions ParseOptions(const std::vector<std::string>& args) {
    PlayOptions o;
    ArgReader r(args);
    while (r.Next()) {
        if (r.Is("--help") || r.Is("-h")) {
            o.help = true;
        } else if (r.Is("--all")) {
            o.all = true;
        } else if (r.Is("--level")) {
            if (auto v = r.Number(-1000000, 1000000)) o.levelId = static_cast<int>(*v);
        } else if (r.Is("--seed")) {
            // The bound of 2^62 leaves room for the level and game offsets that RunPlay adds, so
            // the sum cannot wrap.
            if (auto v = r.Number(0, 1LL << 62)) o.seed = static_cast<uint64_t>(*v);
        } else if (r.Is("--games")) {
            if (auto v = r.Number(1, 100000)) o.games = static_cast<int>(*v);
        } else if (r.Is("--max-turns")) {
            if (auto v = r.Number(1, 1000000)) o.maxTurns = static_cast<int>(*v);
        } else if (r.Is("--content")) {
            // Takes effect during parsing, so a help text printed afterwards shows this folder as
            // the default.
            if (auto v = r.Value()) Files::SetResourcePath(*v);
        } else if (r.Is("--data-dir")) {
            if (auto v = r.Value()) o.dataDir = *v;
        } else if (r.Is("--record")) {
            if (auto v = r.Value()) o.recordDir = *v;
        } else if (r.Is("--owned")) {
            if (auto list = r.Value()) ParseOwned(*list, o, r);
        } else if (r.Is("--verbose")) {
            o.verbose = true;
        } else if (r.Is("--trace")) {
            o.verbose = o.trace = true;
        } else {
            r.FailUnknown();
        }
    }
    o.error = r.Error();
    // The two sides are equal both when neither option was given and when both were, so one
    // comparison catches either mistake. An error found earlier is kept.
    if (o.error.empty() && !o.help && o.all == o.levelId.has_value())
        o.error = "give either --level ID or --all";
    return o;
}

void PrintHelp() {
    // The text is a printf format whose single %s takes the content folder, so a literal percent
    // sign added here must be doubled.
    std::printf(
        "Usage: hexbreach-tool play (--level ID | --all) [--seed S] [--games N]\n"
        "       hexbreach-tool play --survival --server-url URL [--players N] [--games N]\n\n"
        "Plays story levels headless with the level bot (taps through the game's own\n"
        "pointer input) and prints, per level: the win rate, the taps of a game, the\n"
        "health left after a win, how often the security alert was reached and the\n"
        "suspicion count against its budget. Game g of level L uses seed S + 1000 L + g,\n"
        "so a run is reproducible.\n\nOptions:\n"
        "  --level ID       one story level\n"
        "  --all            every story level, in the content's order\n"
        "  --seed S         base seed (default 1)\n"
        "  --games N        games per level (default 20)\n"
        "  --max-turns N    taps before a game counts as stuck (default 5000)\n"
        "  --owned LIST     story upgrades the virus owns: 'all' or ids (3,4,7); by default\n"
        "                   only those of the default save files\n"
        "  --verbose        one line per game\n"
        "  --trace          and one line per tap\n"
        "  --record DIR     write each game's run record to DIR/level<L>-game<g>.json\n"
        "  --content DIR    content folder (default: %s)\n"
        "  --data-dir DIR   save files to play with (default: a fresh temporary folder,\n"
        "                   so the player's own saves are never touched)\n\n"
        "With --survival, bots play survival mode against a game server instead (see\n"
        "`hexbreach-tool play --survival --help`).\n",
        Files::ResourcePath().string().c_str());
}

// Sums over one level's games, turned into averages only when the row is printed. Health grows
// with won games alone and is divided by wins; taps, alerts and suspicion are divided by games.
struct LevelStats {
    int games = 0;
    int wins = 0;
    long long turns = 0;
    long long healthLeftOnWins = 0;
    int alerts = 0;
    long long alertPoints = 0;
    long long alertBudget = 0;
    // Overwritten by each game, not summed, so the row shows the last game's count.
    int nodes = 0;
    std::map<std::string, int> endings;
};

// Returns 2 for a wrong command line, 1 when the data folder, the content, a level or an upgrade
// is missing, and 0 otherwise, even if the bot never wins.
int RunPlay(const std::vector<std::string>& args) {
    // Looked for before ParseOptions, which does not know --survival and would refuse it.
    for (const std::string& a : args)
        if (a == "--survival") return RunSurvivalPlay(args);
    PlayOptions o = ParseOptions(args);
    if (o.help) {
        PrintHelp();
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "play: %s (see --help)\n", o.error.c_str());
        return 2;
    }
    Log::SetConsoleLevel(LogLevel::Error);
    GameServerSettings::Current().offline = true;  // story games only: no survival requests

    // Lives until RunPlay returns, so its folder outlasts the last game. It is made even with
    // --data-dir, but then a failure to make it does not matter.
    ScratchDataFolder scratch;
    if (o.dataDir) {
        Files::SetPersistentDataPath(*o.dataDir);
    } else if (scratch.Path().empty()) {
        std::fprintf(stderr, "play: cannot make a temporary data folder\n");
        return 1;
    } else {
        scratch.Use();
    }
    // Comes after the data folder is chosen in either branch; reloading earlier would read from
    // the folder that was current before.
    Preferences::Reload();

    ContentLoadResult loaded = ContentDatabase::Load(Files::ResourcePath());
    // Content errors are only printed; the run stops below only if no database came out.
    for (const ContentError& e : loaded.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    if (!loaded.database) {
        std::fprintf(stderr, "play: no content in %s\n", Files::ResourcePath().string().c_str());
        return 1;
    }
    // The database moves into the global slot, so loaded.database must not be used from here on.
    ContentDatabase::Install(std::move(loaded.database));
    ContentDatabase& content = *ContentDatabase::Get();

    std::vector<LevelSO*> levels;
    if (o.all) {
        levels = content.Levels().allGameLevels;
    } else if (LevelSO* level = content.FindLevel(*o.levelId)) {
        levels.push_back(level);
    } else {
        std::fprintf(stderr, "play: no story level with id %d\n", *o.levelId);
        return 1;
    }

    // Checked before the first game because the prepare hook merely compares ids and would pass
    // over an unknown one in silence.
    for (int id : o.owned)
        if (content.FindAbility(id) == nullptr) {
            std::fprintf(stderr, "play: no story upgrade with id %d\n", id);
            return 1;
        }
    BotGameOptions game;
    game.maxTurns = o.maxTurns;
    if (o.trace) game.trace = [](const std::string& line) { std::printf("    %s\n", line.c_str()); };
    // The hook only ever sets isPurchased to true, so upgrades the save already owns stay owned.
    // It refers to o, which must outlive game.
    game.prepare = [&o, &content](GameManager& gm) {
        MarkTutorialsSeen(gm);
        // On the records, after the save files were applied: RecomputeVirusParams follows.
        for (AbilitySO* a : content.Abilities().allAbilities)
            if (o.ownAll || std::find(o.owned.begin(), o.owned.end(), a->id) != o.owned.end())
                a->isPurchased = true;
    };

    const ManagerTemplates templates = StoryBotTemplates();
    std::printf("%-6s %-4s %-6s %-6s %-6s %-7s %-7s %-7s %-7s %-11s %s\n", "level", "act", "nodes", "games",
                "wins", "win%", "taps", "health", "alert%", "suspicion", "endings");
    int unwinnable = 0;
    for (LevelSO* level : levels) {
        LevelStats stats;
        for (int g = 0; g < o.games; ++g) {
            // With S = 1, game 2 of level 3 gets 1 + 3000 + 2 = 3003. A negative id counts as 0,
            // which keeps the conversion to unsigned from producing a huge number. Past 1000 games
            // the ranges meet: game 1000 of level 3 has the seed of game 0 of level 4.
            const uint64_t seed = o.seed + 1000ULL * static_cast<uint64_t>(level->id < 0 ? 0 : level->id) +
                                  static_cast<uint64_t>(g);
            // Set anew for each game, because the lambda holds the level and g by value for its
            // file name, such as level3-game0.json. A failed write is reported and the run goes
            // on.
            if (o.recordDir)
                game.recorded = [&o, level, g](const RunRecord& record) {
                    const std::filesystem::path file = *o.recordDir / ("level" + std::to_string(level->id) +
                                                                       "-game" + std::to_string(g) + ".json");
                    if (auto error = Files::WriteTextAtomic(file, RunRecordToText(record)))
                        std::fprintf(stderr, "play: %s\n", error->c_str());
                };
            const LevelBotResult r = PlayStoryLevelWithBot(*level, seed, templates, game);
            ++stats.games;
            stats.wins += r.won;
            stats.turns += r.turns;
            if (r.won) stats.healthLeftOnWins += r.healthLeft;
            stats.alerts += r.alertEngaged;
            stats.alertPoints += r.alertPoints;
            stats.alertBudget += r.alertBudget;
            stats.nodes = r.nodes;
            ++stats.endings[r.ending];
            if (o.verbose)
                std::printf("  level %d game %d seed %llu: %s after %d taps, health %d, suspicion %d/%d%s\n",
                            level->id, g, static_cast<unsigned long long>(seed), r.ending.c_str(), r.turns,
                            r.healthLeft, r.alertPoints, r.alertBudget, r.alertEngaged ? ", alert" : "");
        }
        std::string endings;
        for (const auto& [ending, count] : stats.endings) {
            if (!endings.empty()) endings += ", ";
            endings += ending + " " + std::to_string(count);
        }
        // At least 1, since --games starts at 1, so the divisions below are defined; being a
        // double, it also keeps them from truncating.
        const double n = stats.games;
        char suspicion[32];
        std::snprintf(suspicion, sizeof suspicion, "%.1f/%.1f", static_cast<double>(stats.alertPoints) / n,
                      static_cast<double>(stats.alertBudget) / n);
        // The dash stays when no game was won, which also avoids a division by zero wins.
        char health[16] = "-";
        if (stats.wins)
            std::snprintf(health, sizeof health, "%.1f",
                          static_cast<double>(stats.healthLeftOnWins) / stats.wins);
        std::printf("%-6d %-4d %-6d %-6d %-6d %-7.1f %-7.1f %-7s %-7.1f %-11s %s%s\n", level->id,
                    level->actId, stats.nodes, stats.games, stats.wins, 100.0 * stats.wins / n,
                    static_cast<double>(stats.turns) / n, health, 100.0 * stats.alerts / n, suspicion,
                    endings.c_str(), level->isAlwaysVictory ? " (always victory)" : "");
        // Counts levels, not games. The total adds a closing line but does not change the exit
        // status.
        unwinnable += stats.wins == 0;
    }
    if (unwinnable > 0) std::printf("%d level(s) never won by the bot\n", unwinnable);
    return 0;
}

}  // namespace

HB_TOOL_COMMAND(play, "play", "play story levels headless with the level bot and print balance figures",
                RunPlay);

}  // namespace hb::tool
