/*
 * Runs the game's storage on PostgreSQL: a caller hands Run a body, and Run lends it a session
 * over one transaction on a pooled connection, then commits, rolls back or tries again. Open makes
 * the first connection, brings the schema up to date on it and only then gives it to the pool, so
 * a store that was returned has its migrations applied. The session turns calls into parametrised
 * statements and rows into records, and notes the ids of players whose counters or ability levels
 * it writes in a list that Run passes on when it ends. The pool is the state threads share; a
 * connection belongs to one caller between Acquire and Release. Database errors come back as a
 * StoreResult or an error text, sorted by whether a retry can help.
 */
#include "server/PostgresStore.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#include "server/Migrations.h"

// Sections: statements · the session · migrations · the pool and the store.

namespace hb {

namespace {

// ---- statements ---------------------------------------------------------------------------

#define HB_PLAYER_COLUMNS "id, nickname, token_hash, currency, fame, evidence, shielded_until"

// Both pointers refer to string literals, so the table needs no storage of its own and Connect can
// pass the entries straight on.
struct Prepared {
    const char* name;
    const char* sql;
};

// The session calls these by name and reads the results by position, so a changed column list must
// be matched in the method that reads it. A parameter keeps its number within a statement, but the
// order differs between statements: $1 is the player in update_counters and the day in
// daily_board. The orderings end in a unique column where ties are possible (fame, then id; taps,
// health, time, then id), so equal scores come out in the same order each time.
constexpr Prepared kStatements[] = {
    {"find_player", "SELECT " HB_PLAYER_COLUMNS " FROM players WHERE id = $1"},
    {"find_player_locked", "SELECT " HB_PLAYER_COLUMNS " FROM players WHERE id = $1 FOR UPDATE"},
    {"player_abilities",
     "SELECT ability_id, level FROM player_abilities WHERE player_id = $1 AND level > 0 ORDER BY ability_id"},
    {"insert_player",
     "INSERT INTO players (nickname, nickname_key, token_hash, currency, fame, evidence, created_at) "
     "VALUES ($1, $2, $3, $4, 0, 0, $5) ON CONFLICT (nickname_key) DO NOTHING RETURNING id"},
    {"update_counters",
     "UPDATE players SET currency = $2, fame = $3, evidence = $4, shielded_until = $5 WHERE id = $1"},
    {"set_ability_level",
     "INSERT INTO player_abilities (player_id, ability_id, level) VALUES ($1, $2, $3) "
     "ON CONFLICT (player_id, ability_id) DO UPDATE SET level = excluded.level"},
    {"top_by_fame", "SELECT " HB_PLAYER_COLUMNS " FROM players ORDER BY fame DESC, id ASC LIMIT $1"},
    {"max_player_id", "SELECT max(id) FROM players"},
    {"opponent_from",
     "SELECT " HB_PLAYER_COLUMNS
     " FROM players WHERE id >= $1 AND id <> $2 AND shielded_until <= $3 ORDER BY id LIMIT 1"},
    {"opponent_before",
     "SELECT " HB_PLAYER_COLUMNS
     " FROM players WHERE id < $1 AND id <> $2 AND shielded_until <= $3 ORDER BY id LIMIT 1"},
    {"player_with_abilities",
     "SELECT p.id, p.nickname, p.currency, p.fame, p.evidence, p.shielded_until, a.ability_id, a.level "
     "FROM players p LEFT JOIN player_abilities a ON a.player_id = p.id AND a.level > 0 "
     "WHERE p.id = $1 ORDER BY a.ability_id"},
    {"record_raid",
     "INSERT INTO raids (attacker_id, defender_id, corporate, attacker_won, difficulty, claimed, moved, at) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)"},
    {"record_entry",
     "INSERT INTO raid_entries (attacker_id, defender_id, entered_at) VALUES ($1, $2, $3) "
     "ON CONFLICT (attacker_id, defender_id) DO UPDATE SET entered_at = excluded.entered_at"},
    {"find_entry",
     "SELECT entered_at, fame_at FROM raid_entries WHERE attacker_id = $1 AND defender_id = $2"},
    {"update_entry",
     "UPDATE raid_entries SET entered_at = $3, fame_at = $4 WHERE attacker_id = $1 AND defender_id = $2"},
    {"held_fame_since", "SELECT count(*) FROM raid_entries WHERE defender_id = $1 AND fame_at >= $2"},
    // the network of the day: the partial unique index keeps one ranked run per player and day,
    // also against another process inserting the same player's run at the same moment
    {"insert_ranked_daily_run",
     "INSERT INTO daily_runs (day, player_id, ranked, result, taps, health, at, record) "
     "VALUES ($1, $2, TRUE, $3, $4, $5, $6, $7) ON CONFLICT (day, player_id) WHERE ranked DO NOTHING "
     "RETURNING id"},
    {"insert_practice_daily_run",
     "INSERT INTO daily_runs (day, player_id, ranked, result, taps, health, at, record) "
     "VALUES ($1, $2, FALSE, $3, $4, $5, $6, $7)"},
    {"daily_board",
     "SELECT d.player_id, p.nickname, d.taps, d.health, d.at FROM daily_runs d JOIN players p ON p.id = "
     "d.player_id WHERE d.day = $1 AND d.ranked ORDER BY d.taps, d.health DESC, d.at, d.id LIMIT $2"},
    {"daily_place_of",
     "SELECT 1 + (SELECT count(*) FROM daily_runs b WHERE b.day = me.day AND b.ranked AND (b.taps < "
     "me.taps OR (b.taps = me.taps AND (b.health > me.health OR (b.health = me.health AND (b.at < me.at OR "
     "(b.at = me.at AND b.id < me.id))))))) FROM daily_runs me WHERE me.day = $1 AND me.player_id = $2 AND "
     "me.ranked"},
    {"daily_runs_of", "SELECT count(*) FROM daily_runs WHERE day = $1 AND player_id = $2"},
};

#undef HB_PLAYER_COLUMNS

// Reads by position, in the order of HB_PLAYER_COLUMNS; a column added in the middle of that macro
// shifts the indexes here. The conversions throw on NULL, so these seven columns must hold values.
PlayerRecord ReadPlayer(const pqxx::row& row) {
    PlayerRecord p;
    p.id = row[0].as<int>();
    p.nickname = row[1].as<std::string>();
    p.tokenHash = row[2].as<std::string>();
    p.currency = row[3].as<std::int64_t>();
    p.fame = row[4].as<std::int64_t>();
    p.evidence = row[5].as<std::int64_t>();
    p.shieldedUntil = row[6].as<std::int64_t>();
    return p;
}

// ---- the session --------------------------------------------------------------------------

class PostgresSession final : public StoreSession {
public:
    /// The players whose rows are written go into `written`.
    PostgresSession(pqxx::transaction_base& tx, std::vector<int>& written) : tx_(tx), written_(written) {}

