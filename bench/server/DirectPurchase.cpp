// bench_server_direct: the purchase transaction without HTTP, for the load script's
// comparison, and the seeding of the players that script raids with.
//
//   bench_server_direct seed DB_URL CONTENT_DIR PLAYERS OUT_FILE
//       registers PLAYERS players, gives each a vault far larger than any run spends,
//       and writes "id token" lines to OUT_FILE
//   bench_server_direct purchase DB_URL CONTENT_DIR PLAYERS_FILE SECONDS THREADS
//       buys the next ability level for each player in turn, from THREADS threads for
//       SECONDS seconds; prints the rate. SQLite: the raw transaction the route performs
//       (BEGIN IMMEDIATE, its four statements, COMMIT), each thread on its own connection
//       with WAL, synchronous=FULL and a busy timeout, and nothing else between them: no
//       lock of the server's, no HTTP, no token. PostgreSQL: the server's own rules and store.
//
// Each thread owns every THREADS-th player, as each wrk thread of the load script does.

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <pqxx/pqxx>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "server/AbilityCatalogue.h"
#include "server/GameRules.h"
#include "server/NicknamePolicy.h"
#include "server/PlayerToken.h"
#include "server/Store.h"

namespace {

using namespace hb;
using Clock = std::chrono::steady_clock;

// Either registers players for a load test or measures how fast they can buy, as the first
// argument decides. Seeding commits players in batches, fills the vaults and leaves a file of ids
// and tokens, which the purchase command reads back. Purchasing asks the rules for each player's
// present levels, then deals the players out so that no two threads share a BenchPlayer. For a
// sqlite: URL each thread buys through its own RawSqlitePurchase; otherwise all threads share one
// GameRules. Latencies and failures are gathered per thread and merged after the join.
struct BenchPlayer {
    int id = 0;
    std::string token;
    // Indexed like catalogue.All(), not by ability id. An entry moves on only after a successful
    // purchase, so a refused level is ordered again on the ability's next turn.
    std::vector<int> levels;  ///< owned level per catalogue ability
    // Goes up before each attempt, refused or not; its remainder by the number of abilities picks
    // the one to buy.
    size_t next = 0;          ///< purchases made so far
};

// Returns the exit status, so that main and both commands can leave with one return statement.
int Fail(const std::string& message) {
    std::cerr << "bench_server_direct: " << message << "\n";
    return 1;
}

/// Vaults big enough that no run runs out: sets every player's currency by hand.
bool FillVaults(const std::string& url, std::string& error) {
    // Without a WHERE clause this also reaches players that earlier runs registered. The amount
    // still fits a signed 32-bit integer, whose largest value is 2,147,483,647.
    constexpr const char* kSql = "UPDATE players SET currency = 2000000000";
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(url.substr(7).c_str(), &db) != SQLITE_OK) {
            error = "cannot open " + url;
            // SQLite usually hands out a handle even when opening fails, so it has to be closed on
            // this path too.
            sqlite3_close(db);
            return false;
        }
        // The caller's store is still open on the same database, so the update waits up to 5 s for
        // a lock instead of failing at once.
        sqlite3_busy_timeout(db, 5000);
        char* message = nullptr;
        bool ok = sqlite3_exec(db, kSql, nullptr, nullptr, &message) == SQLITE_OK;
        if (!ok) error = message ? message : "update failed";
        sqlite3_free(message);
        sqlite3_close(db);
        return ok;
    }
    try {
        pqxx::connection c(url);
        pqxx::work tx(c);
        tx.exec(kSql);
        // An exception before this point destroys tx uncommitted, which rolls the update back.
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

int Seed(Store& store, int count, const std::string& out, const std::string& url) {
    // Registered the way the server registers, but many to a transaction: seeding is not measured.
    std::ofstream file(out, std::ios::trunc);
    constexpr int kBatch = 500;
    for (int first = 0; first < count; first += kBatch) {
        std::vector<std::pair<int, std::string>> made;
        StoreResult result = store.Run(TxMode::Write, [&](StoreSession& s) {
            made.clear();
            // With count 1200 the batches start at 0, 500 and 1000, and std::min ends the last one
            // at 1200.
            for (int i = first; i < std::min(count, first + kBatch); ++i) {
                auto nickname = NicknamePolicy::Check("bench_" + std::to_string(i));
                auto token = PlayerToken::Generate();
                if (!nickname || !token) throw std::runtime_error("cannot make player " + std::to_string(i));
                auto id = s.InsertPlayer({nickname->display, nickname->key, PlayerToken::Sha256Hex(*token),
                                          GameRules::kStartingCurrency, 0});
                // The nicknames are fixed, from bench_0 upwards, so seeding the same database a
                // second time ends here.
                if (!id) throw std::runtime_error("bench_" + std::to_string(i) + " exists already");
                made.emplace_back(*id, *token);
            }
            return TxEnd::Commit;
        });
        if (!result.Ok()) return Fail("seeding failed: " + result.message);
        // Written after the batch has succeeded, so the file does not list players of a failed
        // transaction. If a later batch fails, the earlier players and their lines remain.
        for (const auto& [id, token] : made) file << id << ' ' << token << '\n';
    }
    std::string error;
    // Has to follow the last batch, because the update changes just the rows that exist by then.
    if (!FillVaults(url, error)) return Fail(error);
    std::cout << "seeded " << count << " players\n";
    return 0;
}

/// One thread's own SQLite connection running the purchase the route runs, statement for
/// statement (the texts are the server's), with SQLite's busy timeout as the only queue.
class RawSqlitePurchase {
public:
    // Without the CREATE flag a missing database file is an error, not a new empty one. NOMUTEX
    // drops SQLite's own lock on the connection, so one object must not be used by two threads at
    // once.
    RawSqlitePurchase(const std::string& path, const AbilityCatalogue& catalogue) : catalogue_(catalogue) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open " + path);
        sqlite3_busy_timeout(db_, 5000);
        Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;");
        // The order must match the enum below: Step and BuyInside pick statements by those
        // indexes, and kCount gives the array its size.
        const char* sql[] = {
            "BEGIN IMMEDIATE",
            "SELECT id, nickname, token_hash, currency, fame, evidence, shielded_until FROM players WHERE id "
            "= ?1",
            "SELECT ability_id, level FROM player_abilities WHERE player_id = ?1 AND level > 0 ORDER BY "
            "ability_id",
            "UPDATE players SET currency = ?2, fame = ?3, evidence = ?4, shielded_until = ?5 WHERE id = ?1",
            "INSERT INTO player_abilities (player_id, ability_id, level) VALUES (?1, ?2, ?3) "
            "ON CONFLICT (player_id, ability_id) DO UPDATE SET level = excluded.level",
            "COMMIT",
            "ROLLBACK"};
        for (size_t i = 0; i < statements_.size(); ++i)
            if (sqlite3_prepare_v3(db_, sql[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i], nullptr) !=
                SQLITE_OK)
                throw std::runtime_error(std::string("prepare: ") + sqlite3_errmsg(db_));
    }
    ~RawSqlitePurchase() {
        for (auto* st : statements_) sqlite3_finalize(st);
        sqlite3_close_v2(db_);
    }
    // A copy would finalise the same statements and close the same connection a second time.
    RawSqlitePurchase(const RawSqlitePurchase&) = delete;
    RawSqlitePurchase& operator=(const RawSqlitePurchase&) = delete;

    /// The purchase, all or nothing; false when refused or when the database stayed busy.
    bool Buy(const PurchaseOrder& order) {
        // BEGIN IMMEDIATE takes the write lock up front, so no other writer can change the rows
        // between the reads and the updates in BuyInside. The wait for other threads falls here,
        // up to 5 s; after that no transaction is open and there is nothing to undo.
        if (!Step(kBegin)) return false;
        bool ok = BuyInside(order);
        // Step stands before ok so that the COMMIT or ROLLBACK runs either way; a rollback that
        // succeeds still reports false.
        ok = Step(ok ? kCommit : kRollback) && ok;
        // Autocommit is off while a transaction is open, as after a COMMIT that failed as busy.
        // Left open, it would make the next BEGIN fail.
        if (!ok && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return ok;
    }

private:
    enum { kBegin, kFind, kAbilities, kUpdate, kSetLevel, kCommit, kRollback, kCount };

    // Relies on Buy having opened the transaction. It returns false without undoing anything,
    // because Buy then rolls back.
    bool BuyInside(const PurchaseOrder& order) {
        sqlite3_stmt* find = statements_[kFind];
        sqlite3_bind_int(find, 1, order.playerId);
        bool found = sqlite3_step(find) == SQLITE_ROW;
        // The columns are copied before the reset, which gives up the row. Fame, evidence and
        // shield are read because the UPDATE sets all four fields and must write these three back
        // unchanged.
        std::int64_t currency = found ? sqlite3_column_int64(find, 3) : 0;
        std::int64_t fame = found ? sqlite3_column_int64(find, 4) : 0;
        std::int64_t evidence = found ? sqlite3_column_int64(find, 5) : 0;
        std::int64_t shield = found ? sqlite3_column_int64(find, 6) : 0;
        sqlite3_reset(find);
        const CatalogueAbility* ability = catalogue_.Find(order.abilityId);
        if (!found || !ability) return false;
        sqlite3_stmt* owned = statements_[kAbilities];
        sqlite3_bind_int(owned, 1, order.playerId);
        // Stays 0 when the player has no row for the ability, so the first purchase must order
        // level 1.
        int level = 0;
        while (sqlite3_step(owned) == SQLITE_ROW)
            if (sqlite3_column_int(owned, 0) == order.abilityId) level = sqlite3_column_int(owned, 1);
        sqlite3_reset(owned);
        const std::int64_t price = GameRules::PriceOfLevel(ability->currencyCost, order.abilityLevel);
        // The order must name the very next level: with level 2 owned, 3 is accepted while 2 and 4
        // are refused. A balance equal to the price is enough and leaves 0.
        if (order.abilityLevel != level + 1 || currency < price) return false;
        sqlite3_stmt* update = statements_[kUpdate];
        sqlite3_bind_int(update, 1, order.playerId);
        sqlite3_bind_int64(update, 2, currency - price);
        sqlite3_bind_int64(update, 3, fame);
        sqlite3_bind_int64(update, 4, evidence);
        sqlite3_bind_int64(update, 5, shield);
        bool ok = sqlite3_step(update) == SQLITE_DONE;
        sqlite3_reset(update);
        sqlite3_stmt* set = statements_[kSetLevel];
        sqlite3_bind_int(set, 1, order.playerId);
        sqlite3_bind_int(set, 2, order.abilityId);
        sqlite3_bind_int(set, 3, order.abilityLevel);
        // The short circuit skips the level when the currency update failed; resetting a statement
        // that was not stepped does no harm.
        ok = ok && sqlite3_step(set) == SQLITE_DONE;
        sqlite3_reset(set);
        return ok;
    }
    // For statements that return no rows, where SQLITE_DONE is the one success. The reset makes
    // the statement ready for the next purchase.
    bool Step(int which) {
        int rc = sqlite3_step(statements_[static_cast<size_t>(which)]);
        sqlite3_reset(statements_[static_cast<size_t>(which)]);
        return rc == SQLITE_DONE;
    }
    void Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied first, because sqlite3_free releases the text that message points to.
            std::string text = message ? message : "exec failed";
            sqlite3_free(message);
            throw std::runtime_error(text);
        }
    }

    // Held by reference, so the catalogue has to outlive this object; main owns it past the join
    // of the threads.
    const AbilityCatalogue& catalogue_;
    sqlite3* db_ = nullptr;
    std::array<sqlite3_stmt*, kCount> statements_{};
};

