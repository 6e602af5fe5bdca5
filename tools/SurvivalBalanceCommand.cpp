// hexbreach-tool balance-survival: survival's economy measured as the story's is, and its
// section of docs/balance.md.
//
// First the survival bot plays: a few players register on a game server of their own (the
// installed hexbreach-server, started for the run), buy abilities and raid corporate
// networks and, once the evidence allows, other players' hideouts, through the game's own
// screens and client. Each raid's taps give a person's time (as the story's estimate does)
// and the server's counters after it give what the raid paid. Then a day of 20 players is
// played on the server's own rules (server/GameRules, a scratch database, a clock of the
// day), each raid one of the measured ones drawn at random; the top ten is read every few
// hours, and a new player arriving at the end of the day plays one session to see whether it
// reaches the top ten in it.
//
// Sections: options; the measured raids; the day; the report.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "persistence/ContentDatabase.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SurvivalBot.h"
#include "server/AbilityCatalogue.h"
#include "server/GameRules.h"
#include "server/SqliteStore.h"
#include "survival/GameServerSettings.h"
#include "survival/LocalGameServer.h"
#include "tools/ArgReader.h"
#include "tools/ScratchDataFolder.h"
#include "tools/ToolCommand.h"

namespace hb::tool {
namespace {

namespace fs = std::filesystem;

// ---- Options ----

/// A person's pace, as the story's estimate: a tap, and a raid's visit of the map (the
/// entry's panel, the loading, the result screen).
constexpr double kPersonSecondsPerTap = 2.5;
// With the pace per tap this gives a raid its length: 40 taps make 20 + 40 * 2.5 = 120 seconds.
// Being above zero, it gives even a raid without taps some length, which Day::Session needs to
// come to an end.
constexpr double kPersonSecondsPerRaid = 20.0;
// Serves both to write the heading and to find it again in the old report. If it changes,
// WithSection no longer finds the section written before and adds a second one.
constexpr const char* kSectionTitle = "## Survival economy";

struct Options {
    bool help = false;
    int players = 4;  ///< players the survival bot plays
    int raids = 14;   ///< raids of each
    int dayPlayers = 20;
    int days = 20;            ///< days played, each with its own draws
    int sessionMinutes = 45;  ///< the length of a session of play
    int sessionsPerDay = 3;   ///< sessions of each player of the day
    uint64_t seed = 1;
    std::optional<fs::path> out;
    std::optional<fs::path> keepMeasurement;  ///< writes the measured raids there
    std::optional<fs::path> fromMeasurement;  ///< reads them instead of playing
    bool quiet = false;
    std::string error;
};

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    ArgReader r(args);
    while (r.Next()) {
        if (r.Is("--help") || r.Is("-h")) {
            o.help = true;
        } else if (r.Is("--players")) {
            // At least 2, because the first player only farms and another is needed to raid
            // hideouts.
            if (auto v = r.Number(2, 50)) o.players = static_cast<int>(*v);
        } else if (r.Is("--raids")) {
            if (auto v = r.Number(2, 1000)) o.raids = static_cast<int>(*v);
        } else if (r.Is("--day-players")) {
            // At least 11, so that there are more players than places in the top ten.
            if (auto v = r.Number(11, 1000)) o.dayPlayers = static_cast<int>(*v);
        } else if (r.Is("--days")) {
            if (auto v = r.Number(1, 1000)) o.days = static_cast<int>(*v);
        } else if (r.Is("--session-minutes")) {
            // The upper bound of 600 minutes keeps a session shorter than the day, so the range of
            // starting times in PlayDay, 86400 minus the session's seconds, stays positive.
            if (auto v = r.Number(5, 600)) o.sessionMinutes = static_cast<int>(*v);
        } else if (r.Is("--sessions")) {
            if (auto v = r.Number(1, 24)) o.sessionsPerDay = static_cast<int>(*v);
        } else if (r.Is("--seed")) {
            // PlayDay's seeds are this value times 1000003, about 2^20, so the bound of 2^40 keeps
            // the product near 2^60 and clear of overflow.
            if (auto v = r.Number(0, 1LL << 40)) o.seed = static_cast<uint64_t>(*v);
        } else if (r.Is("--out")) {
            if (auto v = r.Value()) o.out = *v;
        } else if (r.Is("--content")) {
            if (auto v = r.Value()) Files::SetResourcePath(*v);
        } else if (r.Is("--keep-measurement")) {
            if (auto v = r.Value()) o.keepMeasurement = *v;
        } else if (r.Is("--from-measurement")) {
            if (auto v = r.Value()) o.fromMeasurement = *v;
        } else if (r.Is("--quiet")) {
            o.quiet = true;
        } else {
            r.FailUnknown();
        }
    }
    o.error = r.Error();
    return o;
}

void PrintHelp() {
    std::printf(
        "Usage: hexbreach-tool balance-survival [--players N] [--raids R] [--seed S]\n\n"
        "Measures survival's economy: the survival bot plays N players of R raids each against a\n"
        "game server started for the run (currency and fame per hour of play, time to the first\n"
        "hideout raid), then a day of --day-players players is played on the server's rules with\n"
        "the measured raids (the top ten through the day, and whether a new player reaches it in\n"
        "one session). Writes the \"Survival economy\" section of docs/balance.md.\n\nOptions:\n"
        "  --players N          players the bot plays (default 4)\n"
        "  --raids R            raids of each (default 14)\n"
        "  --day-players P      players of the simulated day (default 20)\n"
        "  --days D             days simulated, each with its own draws (default 20)\n"
        "  --session-minutes M  a session of play (default 45)\n"
        "  --sessions K         sessions of each player in the day (default 3)\n"
        "  --seed S             seed of the bot's mazes and of the day's draws (default 1)\n"
        "  --out FILE           the report (default: docs/balance.md beside the content folder)\n"
        "  --keep-measurement FILE  also write the bot's measured raids to FILE (JSON)\n"
        "  --from-measurement FILE  the day from raids measured before, without playing (to try\n"
        "                       the server's numbers quickly; the report says so)\n"
        "  --quiet              no progress lines\n"
        "Exit status: 0 when a new player reaches the top ten of a day-old server within one\n"
        "session in at least half of the days, 3 when not, 1 when it cannot run.\n");
}

// ---- The measured raids ----

struct MeasuredRaid {
    // The order of the fields matters: MeasurementFrom fills a raid by position.
    bool hideout = false;
    int difficulty = 0;
    bool won = false;
    double seconds = 0;  ///< a person's time for it
    int currency = 0;    ///< what the vault gained
    int fame = 0;        ///< what the fame changed by
    // A change as well, not a level, so it is below zero when the raid spent more than it found.
    int evidence = 0;
};

// Comes from Measure or MeasurementFrom. When error is set, the raids may still hold those of
// earlier players, but RunSurvivalBalance then uses none of them.
struct Measurement {
    std::vector<MeasuredRaid> raids;
    std::vector<double> secondsToFirstHideout;  ///< per player that raided a hideout
    int playersWithoutHideout = 0;              ///< players allowed to raid one who never did
    std::string error;
};

// Starts a server inside a scratch folder, points the game's client at it and lets the players
// play one after another. The bot's lines give the counters after each raid; the differences
// between them become the measured raids.
Measurement Measure(const Options& o, const fs::path& contentDir) {
    Measurement m;
    // Holds the starter script, the server's data and one folder per player. It is declared before
    // the server object and so destroyed after it. Use() is not called, since each player gets a
    // data folder of its own.
    ScratchDataFolder scratch;
    if (scratch.Path().empty()) {
        m.error = "no scratch folder";
        return m;
    }
    const std::optional<fs::path> program = LocalGameServer::FindServerProgram();
    if (!program) {
        m.error = "no hexbreach-server beside the tool";
        return m;
    }
    // The server as installed, but without its per-address request limit: every bot player
    // comes from this one address, faster than any person taps.
    const fs::path wrapper = scratch.Path() / "hexbreach-server";
    // A returned value means failure. The exec replaces the shell by the server, so the process
    // that Start launches becomes the server itself instead of a shell waiting for it. The quotes
    // keep a path with spaces whole, and "$@" passes on the arguments that Start gives.
    if (Files::WriteTextAtomic(wrapper,
                               "#!/bin/sh\nexec '" + program->string() + "' \"$@\" --rate-limit 0\n")) {
        m.error = "cannot write the server's starter";
        return m;
    }
    // The script was written as plain text and needs the execute permission before it can be
    // started.
    fs::permissions(wrapper, fs::perms::owner_all);
    LocalGameServer server;
    // No fixed port is asked for; the address below is built from what server.Port() reports after
    // the start.
    if (!server.Start(wrapper, 0, scratch.Path() / "server", contentDir, "")) {
        m.error = "the game server did not start";
        return m;
    }
    GameServerSettings::Current().serverUrl = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    const ManagerTemplates templates = ManagerTemplates::Game();
    for (int p = 0; p < o.players; ++p) {
        SurvivalBotOptions bot;
        bot.games = o.raids;
        // The same limit as in Day::Session and in the report's "two cheapest abilities"; the
        // three must change together.
        bot.maxPurchases = 2;
        // Seed 1 gives the players 7919, 7920 and so on, and seed 2 starts at 15838. With at most
        // 50 players, two base seeds never share a bot seed.
        bot.seed = o.seed * 7919ULL + static_cast<unsigned long long>(p);
        bot.nickname = "measure_" + std::to_string(p + 1);
        bot.raidHideouts = p > 0;  // the first only farms, so that the others have a hideout to raid
        const SurvivalBotReport r =
            PlaySurvivalWithBot(scratch.Path() / ("player" + std::to_string(p)), templates, bot);
        if (!o.quiet)
            std::fprintf(stderr, "\rmeasuring: player %d of %d, %zu raids   ", p + 1, o.players,
                         r.raids.size());
        // A bot that failed after some raids still counts with those it finished. Only a failure
        // without a single raid ends the measurement.
        if (!r.error.empty() && r.raids.empty()) {
            m.error = r.error;
            break;
        }
        // The state before a raid has to be carried along, because each line holds only the state
        // after it. A vault of 500 followed by lines of 620 and 590 gives +120 and -30.
        int vault = r.startVault, fame = r.startFame, evidence = r.startEvidence;
        double seconds = 0;
        bool raidedHideout = false;
        for (const SurvivalRaidLine& line : r.raids) {
            MeasuredRaid raid;
            raid.hideout = line.hideout;
            raid.difficulty = line.difficulty;
            raid.won = line.won;
            raid.seconds = kPersonSecondsPerRaid + kPersonSecondsPerTap * line.taps;
            raid.currency = line.vault - vault;
            raid.fame = line.fame - fame;
            raid.evidence = line.evidence - evidence;
            // The test comes before this raid's time is added, so the value is the play that led
            // up to the first hideout raid: after two raids of 120 seconds it is 240.
            if (line.hideout && !raidedHideout) {
                raidedHideout = true;
                m.secondsToFirstHideout.push_back(seconds);
            }
            seconds += raid.seconds;
            vault = line.vault, fame = line.fame, evidence = line.evidence;
            m.raids.push_back(raid);
        }
        // The first player is left out, as it was not allowed to raid hideouts.
        if (bot.raidHideouts && !raidedHideout) ++m.playersWithoutHideout;
    }
    if (!o.quiet) std::fprintf(stderr, "\n");
    server.Stop();
    // Clears the data path before the scratch folder is removed, so that it cannot go on naming a
    // folder that is gone.
    Files::SetPersistentDataPath({});
    return m;
}

// The keys must match those in MeasurementFrom, which replaces a missing one by a default without
// complaint. The error is not stored; the caller writes only measurements that have none.
Json MeasurementJson(const Measurement& m) {
    Json j = Json::object();
    j["raids"] = Json::array();
    for (const MeasuredRaid& r : m.raids)
        j["raids"].push_back({{"hideout", r.hideout},
                              {"difficulty", r.difficulty},
                              {"won", r.won},
                              {"seconds", r.seconds},
                              {"currency", r.currency},
                              {"fame", r.fame},
                              {"evidence", r.evidence}});
    j["secondsToFirstHideout"] = m.secondsToFirstHideout;
    j["playersWithoutHideout"] = m.playersWithoutHideout;
    return j;
}

// Reads back what MeasurementJson wrote. Only an object with "raids" is required; a missing field
// becomes zero or false.
Measurement MeasurementFrom(const fs::path& file) {
    Measurement m;
    const auto text = Files::ReadText(file);
    const auto j = text ? ParseJson(*text) : std::nullopt;
    if (!j || !j->is_object() || !j->contains("raids")) {
        m.error = "cannot read the measurement " + file.string();
        return m;
    }
    for (const Json& r : (*j)["raids"])
        m.raids.push_back({r.value("hideout", false), r.value("difficulty", 0), r.value("won", false),
                           r.value("seconds", 0.0), r.value("currency", 0), r.value("fame", 0),
                           r.value("evidence", 0)});
    // Entries that are not numbers are skipped, and an absent list leaves the result empty, which
    // the report words as no player having reached a hideout.
    for (const Json& s : j->value("secondsToFirstHideout", Json::array()))
        if (s.is_number()) m.secondsToFirstHideout.push_back(s.get<double>());
    m.playersWithoutHideout = j->value("playersWithoutHideout", 0);
    return m;
}

// ---- The day ----

/// One player of the simulated day, on the server's rules.
struct DayPlayer {
    int id = 0;
    // Goes with each change asked of the rules, such as a purchase or a raid; reads need only the
    // id.
    std::string token;
    std::string nickname;
    // Its parity decides in Day::Raid whether a hideout is due, and it carries on from one session
    // to the next.
    int raidsDone = 0;
};

struct DayResult {
    // Grows together with hours: the entry at an index was read at the hour with the same index.
    std::vector<std::vector<std::pair<std::string, int>>> topTens;  ///< per reading: name, fame
    std::vector<int> hours;                                         ///< the hour of each reading
    int newcomerMinute = -1;  ///< the session's minute the newcomer entered the top ten; -1 never
    int newcomerFame = 0;
    // Stays 0 when fewer than ten players are listed.
    int tenthFameAtArrival = 0;
};

/// The rules' clock: the day's seconds from a fixed midnight.
struct DayClock {
    // Shared by reference: Day moves it forward and GameRules reads it through a lambda, so hours
    // pass without waiting. PlayDay takes the starting value as hour 0.
    std::int64_t now = 1'800'000'000;
};

// Acts out players' sessions by drawing measured raids and booking their results with the rules.
// It owns nothing: the rules, the generator, the clock and the measurement must outlive it, and
// the measurement's raids must not be added to meanwhile, because the pools point into that
// vector.
class Day {
public:
    Day(GameRules& rules, const Measurement& m, std::mt19937_64& draw, DayClock& clock)
        : rules_(rules), draw_(draw), clock_(clock) {
        // The loop variable has to be a reference, since the pools keep the address of each
        // element; the address of a copy would dangle after the round.
        for (const MeasuredRaid& r : m.raids) (r.hideout ? hideout_ : corporate_).push_back(&r);
    }

