/*
 * Keeps the game's data in one SQLite file. Open sets the file up and migrates it on a temporary
 * handle; after that a thread's first call opens a connection of its own, with the fixed
 * statements already prepared. Run starts a transaction where the mode asks for one, hands the
 * body a session over that connection, then commits, rolls back or retries. Below Run, failures
 * travel as SqliteError, whose code decides between a retry, Busy and Internal. Writers share
 * writeMutex_, and the ids of changed players gather in one list that is passed on when Run ends.
 */
#include "server/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "server/Migrations.h"

// Sections: errors and statements · the connection · the session · the store.

namespace hb {

namespace {

// ---- errors and statements ----------------------------------------------------------------

struct SqliteError : std::runtime_error {
    // Often an extended result code, since OpenHandle turns those on; compare the low byte when
    // only the kind of error matters.
    int code;
    SqliteError(int c, const std::string& what) : std::runtime_error(what), code(c) {}
    // The mask strips the extended part: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, which
    // is SQLITE_BUSY.
    bool Busy() const { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }
};

// Call it straight after the failing call: sqlite3_errmsg describes the latest call on the handle,
// so another one in between could replace the text. Without a handle, the general text for the
// code is used.
[[noreturn]] void Fail(sqlite3* db, int code, std::string_view doing) {
    throw SqliteError(code, std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code)));
}

// Takes several statements separated by semicolons and stops at the first that fails. SQLite
// allocates the message, so it is copied into a string and freed before the throw.
void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw SqliteError(rc, text);
    }
}

// Each value is an index into both kSql and Connection::statements, so the order here must match
// the order of the SQL texts, and kStatementCount must stay last.
enum Statement : int {
    kBegin,
    kBeginImmediate,
    kCommit,
    kRollback,
    kFindPlayer,
    kPlayerAbilities,
    kInsertPlayer,
    kUpdateCounters,
    kSetAbilityLevel,
    kTopByFame,
    kMaxPlayerId,
    kOpponentFrom,
    kOpponentBefore,
    kRecordRaid,
    kPlayerWithAbilities,
    kPing,
    kRecordEntry,
    kFindEntry,
    kUpdateEntry,
    kHeldFameSince,
    // the network of the day
    kInsertRankedDailyRun,
    kInsertPracticeDailyRun,
    kDailyBoard,
    kDailyPlaceOf,
    kDailyRunsOf,
    kStatementCount
};

// ReadPlayer reads these columns by position, so a change in their order or number must be made
// there too.
#define HB_PLAYER_COLUMNS "id, nickname, token_hash, currency, fame, evidence, shielded_until"

// A comma ends an entry, and adjacent literals without one join into a single statement. Dropping
// a comma would merge two entries and shift all that follow against the enum.
constexpr std::array<const char*, kStatementCount> kSql = {
    "BEGIN",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SELECT " HB_PLAYER_COLUMNS " FROM players WHERE id = ?1",
    "SELECT ability_id, level FROM player_abilities WHERE player_id = ?1 AND level > 0 ORDER BY ability_id",
    "INSERT INTO players (nickname, nickname_key, token_hash, currency, fame, evidence, created_at) "
    "VALUES (?1, ?2, ?3, ?4, 0, 0, ?5) ON CONFLICT (nickname_key) DO NOTHING RETURNING id",
    "UPDATE players SET currency = ?2, fame = ?3, evidence = ?4, shielded_until = ?5 WHERE id = ?1",
    "INSERT INTO player_abilities (player_id, ability_id, level) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (player_id, ability_id) DO UPDATE SET level = excluded.level",
    "SELECT " HB_PLAYER_COLUMNS " FROM players ORDER BY fame DESC, id ASC LIMIT ?1",
    "SELECT max(id) FROM players",
    "SELECT " HB_PLAYER_COLUMNS
    " FROM players WHERE id >= ?1 AND id <> ?2 AND shielded_until <= ?3 "
    "ORDER BY id LIMIT 1",
    "SELECT " HB_PLAYER_COLUMNS
    " FROM players WHERE id < ?1 AND id <> ?2 AND shielded_until <= ?3 "
    "ORDER BY id LIMIT 1",
    "INSERT INTO raids (attacker_id, defender_id, corporate, attacker_won, difficulty, claimed, moved, at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
    "SELECT p.id, p.nickname, p.currency, p.fame, p.evidence, p.shielded_until, a.ability_id, a.level "
    "FROM players p LEFT JOIN player_abilities a ON a.player_id = p.id AND a.level > 0 "
    "WHERE p.id = ?1 ORDER BY a.ability_id",
    "SELECT 1",
    "INSERT INTO raid_entries (attacker_id, defender_id, entered_at) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (attacker_id, defender_id) DO UPDATE SET entered_at = excluded.entered_at",
    "SELECT entered_at, fame_at FROM raid_entries WHERE attacker_id = ?1 AND defender_id = ?2",
    "UPDATE raid_entries SET entered_at = ?3, fame_at = ?4 WHERE attacker_id = ?1 AND defender_id = ?2",
    "SELECT count(*) FROM raid_entries WHERE defender_id = ?1 AND fame_at >= ?2",
    // the network of the day: the partial unique index keeps one ranked run per player and day
    "INSERT INTO daily_runs (day, player_id, ranked, result, taps, health, at, record) "
    "VALUES (?1, ?2, 1, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (day, player_id) WHERE ranked = 1 DO NOTHING "
    "RETURNING id",
    "INSERT INTO daily_runs (day, player_id, ranked, result, taps, health, at, record) "
    "VALUES (?1, ?2, 0, ?3, ?4, ?5, ?6, ?7)",
    "SELECT d.player_id, p.nickname, d.taps, d.health, d.at FROM daily_runs d JOIN players p ON p.id = "
    "d.player_id WHERE d.day = ?1 AND d.ranked = 1 ORDER BY d.taps, d.health DESC, d.at, d.id LIMIT ?2",
    "SELECT 1 + (SELECT count(*) FROM daily_runs b WHERE b.day = me.day AND b.ranked = 1 AND (b.taps < "
    "me.taps OR (b.taps = me.taps AND (b.health > me.health OR (b.health = me.health AND (b.at < me.at OR "
    "(b.at = me.at AND b.id < me.id))))))) FROM daily_runs me WHERE me.day = ?1 AND me.player_id = ?2 AND "
    "me.ranked = 1",
    "SELECT count(*) FROM daily_runs WHERE day = ?1 AND player_id = ?2",
};

