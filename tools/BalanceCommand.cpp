// hexbreach-tool balance: the whole campaign played in order by the level bot, the way a
// player plays it, and the difficulty curve written to docs/balance.md.
//
// A run is one player from a new story to the end (or until they give up): on the story
// map it reads the dialogs and e-mails that are waiting (their unlocks and rewards apply),
// buys upgrades with the coin it has, picks an open level (a random one of a branch), and
// plays it with the bot. A defeat costs what the rules say (coin above the wallet; in
// normal difficulty the act from its first level). A player gives up after `patience`
// defeats in one act.
//
// Sections: options; one run; the report.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentDatabase.h"
#include "persistence/ContentRoles.h"
#include "persistence/DialogSO.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/PersistanceHelper.h"
#include "persistence/PlayerInfoDTO.h"
#include "scenes/LevelScene.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SceneCatalog.h"
#include "survival/GameServerSettings.h"
#include "tools/ArgReader.h"
#include "tools/ScratchDataFolder.h"
#include "tools/ToolCommand.h"

namespace hb::tool {
namespace {

// ---- Options ----

struct BalanceOptions {
    bool help = false;
    int runs = 40;
    uint64_t seed = 1;
    int patience = 4;
    int maxGames = 400;
    bool easy = true;
    bool normal = true;
    std::optional<std::filesystem::path> out;
    std::optional<std::filesystem::path> notes;
    bool quiet = false;
    bool verbose = false;
    bool abilityButtons = true;  ///< buy the upgrades behind the level's ability buttons
    std::string error;
};

BalanceOptions ParseOptions(const std::vector<std::string>& args) {
    BalanceOptions o;
    ArgReader r(args);
    while (r.Next()) {
        if (r.Is("--help") || r.Is("-h")) {
            o.help = true;
        } else if (r.Is("--runs")) {
            if (auto v = r.Number(1, 100000)) o.runs = static_cast<int>(*v);
        } else if (r.Is("--seed")) {
            if (auto v = r.Number(0, 1LL << 40)) o.seed = static_cast<uint64_t>(*v);
        } else if (r.Is("--patience")) {
            if (auto v = r.Number(1, 1000)) o.patience = static_cast<int>(*v);
        } else if (r.Is("--max-games")) {
            if (auto v = r.Number(1, 100000)) o.maxGames = static_cast<int>(*v);
        } else if (r.Is("--difficulty")) {
            if (auto v = r.Value()) {
                if (*v == "easy")
                    o.normal = false;
                else if (*v == "normal")
                    o.easy = false;
                else if (*v != "both")
                    r.Fail("--difficulty takes easy, normal or both");
            }
        } else if (r.Is("--out")) {
            if (auto v = r.Value()) o.out = *v;
        } else if (r.Is("--notes")) {
            if (auto v = r.Value()) o.notes = *v;
        } else if (r.Is("--content")) {
            if (auto v = r.Value()) Files::SetResourcePath(*v);
        } else if (r.Is("--quiet")) {
            o.quiet = true;
        } else if (r.Is("--verbose")) {
            o.verbose = true;
        } else if (r.Is("--no-ability-buttons")) {
            o.abilityButtons = false;
        } else {
            r.FailUnknown();
        }
    }
    o.error = r.Error();
    return o;
}

void PrintHelp() {
    std::printf(
        "Usage: hexbreach-tool balance [--runs N] [--difficulty easy|normal|both] [--seed S]\n\n"
        "Plays the whole campaign in order with the level bot, N runs per difficulty, as a\n"
        "player would: reads the waiting dialogs and e-mails, buys upgrades with the coin it\n"
        "earned (the cheapest first, bonuses before ability buttons), picks an open level (at a branch, one "
        "at\n"
        "random) and plays it. Writes the difficulty curve (per level: win rate, taps, health\n"
        "left, coin earned; per act: the share of runs that finish it) as Markdown.\n\nOptions:\n"
        "  --runs N         runs per difficulty (default 40)\n"
        "  --difficulty D   easy, normal or both (default both)\n"
        "  --seed S         base seed (default 1); run r of a difficulty is reproducible\n"
        "  --patience K     defeats in one act after which a player gives up (default 4)\n"
        "  --max-games N    games after which a run stops (default 400)\n"
        "  --out FILE       the report (default: docs/balance.md beside the content folder)\n"
        "  --notes FILE     design notes per level, JSON {\"levels\": {\"ID\": \"note\"}}\n"
        "                   (default: docs/balance-notes.json beside the content folder)\n"
        "  --quiet          no progress lines\n"
        "  --verbose        one line per game\n"
        "  --no-ability-buttons  never buy the upgrades behind the level's ability buttons\n"
        "  --content DIR    content folder (default: %s)\n\n"
        "Exit status: 0 when every goal is met, 3 when one is not (listed on the output\n"
        "and in the report), 1 when the content cannot be read or the report written,\n"
        "2 for a bad option.\n",
        Files::ResourcePath().string().c_str());
}

// ---- One run ----

struct LevelFigures {
    int games = 0;
    int wins = 0;
    long long turns = 0;
    long long healthLeftOnWins = 0;
    long long coinOnWins = 0;
    int alerts = 0;
};

/// Where a run ended.
enum class RunEnd { finished, gaveUp, stuck, tooLong };

struct RunResult {
    RunEnd end = RunEnd::stuck;
    std::set<int> segmentsFinished;  ///< 0 tutorial, 1-3 the acts
    int games = 0;
    int upgradesBought = 0;
};

/// The segment a level belongs to: the tutorial (0) or its act.
int Segment(const LevelSO& level) {
    return level.id <= 2 ? 0 : level.actId;
}

/// A level that ends its segment: it leads only out of it, or nowhere (the last level).
bool EndsSegment(const LevelSO& level) {
    for (const LevelSO* next : level.nextLevels)
        if (next && Segment(*next) == Segment(level)) return false;
    return true;
}

int CurrencyInSave() {
    auto text = Files::ReadText(Files::PersistentDataPath() / PersistanceHelper::playerDataFileName);
    if (!text) return 0;
    auto info = PlayerInfoDTO::CreateFromJSON(*text);
    return info ? info->currencyCount : 0;
}

/// Whether an upgrade changes the virus or the wallet (the others are ability buttons).
bool HasBonus(const AbilitySO& a) {
    return a.healthBonus || a.powerBonus || a.complexityBonus || a.currencyStorageBonus;
}

/// The upgrade screen, used as a careful player does: while the coin allows, the cheapest
/// upgrade that can be bought now (available, act reached), those that make the virus
/// stronger before the ability buttons. `actReached` is the act the player has reached.
int BuyUpgrades(GameManager& gm, bool abilityButtons, int actReached) {
    int bought = 0;
    auto better = [](const AbilitySO* a, const AbilitySO* b) {
        if (HasBonus(*a) != HasBonus(*b)) return HasBonus(*a);
        return a->currencyCost < b->currencyCost;
    };
    for (;;) {
        AbilitySO* best = nullptr;
        for (AbilitySO* a : gm.GetAllAbilitiesSO()->allAbilities)
            if (a && a->isAvailableForPurchase && !a->isPurchased && actReached >= a->actRestriction &&
                (abilityButtons || HasBonus(*a)) && a->currencyCost <= gm.GetCurrentCurrencyVaule() &&
                (!best || better(a, best)))
                best = a;
        if (!best) return bought;
        gm.UpdateCryptoCurrencyCount(-best->currencyCost, true);
        best->isAvailableForPurchase = false;
        best->isPurchased = true;
        PersistanceHelper::UpdateAbilityDataFromSO(gm.GetAllAbilities(), *best);
        for (AbilitySO* u : best->abilitiesToUnlock) {
            if (!u) break;
            u->isAvailableForPurchase = true;
            PersistanceHelper::UpdateAbilityDataFromSO(gm.GetAllAbilities(), *u);
        }
        gm.RecomputeVirusParams();
        ++bought;
    }
}

/// A visit of the story map between two levels: the game state is created from the save
/// files as on every start, the waiting dialogs are read, the upgrades bought.
int VisitMap(const ManagerTemplates& templates, const ContentRoles& roles, bool easy, bool first,
             LevelSO* last, bool abilityButtons) {
    World world;
    SceneCatalog::RegisterAll(world, templates);
    RegisterLevelScene(world, templates);
    world.Scenes().LoadScene(scenes::kStoryModeMap);
    world.Frame(1.0f / 60.0f);
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return 0;
    if (first) {
        MarkTutorialsSeen(*gm);
        if (easy)
            gm->SetGameModeToEasy();
        else
            gm->SetGameModeToDefault();
    }
    if (roles.welcomeDialog && !roles.welcomeDialog->wasShowed) gm->FinishDialog(*roles.welcomeDialog);
    if (last && last->isComplete && last->afterLevelDoneDialog && !last->afterLevelDoneDialog->wasShowed)
        gm->FinishDialog(*last->afterLevelDoneDialog);
    for (const MapMessageRole& mail : roles.mapMessages) {
        if (!mail.dialog || !mail.levelCondition || mail.dialog->wasShowed ||
            mail.dialog->dialogType != DialogType::single)
            continue;
        if (mail.levelCondition->isComplete == mail.isOnInitial) continue;
        if (mail.levelToUnlock) gm->UnlockLevel(mail.levelToUnlock);
        gm->MarkDialogAsShown(mail.dialog);
    }
    // The act reached, as a session that unlocked its levels in order remembers it.
    int actReached = gm->getAvailableAct();
    for (const LevelSO* l : gm->GetLevelsListSO()->allGameLevels)
        if (l->isUnlocked) actReached = std::max(actReached, l->actId);
    return BuyUpgrades(*gm, abilityButtons, actReached);
}

RunResult PlayRun(bool easy, uint64_t seed, const BalanceOptions& o, std::map<int, LevelFigures>& figures) {
    RunResult run;
    ScratchDataFolder scratch;
    if (scratch.Path().empty()) return run;
    scratch.Use();
    Preferences::Reload();
    ContentDatabase& content = *ContentDatabase::Get();
    const ManagerTemplates templates = StoryBotTemplates();
    std::mt19937_64 choice(seed * 7919 + 17);
    std::map<int, int> defeats;  // per segment
    LevelSO* last = nullptr;
    for (int game = 0; game < o.maxGames; ++game) {
        run.upgradesBought += VisitMap(templates, content.Roles(), easy, game == 0, last, o.abilityButtons);
        std::vector<LevelSO*> open;
        for (LevelSO* l : content.Levels().allGameLevels)
            if (l->isAvailable && !l->blockedForThisRun && !l->isComplete) open.push_back(l);
        if (open.empty()) {
            if (o.verbose) std::fprintf(stderr, "  no open level after %d games\n", game);
            run.end = RunEnd::stuck;
            return run;
        }
        // The story order first; a branch (two levels open at once) is a coin toss.
        std::sort(open.begin(), open.end(), [](const LevelSO* a, const LevelSO* b) { return a->id < b->id; });
        size_t pick = 0;
        while (pick + 1 < open.size() && open[pick + 1]->actId == open[0]->actId &&
               open[pick + 1]->nextLevels == open[0]->nextLevels)
            ++pick;
        LevelSO* level = open[std::uniform_int_distribution<size_t>(0, pick)(choice)];

        int coinBefore = 0;
        BotGameOptions bot;
        bot.prepare = [&coinBefore](GameManager& gm) { coinBefore = gm.GetCurrentCurrencyVaule(); };
        const LevelBotResult r =
            PlayStoryLevelWithBot(*level, seed * 1000003ULL + static_cast<uint64_t>(game), templates, bot);
        ++run.games;
        if (o.verbose)
            std::fprintf(stderr, "  game %d: level %d %s after %d taps, health %d, %d upgrades\n", game,
                         level->id, r.ending.c_str(), r.turns, r.healthLeft, run.upgradesBought);
        LevelFigures& f = figures[level->id];
        ++f.games;
        f.turns += r.turns;
        f.alerts += r.alertEngaged;
        const bool won = level->isComplete;  // the game's own verdict (always-victory included)
        if (won) {
            ++f.wins;
            f.healthLeftOnWins += std::max(0, r.healthLeft);
            f.coinOnWins += CurrencyInSave() - coinBefore;
            if (EndsSegment(*level)) run.segmentsFinished.insert(Segment(*level));
            if (level->nextLevels.empty()) {
                run.end = RunEnd::finished;
                return run;
            }
        } else if (++defeats[Segment(*level)] >= o.patience) {
            run.end = RunEnd::gaveUp;
            return run;
        }
        last = level;
    }
    run.end = RunEnd::tooLong;
    return run;
}

// ---- The report ----

struct DifficultyReport {
    const char* name;
    std::map<int, LevelFigures> levels;
    std::vector<RunResult> runs;
};

std::map<int, std::string> ReadNotes(const std::filesystem::path& file) {
    std::map<int, std::string> notes;
    auto text = Files::ReadText(file);
    if (!text) return notes;
    auto json = ParseJson(*text);
    if (!json || !json->is_object() || !json->contains("levels") || !(*json)["levels"].is_object())
        return notes;
    for (const auto& [key, value] : (*json)["levels"].items())
        if (value.is_string()) notes[std::atoi(key.c_str())] = value.get<std::string>();
    return notes;
}

double Rate(const LevelFigures& f) {
    return f.games ? 100.0 * f.wins / f.games : 0.0;
}

const char* SegmentName(int s) {
    static const char* names[] = {"Tutorial", "Act 1", "Act 2", "Act 3"};
    return s >= 0 && s <= 3 ? names[s] : "?";
}

/// Story order of the levels: their distance from the first level along nextLevels.
std::map<int, int> Depths(const ContentDatabase& content) {
    std::map<int, int> depth;
    std::vector<const LevelSO*> todo;
    if (const LevelSO* first = content.Roles().defaultCurrentLevel) {
        depth[first->id] = 0;
        todo.push_back(first);
    }
    for (size_t i = 0; i < todo.size(); ++i)
        for (const LevelSO* next : todo[i]->nextLevels)
            if (next && !depth.count(next->id)) {
                depth[next->id] = depth[todo[i]->id] + 1;
                todo.push_back(next);
            }
    return depth;
}

std::string WriteReport(const std::vector<DifficultyReport>& reports, const BalanceOptions& o,
                        const std::map<int, std::string>& notes, std::vector<std::string>& failures) {
    const ContentDatabase& content = *ContentDatabase::Get();
    const std::map<int, int> depth = Depths(content);
    std::string md;
    char line[512];
    md += "# Balance\n\n";
    md += "Written by `hexbreach-tool balance";
    std::snprintf(line, sizeof line, " --runs %d --seed %llu --patience %d`", o.runs,
                  static_cast<unsigned long long>(o.seed), o.patience);
    md += line;
    md +=
        ": the level bot plays the whole campaign from a new story, as a player would. Between levels it "
        "reads "
        "the waiting dialogs and e-mails (their unlocks and rewards apply), buys the cheapest upgrade it can "
        "afford until the coin runs out (upgrades with a bonus first, then the ability buttons, which the "
        "bot presses in levels), and picks the next open level (at a branch, one of the two at random). "
        "A defeat costs what the rules say: the coin above the wallet, and in normal difficulty the act from "
        "its "
        "first level. A player gives up after " +
        std::to_string(o.patience) +
        " defeats in one act. Win rates count every attempt; taps, health left and coin are averages over "
        "the "
        "wins. Regenerate this file after every content change.\n\n";

    for (const DifficultyReport& r : reports) {
        md += std::string("## ") + r.name + "\n\n";
        int finished = 0, gaveUp = 0, stuck = 0, tooLong = 0, upgrades = 0;
        std::map<int, int> segment;
        for (const RunResult& run : r.runs) {
            finished += run.end == RunEnd::finished;
            gaveUp += run.end == RunEnd::gaveUp;
            stuck += run.end == RunEnd::stuck;
            tooLong += run.end == RunEnd::tooLong;
            upgrades += run.upgradesBought;
            for (int s : run.segmentsFinished) ++segment[s];
        }
        const double n = static_cast<double>(std::max<size_t>(1, r.runs.size()));
        std::snprintf(
            line, sizeof line,
            "%zu runs: %d finished the campaign (%.0f %%), %d gave up, %d found no open level, %d ran "
            "out of games; %.1f upgrades bought per run.\n\n",
            r.runs.size(), finished, 100.0 * finished / n, gaveUp, stuck, tooLong, upgrades / n);
        md += line;
        md += "| Part | Runs that finish it |\n|---|---|\n";
        for (int s = 0; s <= 3; ++s) {
            std::snprintf(line, sizeof line, "| %s | %.0f %% |\n", SegmentName(s), 100.0 * segment[s] / n);
            md += line;
        }
        md +=
            "\n| Level | Act | Title | Games | Win rate | Taps | Health left | Coin earned | Alert | Note |\n"
            "|---|---|---|---|---|---|---|---|---|---|\n";
        for (const LevelSO* level : content.Levels().allGameLevels) {
            auto it = r.levels.find(level->id);
            const LevelFigures f = it == r.levels.end() ? LevelFigures{} : it->second;
            auto note = notes.find(level->id);
            std::string noteText = note == notes.end() ? "" : note->second;
            if (f.games == 0) {
                std::snprintf(line, sizeof line, "| %d | %d | %s | 0 | - | - | - | - | - | %s |\n", level->id,
                              level->actId, level->title.c_str(), noteText.c_str());
                md += line;
                continue;
            }
            const double wins = std::max(1, f.wins);
            std::snprintf(
                line, sizeof line, "| %d | %d | %s | %d | %.0f %% | %.1f | %.1f | %.0f | %.0f %% | %s |\n",
                level->id, level->actId, level->title.c_str(), f.games, Rate(f), f.turns / double(f.games),
                f.healthLeftOnWins / wins, f.coinOnWins / wins, 100.0 * f.alerts / f.games, noteText.c_str());
            md += line;
            const double rate = Rate(f);
            if (f.wins == 0)
                failures.push_back(std::string(r.name) + ": level " + std::to_string(level->id) +
                                   " never won");
            else if ((rate < 20.0 || rate > 98.0) && noteText.empty())
                failures.push_back(std::string(r.name) + ": level " + std::to_string(level->id) + " at " +
                                   std::to_string(static_cast<int>(std::lround(rate))) +
                                   " % without a design note");
        }
        md += "\n";
        // The curve: per act, the win rate of each story step (levels of a branch together).
        md += "Win rate along the story (levels at the same step, branches together):\n\n";
        for (int act = 1; act <= 3; ++act) {
            std::map<int, LevelFigures> steps;
            for (const LevelSO* level : content.Levels().allGameLevels) {
                // An always-victory level cannot be lost: it is no step of the curve.
                if (level->actId != act || level->id <= 2 || level->isAlwaysVictory ||
                    !depth.count(level->id))
                    continue;
                auto it = r.levels.find(level->id);
                if (it == r.levels.end()) continue;
                LevelFigures& s = steps[depth.at(level->id)];
                s.games += it->second.games;
                s.wins += it->second.wins;
            }
            std::string curve;
            double previous = -1;
            int previousGames = 0;
            int index = 0;
            for (const auto& [step, s] : steps) {
                const double rate = Rate(s);
                std::snprintf(line, sizeof line, "%s%.0f", curve.empty() ? "" : " → ", rate);
                curve += line;
                // A dip at the act's first level is fine; after it the rate only falls. A rise counts
                // when it is above 5 points and above twice its sampling error (few runs reach late levels).
                const double p1 = previous / 100.0, p2 = rate / 100.0;
                const double error = 100.0 * std::sqrt(p1 * (1 - p1) / std::max(1, previousGames) +
                                                       p2 * (1 - p2) / std::max(1, s.games));
                if (index >= 2 && previous >= 0 && rate > previous + std::max(5.0, 2.0 * error))
                    failures.push_back(std::string(r.name) + ": act " + std::to_string(act) + " rises from " +
                                       std::to_string(static_cast<int>(previous)) + " to " +
                                       std::to_string(static_cast<int>(rate)) + " % at step " +
                                       std::to_string(step));
                previous = rate;
                previousGames = s.games;
                ++index;
            }
            md +=
                "- Act " + std::to_string(act) + ": " + (curve.empty() ? "not reached" : curve + " %") + "\n";
        }
        md += "\n";
        const double share = 100.0 * finished / n;
        const bool isEasy = std::string(r.name) == "Easy";
        const double goal = isEasy ? 60.0 : 25.0;
        if (share < goal)
            failures.push_back(std::string(r.name) + ": " + std::to_string(static_cast<int>(share)) +
                               " % finish the campaign, the goal is " +
                               std::to_string(static_cast<int>(goal)) + " %");
    }
    md += "## Goals\n\n";
    md +=
        "Every level winnable; the win rate falls through each act (a dip at an act's first level is fine); "
        "no "
        "level below 20 % or above 98 % without a reason in its design note (docs/balance-notes.json); a "
        "rise along an act counts when it is above 5 points and twice its sampling error; the "
        "campaign finished by at least 60 % of runs in easy and 25 % in normal.\n\n";
    if (failures.empty()) md += "All goals are met.\n";
    for (const std::string& f : failures) md += "- Not met: " + f + "\n";
    return md;
}

int RunBalance(const std::vector<std::string>& args) {
    BalanceOptions o = ParseOptions(args);
    if (o.help) {
        PrintHelp();
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "balance: %s (see --help)\n", o.error.c_str());
        return 2;
    }
    Log::SetConsoleLevel(LogLevel::Error);
    GameServerSettings::Current().offline = true;  // story games only: no survival requests
    const std::filesystem::path contentDir = Files::ResourcePath();
    ContentLoadResult loaded = ContentDatabase::Load(contentDir);
    for (const ContentError& e : loaded.errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    if (!loaded.database) {
        std::fprintf(stderr, "balance: no content in %s\n", contentDir.string().c_str());
        return 1;
    }
    ContentDatabase::Install(std::move(loaded.database));
    // Beside the content folder the program reads (through the build's or installation's link).
    std::error_code ec;
    std::filesystem::path real = std::filesystem::weakly_canonical(contentDir, ec);
    if (ec || real.empty()) real = contentDir;
    const std::filesystem::path docs = real.parent_path() / "docs";
    const std::filesystem::path out = o.out.value_or(docs / "balance.md");
    const auto notes = ReadNotes(o.notes.value_or(docs / "balance-notes.json"));

    std::vector<DifficultyReport> reports;
    if (o.easy) reports.push_back({"Easy", {}, {}});
    if (o.normal) reports.push_back({"Normal", {}, {}});
    for (DifficultyReport& r : reports) {
        const bool easy = std::string(r.name) == "Easy";
        for (int i = 0; i < o.runs; ++i) {
            r.runs.push_back(
                PlayRun(easy, o.seed + static_cast<uint64_t>(i) + (easy ? 0 : 500000), o, r.levels));
            if (!o.quiet)
                std::fprintf(stderr, "\r%s: run %d of %d (%d games)   ", r.name, i + 1, o.runs,
                             r.runs.back().games);
        }
        if (!o.quiet) std::fprintf(stderr, "\n");
    }
    Files::SetPersistentDataPath({});

    std::vector<std::string> failures;
    const std::string md = WriteReport(reports, o, notes, failures);
    ContentDatabase::Install(nullptr);
    if (auto error = Files::WriteTextAtomic(out, md)) {
        std::fprintf(stderr, "balance: cannot write %s: %s\n", out.string().c_str(), error->c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.string().c_str());
    for (const std::string& f : failures) std::printf("not met: %s\n", f.c_str());
    return failures.empty() ? 0 : 3;
}

}  // namespace

HB_TOOL_COMMAND(balance, "balance", "play the whole campaign with the bot and write docs/balance.md",
                RunBalance);

}  // namespace hb::tool