    // Returns nothing when the rules refuse the registration, and PlayDay then gives up the whole
    // day.
    std::optional<DayPlayer> Join(const std::string& nickname) {
        RuleReply reply = rules_.Register(nickname);
        if (!reply.Succeeded() || !reply.player) return std::nullopt;
        return DayPlayer{reply.player->id, reply.token, nickname, 0};
    }

    /// A session of `seconds` from now: purchases first, then raids until the time is up.
    /// `each` hears the session's seconds after every raid.
    void Session(DayPlayer& p, double seconds, const std::function<void(double)>& each = {}) {
        // Purchases happen only here, so currency won during a session is not spent before the
        // player's next one.
        BuyCheapest(p, 2);
        double spent = 0;
        // The time is checked before a raid, not during it, so the last one may overrun: in a
        // session of 2700 seconds with raids of 600, a fifth starts at 2400 and ends at 3000. The
        // raids drawn must have a length above zero.
        while (spent < seconds) {
            const MeasuredRaid& raid = Raid(p);
            spent += raid.seconds;
            // The clock keeps whole seconds, so a raid of 122.5 adds 122 here while spent keeps
            // the half. Raid has already booked the result, at the time the raid began.
            clock_.now += static_cast<std::int64_t>(raid.seconds);
            if (each) each(spent);
        }
    }

private:
    // Buys one level per round, each time the cheapest next level the player can pay for. The
    // player is fetched again in each round, because a purchase changes both the currency and the
    // owned levels.
    void BuyCheapest(DayPlayer& p, int most) {
        for (int i = 0; i < most; ++i) {
            RuleReply me = rules_.GetUser(p.id);
            if (!me.player) return;
            const CatalogueAbility* best = nullptr;
            int bestLevel = 0;
            std::int64_t bestPrice = 0;
            for (const CatalogueAbility& a : rules_.Catalogue().All()) {
                int owned = 0;
                for (const SurvivalAbilityDTO& o : me.player->purchasedAbilities)
                    if (o.id == a.id) owned = o.level;
                // The candidate is the level after the owned one: a player with level 2 is asked
                // the price of level 3, and one without the ability that of level 1.
                const std::int64_t price = GameRules::PriceOfLevel(a.currencyCost, owned + 1);
                // The strict comparison keeps the first of equally cheap abilities, so the choice
                // follows the catalogue's order.
                if (price <= me.player->currencyAmount && (!best || price < bestPrice)) {
                    best = &a;
                    bestLevel = owned + 1;
                    bestPrice = price;
                }
            }
            if (!best) return;
            // A refusal ends the buying, since another round would choose the same ability from
            // the same state.
            if (!rules_.Purchase(p.token, {p.id, best->id, bestLevel}).Succeeded()) return;
        }
    }