int Purchase(Store& store, const AbilityCatalogue& catalogue, const std::string& url,
             const std::string& playersFile, double seconds, int threadCount) {
    // Reads the starting levels in both modes, but makes purchases just when the database is not
    // SQLite.
    GameRules rules(store, catalogue);
    const bool raw = url.rfind("sqlite:", 0) == 0;
    const auto& abilities = catalogue.All();
    std::vector<BenchPlayer> players;
    std::ifstream in(playersFile);
    BenchPlayer p;
    while (in >> p.id >> p.token) {
        RuleReply now = rules.GetUser(p.id);
        if (!now.Succeeded()) return Fail("no player " + std::to_string(p.id));
        // The same p serves every line of the file, so the previous player's levels must be
        // cleared first.
        p.levels.assign(abilities.size(), 0);
        for (const auto& owned : now.player->purchasedAbilities)
            for (size_t a = 0; a < abilities.size(); ++a)
                if (abilities[a].id == owned.id) p.levels[a] = owned.level;
        players.push_back(p);
    }
    if (players.empty()) return Fail("no players in " + playersFile);

    std::atomic<bool> stop{false};
    // Sized before the threads start and not resized after, so each thread can write to its own
    // element without a lock.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(threadCount));
    std::vector<long> failures(static_cast<size_t>(threadCount), 0);
    std::vector<std::thread> threads;
    auto start = Clock::now();
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            std::unique_ptr<RawSqlitePurchase> own;
            // Opening and preparing happen before the loop and so stay out of the latencies, but
            // they do count in the elapsed time, whose start is taken before the threads exist.
            if (raw) own = std::make_unique<RawSqlitePurchase>(url.substr(7), catalogue);
            std::vector<BenchPlayer*> mine;
            // Of 4 threads, thread 1 takes players 1, 5, 9 and so on. With more threads than
            // players the surplus threads get none and return at once.
            for (size_t i = static_cast<size_t>(t); i < players.size(); i += static_cast<size_t>(threadCount))
                mine.push_back(&players[i]);
            if (mine.empty()) return;
            size_t turn = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                BenchPlayer& who = *mine[turn++ % mine.size()];
                // Abilities in turn, each at its next level: the same walk as the wrk script.
                size_t a = who.next % abilities.size();
                ++who.next;
                PurchaseOrder order{who.id, abilities[a].id, who.levels[a] + 1};
                auto t0 = Clock::now();
                // The raw path goes by the player's id alone; the rules also take the token, so
                // their time includes handling it.
                const bool bought = own ? own->Buy(order) : rules.Purchase(who.token, order).Succeeded();
                latencies[static_cast<size_t>(t)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (bought) {
                    who.levels[a] = order.abilityLevel;
                } else {
                    ++failures[static_cast<size_t>(t)];
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // The flag is read between purchases, so each thread finishes the one in hand. That is why the
    // elapsed time is taken after the join.
    stop = true;
    for (auto& th : threads) th.join();
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all;
    long failed = 0;
    for (size_t t = 0; t < latencies.size(); ++t) {
        all.insert(all.end(), latencies[t].begin(), latencies[t].end());
        failed += failures[t];
    }
    std::sort(all.begin(), all.end());
    // For 250 samples the index is 247.5 cut to 247; std::min keeps it within the array, and an
    // empty run gives 0.
    double p99 =
        all.empty()
            ? 0
            : all[std::min(all.size() - 1, static_cast<size_t>(static_cast<double>(all.size()) * 0.99))];
    // The first number counts all attempts, while the rate leaves failures out: 1050 attempts with
    // 50 failures in 10 s give 100 a second.
    std::printf("purchases %zu failures %ld seconds %.2f rate %.0f p99_ms %.3f\n", all.size(), failed,
                elapsed, static_cast<double>(all.size() - static_cast<size_t>(failed)) / elapsed, p99);
    return failed > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 3)
        return Fail(
            "usage: seed DB_URL CONTENT_DIR PLAYERS OUT_FILE | purchase DB_URL CONTENT_DIR PLAYERS_FILE "
            "SECONDS THREADS");
    std::string error;
    // Loaded for both commands, so seeding also needs a readable content folder although it does
    // not use the catalogue.
    auto catalogue = AbilityCatalogue::Load(args[2], error);
    if (!catalogue) return Fail(error);
    StoreOptions options;
    if (args[0] == "purchase" && args.size() == 6)
        options.maxConnections = std::stoi(args[5]);  // one a thread
    auto store = OpenStore(args[1], options, error);
    if (!store) return Fail(error);
    if (args[0] == "seed" && args.size() == 5) return Seed(*store, std::stoi(args[3]), args[4], args[1]);
    if (args[0] == "purchase" && args.size() == 6)
        return Purchase(*store, *catalogue, args[1], args[3], std::stod(args[4]), std::stoi(args[5]));
    // Also reached by a known command with the wrong number of arguments, after the catalogue and
    // the store have been opened.
    return Fail("unknown command or wrong argument count");
}