    // With lockForUpdate the row stays locked until the transaction ends, so a value read here can
    // be changed and written back without another writer slipping in between. An unknown id gives
    // nullopt, and then nothing is locked.
    std::optional<PlayerRecord> FindPlayer(int id, bool lockForUpdate) override {
        auto r = tx_.exec_prepared(lockForUpdate ? "find_player_locked" : "find_player", id);
        if (r.empty()) return std::nullopt;
        return ReadPlayer(r[0]);
    }

    // Abilities at level 0 are left out by the query, so a player who owns none and an unknown
    // player both give an empty list.
    std::vector<AbilityLevel> PlayerAbilities(int playerId) override {
        auto r = tx_.exec_prepared("player_abilities", playerId);
        std::vector<AbilityLevel> out;
        out.reserve(r.size());
        for (const auto& row : r) out.push_back({row[0].as<int>(), row[1].as<int>()});
        return out;
    }

    // One statement instead of two, which lets it run without a snapshot shared between reads. The
    // LEFT JOIN repeats the player's columns on each ability row, so they are taken from the
    // first. The token hash is not selected and stays at its default: a record from here cannot be
    // used to check a token.
    std::optional<std::pair<PlayerRecord, std::vector<AbilityLevel>>> PlayerWithAbilities(int id) override {
        auto r = tx_.exec_prepared("player_with_abilities", id);
        if (r.empty()) return std::nullopt;
        std::pair<PlayerRecord, std::vector<AbilityLevel>> out;
        PlayerRecord& p = out.first;
        p.id = r[0][0].as<int>();
        p.nickname = r[0][1].as<std::string>();
        p.currency = r[0][2].as<std::int64_t>();
        p.fame = r[0][3].as<std::int64_t>();
        p.evidence = r[0][4].as<std::int64_t>();
        p.shieldedUntil = r[0][5].as<std::int64_t>();
        // A player without abilities still yields one row, with NULL in the ability columns;
        // without this check the conversion would throw. With two abilities there are two rows and
        // both are kept.
        for (const auto& row : r)
            if (!row[6].is_null()) out.second.push_back({row[6].as<int>(), row[7].as<int>()});
        return out;
    }