    // Draws with replacement, each raid equally likely. The list must not be empty, or size() - 1
    // would wrap to a huge index; Raid checks hideout_ itself, and RunSurvivalBalance stops when
    // there is no corporate raid.
    const MeasuredRaid& Pick(const std::vector<const MeasuredRaid*>& from) {
        return *from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(draw_)];
    }

    /// The bot's own choice: every second raid on a hideout once the evidence allows it.
    const MeasuredRaid& Raid(DayPlayer& p) {
        RuleReply me = rules_.GetUser(p.id);
        const int evidence = me.player ? me.player->evidenceAmount : 0;
        // The parity is read before the count goes up, so a player's first raid is corporate and
        // the second may be a hideout: 0 gives no, 1 gives yes if 3 evidence is held.
        const bool hideout = !hideout_.empty() && evidence >= 3 && p.raidsDone % 2 == 1;
        // Counted at once, so a hideout turn that finds no enemy and becomes a corporate raid is
        // used up all the same.
        ++p.raidsDone;
        if (hideout) {
            RuleReply enemy = rules_.RandomEnemy(p.id);
            if (enemy.player && enemy.player->id > 0) {
                const MeasuredRaid& raid = Pick(hideout_);
                // A won raid claims what the measured one carried off (at least the yield of a
                // small hideout); the rules cut it to the defender's vault and hideout.
                const int claim = raid.won ? std::max(raid.currency, 250) : 0;
                // A won raid that carried off 40 claims 250, one that carried off 600 claims 600,
                // and a lost one claims 0. Lost hideout raids are reported too, unlike lost
                // corporate ones. The reply is not looked at, so the raid takes its time whatever
                // the rules answer.
                rules_.HideoutRaid(p.token, {p.id, enemy.player->id, raid.won, claim});
                return raid;
            }
        }
        const MeasuredRaid& raid = Pick(corporate_);
        // A lost corporate raid costs time only. The currency passed is the raid's gain, but the
        // evidence is the new total: 4 held and 1 found are sent as 5.
        if (raid.won)
            rules_.CorporateRaid(p.token, {p.id, raid.difficulty, raid.currency, evidence + raid.evidence});
        return raid;
    }

