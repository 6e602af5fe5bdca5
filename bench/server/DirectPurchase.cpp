// bench_server_direct: the purchase transaction without HTTP, for the load script's
// comparison, and the seeding of the players that script raids with.
//
//   bench_server_direct seed DB_URL CONTENT_DIR PLAYERS OUT_FILE
//       registers PLAYERS players, gives each a vault far larger than any run spends,
//       and writes "id token" lines to OUT_FILE
//   bench_server_direct purchase DB_URL CONTENT_DIR PLAYERS_FILE SECONDS THREADS
//       buys the next ability level for each player in turn, from THREADS threads for
//       SECONDS seconds, through the same rules and store the server runs; prints the rate
//
// Each thread owns every THREADS-th player, as each wrk thread of the load script does.

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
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

struct BenchPlayer {
    int id = 0;
    std::string token;
    std::vector<int> levels;  ///< owned level per catalogue ability
    size_t next = 0;          ///< purchases made so far
};

int Fail(const std::string& message) {
    std::cerr << "bench_server_direct: " << message << "\n";
    return 1;
}

/// Vaults big enough that no run runs out: sets every player's currency by hand.
bool FillVaults(const std::string& url, std::string& error) {
    constexpr const char* kSql = "UPDATE players SET currency = 2000000000";
    if (url.rfind("sqlite:", 0) == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(url.substr(7).c_str(), &db) != SQLITE_OK) {
            error = "cannot open " + url;
            sqlite3_close(db);
            return false;
        }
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
            for (int i = first; i < std::min(count, first + kBatch); ++i) {
                auto nickname = NicknamePolicy::Check("bench_" + std::to_string(i));
                auto token = PlayerToken::Generate();
                if (!nickname || !token) throw std::runtime_error("cannot make player " + std::to_string(i));
                auto id = s.InsertPlayer({nickname->display, nickname->key, PlayerToken::Sha256Hex(*token),
                                          GameRules::kStartingCurrency, 0});
                if (!id) throw std::runtime_error("bench_" + std::to_string(i) + " exists already");
                made.emplace_back(*id, *token);
            }
            return TxEnd::Commit;
        });
        if (!result.Ok()) return Fail("seeding failed: " + result.message);
        for (const auto& [id, token] : made) file << id << ' ' << token << '\n';
    }
    std::string error;
    if (!FillVaults(url, error)) return Fail(error);
    std::cout << "seeded " << count << " players\n";
    return 0;
}

int Purchase(Store& store, const AbilityCatalogue& catalogue, const std::string& playersFile, double seconds,
             int threadCount) {
    GameRules rules(store, catalogue);
    const auto& abilities = catalogue.All();
    std::vector<BenchPlayer> players;
    std::ifstream in(playersFile);
    BenchPlayer p;
    while (in >> p.id >> p.token) {
        RuleReply now = rules.GetUser(p.id);
        if (!now.Succeeded()) return Fail("no player " + std::to_string(p.id));
        p.levels.assign(abilities.size(), 0);
        for (const auto& owned : now.player->purchasedAbilities)
            for (size_t a = 0; a < abilities.size(); ++a)
                if (abilities[a].id == owned.id) p.levels[a] = owned.level;
        players.push_back(p);
    }
    if (players.empty()) return Fail("no players in " + playersFile);

    std::atomic<bool> stop{false};
    std::vector<std::vector<double>> latencies(static_cast<size_t>(threadCount));
    std::vector<long> failures(static_cast<size_t>(threadCount), 0);
    std::vector<std::thread> threads;
    auto start = Clock::now();
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            std::vector<BenchPlayer*> mine;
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
                RuleReply r = rules.Purchase(who.token, order);
                latencies[static_cast<size_t>(t)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (r.Succeeded()) {
                    who.levels[a] = order.abilityLevel;
                } else {
                    ++failures[static_cast<size_t>(t)];
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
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
    double p99 = all.empty() ? 0 : all[std::min(all.size() - 1, static_cast<size_t>(all.size() * 0.99))];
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
    auto catalogue = AbilityCatalogue::Load(args[2], error);
    if (!catalogue) return Fail(error);
    StoreOptions options;
    auto store = OpenStore(args[1], options, error);
    if (!store) return Fail(error);
    if (args[0] == "seed" && args.size() == 5) return Seed(*store, std::stoi(args[3]), args[4], args[1]);
    if (args[0] == "purchase" && args.size() == 6)
        return Purchase(*store, *catalogue, args[3], std::stod(args[4]), std::stoi(args[5]));
    return Fail("unknown command or wrong argument count");
}