    std::optional<int> InsertPlayer(const NewPlayer& p) override {
        auto r = tx_.exec_prepared("insert_player", p.nickname, p.nicknameKey, p.tokenHash, p.currency,
                                   p.createdAt);
        // ON CONFLICT DO NOTHING returns no row when the nickname key is already taken, so a
        // duplicate shows as nullopt and not as an error that would abort the transaction.
        if (r.empty()) return std::nullopt;
        return r[0][0].as<int>();
    }

    void UpdatePlayerCounters(const PlayerRecord& p) override {
        // Noted before the statement runs, so the id is told even when the statement fails or the
        // transaction is rolled back later. An id can stand in the list more than once.
        written_.push_back(p.id);
        tx_.exec_prepared("update_counters", p.id, p.currency, p.fame, p.evidence, p.shieldedUntil);
    }

    // Sets the level outright rather than adding to it, so running it again with the same
    // arguments changes nothing further.
    void SetAbilityLevel(int playerId, int abilityId, int level) override {
        written_.push_back(playerId);
        tx_.exec_prepared("set_ability_level", playerId, abilityId, level);
    }

    std::vector<PlayerRecord> TopByFame(int limit) override {
        auto r = tx_.exec_prepared("top_by_fame", limit);
        std::vector<PlayerRecord> out;
        out.reserve(r.size());
        for (const auto& row : r) out.push_back(ReadPlayer(row));
        return out;
    }

    // Finds an opponent without sorting or counting the table: pick chooses a point in the id
    // range and the first suitable player from there on is taken, wrapping round to the lowest
    // ids. Gaps between ids make the player after a gap more likely. The asker is left out by the
    // queries, so nullopt means there is no other player.
    std::optional<PlayerRecord> RandomOpponent(int askerId, std::int64_t now, std::uint64_t pick) override {
        auto top = tx_.exec_prepared("max_player_id");
        // max() over an empty table still returns one row, holding NULL, so both the row and its
        // value are checked.
        if (top.empty() || top[0][0].is_null()) return std::nullopt;
        auto maxId = top[0][0].as<std::int64_t>();
        if (maxId <= 0) return std::nullopt;
        // Gives a pivot from 1 to maxId: with maxId 10 and pick 23, 23 % 10 + 1 = 4. The search
        // then takes the first id from 4 upwards, and failing that the lowest id below 4. The
        // remainder is taken unsigned, so a large pick cannot give a negative pivot.
        auto pivot = static_cast<std::int64_t>(pick % static_cast<std::uint64_t>(maxId)) + 1;
        // The first pass takes only players whose shield has run out by now; the second lifts the
        // limit to the largest value, so a shielded player is returned when nobody else is left.
        // Both halves of the id range are tried before the shield is ignored.
        for (std::int64_t shieldLimit : {now, std::numeric_limits<std::int64_t>::max()}) {
            for (const char* which : {"opponent_from", "opponent_before"}) {
                auto r = tx_.exec_prepared(which, pivot, askerId, shieldLimit);
                if (!r.empty()) return ReadPlayer(r[0]);
            }
        }
        return std::nullopt;
    }