    GameRules& rules_;
    std::mt19937_64& draw_;
    DayClock& clock_;
    // Each measured raid is in exactly one of the two pools.
    std::vector<const MeasuredRaid*> corporate_, hideout_;
};

// Keeps the order the rules give. The callers take the first entry as the leader and index 9 as
// the tenth place, so they rely on a ranking by falling fame.
std::vector<std::pair<std::string, int>> TopTenOf(GameRules& rules) {
    std::vector<std::pair<std::string, int>> top;
    for (const ServerSurvivalPlayerInfoDTO& u : rules.TopTen().users)
        top.emplace_back(u.nickname, u.fameAmount);
    return top;
}

// Plays one simulated day on a fresh database: everyone joins, the sessions run in order of their
// start with readings between them, and then the newcomer plays. Returns nothing if the database
// cannot be opened or a registration fails.
std::optional<DayResult> PlayDay(const Options& o, const Measurement& m, const AbilityCatalogue& catalogue,
                                 uint64_t seed, const fs::path& folder) {
    std::string error;
    // The seed is part of the file name, so days sharing a folder need different seeds to start
    // with separate databases.
    auto store = SqliteStore::Open((folder / ("day-" + std::to_string(seed) + ".db")).string(), error);
    if (!store) return std::nullopt;
    DayClock clock;
    const std::int64_t midnight = clock.now;
    // The lambda holds the clock by reference, so each step taken in a session shows in the next
    // call to the rules. The clock is declared first and therefore outlives them.
    GameRules rules(*store, catalogue, [&clock] { return clock.now; });
    // One generator supplies both the starting times and the raids, so adding or reordering a draw
    // changes the rest of the day for the same seed.
    std::mt19937_64 draw(seed);
    Day day(rules, m, draw, clock);

    // The day's players and their sessions, at random times of the day.
    std::vector<DayPlayer> players;
    // Refers to the player by index, not by pointer, because the players vector is still growing
    // while sittings are collected and may move its elements.
    struct Sitting {
        std::int64_t at;
        size_t player;
    };
    std::vector<Sitting> sittings;
    const std::int64_t session = std::int64_t{60} * o.sessionMinutes;
    for (int i = 0; i < o.dayPlayers; ++i) {
        auto p = day.Join("day_" + std::to_string(i + 1));
        if (!p) return std::nullopt;
        players.push_back(*p);
        // The start is drawn so that the planned session fits into the day: 45 minutes are 2700
        // seconds, which leaves starts from 0 to 83700. A player's own sessions may be drawn close
        // together; they are then played in turn.
        for (int s = 0; s < o.sessionsPerDay; ++s)
            sittings.push_back(
                {midnight + std::uniform_int_distribution<std::int64_t>(0, 86400 - session)(draw),
                 players.size() - 1});
    }
    // The sittings were collected player by player, but the readings and the clock only move
    // forward, so they must be played by starting time.
    std::sort(sittings.begin(), sittings.end(),
              [](const Sitting& a, const Sitting& b) { return a.at < b.at; });
    DayResult result;
    int nextReading = 0;
    // Takes the readings due by t, at hours 0, 4, 8 and so on to 24, seven in all. If the last was
    // at 4 and t is 9 o'clock, it takes the one for 8 and stops. Several readings due in one gap
    // show the same standings.
    auto readUpTo = [&](std::int64_t t) {
        while (nextReading <= 24 && midnight + 3600LL * nextReading <= t) {
            result.hours.push_back(nextReading);
            result.topTens.push_back(TopTenOf(rules));
            nextReading += 4;
        }
    };
    // Sessions overlap in a real day; played one after another at their start times here,
    // each raid advancing the clock by its own length.
    for (const Sitting& s : sittings) {
        // Comes before the session, so that its raids do not show in a reading that was due
        // earlier.
        readUpTo(s.at);
        // Time never runs back: a session due at 10:00 after one that lasted until 10:20 begins at
        // 10:20.
        clock.now = std::max(clock.now, s.at);
        day.Session(players[s.player], static_cast<double>(session));
    }
    // Delayed sessions may already have passed the end of the day; if not, the clock moves there,
    // so that the remaining readings are taken.
    clock.now = std::max(clock.now, midnight + 86400);
    readUpTo(clock.now);

    // A newcomer on the day-old server: one session.
    auto newcomer = day.Join("newcomer");
    if (!newcomer) return std::nullopt;
    const auto top = TopTenOf(rules);
    result.tenthFameAtArrival = top.size() >= 10 ? top[9].second : 0;
    // The callback looks at the ranking after each raid, and its early return keeps the first hit.
    // The minute is rounded up: 1250 seconds count as minute 21.
    day.Session(*newcomer, static_cast<double>(session), [&](double spent) {
        if (result.newcomerMinute >= 0) return;
        for (const auto& [name, fame] : TopTenOf(rules))
            if (name == "newcomer") result.newcomerMinute = static_cast<int>(std::ceil(spent / 60.0));
    });
    if (RuleReply me = rules.GetUser(newcomer->id); me.player) result.newcomerFame = me.player->fameAmount;
    return result;
}

