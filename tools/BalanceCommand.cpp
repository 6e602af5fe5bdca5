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
// Every difficulty is played with two base seeds; a run's seed is a hash of (base seed,
// difficulty, run), so the two share no run, and the report fails when they disagree
// beyond sampling noise. Every first attempt in acts 2 and 3 is also played with the same
// seed and one more point of complexity, in a forked copy of the tool that leaves the run
// untouched, to measure what stealth is worth.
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

#include <sys/wait.h>
#include <unistd.h>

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
#include "persistence/LevelStars.h"
#include "persistence/LevelsListSO.h"
#include "persistence/MessageSO.h"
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
    std::optional<uint64_t> secondSeed;  ///< default: seed + 1 (the runs' seeds are hashed)
    int patience = 4;
    int maxGames = 400;
    bool easy = true;
    bool normal = true;
    std::optional<std::filesystem::path> out;
    std::optional<std::filesystem::path> notes;
    bool quiet = false;
    bool verbose = false;
    bool abilityButtons = true;  ///< buy the upgrades behind the level's ability buttons
    bool ablation = true;        ///< also play first attempts with one more point of complexity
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
        } else if (r.Is("--second-seed")) {
            if (auto v = r.Number(0, 1LL << 40)) o.secondSeed = static_cast<uint64_t>(*v);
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
        } else if (r.Is("--no-ablation")) {
            o.ablation = false;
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
        "Plays the whole campaign in order with the level bot, N runs per difficulty and seed, as a\n"
        "player would: reads the waiting dialogs and e-mails, buys upgrades with the coin it\n"
        "earned (the cheapest first, bonuses before ability buttons), picks an open level (at a branch, one "
        "at\n"
        "random) and plays it. Two independent seeds are played and compared. Writes the\n"
        "difficulty curve (per level: win rate of first attempts and of all attempts, taps, game\n"
        "seconds, health left, coin earned, alert rate; per act: the share of runs that finish\n"
        "it and a person's estimated minutes; the stars the games earned; per run: coin from play and\n"
        "from dialogs, a whole run's minutes, the finish rate by complexity at act 3) as Markdown. The\n"
        "survival economy's section, written by balance-survival, stays.\n\nOptions:\n"
        "  --runs N         runs per difficulty (default 40)\n"
        "  --difficulty D   easy, normal or both (default both)\n"
        "  --seed S         first seed (default 1); run r of a difficulty plays with a hash\n"
        "                   of (seed, difficulty, r), so every run is reproducible\n"
        "  --second-seed T  the independent seed the first is compared with (default S + 1)\n"
        "  --patience K     defeats in one act after which a player gives up (default 4)\n"
        "  --max-games N    games after which a run stops (default 400)\n"
        "  --out FILE       the report (default: docs/balance.md beside the content folder)\n"
        "  --notes FILE     design notes per level, JSON {\"levels\": {\"ID\": \"note\"}}\n"
        "                   (default: docs/balance-notes.json beside the content folder)\n"
        "  --quiet          no progress lines\n"
        "  --verbose        one line per game\n"
        "  --no-ability-buttons  never buy the upgrades behind the level's ability buttons\n"
        "  --no-ablation    do not replay first attempts with +1 complexity (the stealth table)\n"
        "  --content DIR    content folder (default: %s)\n\n"
        "Exit status: 0 when every goal is met and the two seeds agree, 3 when not (listed\n"
        "on the output and in the report), 1 when the content cannot be read or the report written,\n"
        "2 for a bad option.\n",
        Files::ResourcePath().string().c_str());
}

// ---- One run ----

struct LevelFigures {
    int games = 0;
    int wins = 0;
    int firstGames = 0;  ///< a run's first attempt at the level
    int firstWins = 0;
    long long turns = 0;
    double gameSeconds = 0;
    long long healthLeftOnWins = 0;
    long long coinOnWins = 0;
    int alerts = 0;
    int firstAlerts = 0;
    int stealthierGames = 0;   ///< first attempts replayed with +1 complexity
    int stealthierWins = 0;    ///< of them, those won
    int stealthierAlerts = 0;  ///< and those that met the alert
    int starNoAlert = 0;       ///< games that earned the star for a win without the alert
    int starGoal = 0;          ///< games that earned the level's third star
    int starAll = 0;           ///< games that earned all three
    int runsWithAllStars = 0;  ///< runs whose best of their attempts is all three stars
};

/// Where a run ended.
enum class RunEnd { finished, gaveUp, stuck, tooLong };

/// How long a person would take, in the tool's assumptions: a tap (looking, choosing,
/// watching the answer), a level's visit of the map, its panel, the loading and the
/// result screen, and reading the words the game shows at a steady pace.
constexpr double kPersonSecondsPerTap = 2.5;
constexpr double kPersonSecondsPerLevel = 15.0;
constexpr double kPersonWordsPerMinute = 180.0;