    void RecordRaid(const RaidRecord& raid) override {
        // A raid without a defender carries an id of 0 or less and is stored with NULL there, so
        // the row does not point at a player who does not exist.
        if (raid.defenderId > 0) {
            tx_.exec_prepared("record_raid", raid.attackerId, raid.defenderId, raid.corporate,
                              raid.attackerWon, raid.difficulty, raid.claimed, raid.moved, raid.at);
        } else {
            tx_.exec_prepared("record_raid", raid.attackerId, nullptr, raid.corporate, raid.attackerWon,
                              raid.difficulty, raid.claimed, raid.moved, raid.at);
        }
    }

    // A second entry by the same pair moves entered_at and leaves the row's fame_at as it was.
    // That keeps one row per attacker and defender, which FindEntry counts on when it reads only
    // the first.
    void RecordEntry(int attackerId, int defenderId, std::int64_t now) override {
        tx_.exec_prepared("record_entry", attackerId, defenderId, now);
    }

    std::optional<RaidEntry> FindEntry(int attackerId, int defenderId) override {
        auto r = tx_.exec_prepared("find_entry", attackerId, defenderId);
        if (r.empty()) return std::nullopt;
        return RaidEntry{r[0][0].as<std::int64_t>(), r[0][1].as<std::int64_t>()};
    }

    // Overwrites both times of an existing entry; when the pair has no row it changes nothing and
    // reports nothing, so the entry has to be there first.
    void UpdateEntry(int attackerId, int defenderId, const RaidEntry& e) override {
        tx_.exec_prepared("update_entry", attackerId, defenderId, e.enteredAt, e.fameAt);
    }

    // Counts this defender's entries, across attackers, whose fame_at is at or after since; the
    // bound itself is included.
    int HeldFameSince(int defenderId, std::int64_t since) override {
        auto r = tx_.exec_prepared("held_fame_since", defenderId, since);
        return r.empty() ? 0 : r[0][0].as<int>();
    }

    // ---- the network of the day ----
    std::optional<std::int64_t> InsertRankedDailyRun(const DailyRun& run) override {
        auto r = tx_.exec_prepared("insert_ranked_daily_run", run.day, run.playerId, run.result, run.taps,
                                   run.health, run.at, run.record);
        // No row back means the player already has a ranked run that day. The index decides, not
        // an earlier look, so of two simultaneous inserts just one gets an id.
        if (r.empty()) return std::nullopt;
        return r[0][0].as<std::int64_t>();
    }

    void InsertPracticeDailyRun(const DailyRun& run) override {
        tx_.exec_prepared("insert_practice_daily_run", run.day, run.playerId, run.result, run.taps,
                          run.health, run.at, run.record);
    }

    std::vector<DailyPlace> DailyBoard(std::string_view day, int limit) override {
        auto r = tx_.exec_prepared("daily_board", std::string(day), limit);
        std::vector<DailyPlace> out;
        out.reserve(r.size());
        // The place is the number of rows already taken plus one, so the first row is 1. Ties are
        // broken down to the run's id by the query, and no two rows share a place.
        for (const auto& row : r)
            out.push_back({static_cast<int>(out.size()) + 1, row[0].as<int>(), row[1].as<std::string>(),
                           row[2].as<int>(), row[3].as<int>(), row[4].as<std::int64_t>()});
        return out;
    }

    // Counts the ranked runs that come before the player's own in the board's order and adds one,
    // so the number agrees with DailyBoard even below the board's limit. With two runs of fewer
    // taps and one of equal taps but more health, the place is 1 + 3 = 4. A player with no ranked
    // run that day gets nullopt. Change one ordering and the other must follow.
    std::optional<int> DailyPlaceOf(std::string_view day, int playerId) override {
        auto r = tx_.exec_prepared("daily_place_of", std::string(day), playerId);
        if (r.empty()) return std::nullopt;
        return r[0][0].as<int>();
    }