// ---- The report ----

std::string Fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Builds the whole section as Markdown and sets met, which the caller turns into the exit status.
std::string Report(const Options& o, const Measurement& m, const std::vector<DayResult>& days, bool& met) {
    std::string md = std::string(kSectionTitle) + "\n\n";
    // This prose repeats rules that the code applies elsewhere, among them the two purchases, the
    // hideout on every second raid and the 3 evidence. A change in Measure or Day has to be
    // carried over by hand.
    md +=
        "Written by `hexbreach-tool balance-survival --players " + std::to_string(o.players) + " --raids " +
        std::to_string(o.raids) + " --seed " + std::to_string(o.seed) + " --days " + std::to_string(o.days) +
        " --session-minutes " + std::to_string(o.sessionMinutes) + "`: the survival bot plays " +
        std::to_string(o.players) + " players of " + std::to_string(o.raids) +
        " raids each through the game's screens against a game server of its own (each buys the two "
        "cheapest abilities first, raids the two easiest corporate networks in turn, and every second raid "
        "another hacker's hideout once it holds 3 evidence; the first player never raids a hideout, so "
        "that the others find one). A person's time is " +
        Fixed(kPersonSecondsPerTap, 1) + " s per tap and " + Fixed(kPersonSecondsPerRaid, 0) +
        " s per raid (the map, the entry's panel, the loading, the result screen); what a raid pays is what "
        "the server's counters moved by. The bot plays its raids minutes apart, so a hideout it raids was "
        "mostly broken a moment before and is still shielded: the hideout row moves little, and the day "
        "below pays hideout raids by the rules on the day's own clock (a hideout raid spends the evidence "
        "its search cost). The server's draws and the timing of its answers differ from run to run, so two "
        "runs of this command differ by sampling noise.\n\n";
    double seconds = 0;
    long long currency = 0, fame = 0;
    struct Kind {
        int raids = 0, won = 0;
        long long currency = 0, fame = 0, evidence = 0;
        double seconds = 0;
    };
    // Rows come in the text order of their names, so the corporate ones stand before the hideouts,
    // and a difficulty of 10 would stand before 2.
    std::map<std::string, Kind> kinds;
    for (const MeasuredRaid& r : m.raids) {
        seconds += r.seconds;
        currency += r.currency;
        fame += r.fame;
        Kind& k = kinds[r.hideout ? std::string("hideout")
                                  : "corporate, difficulty " + std::to_string(r.difficulty)];
        ++k.raids;
        k.won += r.won;
        k.currency += r.currency;
        k.fame += r.fame;
        k.evidence += r.evidence;
        k.seconds += r.seconds;
    }
    // Counts at least one second, so the rates per hour never divide by zero. 5000 currency in
    // 7200 seconds gives 2500 per hour.
    const double hours = std::max(seconds, 1.0) / 3600.0;
    md +=
        "| Raid | Raids | Won | Minutes each | Currency each | Fame each | Evidence each "
        "|\n|---|---|---|---|---|---|---|\n";
    for (const auto& [name, k] : kinds) {
        const double n = std::max(1, k.raids);
        md += "| " + name + " | " + std::to_string(k.raids) + " | " + Fixed(100.0 * k.won / n, 0) + " % | " +
              Fixed(k.seconds / n / 60.0, 1) + " | " + Fixed(static_cast<double>(k.currency) / n, 0) + " | " +
              Fixed(static_cast<double>(k.fame) / n, 1) + " | " +
              Fixed(static_cast<double>(k.evidence) / n, 1) + " |\n";
    }
    // The average covers only players who did raid a hideout: 600 and 1200 seconds print as 15
    // minutes. The others are named separately.
    double firstHideout = 0;
    for (double s : m.secondsToFirstHideout) firstHideout += s;
    md += "\nPer hour of play: **" + Fixed(static_cast<double>(currency) / hours, 0) + " currency** and **" +
          Fixed(static_cast<double>(fame) / hours, 0) + " fame** (" + std::to_string(m.raids.size()) +
          " raids, " + Fixed(hours * 60.0, 0) +
          " minutes of a person's play). The first hideout raid comes after " +
          (m.secondsToFirstHideout.empty()
               ? std::string("no raid (no player reached one)")
               : Fixed(firstHideout / static_cast<double>(m.secondsToFirstHideout.size()) / 60.0, 0) +
                     " minutes of play on average") +
          (m.playersWithoutHideout
               ? " (" + std::to_string(m.playersWithoutHideout) + " players never got there)"
               : std::string()) +
          ".\n\n";

    md += "A day of " + std::to_string(o.dayPlayers) +
          " players on the server's own rules (server/GameRules, "
          "its numbers as they stand), " +
          std::to_string(o.days) + " days with their own draws: each player plays " +
          std::to_string(o.sessionsPerDay) + " sessions of " + std::to_string(o.sessionMinutes) +
          " minutes at random times of the day, raid after raid, each raid one of the measured ones drawn at "
          "random (with its time, its result and what it paid; a hideout raid claims what the measured one "
          "carried off and the rules cut it), as the bot chooses them. Then a newcomer registers on the "
          "day-old server and plays one session of " +
          std::to_string(o.sessionMinutes) + " minutes (the session assumed for a new player).\n\n";
    if (!days.empty()) {
        // The table shows only the first day that could be played; the newcomer's figures further
        // down cover all of them.
        const DayResult& first = days.front();
        md +=
            "The top ten through the first day (fame of the first and the tenth, and how many of the ten "
            "are new since the reading before):\n\n| Hour | First | Tenth | New in the ten "
            "|\n|---|---|---|---|\n";
        for (size_t i = 0; i < first.topTens.size(); ++i) {
            const auto& top = first.topTens[i];
            // Compares names with the reading just before, so a player who dropped out and came
            // back counts as new again.
            int fresh = 0;
            if (i > 0)
                for (const auto& entry : top) {
                    bool before = false;
                    for (const auto& old : first.topTens[i - 1]) before = before || old.first == entry.first;
                    fresh += !before;
                }
            md += "| " + std::to_string(first.hours[i]) + " | " +
                  (top.empty() ? std::string("-") : std::to_string(top.front().second)) + " | " +
                  (top.size() >= 10 ? std::to_string(top[9].second) : std::string("-")) + " | " +
                  (i == 0 ? std::string("-") : std::to_string(fresh)) + " |\n";
        }
    }
    int reached = 0;
    std::vector<int> minutes;
    double tenth = 0, newcomerFame = 0;
    for (const DayResult& d : days) {
        if (d.newcomerMinute >= 0) {
            ++reached;
            minutes.push_back(d.newcomerMinute);
        }
        tenth += d.tenthFameAtArrival;
        newcomerFame += d.newcomerFame;
    }
    // Sorted so that the middle element is the median. With an even count it is the upper of the
    // two: 10, 20, 30 and 40 print 30.
    std::sort(minutes.begin(), minutes.end());
    const auto n = static_cast<double>(std::max<size_t>(1, days.size()));
    md += "\nThe newcomer reaches the top ten within its session on " + std::to_string(reached) + " of " +
          std::to_string(days.size()) + " days" +
          (minutes.empty()
               ? std::string()
               : " (after " + std::to_string(minutes[minutes.size() / 2]) + " minutes, the median)") +
          "; the tenth place holds " + Fixed(tenth / n, 0) +
          " fame when it arrives, and it ends the session with " + Fixed(newcomerFame / n, 0) + ".\n\n";
    // Tests for at least half in whole numbers: 10 of 20 days pass, 7 of 15 do not, since 14 is
    // below 15. Without any played day the goal counts as not met.
    met = !days.empty() && reached * 2 >= static_cast<int>(days.size());
    md +=
        met ? "Goal met: a new player reaches the top ten of a day-old server in one session of play on at "
              "least half of the days.\n"
            : "- Not met: a new player reaches the top ten of a day-old server in one session on fewer than "
              "half of the days.\n";
    return md;
}

