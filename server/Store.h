#pragma once
// Storage behind the game rules. A Store runs one transaction at a time per call; the body
// sees a StoreSession with the few primitives the rules need. Two back ends: SqliteStore
// (one file, WAL) and PostgresStore (several server processes sharing one database).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "server/RaidTicket.h"

namespace hb {

/// A player row. `tokenHash` (hex SHA-256 of the secret token) never leaves the server.
struct PlayerRecord {
    int id = 0;
    std::string nickname;
    std::string tokenHash;
    std::int64_t currency = 0;
    std::int64_t fame = 0;
    std::int64_t evidence = 0;
    std::int64_t shieldedUntil = 0;  ///< unix seconds; won raids against the hideout move nothing before this
};

struct AbilityLevel {
    int abilityId = 0;
    int level = 0;
};

struct NewPlayer {
    std::string nickname;
    std::string nicknameKey;  ///< the case-folded form that must be unique
    std::string tokenHash;
    std::int64_t currency = 0;
    std::int64_t createdAt = 0;
};

/// One line of the raid journal.
struct RaidRecord {
    int attackerId = 0;
    int defenderId = 0;  ///< 0 for a corporate raid
    bool corporate = false;
    bool attackerWon = false;
    int difficulty = 0;
    std::int64_t claimed = 0;
    std::int64_t moved = 0;
    std::int64_t at = 0;
};

/// What the server knows of one attacker's visits to one defender's hideout.
struct RaidEntry {
    std::int64_t enteredAt =
        0;  ///< when the hideout was last offered to the attacker; 0 once a held raid used it
    std::int64_t fameAt = 0;  ///< when a held raid of this pair last earned the defender fame; 0 never
};

// ---- the network of the day ----------------------------------------------------------------

/// One run of the network of the day, as the server verified it.
struct DailyRun {
    std::string day;  ///< the UTC date of the board, "2027-01-03"
    int playerId = 0;
    std::string result;  ///< "won", "lost", "left", ... as played again
    int taps = 0;
    int health = 0;
    std::int64_t at = 0;  ///< when it was posted, unix milliseconds
    std::string record;   ///< the run record as posted
};

/// A ranked run on a board, with its player's nickname.
struct DailyPlace {
    int place = 0;  ///< 1 for the best run
    int playerId = 0;
    std::string nickname;
    int taps = 0;
    int health = 0;
    std::int64_t at = 0;
};

// ---- end of the network of the day -------------------------------------------------------

/// The primitives available inside one transaction. Every call may throw the back end's
/// own error type; Store::Run turns those into a StoreResult.
class StoreSession {
public:
    virtual ~StoreSession() = default;

    /// The player, or nullopt. With `lockForUpdate` the row stays locked until the transaction
    /// ends (lock several players in ascending id order).
    virtual std::optional<PlayerRecord> FindPlayer(int id, bool lockForUpdate) = 0;
    /// The player's abilities with a level of 1 or more, in ascending ability id.
    virtual std::vector<AbilityLevel> PlayerAbilities(int playerId) = 0;
    /// The player (without its token hash) and its abilities as PlayerAbilities lists them,
    /// read by one statement: fit for TxMode::SingleRead.
    virtual std::optional<std::pair<PlayerRecord, std::vector<AbilityLevel>>> PlayerWithAbilities(int id) = 0;
    /// The new player's id, or nullopt when the nickname key is taken.
    virtual std::optional<int> InsertPlayer(const NewPlayer& player) = 0;
    /// Writes currency, fame, evidence and shieldedUntil of an existing player.
    virtual void UpdatePlayerCounters(const PlayerRecord& player) = 0;
    virtual void SetAbilityLevel(int playerId, int abilityId, int level) = 0;
    /// Up to `limit` players, highest fame first, equal fame in ascending id.
    virtual std::vector<PlayerRecord> TopByFame(int limit) = 0;
    /// A player other than `askerId`, chosen from `pick` (a random number); players whose
    /// shield is up at `now` only when nobody else is left. nullopt when there is no other player.
    virtual std::optional<PlayerRecord> RandomOpponent(int askerId, std::int64_t now, std::uint64_t pick) = 0;
    virtual void RecordRaid(const RaidRecord& raid) = 0;
    /// Notes that `defenderId`'s hideout was offered to `attackerId` at `now`.
    virtual void RecordEntry(int attackerId, int defenderId, std::int64_t now) = 0;
    virtual std::optional<RaidEntry> FindEntry(int attackerId, int defenderId) = 0;
    /// Rewrites an existing entry.
    virtual void UpdateEntry(int attackerId, int defenderId, const RaidEntry& entry) = 0;
    /// Attackers whose held raids earned `defenderId` fame at `since` or later.
    virtual int HeldFameSince(int defenderId, std::int64_t since) = 0;

