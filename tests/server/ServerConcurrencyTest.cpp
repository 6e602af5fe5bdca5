// Many requests at once, several server processes on one database, and restarts: the
// economy stays exactly what the successful replies say it is.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <numeric>
#include <random>
#include <thread>

#include "ServerTestFixture.h"
#include "server/Migrations.h"

namespace hb::test {
namespace {

struct Order {
    int ability;
    int level;
    int port;
};

struct Outcome {
    Order order;
    HttpReply reply;
};

/// Fires every order at the same moment, one thread and one connection each. A round of
/// reads first has every server open all its database connections, so the orders meet in
/// the database rather than queue behind a connection being opened. Health probes run
/// alongside, as a load balancer's would; each must answer 200.
std::vector<Outcome> FireTogether(const Player& p, const std::vector<Order>& orders) {
    std::vector<Outcome> outcomes(orders.size());
    std::atomic<bool> firing{true};
    std::vector<std::thread> probes;
    for (int port : {orders.front().port, orders.back().port}) {
        probes.emplace_back([&firing, port] {
            GameClient probe(port);
            while (firing) {
                auto health = probe.Get("/health");
                EXPECT_EQ(health.code, 200) << health.body;
            }
        });
    }
    std::latch warm(static_cast<std::ptrdiff_t>(orders.size()));
    std::latch start(static_cast<std::ptrdiff_t>(orders.size()));
    std::vector<std::thread> threads;
    for (size_t i = 0; i < orders.size(); ++i) {
        threads.emplace_back([&, i] {
            GameClient c(orders[i].port);
            warm.arrive_and_wait();
            c.Get("/getUser/" + std::to_string(p.id));
            start.arrive_and_wait();
            outcomes[i] = {orders[i], c.Purchase(p, orders[i].ability, orders[i].level)};
        });
    }
    for (auto& t : threads) t.join();
    firing = false;
    for (auto& t : probes) t.join();
    return outcomes;
}

/// 60 copies of "Shell level 1" and Patch levels 1..40 in a random order, spread over `ports`.
std::vector<Order> HundredOrders(const std::vector<int>& ports) {
    std::vector<Order> orders;
    for (int i = 0; i < 60; ++i) orders.push_back({0, 1, 0});
    for (int level = 1; level <= 40; ++level) orders.push_back({4, level, 0});
    std::mt19937 shuffle(12345);
    std::shuffle(orders.begin(), orders.end(), shuffle);
    for (size_t i = 0; i < orders.size(); ++i) orders[i].port = ports[i % ports.size()];
    return orders;
}

/// The vault and the levels agree with the purchases that succeeded, and nothing else happened.
void ExpectConsistent(const std::vector<Outcome>& outcomes, int vaultBefore, const Json& after) {
    int shellSales = 0;
    std::vector<int> patchLevels;
    for (const auto& o : outcomes) {
        std::string s = o.reply.Status();
        ASSERT_TRUE(s == "success" || s == "wrong_level" || s == "insufficient_funds")
            << "HTTP " << o.reply.code << ": " << o.reply.body;
        if (s != "success") continue;
        EXPECT_EQ(LevelOf(o.reply.json["playerData"], o.order.ability), o.order.level);
        if (o.order.ability == 0) {
            ++shellSales;
        } else {
            patchLevels.push_back(o.order.level);
        }
    }
    EXPECT_EQ(shellSales, 1) << "sixty identical orders, one sale";
    std::sort(patchLevels.begin(), patchLevels.end());
    std::vector<int> prefix(patchLevels.size());
    std::iota(prefix.begin(), prefix.end(), 1);
    EXPECT_EQ(patchLevels, prefix) << "levels are bought one after the other, each once";

    int spent = 100 * shellSales;
    for (int level : patchLevels) spent += 10 * level;
    EXPECT_EQ(after["currencyAmount"].get<int>(), vaultBefore - spent);
    EXPECT_GE(after["currencyAmount"].get<int>(), 0);
    EXPECT_EQ(LevelOf(after, 0), shellSales);
    EXPECT_EQ(LevelOf(after, 4), static_cast<int>(patchLevels.size()));
}

using ServerConcurrency = ServerTest;

TEST_P(ServerConcurrency, AHundredPurchasesAtOnceByOnePlayerKeepTheVaultExact) {
    ServerConfig config;
    config.threads = 64;
    StartServer(config);
    const auto& c = Client();
    Player p = c.Register("Spender");
    c.Fund(p, 2000);
    const int vaultBefore = c.Vault(p.id);

    auto outcomes = FireTogether(p, HundredOrders({server_->Port()}));
    ExpectConsistent(outcomes, vaultBefore, c.PlayerData(p.id));
}

TEST_P(ServerConcurrency, HealthProbesUnderLoadNeverDisturbOtherRequests) {
    // Few database connections and many clients: every connection a probe gives back is
    // taken at once by a waiting request.
    ServerConfig config;
    config.threads = 32;
    config.extraArgs = {"--db-connections", "2"};
    StartServer(config);
    Player p = Client().Register("Busy_Bee");
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 24; ++t) {
        clients.emplace_back([&, t] {
            GameClient c(server_->Port());
            for (int i = 0; i < 60; ++i) {
                auto r = (i + t) % 2 ? c.Get("/health") : c.Get("/getUser/" + std::to_string(p.id));
                if (r.code != 200) {
                    ++failures;
                    ADD_FAILURE() << r.code << " " << r.body;
                }
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_P(ServerConcurrency, ConcurrentRaidsOnOneHideoutNeverMoveMoreThanItHeld) {
    ServerConfig config;
    config.threads = 64;
    StartServer(config);
    const auto& c = Client();
    Player defender = c.Register("Target");
    c.Fund(defender, 1000);
    const int held = c.Vault(defender.id);
    std::vector<Player> attackers;
    for (int i = 0; i < 12; ++i) attackers.push_back(c.Register("Raider_" + std::to_string(i)));

    std::latch warm(static_cast<std::ptrdiff_t>(attackers.size()));
    std::latch start(static_cast<std::ptrdiff_t>(attackers.size()));
    std::vector<std::thread> threads;
    for (const auto& a : attackers) {
        threads.emplace_back([&, a] {
            GameClient mine(server_->Port());
            warm.arrive_and_wait();
            mine.Get("/getUser/" + std::to_string(a.id));
            start.arrive_and_wait();
            EXPECT_EQ(mine.Raid(a, defender.id, true, 1000).Status(), "success");
        });
    }
    for (auto& t : threads) t.join();

    int gained = 0;
    for (const auto& a : attackers) gained += c.Vault(a.id) - 100;
    EXPECT_EQ(gained, std::min(held, 250)) << "one raid got through; the shield stopped the rest";
    EXPECT_EQ(c.Vault(defender.id), held - gained);
}

TEST_P(ServerConcurrency, ARestartKeepsEveryCommittedChange) {
    const auto& first = Client();
    Player a = first.Register("Keeper");
    Player b = first.Register("Keeper_Two");
    first.Fund(a, 1000);
    ASSERT_EQ(first.Purchase(a, 2, 1).Status(), "success");
    ASSERT_EQ(first.Raid(a, b.id, true, 60).Status(), "success");
    ASSERT_EQ(first.Corporate(b, 1, 10, 2).Status(), "success");
    Json beforeA = first.PlayerData(a.id), beforeB = first.PlayerData(b.id);
    std::string topBefore = first.Get("/topten").body;

    EXPECT_EQ(server_->Stop(), 0) << server_->Log();
    EXPECT_NE(server_->Log().find("\"stopped\""), std::string::npos);
    StartServer();
    const auto& second = Client();
    EXPECT_EQ(second.PlayerData(a.id), beforeA);
    EXPECT_EQ(second.PlayerData(b.id), beforeB);
    EXPECT_EQ(second.Get("/topten").body, topBefore);
    EXPECT_EQ(second.Purchase(a, 2, 2).Status(), "success") << "the token still opens the hideout";
    EXPECT_EQ(second.Register("keeper").id, 0) << "and the nickname is still taken";

    auto health = second.Get("/health");
    EXPECT_EQ(health.json["schemaVersion"], SqliteMigrations().back().version);
    EXPECT_EQ(db_->Query("SELECT count(*) FROM schema_migrations"), std::to_string(SqliteMigrations().size()))
        << "each migration applied once";
}

HB_SERVER_TEST_ON_BOTH_BACKENDS(ServerConcurrency);

TEST(ServerScaleOut, TwoProcessesOnOnePostgresDatabaseStayConsistent) {
    TestDatabase db(Backend::Postgres);
    ASSERT_TRUE(db.Error().empty()) << db.Error();
    ServerConfig config;
    config.db = db.Url();
    config.threads = 48;
    ServerProcess one(config), two(config);
    ASSERT_TRUE(one.Started()) << one.Log();
    ASSERT_TRUE(two.Started()) << two.Log();
    GameClient c1(one.Port()), c2(two.Port());

    // The same nickname sent to both processes at once: exactly one of them gets it.
    for (int i = 0; i < 8; ++i) {
        std::string name = "Twin_" + std::to_string(i);
        Player r1, r2;
        std::latch start(2);
        std::thread t1([&] {
            start.arrive_and_wait();
            r1 = c1.Register(name);
        });
        std::thread t2([&] {
            start.arrive_and_wait();
            r2 = c2.Register(name);
        });
        t1.join();
        t2.join();
        EXPECT_EQ((r1.id > 0) + (r2.id > 0), 1) << name;
    }

    Player p = c1.Register("Shared_Spender");
    ASSERT_GT(p.id, 0);
    c2.Fund(p, 2000);  // funded through the other process
    const int vaultBefore = c1.Vault(p.id);
    auto outcomes = FireTogether(p, HundredOrders({one.Port(), two.Port()}));
    // A process sees the other's writes to a player it read within the reply cache's bound
    // (a second on PostgreSQL); its own at once.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    Json seenByOne = c1.PlayerData(p.id);
    while (seenByOne != c2.PlayerData(p.id) && std::chrono::steady_clock::now() < bound) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seenByOne = c1.PlayerData(p.id);
    }
    EXPECT_EQ(seenByOne, c2.PlayerData(p.id));
    ExpectConsistent(outcomes, vaultBefore, seenByOne);

    // A raid reported to one process is what the other one shows, within that second.
    Player victim = c2.Register("Shared_Victim");
    ASSERT_EQ(c2.Vault(victim.id), 100);  // read, and kept, by the second process
    ASSERT_EQ(c1.Raid(p, victim.id, true, 70).Status(), "success");
    const auto raided = std::chrono::steady_clock::now();
    int seen = c2.Vault(victim.id);
    while (seen != 30 && std::chrono::steady_clock::now() - raided < std::chrono::milliseconds(1500)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen = c2.Vault(victim.id);
    }
    EXPECT_EQ(seen, 30);
    EXPECT_EQ(c1.Get("/topten").body, c2.Get("/topten").body);
}

TEST(ServerScaleOut, ADroppedDatabaseConnectionIsReplacedWithoutLosingRequests) {
    TestDatabase db(Backend::Postgres);
    ASSERT_TRUE(db.Error().empty()) << db.Error();
    ServerConfig config;
    config.db = db.Url();
    ServerProcess server(config);
    ASSERT_TRUE(server.Started()) << server.Log();
    GameClient c(server.Port());
    Player p = c.Register("Survivor");
    for (int i = 0; i < 5; ++i) ASSERT_EQ(c.Vault(p.id), 100);

    // What a database restart or failover does to the server's open connections.
    db.Query(
        "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = current_database() "
        "AND pid <> pg_backend_pid()");
    EXPECT_EQ(c.Get("/health").json["status"], "ok");
    EXPECT_EQ(c.Purchase(p, 0, 1).Status(), "success");
    EXPECT_EQ(c.Vault(p.id), 0);
}

}  // namespace
}  // namespace hb::test