    int DailyRunsOf(std::string_view day, int playerId) override {
        auto r = tx_.exec_prepared("daily_runs_of", std::string(day), playerId);
        return r.empty() ? 0 : r[0][0].as<int>();
    }

    // ---- raid tickets: a few statements a raid ----

    void InsertRaidTicket(const RaidTicket& t) override {
        // State, report and reply columns are not named here, so a new row takes the table's
        // defaults for them whatever the ticket object holds.
        tx_.exec_params(
            "INSERT INTO raid_tickets (id, player_id, hideout, blueprint, difficulty, defender_id, "
            "defender_abilities, player_abilities, seed, issued_at, expires_at) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11)",
            t.id, t.playerId, t.hideout, t.blueprint, t.difficulty, t.defenderId, t.defenderAbilities,
            t.playerAbilities, t.seed, t.issuedAt, t.expiresAt);
    }

    // The indexes below follow the SELECT list. The lock suffix is one of two fixed texts and the
    // id travels as a parameter, so no caller's text becomes part of the SQL.
    std::optional<RaidTicket> FindRaidTicket(const std::string& id, bool lockForUpdate) override {
        auto r = tx_.exec_params(
            std::string(
                "SELECT id, player_id, hideout, blueprint, difficulty, defender_id, defender_abilities, "
                "player_abilities, seed, issued_at, expires_at, state, reported_at, record_hash, "
                "reply_code, reply_body, played_until FROM raid_tickets WHERE id = $1") +
                (lockForUpdate ? " FOR UPDATE" : ""),
            id);
        if (r.empty()) return std::nullopt;
        const pqxx::row& row = r[0];
        RaidTicket t;
        t.id = row[0].as<std::string>();
        t.playerId = row[1].as<int>();
        t.hideout = row[2].as<bool>();
        t.blueprint = row[3].as<int>();
        t.difficulty = row[4].as<int>();
        t.defenderId = row[5].as<int>();
        t.defenderAbilities = row[6].as<std::string>();
        t.playerAbilities = row[7].as<std::string>();
        t.seed = row[8].as<std::int64_t>();
        t.issuedAt = row[9].as<std::int64_t>();
        t.expiresAt = row[10].as<std::int64_t>();
        t.state = static_cast<RaidTicketState>(row[11].as<int>());
        t.reportedAt = row[12].as<std::int64_t>();
        t.recordHash = row[13].as<std::string>();
        t.replyCode = row[14].as<int>();
        t.replyBody = row[15].as<std::string>();
        t.playedUntil = row[16].as<std::int64_t>();
        return t;
    }

    // State 0 is RaidTicketState::Open. A ticket whose expires_at equals now no longer counts. The
    // order is oldest first, with the id settling equal seconds, and RaidTickets::Issue relies on
    // it to retire from the front.
    std::vector<std::string> OpenRaidTickets(int playerId, std::int64_t now) override {
        auto r = tx_.exec_params(
            "SELECT id FROM raid_tickets WHERE player_id = $1 AND state = 0 AND expires_at > $2 "
            "ORDER BY issued_at, id",
            playerId, now);
        std::vector<std::string> out;
        for (const auto& row : r) out.push_back(row[0].as<std::string>());
        return out;
    }

    // Writes only what changes over a ticket's life. The seed, abilities and expiry from the time
    // of issue are not touched, even if the object passed in has other values.
    void UpdateRaidTicket(const RaidTicket& t) override {
        tx_.exec_params(
            "UPDATE raid_tickets SET state = $2, reported_at = $3, record_hash = $4, reply_code = $5, "
            "reply_body = $6, played_until = $7 WHERE id = $1",
            t.id, static_cast<int>(t.state), t.reportedAt, t.recordHash, t.replyCode, t.replyBody,
            t.playedUntil);
    }