struct RunResult {
    RunEnd end = RunEnd::stuck;
    std::set<int> segmentsFinished;       ///< 0 tutorial, 1-3 the acts
    std::map<int, double> personSeconds;  ///< per segment played
    int games = 0;
    int upgradesBought = 0;
    long long coinFromPlay = 0;     ///< paid by the nodes of the levels won
    long long coinFromDialogs = 0;  ///< dialog and e-mail rewards
    int act3Complexity = 0;         ///< the virus's complexity at its first game of act 3 (0: never)
};

/// The segment a level belongs to: the tutorial (0) or its act.
int Segment(const LevelSO& level) {
    return level.id <= 2 ? 0 : level.actId;
}

/// A level that ends its segment: it leads only out of it, or nowhere (the last level).
bool EndsSegment(const LevelSO& level) {
    // Null links are skipped. A level with no links at all passes the loop and counts as an end.
    for (const LevelSO* next : level.nextLevels)
        if (next && Segment(*next) == Segment(level)) return false;
    return true;
}

// Reads the coin from the save file, because PlayRun holds no GameManager once the bot's game is
// over. A missing or unreadable save counts as 0.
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

/// Words of a text as a reader counts them.
int WordsIn(const std::string& text) {
    int words = 0;
    bool inWord = false;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

/// Words of the dialogs and e-mails shown since the last call (English, as the tool reads);
/// their coin rewards are added to `coin`.
int WordsNewlyShown(const ContentDatabase& content, std::set<int>& shown, long long& coin) {
    int words = 0;
    for (const DialogSO* d : content.Dialogs().allDialogs) {
        if (!d || !d->wasShowed || !shown.insert(d->id).second) continue;
        for (const MessageSO& m : d->messages) words += WordsIn(m.title) + WordsIn(m.content);
        if (d->rewardType == DialogRewardType::currency) coin += d->rewardValue;
    }
    return words;
}

/// The seed of one run: a hash of the base seed, the difficulty and the run, so that two
/// base seeds share no run.
uint64_t RunSeed(uint64_t seed, bool easy, int run) {
    auto mix = [](uint64_t z) {  // splitmix64's finaliser
        z += 0x9E3779B97F4A7C15ULL;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    };
    return mix(mix(mix(seed) ^ (easy ? 1u : 2u)) ^ static_cast<uint64_t>(run));
}

/// A game played in a copy of this process (fork) and of its data folder, so that nothing
/// of it reaches the run: whether the level was won and the alert met, or nothing when the
/// copy could not be made.
struct AsideResult {
    bool won = false;
    bool alert = false;
};
std::optional<AsideResult> PlayAside(LevelSO& level, uint64_t seed, const ManagerTemplates& templates,
                                     const BotGameOptions& options) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(channel[0]);
        char verdict[2] = {'-', '-'};
        ScratchDataFolder copy;
        std::error_code ec;
        if (!copy.Path().empty()) {
            for (const auto& entry : std::filesystem::directory_iterator(Files::PersistentDataPath(), ec))
                if (entry.is_regular_file())
                    std::filesystem::copy_file(entry.path(), copy.Path() / entry.path().filename(), ec);
            copy.Use();
            Preferences::Reload();
            const LevelBotResult r = PlayStoryLevelWithBot(level, seed, templates, options);
            verdict[0] = level.isComplete ? '1' : '0';
            verdict[1] = r.alertEngaged ? '1' : '0';
            std::filesystem::remove_all(copy.Path(), ec);
        }
        const ssize_t written = write(channel[1], verdict, sizeof verdict);
        _exit(written == static_cast<ssize_t>(sizeof verdict) ? 0 : 1);
    }
    close(channel[1]);
    char verdict[2] = {'-', '-'};
    const ssize_t got = read(channel[0], verdict, sizeof verdict);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != static_cast<ssize_t>(sizeof verdict) || verdict[0] == '-') return std::nullopt;
    return AsideResult{verdict[0] == '1', verdict[1] == '1'};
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
    std::map<int, int> defeats;           // per segment
    std::set<int> attempted;              // levels this run has played
    std::set<int> dialogsShown;           // dialogs this run has read
    std::map<int, LevelStars> bestStars;  // per level, the best of this run's attempts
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
        const bool firstAttempt = attempted.insert(level->id).second;

        const uint64_t gameSeed = seed * 1000003ULL + static_cast<uint64_t>(game);
        LevelFigures& f = figures[level->id];
        if (firstAttempt && o.ablation && level->actId >= 2) {
            // The same game with one more point of complexity, played aside: the run goes
            // on as if it had not been played.
            BotGameOptions stealthier;
            stealthier.prepare = [](GameManager& gm) { gm.UpdateBonusComplexityCount(1); };
            if (const auto aside = PlayAside(*level, gameSeed, templates, stealthier)) {
                ++f.stealthierGames;
                f.stealthierWins += aside->won;
                f.stealthierAlerts += aside->alert;
            }
        }
        int coinBefore = 0;
        BotGameOptions bot;
        const bool firstOfAct3 = Segment(*level) == 3 && run.act3Complexity == 0;
        bot.prepare = [&coinBefore, &run, firstOfAct3](GameManager& gm) {
            coinBefore = gm.GetCurrentCurrencyVaule();
            if (firstOfAct3) run.act3Complexity = gm.GetPlayerVirusComplexity();
        };
        LevelStars stars;  // what the game itself awarded, as the result screen shows it
        bot.afterPlay = [&stars](World&) {
            if (const GameManager* gm = GameManager::instance.Get()) stars = gm->LastLevelStars().earned;
        };
        const LevelBotResult r = PlayStoryLevelWithBot(*level, gameSeed, templates, bot);
        ++run.games;
        if (o.verbose)
            std::fprintf(stderr, "  game %d: level %d %s after %d taps, health %d, %d upgrades\n", game,
                         level->id, r.ending.c_str(), r.turns, r.healthLeft, run.upgradesBought);
        // The words of the map visit before the level and of the level's own dialogs, the
        // level's panel on a first attempt.
        int words = WordsNewlyShown(content, dialogsShown, run.coinFromDialogs);
        if (firstAttempt) words += WordsIn(level->title) + WordsIn(level->description);
        run.personSeconds[Segment(*level)] += kPersonSecondsPerLevel +
                                              kPersonSecondsPerTap * (r.turns + r.abilityTaps) +
                                              60.0 * words / kPersonWordsPerMinute;
        ++f.games;
        f.turns += r.turns;
        f.gameSeconds += r.gameSeconds;
        f.alerts += r.alertEngaged;
        f.starNoAlert += stars.noAlert;
        f.starGoal += stars.goal;
        f.starAll += stars.Count() == 3;
        const int starsBefore = bestStars[level->id].Count();
        bestStars[level->id] = bestStars[level->id].With(stars);
        f.runsWithAllStars += starsBefore < 3 && bestStars[level->id].Count() == 3;
        const bool won = level->isComplete;  // the game's own verdict (always-victory included)
        if (firstAttempt) {
            ++f.firstGames;
            f.firstWins += won;
            f.firstAlerts += r.alertEngaged;
        }
        if (won) {
            ++f.wins;
            f.healthLeftOnWins += std::max(0, r.healthLeft);
            f.coinOnWins += CurrencyInSave() - coinBefore;
            run.coinFromPlay += CurrencyInSave() - coinBefore;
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

/// The runs of one difficulty with one base seed.
struct SeedRuns {
    uint64_t seed = 0;
    std::map<int, LevelFigures> levels;
    std::vector<RunResult> runs;
};

struct DifficultyReport {
    const char* name;
    bool easy;
    SeedRuns seeds[2];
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

double Percent(int part, int whole) {
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

/// Sampling error, in points, of the difference of two shares (percent) of n1 and n2 trials.
double ErrorOfDifference(double r1, int n1, double r2, int n2) {
    const double p1 = r1 / 100.0, p2 = r2 / 100.0;
    return 100.0 * std::sqrt(p1 * (1 - p1) / std::max(1, n1) + p2 * (1 - p2) / std::max(1, n2));
}

/// How many standard errors apart two shares are (pooled, as for two independent samples).
double ZOfDifference(int wins1, int n1, int wins2, int n2) {
    if (n1 == 0 || n2 == 0) return 0.0;
    const double p = static_cast<double>(wins1 + wins2) / (n1 + n2);
    const double se = std::sqrt(p * (1 - p) * (1.0 / n1 + 1.0 / n2));
    if (se <= 0) return 0.0;
    return (static_cast<double>(wins1) / n1 - static_cast<double>(wins2) / n2) / se;
}

// Two seeds disagree when a share differs by more than this many standard errors; with
// some sixty shares compared per difficulty, chance alone crosses it about once in thirty
// reports.
constexpr double kDisagreementZ = 3.5;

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
    // A breadth-first walk. It goes by index because push_back may move the vector's storage while
    // the loop runs. The first visit to a level sets its depth, so that is the shortest distance,
    // and loops in the links end. If A leads to B and C and both lead to D, the depths are 0, 1, 1
    // and 2.
    for (size_t i = 0; i < todo.size(); ++i)
        for (const LevelSO* next : todo[i]->nextLevels)
            if (next && !depth.count(next->id)) {
                depth[next->id] = depth[todo[i]->id] + 1;
                todo.push_back(next);
            }
    return depth;
}

int Finished(const std::vector<RunResult>& runs) {
    return static_cast<int>(std::count_if(runs.begin(), runs.end(),
                                          [](const RunResult& r) { return r.end == RunEnd::finished; }));
}

/// One step of an act's curve: the first attempts at the levels of one story step.
struct CurveStep {
    int step = 0;
    int games = 0;
    int wins = 0;
    double Rate() const { return Percent(wins, games); }
};

/// The act's story steps (the levels of a branch together), without always-victory levels.
std::vector<CurveStep> Curve(const ContentDatabase& content, const std::map<int, int>& depth,
                             const std::map<int, LevelFigures>& levels, int act) {
    std::map<int, CurveStep> steps;
    for (const LevelSO* level : content.Levels().allGameLevels) {
        if (level->actId != act || level->id <= 2 || level->isAlwaysVictory || !depth.count(level->id))
            continue;
        auto it = levels.find(level->id);
        if (it == levels.end()) continue;
        CurveStep& s = steps[depth.at(level->id)];
        s.step = depth.at(level->id);
        s.games += it->second.firstGames;
        s.wins += it->second.firstWins;
    }
    std::vector<CurveStep> curve;
    for (const auto& [step, s] : steps)
        if (s.games > 0) curve.push_back(s);
    return curve;
}

/// The goals of one difficulty with one seed; each miss is added to `failures`.
void CheckGoals(const DifficultyReport& r, const SeedRuns& seed, const ContentDatabase& content,
                const std::map<int, int>& depth, const std::map<int, std::string>& notes,
                std::vector<std::string>& failures) {
    const std::string who = std::string(r.name) + ", seed " + std::to_string(seed.seed) + ": ";
    for (const LevelSO* level : content.Levels().allGameLevels) {
        auto it = seed.levels.find(level->id);
        if (it == seed.levels.end() || it->second.games == 0) continue;
        const LevelFigures& f = it->second;
        const double rate = Percent(f.firstWins, f.firstGames);
        if (f.wins == 0)
            failures.push_back(who + "level " + std::to_string(level->id) + " never won");
        else if (f.firstGames > 0 && (rate < 30.0 || rate > 97.0) && !notes.count(level->id))
            failures.push_back(who + "level " + std::to_string(level->id) + " at " +
                               std::to_string(static_cast<int>(std::lround(rate))) +
                               " % of first attempts without a design note");
    }
    std::optional<CurveStep> lastOfPreviousAct;
    for (int act = 1; act <= 3; ++act) {
        const std::vector<CurveStep> curve = Curve(content, depth, seed.levels, act);
        if (curve.empty()) continue;
        const std::string inAct = who + "act " + std::to_string(act);
        if (lastOfPreviousAct && curve.front().Rate() <= lastOfPreviousAct->Rate())
            failures.push_back(inAct + " opens at " + std::to_string(std::lround(curve.front().Rate())) +
                               " %, no easier than the previous act ends (" +
                               std::to_string(std::lround(lastOfPreviousAct->Rate())) + " %)");
        for (size_t i = 1; i < curve.size(); ++i) {
            const double before = curve[i - 1].Rate(), now = curve[i].Rate();
            const double error = ErrorOfDifference(before, curve[i - 1].games, now, curve[i].games);
            if (now > before + std::max(5.0, 2.0 * error))
                failures.push_back(inAct + " rises from " + std::to_string(std::lround(before)) + " to " +
                                   std::to_string(std::lround(now)) + " % at step " +
                                   std::to_string(curve[i].step));
        }
        const CurveStep& finale = curve.back();
        for (size_t i = 0; i + 1 < curve.size(); ++i) {
            const double error =
                ErrorOfDifference(finale.Rate(), finale.games, curve[i].Rate(), curve[i].games);
            if (finale.Rate() > curve[i].Rate() + 2.0 * error) {
                failures.push_back(inAct + "'s finale (" + std::to_string(std::lround(finale.Rate())) +
                                   " %) is not its hardest step (step " + std::to_string(curve[i].step) +
                                   ": " + std::to_string(std::lround(curve[i].Rate())) + " %)");
                break;
            }
        }
        lastOfPreviousAct = finale;
    }
    const double share = Percent(Finished(seed.runs), static_cast<int>(seed.runs.size()));
    const double low = r.easy ? 70.0 : 30.0, high = r.easy ? 100.0 : 60.0;
    if (share < low || share > high)
        failures.push_back(who + std::to_string(std::lround(share)) + " % finish the campaign, the goal is " +
                           (r.easy ? std::string("at least 70 %") : std::string("30 to 60 %")));
}

/// The two seeds of a difficulty must tell the same story within sampling noise.
void CheckAgreement(const DifficultyReport& r, std::vector<std::string>& failures, double& largestZ) {
    const SeedRuns& a = r.seeds[0];
    const SeedRuns& b = r.seeds[1];
    auto judge = [&](const std::string& what, int w1, int n1, int w2, int n2) {
        const double z = ZOfDifference(w1, n1, w2, n2);
        largestZ = std::max(largestZ, std::fabs(z));
        if (std::fabs(z) > kDisagreementZ) {
            char line[256];
            std::snprintf(line, sizeof line,
                          "%s: %s at %.0f %% with seed %llu and %.0f %% with seed %llu (z %.1f)", r.name,
                          what.c_str(), Percent(w1, n1), static_cast<unsigned long long>(a.seed),
                          Percent(w2, n2), static_cast<unsigned long long>(b.seed), z);
            failures.push_back(line);
        }
    };
    judge("the campaign finished", Finished(a.runs), static_cast<int>(a.runs.size()), Finished(b.runs),
          static_cast<int>(b.runs.size()));
    for (const auto& [id, fa] : a.levels) {
        auto it = b.levels.find(id);
        if (it == b.levels.end()) continue;
        judge("level " + std::to_string(id) + "'s first attempts won", fa.firstWins, fa.firstGames,
              it->second.firstWins, it->second.firstGames);
    }
}

std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

/// Where a run's coin comes from, how long a whole run takes a person, and whether the runs
/// that entered act 3 with more complexity (the complexity upgrades and rewards) finish
/// more often. A run's coin should come more from play than from dialogs, and a first run
/// in normal difficulty (a new story's) should take a person at least two hours.
std::string EconomyAndLength(const DifficultyReport& r, std::vector<std::string>& failures) {
    constexpr double kFirstRunMinutes = 120.0;
    std::string md;
    std::map<int, std::pair<int, int>> byComplexity;  // complexity -> runs, finished
    for (const SeedRuns& seed : r.seeds) {
        const std::string who = std::string(r.name) + ", seed " + std::to_string(seed.seed) + ": ";
        long long play = 0, dialogs = 0;
        double minutes = 0, finishedMinutes = 0;
        int finished = 0;
        for (const RunResult& run : seed.runs) {
            play += run.coinFromPlay;
            dialogs += run.coinFromDialogs;
            double seconds = 0;
            for (const auto& [segment, s] : run.personSeconds) seconds += s;
            minutes += seconds / 60.0;
            if (run.end == RunEnd::finished) {
                ++finished;
                finishedMinutes += seconds / 60.0;
            }
            if (run.act3Complexity > 0) {
                auto& [runs, done] = byComplexity[run.act3Complexity];
                ++runs;
                done += run.end == RunEnd::finished;
            }
        }
        const auto n = static_cast<double>(std::max<size_t>(1, seed.runs.size()));
        const double whole = finished ? finishedMinutes / finished : 0.0;
        md += "Seed " + std::to_string(seed.seed) + ": coin per run " +
              Fixed(static_cast<double>(play) / n, 0) + " from play (levels won) and " +
              Fixed(static_cast<double>(dialogs) / n, 0) + " from dialog rewards (" +
              Fixed(Percent(static_cast<int>(play), static_cast<int>(play + dialogs)), 0) +
              " % from play); a person's minutes per run " + Fixed(minutes / n, 0) + ", " + Fixed(whole, 0) +
              " for a run that finishes the campaign.\n\n";
        if (play <= dialogs) failures.push_back(who + "more coin from dialogs than from play");
        if (!r.easy && whole < kFirstRunMinutes)
            failures.push_back(who + "a finished run takes a person " + Fixed(whole, 0) + " minutes, under " +
                               Fixed(kFirstRunMinutes, 0));
    }
    md +=
        "Runs by the virus's complexity at their first game of act 3 (both seeds):\n\n| Complexity | Runs | "
        "Finished the campaign |\n|---|---|---|\n";
    for (const auto& [complexity, counts] : byComplexity)
        md += "| " + std::to_string(complexity) + " | " + std::to_string(counts.first) + " | " +
              Fixed(Percent(counts.second, counts.first), 0) + " % |\n";
    return md + "\n";
}

/// The first attempts at a level over both seeds of `pair`, and their replays with +1 complexity.
LevelFigures Pooled(const SeedRuns (&pair)[2], int level) {
    LevelFigures f;
    for (const SeedRuns& s : pair)
        if (auto it = s.levels.find(level); it != s.levels.end()) {
            f.firstGames += it->second.firstGames;
            f.firstWins += it->second.firstWins;
            f.firstAlerts += it->second.firstAlerts;
            f.stealthierGames += it->second.stealthierGames;
            f.stealthierWins += it->second.stealthierWins;
            f.stealthierAlerts += it->second.stealthierAlerts;
        }
    return f;
}

/// The stars the game awarded the bot's games (both seeds together): per level, the share of
/// games that earned the second star (won without the alert), the third (the level's goal)
/// and all three, and the share of runs that left the level with all three (the bot does not
/// replay a won level for its stars, as a person may).
std::string StarsTable(const DifficultyReport& r, const ContentDatabase& content) {
    std::string md =
        "Stars, of all games (a win earns the first; the second is a win without the alert; the third the "
        "level's own goal), and the runs that left the level with all three (first attempts and replays "
        "after a defeat; the bot replays no won level for its stars). The bot takes a stash only when it is "
        "worth it on its way, never for a star, so the rate of the stash goal is a floor:\n\n"
        "| Level | Title | Third goal | Won | No alert | Third star | All three | Runs with all three "
        "|\n|---|---|---|---|---|---|---|---|\n";
    int games = 0, all = 0;
    for (const LevelSO* level : content.Levels().allGameLevels) {
        LevelFigures f;
        for (const SeedRuns& s : r.seeds)
            if (auto it = s.levels.find(level->id); it != s.levels.end()) {
                f.games += it->second.games;
                f.wins += it->second.wins;
                f.firstGames += it->second.firstGames;
                f.starNoAlert += it->second.starNoAlert;
                f.starGoal += it->second.starGoal;
                f.starAll += it->second.starAll;
                f.runsWithAllStars += it->second.runsWithAllStars;
            }
        if (f.games == 0) continue;
        games += f.games;
        all += f.starAll;
        const char* goal =
            ThirdStarGoalOf(*level) == ThirdStarGoal::Health ? "health above half" : "every stash";
        md += "| " + std::to_string(level->id) + " | " + level->title + " | " + goal + " | " +
              Fixed(Percent(f.wins, f.games), 0) + " % | " + Fixed(Percent(f.starNoAlert, f.games), 0) +
              " % | " + Fixed(Percent(f.starGoal, f.games), 0) + " % | " +
              Fixed(Percent(f.starAll, f.games), 0) + " % | " +
              Fixed(Percent(f.runsWithAllStars, f.firstGames), 0) + " % |\n";
    }
    md += "\nAll three stars in " + Fixed(Percent(all, games), 0) + " % of all games.\n\n";
    return md;
}

/// What one more point of complexity (five more points of suspicion budget) is worth: every
/// first attempt at a level of acts 2 and 3 is also played with the same seed and the
/// extra point, so the two columns differ by the complexity alone (both seeds together).
/// Stealth matters when it moves at least half of those levels by 3 points.
std::string StealthTable(const DifficultyReport& r, const ContentDatabase& content,
                         std::vector<std::string>& failures) {
    constexpr double kWorthIt = 3.0;
    std::string md =
        "One more point of complexity: each first attempt at a level of acts 2 and 3 played again with the "
        "same seed and +1 complexity (both seeds together):\n\n"
        "| Level | Title | First attempts won | With +1 complexity | Change | Alert | With +1 |\n"
        "|---|---|---|---|---|---|---|\n";
    int levels = 0, moved = 0;
    for (const LevelSO* level : content.Levels().allGameLevels) {
        if (level->actId < 2 || level->isAlwaysVictory) continue;
        const LevelFigures f = Pooled(r.seeds, level->id);
        if (f.firstGames == 0 || f.stealthierGames == 0) continue;
        const double a = Percent(f.firstWins, f.firstGames), b = Percent(f.stealthierWins, f.stealthierGames);
        ++levels;
        moved += b - a >= kWorthIt;
        md += "| " + std::to_string(level->id) + " | " + level->title + " | " + Fixed(a, 0) + " % | " +
              Fixed(b, 0) + " % | " + (b >= a ? "+" : "") + Fixed(b - a, 1) + " | " +
              Fixed(Percent(f.firstAlerts, f.firstGames), 0) + " % | " +
              Fixed(Percent(f.stealthierAlerts, f.stealthierGames), 0) + " % |\n";
    }
    md += "\n" + std::to_string(moved) + " of " + std::to_string(levels) + " levels win at least " +
          Fixed(kWorthIt, 0) + " points more often with the extra point.\n\n";
    if (levels > 0 && moved * 2 < levels)
        failures.push_back(std::string(r.name) + ": +1 complexity moves " + std::to_string(moved) + " of " +
                           std::to_string(levels) + " levels of acts 2 and 3 by " + Fixed(kWorthIt, 0) +
                           " points, fewer than half");
    return md;
}

std::string WriteReport(const std::vector<DifficultyReport>& reports, const BalanceOptions& o,
                        const std::map<int, std::string>& notes, std::vector<std::string>& failures) {
    const ContentDatabase& content = *ContentDatabase::Get();
    const std::map<int, int> depth = Depths(content);
    const uint64_t seedA = reports.empty() ? o.seed : reports.front().seeds[0].seed;
    const uint64_t seedB = reports.empty() ? o.seed : reports.front().seeds[1].seed;
    std::string md;
    md += "# Balance\n\n";
    md += "Written by `hexbreach-tool balance --runs " + std::to_string(o.runs) + " --seed " +
          std::to_string(seedA) + " --second-seed " + std::to_string(seedB) + " --patience " +
          std::to_string(o.patience) + "`";
    md +=
        ": the level bot plays the whole campaign from a new story, as a player would, " +
        std::to_string(o.runs) +
        " runs per difficulty with each of two independent seeds (a run's seed is a hash of the base "
        "seed, the difficulty and the run, so the two seeds share no run). In a level the bot knows only "
        "what "
        "the screen shows: where the nodes stand, the kind of a node once its picture has been on screen, "
        "the "
        "figures of connected nodes, the bars, the cost preview and the ability cards; it looks for the core "
        "in the far reaches of the network, takes stashes and heals within reach while the health bar stays "
        "above half and the suspicion bar under half, and uses the ability buttons by the figures on screen. "
        "Between levels it reads the waiting dialogs and e-mails (their unlocks and rewards apply), buys the "
        "cheapest upgrade it can afford until the coin runs out (upgrades with a bonus first, then the "
        "ability "
        "buttons), and picks the next open level (at a branch, one of the two at random). A defeat costs "
        "what "
        "the rules say: the coin above the wallet, and in normal difficulty the act from its first level. A "
        "player gives up after " +
        std::to_string(o.patience) + " defeats in one act.\n\n";
    md +=
        "First attempts are a run's first game of a level; all attempts add the replays (after a defeat, or "
        "the act replayed in normal difficulty). Taps, game seconds (the level's own clock while the bot "
        "plays, one frame per tap) and the alert rate are averages over all games; health left and coin over "
        "the wins. A person's minutes are estimated per run as " +
        Fixed(kPersonSecondsPerTap, 1) + " s per tap (the bot's taps and ability taps), " +
        Fixed(kPersonSecondsPerLevel, 0) +
        " s per level played (map, level panel, loading, result screen) and the words the game shows "
        "(dialogs, e-mails, level panels, in English) read at " +
        Fixed(kPersonWordsPerMinute, 0) +
        " words a minute; they are the mean over the runs that played the act. Regenerate this file after "
        "every content change.\n\n";

    for (const DifficultyReport& r : reports) {
        const SeedRuns& a = r.seeds[0];
        const SeedRuns& b = r.seeds[1];
        md += std::string("## ") + r.name + "\n\n";
        for (const SeedRuns* seed : {&a, &b}) {
            int gaveUp = 0, stuck = 0, tooLong = 0, upgrades = 0;
            for (const RunResult& run : seed->runs) {
                gaveUp += run.end == RunEnd::gaveUp;
                stuck += run.end == RunEnd::stuck;
                tooLong += run.end == RunEnd::tooLong;
                upgrades += run.upgradesBought;
            }
            const int n = static_cast<int>(seed->runs.size());
            const int finished = Finished(seed->runs);
            md += "Seed " + std::to_string(seed->seed) + ": " + std::to_string(n) + " runs, " +
                  std::to_string(finished) + " finished the campaign (" + Fixed(Percent(finished, n), 0) +
                  " %), " + std::to_string(gaveUp) + " gave up, " + std::to_string(stuck) +
                  " found no open level, " + std::to_string(tooLong) + " ran out of games; " +
                  Fixed(upgrades / static_cast<double>(std::max(1, n)), 1) + " upgrades bought per run.\n\n";
        }
        md += "| Part | Runs that finish it | A person's minutes |\n|---|---|---|\n";
        for (int s = 0; s <= 3; ++s) {
            std::string shares, minutes;
            for (const SeedRuns* seed : {&a, &b}) {
                int finishedIt = 0, played = 0;
                double seconds = 0;
                for (const RunResult& run : seed->runs) {
                    finishedIt += run.segmentsFinished.count(s) > 0;
                    if (auto it = run.personSeconds.find(s); it != run.personSeconds.end()) {
                        ++played;
                        seconds += it->second;
                    }
                }
                const char* sep = shares.empty() ? "" : " / ";
                shares += sep + Fixed(Percent(finishedIt, static_cast<int>(seed->runs.size())), 0) + " %";
                minutes += sep + (played ? Fixed(seconds / played / 60.0, 0) : std::string("-"));
            }
            md += std::string("| ") + SegmentName(s) + " | " + shares + " | " + minutes + " |\n";
        }
        md += "\nBoth figures for seed " + std::to_string(a.seed) + " / seed " + std::to_string(b.seed) +
              ".\n\n";
        md += EconomyAndLength(r, failures);
        md +=
            "| Level | Act | Title | Games | First attempts won | All attempts won | Taps | Game s | Health "
            "left | Coin earned | Alert | Note |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n";
        for (const LevelSO* level : content.Levels().allGameLevels) {
            LevelFigures f;
            const LevelFigures none;
            const LevelFigures& fa = a.levels.count(level->id) ? a.levels.at(level->id) : none;
            const LevelFigures& fb = b.levels.count(level->id) ? b.levels.at(level->id) : none;
            for (const LevelFigures* x : {&fa, &fb}) {
                f.games += x->games;
                f.wins += x->wins;
                f.turns += x->turns;
                f.gameSeconds += x->gameSeconds;
                f.healthLeftOnWins += x->healthLeftOnWins;
                f.coinOnWins += x->coinOnWins;
                f.alerts += x->alerts;
            }
            auto note = notes.find(level->id);
            const std::string noteText = note == notes.end() ? "" : note->second;
            md += "| " + std::to_string(level->id) + " | " + std::to_string(level->actId) + " | " +
                  level->title + " | " + std::to_string(f.games) + " | ";
            if (f.games == 0) {
                md += "- | - | - | - | - | - | - | " + noteText + " |\n";
                continue;
            }
            const double games = f.games, wins = std::max(1, f.wins);
            md += (fa.firstGames ? Fixed(Percent(fa.firstWins, fa.firstGames), 0) : std::string("-")) +
                  " / " +
                  (fb.firstGames ? Fixed(Percent(fb.firstWins, fb.firstGames), 0) : std::string("-")) +
                  " % | " + Fixed(Percent(f.wins, f.games), 0) + " % | " +
                  Fixed(static_cast<double>(f.turns) / games, 1) + " | " + Fixed(f.gameSeconds / games, 1) +
                  " | " + Fixed(static_cast<double>(f.healthLeftOnWins) / wins, 1) + " | " +
                  Fixed(static_cast<double>(f.coinOnWins) / wins, 0) + " | " +
                  Fixed(Percent(f.alerts, f.games), 0) + " % | " + noteText + " |\n";
        }
        md += "\nFirst attempts won along the story (levels at the same step, branches together), seed " +
              std::to_string(a.seed) + " / seed " + std::to_string(b.seed) + ":\n\n";
        for (int act = 1; act <= 3; ++act) {
            md += "- Act " + std::to_string(act) + ":";
            for (const SeedRuns* seed : {&a, &b}) {
                std::string curve;
                for (const CurveStep& step : Curve(content, depth, seed->levels, act))
                    curve += (curve.empty() ? " " : " → ") + Fixed(step.Rate(), 0);
                md += (seed == &a ? "" : " /") + (curve.empty() ? std::string(" not reached") : curve + " %");
            }
            md += "\n";
        }
        md += "\n";
        for (const SeedRuns* seed : {&a, &b}) CheckGoals(r, *seed, content, depth, notes, failures);
        md += StarsTable(r, content);
        if (o.ablation) md += StealthTable(r, content, failures);
        double largestZ = 0;
        CheckAgreement(r, failures, largestZ);
        md += "The two seeds agree within " + Fixed(largestZ, 1) + " standard errors at most (the bound is " +
              Fixed(kDisagreementZ, 1) + ").\n\n";
    }
    if (reports.size() == 2) {
        for (int s = 0; s < 2; ++s) {
            const double easy = Percent(Finished(reports[0].seeds[s].runs),
                                        static_cast<int>(reports[0].seeds[s].runs.size()));
            const double normal = Percent(Finished(reports[1].seeds[s].runs),
                                          static_cast<int>(reports[1].seeds[s].runs.size()));
            if (normal > easy - 20.0)
                failures.push_back("seed " + std::to_string(reports[0].seeds[s].seed) + ": normal finishes " +
                                   Fixed(normal, 0) + " %, not 20 points below easy (" + Fixed(easy, 0) +
                                   " %)");
        }
    }
    md += "## Goals\n\n";
    md +=
        "Checked on each seed: every level winnable; no level's first attempts below 30 % or above 97 % "
        "without a reason in its design note (docs/balance-notes.json); the first attempts' win rate falls "
        "along each act (a rise counts when it is above 5 points and twice its sampling error), rises at "
        "each "
        "act's start over the previous act's finale, and the finale is the act's hardest step (within twice "
        "the sampling error); the campaign finished by at least 70 % of runs in easy and 30 to 60 % in "
        "normal, "
        "normal at least 20 points below easy; one more point of complexity wins at least 3 points more "
        "first "
        "attempts on at least half of the levels of acts 2 and 3. And the two seeds agree: no share of first "
        "attempts won, nor "
        "the share of runs that finish, differs between them by more than " +
        Fixed(kDisagreementZ, 1) + " standard errors.\n\n";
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
    if (o.easy) reports.push_back({"Easy", true, {}});
    if (o.normal) reports.push_back({"Normal", false, {}});
    const uint64_t seeds[2] = {o.seed, o.secondSeed.value_or(o.seed + 1)};
    for (DifficultyReport& r : reports)
        for (int s = 0; s < 2; ++s) {
            SeedRuns& runs = r.seeds[s];
            runs.seed = seeds[s];
            for (int i = 0; i < o.runs; ++i) {
                runs.runs.push_back(PlayRun(r.easy, RunSeed(runs.seed, r.easy, i), o, runs.levels));
                if (!o.quiet)
                    std::fprintf(stderr, "\r%s, seed %llu: run %d of %d (%d games)   ", r.name,
                                 static_cast<unsigned long long>(runs.seed), i + 1, o.runs,
                                 runs.runs.back().games);
            }
            if (!o.quiet) std::fprintf(stderr, "\n");
        }
    Files::SetPersistentDataPath({});

    std::vector<std::string> failures;
    std::string md = WriteReport(reports, o, notes, failures);
    // The survival economy's section is balance-survival's: it stays as that command wrote it.
    if (const auto old = Files::ReadText(out)) {
        constexpr const char* kSurvivalSection = "\n## Survival economy\n";
        if (const size_t at = old->find(kSurvivalSection); at != std::string::npos) md += old->substr(at);
    }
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