    // ---- the network of the day (one ranked run per player and day: a unique index) ----
    /// Inserts `run` as the player's ranked run of its day; nullopt, and nothing written, when
    /// the player has one already (also one another process is inserting: the database's
    /// unique index decides, never a read before the write). The new row's id otherwise.
    virtual std::optional<std::int64_t> InsertRankedDailyRun(const DailyRun& run) = 0;
    /// Inserts `run` as practice: kept, never ranked.
    virtual void InsertPracticeDailyRun(const DailyRun& run) = 0;
    /// The ranked runs of `day`, best first (fewest taps, then most health, then earliest),
    /// at most `limit`.
    virtual std::vector<DailyPlace> DailyBoard(std::string_view day, int limit) = 0;
    /// The place of the player's ranked run of `day`, or nullopt when it has none.
    virtual std::optional<int> DailyPlaceOf(std::string_view day, int playerId) = 0;
    /// How many runs (ranked and practice) the player has posted for `day`.
    virtual int DailyRunsOf(std::string_view day, int playerId) = 0;

    // ---- raid tickets (server/RaidTickets) ----
    virtual void InsertRaidTicket(const RaidTicket& ticket) = 0;
    /// The ticket, or nullopt. With `lockForUpdate` its row stays locked until the
    /// transaction ends (take the player's row first).
    virtual std::optional<RaidTicket> FindRaidTicket(const std::string& id, bool lockForUpdate) = 0;
    /// The ids of the player's open tickets that expire after `now`, oldest first.
    virtual std::vector<std::string> OpenRaidTickets(int playerId, std::int64_t now) = 0;
    /// Writes the state and the report's fields of an existing ticket.
    virtual void UpdateRaidTicket(const RaidTicket& ticket) = 0;
    /// The latest playedUntil of the player's reported tickets (0 when none).
    virtual std::int64_t RaidClock(int playerId) = 0;
};

enum class TxMode {
    Read,
    Write,
    /// The body makes exactly one read call; a single statement sees one snapshot, so the
    /// store may run it without an explicit transaction.
    SingleRead,
};
enum class TxEnd { Commit, Rollback };

enum class StoreFailure {
    None,
    Busy,         ///< the database stayed locked or kept conflicting; worth retrying later
    Unavailable,  ///< no connection to the database
    Internal,     ///< anything else (a bug or a broken schema)
};

struct StoreResult {
    StoreFailure failure = StoreFailure::None;
    std::string message;
    bool Ok() const { return failure == StoreFailure::None; }
};

/// Told of the player rows a store's transactions write: UpdatePlayerCounters and
/// SetAbilityLevel name their player. Called once the transaction has ended (committed,
/// rolled back or failed: nothing is assumed), before Store::Run returns, on its thread.
class StoreWriteObserver {
public:
    virtual ~StoreWriteObserver() = default;
    virtual void PlayerWritten(int playerId) = 0;
};

class Store {
public:
    virtual ~Store() = default;

    /// Tells `observer` (nullptr: nobody) of every player row written from now on. Set it
    /// before the store serves requests; it must outlive them.
    void SetWriteObserver(StoreWriteObserver* observer) { observer_.store(observer); }

    using Body = std::function<TxEnd(StoreSession&)>;
    /// Runs `body` inside one transaction and commits when it returns Commit. On a write
    /// conflict the whole transaction is rolled back and `body` runs again, so a body must
    /// keep its results only in its captures and reset them at its start.
    /// Safe to call from any number of threads at once.
    virtual StoreResult Run(TxMode mode, const Body& body) = 0;
    /// A round trip to the database.
    virtual StoreResult Ping() = 0;
    /// Whether a write could be made now, without making one: fails while the database is
    /// locked against this process's writers or takes no writes at all. Quick; never waits
    /// for other requests' writes.
    virtual StoreResult PingWrite() = 0;
    /// "sqlite" or "postgresql".
    virtual std::string_view Kind() const = 0;
    /// Versions of the schema migrations recorded in the database, ascending.
    virtual std::vector<int> AppliedMigrations() = 0;

protected:
    /// For the back ends: tells the observer of `playerIds` (repeats allowed).
    void Written(const std::vector<int>& playerIds) const {
        if (playerIds.empty()) return;
        if (StoreWriteObserver* observer = observer_.load())
            for (int id : playerIds) observer->PlayerWritten(id);
    }

private:
    std::atomic<StoreWriteObserver*> observer_{nullptr};
};

struct StoreOptions {
    /// Upper bound of open database connections (PostgreSQL); SQLite opens one per thread.
    int maxConnections = 16;
};

/// Opens "sqlite:PATH" or "postgresql://..." (also "postgres://"), creating the database
/// file and applying the schema migrations that are missing. nullptr and `error` on failure.
std::unique_ptr<Store> OpenStore(std::string_view url, const StoreOptions& options, std::string& error);

/// The URL with any password replaced by "***", for logs.
std::string RedactDatabaseUrl(std::string_view url);

}  // namespace hb