    // The latest moment accounted for by any of the player's tickets, or 0 when there are none.
    // Callers combine it with the ticket's issue time by max, so 0 has no effect.
    std::int64_t RaidClock(int playerId) override {
        auto r = tx_.exec_params(
            "SELECT coalesce(max(played_until), 0) FROM raid_tickets WHERE player_id = $1", playerId);
        return r.empty() ? 0 : r[0][0].as<std::int64_t>();
    }

private:
    // Both references belong to Run: the transaction lasts for one attempt, the list for the whole
    // call. A session must not be kept beyond its body.
    pqxx::transaction_base& tx_;
    std::vector<int>& written_;
};

// ---- migrations ---------------------------------------------------------------------------

// Any fixed number: every server process migrating the same database takes this lock first.
constexpr std::int64_t kMigrationLock = 0x6862736d69677261;  // "hbsmigra"

// Works in one transaction, so the advisory lock is held until the commit and a failed step undoes
// the earlier ones too. A second process waits at the lock, then reads the versions the first one
// recorded and finds nothing left to do.
void ApplyMigrations(pqxx::connection_base& c) {
    pqxx::work tx(c);
    tx.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    tx.exec(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        " version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at BIGINT NOT NULL)");
    // Every step not yet recorded runs (see the SQLite store).
    std::vector<int> applied;
    for (const auto& row : tx.exec("SELECT version FROM schema_migrations"))
        applied.push_back(row[0].as<int>());
    auto steps = PostgresMigrations();
    // Checked before any step runs: a recorded version missing from this server's list stops the
    // start, and the thrown error leaves the schema unchanged.
    for (int version : applied)
        if (!KnowsMigration(steps, version))
            throw std::runtime_error("the database schema (version " + std::to_string(version) +
                                     ") is newer than this server knows");
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Steps run in list order and a recorded one is skipped: with 1 and 2 recorded and 1, 2, 3
    // known, only 3 runs. The version is compared one by one rather than against the highest, so a
    // gap is filled as well.
    for (const Migration& m : steps) {
        if (std::find(applied.begin(), applied.end(), m.version) != applied.end()) continue;
        tx.exec(m.sql);
        tx.exec_params("INSERT INTO schema_migrations (version, name, applied_at) VALUES ($1, $2, $3)",
                       m.version, std::string(m.name), static_cast<std::int64_t>(now));
    }
    tx.commit();
}

// Prepared statements belong to one connection, so each new connection must be made here; on one
// opened otherwise the session's calls by name would fail. Throws when the database cannot be
// reached.
std::unique_ptr<pqxx::connection> Connect(const std::string& url) {
    auto c = std::make_unique<pqxx::connection>(url);
    for (const Prepared& p : kStatements) c->prepare(p.name, p.sql);
    return c;
}

}  // namespace

// ---- the pool and the store ---------------------------------------------------------------

/// At most `max` connections, handed to one transaction at a time.
class PostgresStore::Pool {
public:
    // A limit below 1 becomes 1, since with no slot at all Acquire could only wait and give up.
    Pool(std::string url, int max) : url_(std::move(url)), max_(max < 1 ? 1 : max) {}