/// docs/balance.md with its survival section replaced by `section` (added at the end when
/// it has none); the story's part stays as `balance` wrote it.
std::string WithSection(const std::string& old, const std::string& section) {
    // The newline makes the match cover the whole heading line, so a longer heading that starts
    // the same is not taken for it.
    const std::string title = std::string(kSectionTitle) + "\n";
    // The rfind from position 0 only tests whether the text begins with the title. Elsewhere the
    // title must follow a newline; the position found is then that newline, and the next line
    // steps over it to the heading.
    size_t at = old.rfind(title, 0) == 0 ? 0 : old.find("\n" + title);
    if (at != std::string::npos && at > 0) ++at;
    // Everything from the heading to the end is replaced, so the survival section has to be the
    // last one in the report.
    std::string head = at == std::string::npos ? old : old.substr(0, at);
    while (head.size() >= 2 && head.substr(head.size() - 2) == "\n\n") head.pop_back();
    // Leaves exactly one newline at the end of the head, and the return adds a second for the
    // blank line before the section. An empty head gets neither.
    if (!head.empty() && head.back() != '\n') head += "\n";
    return head + (head.empty() ? "" : "\n") + section;
}

// Returns 0 when the goal is met, 3 when it is not, 2 for a wrong command line and 1 when the run
// cannot be done or the report cannot be written.
int RunSurvivalBalance(const std::vector<std::string>& args) {
    Options o = ParseOptions(args);
    if (o.help) {
        PrintHelp();
        return 0;
    }
    if (!o.error.empty()) {
        std::fprintf(stderr, "balance-survival: %s (see --help)\n", o.error.c_str());
        return 2;
    }
    Log::SetConsoleLevel(LogLevel::Error);
    const fs::path contentDir = Files::ResourcePath();
    ContentLoadResult loaded = ContentDatabase::Load(contentDir);
    if (!loaded.database) {
        std::fprintf(stderr, "balance-survival: no content in %s\n", contentDir.string().c_str());
        return 1;
    }
    // Installed for the measurement and taken out again after it; the simulated days work from the
    // AbilityCatalogue loaded further down.
    ContentDatabase::Install(std::move(loaded.database));
    std::error_code ec;
    // Resolves links, so the default report goes beside the real content folder and not beside a
    // link to it. If that fails, the path is used as given.
    fs::path real = fs::weakly_canonical(contentDir, ec);
    if (ec || real.empty()) real = contentDir;
    const fs::path out = o.out.value_or(real.parent_path() / "docs" / "balance.md");

    const Measurement m = o.fromMeasurement ? MeasurementFrom(*o.fromMeasurement) : Measure(o, real);
    ContentDatabase::Install(nullptr);
    // A failure to save the measurement is reported but does not stop the run, as the raids are
    // still in memory.
    if (o.keepMeasurement && m.error.empty())
        if (auto failure = Files::WriteTextAtomic(*o.keepMeasurement, DumpJson(MeasurementJson(m))))
            std::fprintf(stderr, "balance-survival: cannot write %s: %s\n",
                         o.keepMeasurement->string().c_str(), failure->c_str());
    if (!m.error.empty() || m.raids.empty()) {
        std::fprintf(stderr, "balance-survival: %s\n",
                     m.error.empty() ? "no raid was played" : m.error.c_str());
        return 1;
    }
    // Day::Raid falls back to corporate raids whenever no hideout can be raided, so at least one
    // must exist before a day is played.
    bool corporate = false;
    for (const MeasuredRaid& r : m.raids) corporate = corporate || !r.hideout;
    if (!corporate) {
        std::fprintf(stderr, "balance-survival: no corporate raid was measured\n");
        return 1;
    }
    std::string error;
    const auto catalogue = AbilityCatalogue::Load(real.string(), error);
    if (!catalogue) {
        std::fprintf(stderr, "balance-survival: %s\n", error.c_str());
        return 1;
    }
    ScratchDataFolder scratch;
    std::vector<DayResult> days;
    // Seed 1 gives the days 1000003, 1000004 and so on. Days that could not be played are left
    // out, so the report counts only the finished ones.
    for (int d = 0; d < o.days; ++d) {
        if (auto day =
                PlayDay(o, m, *catalogue, o.seed * 1000003ULL + static_cast<uint64_t>(d), scratch.Path()))
            days.push_back(*day);
        if (!o.quiet) std::fprintf(stderr, "\rthe day: %d of %d   ", d + 1, o.days);
    }
    if (!o.quiet) std::fprintf(stderr, "\n");
    bool met = false;
    const std::string section = Report(o, m, days, met);
    // A report that cannot be read counts as empty, and the new file then holds this section
    // alone.
    const std::string old = Files::ReadText(out).value_or("");
    if (auto failure = Files::WriteTextAtomic(out, WithSection(old, section))) {
        std::fprintf(stderr, "balance-survival: cannot write %s: %s\n", out.string().c_str(),
                     failure->c_str());
        return 1;
    }
    std::printf("wrote %s\n", out.string().c_str());
    if (!met) std::printf("not met: a new player does not reach the top ten in one session\n");
    return met ? 0 : 3;
}

}  // namespace

HB_TOOL_COMMAND(
    balanceSurvival, "balance-survival",
    "measure survival's economy with the survival bot and a day of players; writes its section of "
    "docs/balance.md",
    RunSurvivalBalance);

}  // namespace hb::tool