#undef HB_PLAYER_COLUMNS

/// One use of a prepared statement: bound, stepped, then reset for the next use.
class Use {
public:
    Use(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    // Without the reset, a query left after its first row would keep its read open, and the next
    // bind on the statement would be refused. Clearing the bindings keeps old values out of the
    // next use. The result of the reset is ignored because Step has already thrown any error.
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    // Parameters count from 1, while the columns read by Int, IsNull and Text count from 0.
    Use& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value), "bind");
        return *this;
    }
    Use& Bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the view need not outlive this
        // call. The length is passed because a view need not end in a zero byte.
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT),
              "bind");
        return *this;
    }
    Use& BindNull(int index) {
        Check(sqlite3_bind_null(stmt_, index), "bind");
        return *this;
    }
    /// True while there is a row.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail(db_, rc, "step");
    }
    // Steps to the end and drops any rows; it also finishes a RETURNING statement whose row has
    // been read.
    void Run() {
        while (Step()) {
        }
    }
    // A NULL column reads as 0, so ask IsNull first where the difference matters.
    std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string Text(int column) const {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change its length. NULL becomes an empty string.
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    void Check(int rc, std::string_view doing) {
        if (rc != SQLITE_OK) Fail(db_, rc, doing);
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

/// A statement prepared for one use and finalized after it.
struct OneShot {
    // Stays null when preparing fails. The destructor does not run after a throwing constructor,
    // but then there is nothing to finalize.
    sqlite3_stmt* stmt = nullptr;
    OneShot(sqlite3* db, const char* sql) {
        if (int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); rc != SQLITE_OK)
            Fail(db, rc, "prepare");
    }
    ~OneShot() { sqlite3_finalize(stmt); }
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;
};

// SQLite integers have 64 bits and ids here are int. 0 passes, while -1 or 2147483648 throws
// instead of being cut down to some other player's id.
int ToId(std::int64_t value) {
    if (value < 0 || value > std::numeric_limits<int>::max())
        throw SqliteError(SQLITE_RANGE, "id out of range");
    return static_cast<int>(value);
}

// The row must be current, meaning Step has just returned true; the values are copied, so the
// record outlives the statement.
PlayerRecord ReadPlayer(const Use& row) {
    PlayerRecord p;
    p.id = ToId(row.Int(0));
    p.nickname = row.Text(1);
    p.tokenHash = row.Text(2);
    p.currency = row.Int(3);
    p.fame = row.Int(4);
    p.evidence = row.Int(5);
    p.shieldedUntil = row.Int(6);
    return p;
}

std::atomic<std::uint64_t> gNextStoreId{1};

// Each server thread keeps its own connection per store. Store ids are never reused, so an
// entry left behind by a closed store is simply never looked up again.
thread_local std::unordered_map<std::uint64_t, SqliteStore::Connection*> tConnections;

// NOMUTEX leaves out SQLite's own lock on the handle, so two threads must not use it at once.
// Keeping one connection per thread meets that rule.
sqlite3* OpenHandle(const std::string& path) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open can still hand back a handle, which has to be closed. The message is copied
    // first because it belongs to that handle.
    if (rc != SQLITE_OK) {
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        throw SqliteError(rc, "cannot open " + path + ": " + message);
    }
    sqlite3_extended_result_codes(db, 1);
    // Milliseconds a statement waits for another connection's lock before it reports busy.
    // PingWrite shortens this for a moment and then sets the same 5000 again.
    sqlite3_busy_timeout(db, 5000);
    try {
        // FULL: a purchase the player saw succeed survives a power cut, not only a crash.
        Exec(db, "PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    return db;
}

}  // namespace

// ---- the connection -----------------------------------------------------------------------

struct SqliteStore::Connection {
    sqlite3* db = nullptr;
    // Starts as all nulls, which sqlite3_finalize accepts, so Close works even when the
    // constructor stops halfway through preparing.
    std::array<sqlite3_stmt*, kStatementCount> statements{};

    // Preparing checks table and column names, so the schema must be in place before this runs.
    // Open sees to that by migrating before it creates the store.
    explicit Connection(const std::string& path) : db(OpenHandle(path)) {
        for (int i = 0; i < kStatementCount; ++i) {
            int rc = sqlite3_prepare_v3(db, kSql[static_cast<size_t>(i)], -1, SQLITE_PREPARE_PERSISTENT,
                                        &statements[static_cast<size_t>(i)], nullptr);
            if (rc != SQLITE_OK) {
                std::string message = sqlite3_errmsg(db);
                // A constructor that throws gets no destructor call, so the handle and the
                // statements prepared so far are released here, after the message has been copied.
                Close();
                throw SqliteError(rc, "prepare: " + message);
            }
        }
    }
    ~Connection() { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Keep at most one live Use per statement: a second one would share its cursor and bindings,
    // and whichever ended first would reset both. Different statements can be in use together.
    Use Statement(int which) { return Use(db, statements[static_cast<size_t>(which)]); }

private:
    // Statements go before the handle, since sqlite3_close_v2 keeps a connection alive while any
    // remain. The nulls make a second call harmless.
    void Close() {
        for (auto*& s : statements) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
    }
};

// ---- the session --------------------------------------------------------------------------

namespace {

// Lives for one attempt of Run and owns neither the connection nor the list. Its methods start no
// transaction themselves, and SQLite errors leave them as SqliteError for Run to sort out.
class SqliteSession final : public StoreSession {
public:
    /// The players whose rows are written go into `written`.
    SqliteSession(SqliteStore::Connection& c, std::vector<int>& written) : c_(c), written_(written) {}

    std::optional<PlayerRecord> FindPlayer(int id, bool /*lockForUpdate*/) override {
        // A write transaction holds the database's write lock already: nothing to lock per row.
        auto q = c_.Statement(kFindPlayer);
        q.Bind(1, id);
        if (!q.Step()) return std::nullopt;
        return ReadPlayer(q);
    }

    // An unknown player and a player without abilities both give an empty list.
    std::vector<AbilityLevel> PlayerAbilities(int playerId) override {
        auto q = c_.Statement(kPlayerAbilities);
        q.Bind(1, playerId);
        std::vector<AbilityLevel> out;
        while (q.Step()) out.push_back({ToId(q.Int(0)), static_cast<int>(q.Int(1))});
        return out;
    }

    // One query joins both tables and gives a row per ability, with the player's columns repeated.
    // tokenHash is not selected and keeps its default, so use FindPlayer where it is needed.
    std::optional<std::pair<PlayerRecord, std::vector<AbilityLevel>>> PlayerWithAbilities(int id) override {
        auto q = c_.Statement(kPlayerWithAbilities);
        q.Bind(1, id);
        if (!q.Step()) return std::nullopt;
        std::pair<PlayerRecord, std::vector<AbilityLevel>> out;
        PlayerRecord& p = out.first;
        p.id = ToId(q.Int(0));
        p.nickname = q.Text(1);
        p.currency = q.Int(2);
        p.fame = q.Int(3);
        p.evidence = q.Int(4);
        p.shieldedUntil = q.Int(5);
        // The first row was already fetched above, so its ability is read before stepping on.
        // Three abilities give three rows; a player with none still gives one row, whose ability
        // columns are NULL, and the list stays empty.
        do {
            if (!q.IsNull(6)) out.second.push_back({ToId(q.Int(6)), static_cast<int>(q.Int(7))});
        } while (q.Step());
        return out;
    }

    std::optional<int> InsertPlayer(const NewPlayer& p) override {
        auto q = c_.Statement(kInsertPlayer);
        q.Bind(1, p.nickname)
            .Bind(2, p.nicknameKey)
            .Bind(3, p.tokenHash)
            .Bind(4, p.currency)
            .Bind(5, p.createdAt);
        // No row comes back when nickname_key is already taken, so nullopt means that nothing was
        // inserted.
        if (!q.Step()) return std::nullopt;
        // Copied before Run steps past the row, after which the column can no longer be read.
        int id = ToId(q.Int(0));
        q.Run();
        return id;
    }

    // Besides SetAbilityLevel, the one method that adds to written_. The id is noted before the
    // statement runs, so the list may hold players whose change failed or was rolled back, and a
    // repeated attempt adds them again.
    void UpdatePlayerCounters(const PlayerRecord& p) override {
        written_.push_back(p.id);
        auto q = c_.Statement(kUpdateCounters);
        q.Bind(1, p.id).Bind(2, p.currency).Bind(3, p.fame).Bind(4, p.evidence).Bind(5, p.shieldedUntil);
        q.Run();
    }

    // Inserts the row or overwrites the level in an existing one. Both ability queries skip levels
    // of 0 or less, so such a row reads as an ability not owned.
    void SetAbilityLevel(int playerId, int abilityId, int level) override {
        written_.push_back(playerId);
        auto q = c_.Statement(kSetAbilityLevel);
        q.Bind(1, playerId).Bind(2, abilityId).Bind(3, level);
        q.Run();
    }

    std::vector<PlayerRecord> TopByFame(int limit) override {
        auto q = c_.Statement(kTopByFame);
        q.Bind(1, limit);
        std::vector<PlayerRecord> out;
        while (q.Step()) out.push_back(ReadPlayer(q));
        return out;
    }

    // Picks a starting id and takes the nearest match at or above it, wrapping round to the lowest
    // ids. The caller supplies the randomness, so the same pick on the same data gives the same
    // opponent.
    std::optional<PlayerRecord> RandomOpponent(int askerId, std::int64_t now, std::uint64_t pick) override {
        std::int64_t maxId = 0;
        {
            auto q = c_.Statement(kMaxPlayerId);
            // max(id) over an empty table still gives one row, holding NULL, so both cases are
            // checked.
            if (!q.Step() || q.IsNull(0)) return std::nullopt;
            maxId = q.Int(0);
        }
        if (maxId <= 0) return std::nullopt;
        // Maps pick to 1..maxId: with maxId 10, pick 23 gives 23 % 10 + 1 = 4. Ids from 4 up are
        // searched first, then those below 4. The check above keeps the modulo from dividing by
        // zero.
        auto pivot = static_cast<std::int64_t>(pick % static_cast<std::uint64_t>(maxId)) + 1;
        // The first round accepts players whose shield has ended by now. The second raises the
        // limit to the largest integer, which any shield passes, so a shielded player is returned
        // only when nobody else is left.
        for (std::int64_t shieldLimit : {now, std::numeric_limits<std::int64_t>::max()}) {
            for (int which : {kOpponentFrom, kOpponentBefore}) {
                auto q = c_.Statement(which);
                q.Bind(1, pivot).Bind(2, askerId).Bind(3, shieldLimit);
                if (q.Step()) return ReadPlayer(q);
            }
        }
        return std::nullopt;
    }

    void RecordRaid(const RaidRecord& r) override {
        auto q = c_.Statement(kRecordRaid);
        q.Bind(1, r.attackerId);
        // An id of 0 or less is stored as NULL, not as a number. InsertRaidTicket differs: it
        // stores the id as given.
        if (r.defenderId > 0) {
            q.Bind(2, r.defenderId);
        } else {
            q.BindNull(2);
        }
        q.Bind(3, r.corporate ? 1 : 0).Bind(4, r.attackerWon ? 1 : 0).Bind(5, r.difficulty);
        q.Bind(6, r.claimed).Bind(7, r.moved).Bind(8, r.at);
        q.Run();
    }

    // Entering again refreshes entered_at on the existing row and leaves fame_at as it was.
    void RecordEntry(int attackerId, int defenderId, std::int64_t now) override {
        auto q = c_.Statement(kRecordEntry);
        q.Bind(1, attackerId).Bind(2, defenderId).Bind(3, now);
        q.Run();
    }

    std::optional<RaidEntry> FindEntry(int attackerId, int defenderId) override {
        auto q = c_.Statement(kFindEntry);
        q.Bind(1, attackerId).Bind(2, defenderId);
        if (!q.Step()) return std::nullopt;
        // A fame_at of NULL comes back as 0.
        return RaidEntry{q.Int(0), q.Int(1)};
    }

    // Changes an existing row only: without an earlier RecordEntry for the pair nothing is
    // written, and no error is raised.
    void UpdateEntry(int attackerId, int defenderId, const RaidEntry& e) override {
        auto q = c_.Statement(kUpdateEntry);
        q.Bind(1, attackerId).Bind(2, defenderId).Bind(3, e.enteredAt).Bind(4, e.fameAt);
        q.Run();
    }

    // The bound is inclusive, so an entry with fame_at equal to since counts. Rows whose fame_at
    // is NULL never match.
    int HeldFameSince(int defenderId, std::int64_t since) override {
        auto q = c_.Statement(kHeldFameSince);
        q.Bind(1, defenderId).Bind(2, since);
        return q.Step() ? static_cast<int>(q.Int(0)) : 0;
    }

    // ---- the network of the day ----
    std::optional<std::int64_t> InsertRankedDailyRun(const DailyRun& run) override {
        auto q = c_.Statement(kInsertRankedDailyRun);
        BindDailyRun(q, run);
        // No row means the player already has a ranked run for that day; the first one stays and
        // this one is not stored.
        if (!q.Step()) return std::nullopt;
        const std::int64_t id = q.Int(0);
        q.Run();
        return id;
    }

    void InsertPracticeDailyRun(const DailyRun& run) override {
        auto q = c_.Statement(kInsertPracticeDailyRun);
        BindDailyRun(q, run);
        q.Run();
    }

    std::vector<DailyPlace> DailyBoard(std::string_view day, int limit) override {
        auto q = c_.Statement(kDailyBoard);
        q.Bind(1, day).Bind(2, limit);
        std::vector<DailyPlace> out;
        // Places come from the row order, starting at 1: fewer taps, then more health, then the
        // earlier time, then the lower id. kDailyPlaceOf spells out the same order as comparisons,
        // so change the two together.
        while (q.Step())
            out.push_back({static_cast<int>(out.size()) + 1, ToId(q.Int(0)), q.Text(1),
                           static_cast<int>(q.Int(2)), static_cast<int>(q.Int(3)), q.Int(4)});
        return out;
    }

    // Counts the ranked runs that beat the player's and adds 1. For 10 taps and 3 health, against
    // 9/1, 10/5 and 10/2, the first two are better, so the place is 3. Without a ranked run that
    // day there is no place.
    std::optional<int> DailyPlaceOf(std::string_view day, int playerId) override {
        auto q = c_.Statement(kDailyPlaceOf);
        q.Bind(1, day).Bind(2, playerId);
        if (!q.Step()) return std::nullopt;
        return static_cast<int>(q.Int(0));
    }

    // Counts ranked and practice runs together.
    int DailyRunsOf(std::string_view day, int playerId) override {
        auto q = c_.Statement(kDailyRunsOf);
        q.Bind(1, day).Bind(2, playerId);
        return q.Step() ? static_cast<int>(q.Int(0)) : 0;
    }

    // ---- raid tickets: a few statements a raid, prepared when used ----

    void InsertRaidTicket(const RaidTicket& t) override {
        // State, report, reply and played_until are not in the list, so a new ticket takes the
        // table's defaults for them.
        OneShot s(c_.db,
                  "INSERT INTO raid_tickets (id, player_id, hideout, blueprint, difficulty, defender_id, "
                  "defender_abilities, player_abilities, seed, issued_at, expires_at) "
                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
        // Declared after s so that it is destroyed first: its destructor resets the statement,
        // which must not be finalized yet. The other ticket methods depend on the same order.
        Use q(c_.db, s.stmt);
        q.Bind(1, t.id).Bind(2, t.playerId).Bind(3, t.hideout ? 1 : 0).Bind(4, t.blueprint);
        q.Bind(5, t.difficulty).Bind(6, t.defenderId).Bind(7, t.defenderAbilities).Bind(8, t.playerAbilities);
        q.Bind(9, t.seed).Bind(10, t.issuedAt).Bind(11, t.expiresAt);
        q.Run();
    }

    std::optional<RaidTicket> FindRaidTicket(const std::string& id, bool /*lockForUpdate*/) override {
        OneShot s(c_.db,
                  "SELECT id, player_id, hideout, blueprint, difficulty, defender_id, defender_abilities, "
                  "player_abilities, seed, issued_at, expires_at, state, reported_at, record_hash, "
                  "reply_code, reply_body, played_until FROM raid_tickets WHERE id = ?1");
        Use q(c_.db, s.stmt);
        q.Bind(1, id);
        if (!q.Step()) return std::nullopt;
        // Columns are read by their position in the SELECT above, so a column added in the middle
        // moves every index after it.
        RaidTicket t;
        t.id = q.Text(0);
        t.playerId = ToId(q.Int(1));
        t.hideout = q.Int(2) != 0;
        t.blueprint = static_cast<int>(q.Int(3));
        t.difficulty = static_cast<int>(q.Int(4));
        t.defenderId = ToId(q.Int(5));
        t.defenderAbilities = q.Text(6);
        t.playerAbilities = q.Text(7);
        t.seed = q.Int(8);
        t.issuedAt = q.Int(9);
        t.expiresAt = q.Int(10);
        // The state is stored as the enum's number, and OpenRaidTickets compares it with a literal
        // 0. Renumbering the enum would change the meaning of tickets already in the file.
        t.state = static_cast<RaidTicketState>(q.Int(11));
        t.reportedAt = q.Int(12);
        t.recordHash = q.Text(13);
        t.replyCode = static_cast<int>(q.Int(14));
        t.replyBody = q.Text(15);
        t.playedUntil = q.Int(16);
        return t;
    }

    // A ticket stops being open at the very second it expires: with expires_at 100 it is listed at
    // now 99 but not at 100. The oldest comes first.
    std::vector<std::string> OpenRaidTickets(int playerId, std::int64_t now) override {
        OneShot s(c_.db,
                  "SELECT id FROM raid_tickets WHERE player_id = ?1 AND state = 0 AND expires_at > ?2 "
                  "ORDER BY issued_at, id");
        Use q(c_.db, s.stmt);
        q.Bind(1, playerId).Bind(2, now);
        std::vector<std::string> out;
        while (q.Step()) out.push_back(q.Text(0));
        return out;
    }

    // Writes the state, report, reply and played_until columns; changes to other fields of t are
    // not saved. An id that does not exist updates nothing and raises no error.
    void UpdateRaidTicket(const RaidTicket& t) override {
        OneShot s(c_.db,
                  "UPDATE raid_tickets SET state = ?2, reported_at = ?3, record_hash = ?4, reply_code = ?5, "
                  "reply_body = ?6, played_until = ?7 WHERE id = ?1");
        Use q(c_.db, s.stmt);
        q.Bind(1, t.id).Bind(2, static_cast<int>(t.state)).Bind(3, t.reportedAt).Bind(4, t.recordHash);
        q.Bind(5, t.replyCode).Bind(6, t.replyBody).Bind(7, t.playedUntil);
        q.Run();
    }

    // max over no tickets is NULL, which coalesce turns into 0 for a player who has none.
    std::int64_t RaidClock(int playerId) override {
        OneShot s(c_.db, "SELECT coalesce(max(played_until), 0) FROM raid_tickets WHERE player_id = ?1");
        Use q(c_.db, s.stmt);
        q.Bind(1, playerId);
        return q.Step() ? q.Int(0) : 0;
    }

private:
    // Shared by the ranked and practice inserts, so parameters 1 to 7 must mean the same in both
    // SQL texts.
    static void BindDailyRun(Use& q, const DailyRun& run) {
        q.Bind(1, run.day).Bind(2, run.playerId).Bind(3, run.result).Bind(4, run.taps);
        q.Bind(5, run.health).Bind(6, run.at).Bind(7, run.record);
    }

    SqliteStore::Connection& c_;
    std::vector<int>& written_;
};

// All steps run in one transaction, so a failure leaves the schema as it was. The write lock is
// taken before the recorded versions are read: of two servers starting together, the second waits
// and then sees the first one's steps. A step's SQL must not begin or commit a transaction itself.
void ApplyMigrations(sqlite3* db) {
    Exec(db, "BEGIN IMMEDIATE");
    try {
        Exec(db,
             "CREATE TABLE IF NOT EXISTS schema_migrations ("
             " version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at INTEGER NOT NULL)");
        // Every step not yet recorded runs, whatever its neighbours: steps written on two
        // branches may be numbered apart and a database may hold a later one first.
        std::vector<int> applied;
        {
            sqlite3_stmt* s = nullptr;
            if (int rc = sqlite3_prepare_v2(db, "SELECT version FROM schema_migrations", -1, &s, nullptr);
                rc != SQLITE_OK)
                Fail(db, rc, "read schema version");
            while (sqlite3_step(s) == SQLITE_ROW) applied.push_back(sqlite3_column_int(s, 0));
            sqlite3_finalize(s);
        }
        auto steps = SqliteMigrations();
        // Checked before any step runs, so a database with an unknown version is refused
        // unchanged.
        for (int version : applied)
            if (!KnowsMigration(steps, version))
                throw SqliteError(SQLITE_ERROR, "the database schema (version " + std::to_string(version) +
                                                    ") is newer than this server knows");
        auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
        for (const Migration& m : steps) {
            // With versions 1 and 3 recorded and steps 1, 2 and 3 known, only 2 runs.
            if (std::find(applied.begin(), applied.end(), m.version) != applied.end()) continue;
            Exec(db, m.sql);
            sqlite3_stmt* s = nullptr;
            if (int rc = sqlite3_prepare_v2(
                    db, "INSERT INTO schema_migrations (version, name, applied_at) VALUES (?1, ?2, ?3)", -1,
                    &s, nullptr);
                rc != SQLITE_OK)
                Fail(db, rc, "record migration");
            sqlite3_bind_int(s, 1, m.version);
            sqlite3_bind_text(s, 2, m.name, -1, SQLITE_STATIC);
            sqlite3_bind_int64(s, 3, now);
            int rc = sqlite3_step(s);
            // Finalized before the result is checked, so that a throw leaves no statement behind
            // on the handle.
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE) Fail(db, rc, "record migration");
        }
        Exec(db, "COMMIT");
    } catch (...) {
        // Called directly and not through Exec: SQLite may already have rolled back by itself, and
        // a second error thrown here would hide the first.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

// ---- the store ----------------------------------------------------------------------------

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)), storeId_(gNextStoreId++) {}

// Defined here because destroying the connections needs the complete Connection type. It closes
// the connections of all threads, so none may still be using the store.
SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string& error) {
    static std::once_flag configured;
    std::call_once(configured, [] {
        // Must come before the library initialises; halves the cost of concurrent reads.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    });
    if (path.empty()) {
        error = "the sqlite database needs a file path (sqlite:PATH)";
        return nullptr;
    }
    try {
        // Serves for setup alone and is closed before the store is returned; working connections
        // are opened later by ThreadConnection.
        sqlite3* db = OpenHandle(path);
        try {
            // WAL mode is recorded in the file, so later connections find it set. It cannot be
            // switched on inside a transaction and therefore comes before the migrations.
            Exec(db, "PRAGMA journal_mode = WAL");
            ApplyMigrations(db);
        } catch (...) {
            sqlite3_close_v2(db);
            throw;
        }
        sqlite3_close_v2(db);
    } catch (const SqliteError& e) {
        error = e.what();
        return nullptr;
    }
    return std::unique_ptr<SqliteStore>(new SqliteStore(path));
}

// The lookup needs no lock because the map belongs to the thread. The store owns the connection,
// which stays open after its thread ends, until the store is destroyed.
SqliteStore::Connection* SqliteStore::ThreadConnection(std::string& error) {
    auto it = tConnections.find(storeId_);
    if (it != tConnections.end()) return it->second;
    try {
        auto connection = std::make_unique<Connection>(path_);
        Connection* raw = connection.get();
        {
            // Guards the list that all threads append to; opening the connection above happens
            // outside the lock.
            std::lock_guard lock(registryMutex_);
            connections_.push_back(std::move(connection));
        }
        tConnections.emplace(storeId_, raw);
        return raw;
    } catch (const SqliteError& e) {
        error = e.what();
        return nullptr;
    }
}

// The body may run up to four times, so it must start afresh on each call and leave effects
// outside the database until Run has returned. It must not start another write on this store,
// because writeMutex_ is not recursive.
StoreResult SqliteStore::Run(TxMode mode, const Body& body) {
    std::string error;
    Connection* c = ThreadConnection(error);
    if (!c) return {StoreFailure::Unavailable, error};

    // Writers line up here rather than in SQLite's busy handler, which sleeps in whole
    // milliseconds; the busy timeout still covers another process on the same file.
    std::unique_lock<std::mutex> writeLock;
    if (mode == TxMode::Write) writeLock = std::unique_lock(writeMutex_);
    // Declared after writeLock, so writeSince_ goes back to 0 while the mutex is still held. In
    // the opposite order it could wipe the start time of the next writer.
    struct Holding {
        std::atomic<std::int64_t>* since = nullptr;
        ~Holding() {
            if (since) since->store(0);
        }
    } holding;
    if (writeLock) {
        writeSince_ = std::chrono::steady_clock::now().time_since_epoch().count();
        holding.since = &writeSince_;
    }
    // Told to the observer when this call ends, whatever the ending: after the commit, and
    // before the caller can answer anyone.
    std::vector<int> written;
    // Destroyed before writeLock, so for a write the observer is called with writeMutex_ held and
    // must not start a write itself. It is called for an empty list too, and an exception escaping
    // from it would end the program.
    struct Telling {
        const SqliteStore& store;
        const std::vector<int>& written;
        ~Telling() { store.Written(written); }
    } telling{*this, written};

    // No BEGIN and COMMIT here: a statement is its own transaction, so a body with two queries may
    // see a change made between them. Use a read transaction where they must agree. Busy is
    // returned without a retry.
    if (mode == TxMode::SingleRead) {
        try {
            SqliteSession session(*c, written);
            body(session);
            return {};
        } catch (const SqliteError& e) {
            return {e.Busy() ? StoreFailure::Busy : StoreFailure::Internal, e.what()};
        } catch (const std::exception& e) {
            return {StoreFailure::Internal, e.what()};
        }
    }

    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        // Tells the handlers whether BEGIN succeeded; before that there is nothing to roll back.
        bool open = false;
        try {
            c->Statement(mode == TxMode::Write ? kBeginImmediate : kBegin).Run();
            open = true;
            SqliteSession session(*c, written);
            TxEnd end = body(session);
            // A failed COMMIT also lands in the handler below with open still true, so the
            // transaction is rolled back before the body runs again.
            c->Statement(end == TxEnd::Commit ? kCommit : kRollback).Run();
            return {};
        } catch (const SqliteError& e) {
            if (open) sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
            if (e.Busy() && attempt < kAttempts) {
                // Waits 2, 4 and 6 ms after the first three attempts; a busy fourth attempt is
                // reported to the caller.
                std::this_thread::sleep_for(std::chrono::milliseconds(2 * attempt));
                continue;
            }
            return {e.Busy() ? StoreFailure::Busy : StoreFailure::Internal, e.what()};
        } catch (const std::exception& e) {
            // An exception of the body's own undoes its writes and is not retried, since waiting
            // would not change it.
            if (open) sqlite3_exec(c->db, "ROLLBACK", nullptr, nullptr, nullptr);
            return {StoreFailure::Internal, e.what()};
        }
    }
}

// The query names no table, so it shows that this thread's connection opens and answers. Whether a
// write could start is what PingWrite tests.
StoreResult SqliteStore::Ping() {
    std::string error;
    Connection* c = ThreadConnection(error);
    if (!c) return {StoreFailure::Unavailable, error};
    try {
        auto q = c->Statement(kPing);
        if (!q.Step() || q.Int(0) != 1) return {StoreFailure::Internal, "SELECT 1 gave no row"};
        return {};
    } catch (const SqliteError& e) {
        return {e.Busy() ? StoreFailure::Busy : StoreFailure::Internal, e.what()};
    }
}

// Tests whether a write could start without queueing behind one. If writeMutex_ is taken, it
// judges by how long the holder has had it; otherwise it tries SQLite's write lock itself.
StoreResult SqliteStore::PingWrite() {
    using std::chrono::steady_clock;
    std::unique_lock lock(writeMutex_, std::try_to_lock);
    if (!lock) {
        // A writer of ours holds the lock: a write takes milliseconds, so one that has waited
        // this long is waiting for the file, locked by someone else.
        const std::int64_t since = writeSince_.load();
        const auto waited = steady_clock::now() - steady_clock::time_point(steady_clock::duration(since));
        // Zero means the holder has not yet stored its time, has just cleared it, or is another
        // PingWrite; waited would then be meaningless. A holder at 300 ms counts as healthy, one
        // at 1500 ms gives Busy.
        if (since != 0 && waited > std::chrono::seconds(1))
            return {
                StoreFailure::Busy,
                "a write has waited " +
                    std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()) +
                    " ms for the database's lock"};
        return {};
    }
    std::string error;
    Connection* c = ThreadConnection(error);
    if (!c) return {StoreFailure::Unavailable, error};
    // Take the write lock and let it go at once; wait for it only a moment.
    sqlite3_busy_timeout(c->db, 50);
    StoreResult result;
    try {
        c->Statement(kBeginImmediate).Run();
        // Nothing was written, so the rollback just releases the lock.
        c->Statement(kRollback).Run();
    } catch (const SqliteError& e) {
        result = {e.Busy() ? StoreFailure::Busy : StoreFailure::Internal, e.what()};
    }
    // This thread's later Run calls use the same connection, so the usual wait is put back on
    // success and on failure alike.
    sqlite3_busy_timeout(c->db, 5000);
    return result;
}

// Versions in ascending order. An empty list can also mean that the connection or the query
// failed, as no error is passed on.
std::vector<int> SqliteStore::AppliedMigrations() {
    std::vector<int> out;
    std::string error;
    Connection* c = ThreadConnection(error);
    if (!c) return out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(c->db, "SELECT version FROM schema_migrations ORDER BY version", -1, &s,
                           nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(s) == SQLITE_ROW) out.push_back(sqlite3_column_int(s, 0));
    sqlite3_finalize(s);
    return out;
}

}  // namespace hb