    // Takes in a connection made outside the pool and counts it as open. Release would not do: it
    // expects the slot to be counted already.
    void Adopt(std::unique_ptr<pqxx::connection> c) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(c));
        ++open_;
    }

    /// A connection for one transaction; nullptr and `error` (with `busy` set when the pool
    /// stayed full) when none could be had.
    std::unique_ptr<pqxx::connection> Acquire(std::string& error, bool& busy) {
        {
            std::unique_lock lock(mutex_);
            // Waits up to five seconds for an idle connection or a free slot. The predicate is
            // tested again after each wake-up, as another thread may have taken what was given
            // back.
            bool got = available_.wait_for(lock, std::chrono::seconds(5),
                                           [&] { return !idle_.empty() || open_ < max_; });
            if (!got) {
                error = "every database connection stayed busy";
                busy = true;
                return nullptr;
            }
            // The connection returned last goes out first; a new one is opened only when none is
            // idle.
            if (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return c;
            }
            ++open_;  // the slot is ours; connect outside the lock
        }
        try {
            return Connect(url_);
        } catch (const std::exception& e) {
            // The slot was counted before connecting, so a failed attempt must give it up.
            // Otherwise a few failures would use up the limit for good. busy stays false, which
            // tells the caller the database was unreachable rather than crowded.
            error = e.what();
            Release(nullptr);
            return nullptr;
        }
    }

    /// Closes every idle connection: after one broke (a database restart, a failover) the
    /// others most likely did too, and each would cost a failed attempt to find out.
    void DropIdle() {
        std::vector<std::unique_ptr<pqxx::connection>> dropped;
        {
            std::lock_guard lock(mutex_);
            // The connections are moved out under the lock and closed when the local vector ends,
            // so other threads do not wait while they close. Lent connections are not in idle_ and
            // keep their slots.
            dropped.swap(idle_);
            open_ -= static_cast<int>(dropped.size());
        }
        // Several slots may have come free at once, so each waiter is woken, where Release wakes
        // one.
        available_.notify_all();
    }

    /// Gives a connection back; nullptr (or a closed one) frees its slot.
    void Release(std::unique_ptr<pqxx::connection> c) {
        {
            std::lock_guard lock(mutex_);
            if (c && c->is_open()) {
                idle_.push_back(std::move(c));
            } else {
                --open_;
            }
        }
        available_.notify_one();
    }

private:
    std::string url_;
    int max_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    // Connections idle, lent out or being opened; guarded by mutex_ like idle_. Each successful
    // Acquire needs exactly one Release, or the count drifts.
    int open_ = 0;
};

PostgresStore::PostgresStore(std::unique_ptr<Pool> pool) : pool_(std::move(pool)) {}

// Defined here because Pool is complete only in this file and destroying the unique_ptr needs the
// whole type.
PostgresStore::~PostgresStore() = default;

// Connecting and migrating happen before the pool exists, so any failure there leaves nothing
// behind but the error text and nullptr.
std::unique_ptr<PostgresStore> PostgresStore::Open(const std::string& url, int maxConnections,
                                                   std::string& error) {
    try {
        auto c = Connect(url);
        ApplyMigrations(*c);
        auto pool = std::make_unique<Pool>(url, maxConnections);
        pool->Adopt(std::move(c));
        return std::unique_ptr<PostgresStore>(new PostgresStore(std::move(pool)));
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// The body may run up to six times, so it has to reset whatever it fills in outside the session at
// its start. A rollback the body asks for counts as success here; the caller learns the reason
// from its own variables. Exceptions of the standard kind become a StoreResult.
StoreResult PostgresStore::Run(TxMode mode, const Body& body) {
    constexpr int kAttempts = 6;
    StoreResult last;
    // Told to the observer when this call ends, whatever the ending (every attempt's rows).
    std::vector<int> written;
    // Its destructor reports the ids on each way out, early returns included. It is declared after
    // written, so it is destroyed first and the list is still alive.
    struct Telling {
        const PostgresStore& store;
        const std::vector<int>& written;
        ~Telling() { store.Written(written); }
    } telling{*this, written};
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        std::string error;
        bool busy = false;
        auto c = pool_->Acquire(error, busy);
        if (!c) return {busy ? StoreFailure::Busy : StoreFailure::Unavailable, error};
        try {
            // The transaction lives in an inner block and ends before Release hands the connection
            // to another thread. Without a commit its destructor rolls back.
            if (mode == TxMode::Write) {
                pqxx::work tx(*c);
                PostgresSession session(tx, written);
                if (body(session) == TxEnd::Commit) tx.commit();
            } else if (mode == TxMode::SingleRead) {
                // Each statement stands alone, with no BEGIN or COMMIT around it. That saves round
                // trips but gives no common snapshot and holds no lock past its statement, so it
                // suits bodies with one query.
                pqxx::nontransaction tx(*c);
                PostgresSession session(tx, written);
                body(session);
            } else {
                // One snapshot for every read of the request: a player and its abilities agree.
                pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> tx(*c);
                PostgresSession session(tx, written);
                body(session);
                tx.commit();
            }
            pool_->Release(std::move(c));
            return {};
        } catch (const pqxx::in_doubt_error& e) {
            // The connection was lost while committing and the outcome is unknown. A retry could
            // apply the same payment twice, so the caller is told instead.
            pool_->Release(nullptr);
            return {StoreFailure::Unavailable, e.what()};
        } catch (const pqxx::broken_connection& e) {
            // Nothing was committed: the connection dropped before COMMIT went out. Try a new one.
            pool_->Release(nullptr);
            pool_->DropIdle();
            last = {StoreFailure::Unavailable, e.what()};
        } catch (const pqxx::transaction_rollback& e) {
            // Deadlock or serialization failure: everything was rolled back, run it again.
            pool_->Release(std::move(c));
            last = {StoreFailure::Busy, e.what()};
            // Waits 1, 4, 9, 16, 25 and 36 ms after successive attempts, so colliding transactions
            // drift apart instead of meeting again at once.
            std::this_thread::sleep_for(std::chrono::milliseconds(attempt * attempt));
        } catch (const std::exception& e) {
            pool_->Release(std::move(c));
            return {StoreFailure::Internal, e.what()};
        }
    }
    return last;
}

// An idle connection may have died unnoticed since its last use. The first failure drops the idle
// ones, so one stale connection does not make the database look down.
StoreResult PostgresStore::Ping() {
    StoreResult last;
    for (int attempt = 0; attempt < 2; ++attempt) {  // a second try on a fresh connection
        std::string error;
        bool busy = false;
        auto c = pool_->Acquire(error, busy);
        if (!c) return {busy ? StoreFailure::Busy : StoreFailure::Unavailable, error};
        try {
            {
                pqxx::nontransaction tx(*c);
                tx.exec("SELECT 1");
            }  // the transaction must end before its connection goes back to the pool
            pool_->Release(std::move(c));
            return {};
        } catch (const pqxx::broken_connection& e) {
            pool_->Release(nullptr);
            pool_->DropIdle();
            last = {StoreFailure::Unavailable, e.what()};
        } catch (const std::exception& e) {
            pool_->Release(std::move(c));
            return {StoreFailure::Internal, e.what()};
        }
    }
    return last;
}

// Asks whether writes would be accepted without writing anything: true from pg_is_in_recovery
// marks a standby, and the setting covers a primary switched to read-only. A broken connection is
// reported at once, with no second try.
StoreResult PostgresStore::PingWrite() {
    std::string error;
    bool busy = false;
    auto c = pool_->Acquire(error, busy);
    if (!c) return {busy ? StoreFailure::Busy : StoreFailure::Unavailable, error};
    try {
        bool readOnly = false;
        {
            pqxx::nontransaction tx(*c);
            readOnly =
                tx.exec("SELECT pg_is_in_recovery() OR current_setting('transaction_read_only') = 'on'")[0][0]
                    .as<bool>();
        }
        pool_->Release(std::move(c));
        if (readOnly)
            return {StoreFailure::Unavailable, "the database takes no writes (read-only, or a standby)"};
        return {};
    } catch (const pqxx::broken_connection& e) {
        pool_->Release(nullptr);
        pool_->DropIdle();
        return {StoreFailure::Unavailable, e.what()};
    } catch (const std::exception& e) {
        pool_->Release(std::move(c));
        return {StoreFailure::Internal, e.what()};
    }
}

// Gives the versions in ascending order. With no connection the list is empty, and after an error
// it holds what was read so far, so an empty list does not prove that nothing was applied.
std::vector<int> PostgresStore::AppliedMigrations() {
    std::vector<int> out;
    std::string error;
    bool busy = false;
    auto c = pool_->Acquire(error, busy);
    if (!c) return out;
    try {
        {
            pqxx::nontransaction tx(*c);
            for (const auto& row : tx.exec("SELECT version FROM schema_migrations ORDER BY version"))
                out.push_back(row[0].as<int>());
        }
        pool_->Release(std::move(c));
    } catch (const std::exception&) {
        pool_->Release(nullptr);
    }
    return out;
}

}  // namespace hb
