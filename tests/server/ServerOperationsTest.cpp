// Running the server: health, metrics, limits, the log, start-up failures and shutdown.

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "ServerTestFixture.h"
#include "engine/base/Version.h"
#include "server/Migrations.h"

namespace hb::test {
namespace {

using ServerOperations = ServerTest;

TEST_P(ServerOperations, HealthChecksTheDatabase) {
    auto r = Client().Get("/health");
    ASSERT_EQ(r.code, 200) << r.body;
    EXPECT_EQ(r.json["status"], "ok");
    EXPECT_EQ(r.json["database"], GetParam() == Backend::Sqlite ? "sqlite" : "postgresql");
    EXPECT_EQ(r.json["schemaVersion"], SqliteMigrations().back().version);
    EXPECT_EQ(r.json["version"], std::string(Version()));
}

HB_SERVER_TEST_ON_BOTH_BACKENDS(ServerOperations);

/// One SQLite-backed server per test, for what does not depend on the back end.
class ServerRuntime : public ::testing::Test {
protected:
    void Start(ServerConfig config = {}) {
        config.db = db_.Url();
        server_ = std::make_unique<ServerProcess>(config);
        ASSERT_TRUE(server_->Started()) << server_->Log();
    }
    GameClient Client() const { return GameClient(server_->Port()); }

    TestDatabase db_{Backend::Sqlite};
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(ServerRuntime, MetricsCountRequestsByRouteAndStatusWithLatencies) {
    Start();
    auto c = Client();
    Player p = c.Register("Metric");
    for (int i = 0; i < 3; ++i) c.Get("/getUser/" + std::to_string(p.id));
    c.Get("/getUser/999");
    c.Purchase(p, 0, 1);
    // A request is counted once its reply has gone out, so the count of the last request
    // may land a moment after the client read that reply: ask until it is there.
    auto m = c.Get("/metrics");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (m.code == 200 && m.body.find("route=\"purchaseAbility\"") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m = c.Get("/metrics");
    }
    ASSERT_EQ(m.code, 200);
    const std::string& text = m.body;
    EXPECT_NE(text.find("# TYPE hexbreach_requests_total counter"), std::string::npos);
    EXPECT_NE(text.find("hexbreach_requests_total{route=\"getUser\",code=\"200\"} 3"), std::string::npos)
        << text;
    EXPECT_NE(text.find("hexbreach_requests_total{route=\"getUser\",code=\"404\"} 1"), std::string::npos);
    EXPECT_NE(text.find("hexbreach_requests_total{route=\"purchaseAbility\",code=\"200\"} 1"),
              std::string::npos);
    EXPECT_NE(text.find("# TYPE hexbreach_request_duration_seconds histogram"), std::string::npos);
    EXPECT_NE(text.find("hexbreach_request_duration_seconds_bucket{route=\"getUser\",le=\"+Inf\"} 4"),
              std::string::npos);
    EXPECT_NE(text.find("hexbreach_request_duration_seconds_count{route=\"getUser\"} 4"), std::string::npos);
}

// The program that started a server tells it from another one on the same port by the
// identity it gave: /health repeats it, and adds nothing when none was given.
TEST_F(ServerRuntime, HealthRepeatsTheIdentityItWasStartedWith) {
    ServerConfig config;
    config.extraArgs = {"--identity", "game-A.1_x"};
    Start(config);
    auto r = Client().Get("/health");
    ASSERT_EQ(r.code, 200) << r.body;
    EXPECT_EQ(r.json["identity"], "game-A.1_x");
    EXPECT_EQ(r.json["status"], "ok") << "the reply keeps its other members";

    server_.reset();
    Start();
    EXPECT_FALSE(Client().Get("/health").json.contains("identity"));
}

TEST_F(ServerRuntime, TheRateLimitAnswers429PerAddressButNeverToProbes) {
    ServerConfig config;
    config.rateLimit = 5;  // bursts of 10, then 5 a second
    Start(config);
    auto c = Client();
    int ok = 0, limited = 0;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) {
        auto r = c.Get("/getAllAbilities");
        if (r.code == 200) ++ok;
        if (r.code == 429) {
            ++limited;
            EXPECT_EQ(r.Status(), "rate_limited");
        }
    }
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(ok, 10);
    EXPECT_LE(ok, 10 + static_cast<int>(elapsed * 5) + 1)
        << "the burst, and what refilled while the loop ran";
    EXPECT_EQ(ok + limited, 30);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(c.Get("/health").code, 200);
    auto limitedPost = c.Post("/sendHackerNickname", Form({{"nickname", "Flood"}}));
    if (limitedPost.code == 429) {
        EXPECT_EQ(db_.Query("SELECT count(*) FROM players"), "0") << "a refused request changes nothing";
    }
}

TEST_F(ServerRuntime, OversizedBodiesAreRefused) {
    Start();
    auto c = Client();
    Player p = c.Register("Bulky");
    auto r = c.Post(
        "/purchaseAbility",
        "userId=" + std::to_string(p.id) + "&abilityId=0&abilityLevel=1&pad=" + std::string(20000, 'x'),
        p.token);
    EXPECT_EQ(r.code, 413);
    EXPECT_EQ(r.Status(), "payload_too_large");
    EXPECT_EQ(c.Vault(p.id), 100);
}

TEST_F(ServerRuntime, TheLogIsStructuredAndNeverHoldsASecret) {
    Start();
    auto c = Client();
    Player p = c.Register("Quiet_One");
    c.Fund(p, 700);
    c.Purchase(p, 0, 1);
    c.Post("/purchaseAbility", "userId=" + std::to_string(p.id) + "&abilityId=0&abilityLevel=2",
           "wrong" + p.token);
    ASSERT_EQ(server_->Stop(), 0);
    std::string log = server_->Log();
    std::string hash = db_.Query("SELECT token_hash FROM players");
    ASSERT_FALSE(hash.empty());
    EXPECT_EQ(log.find(p.token), std::string::npos);
    EXPECT_EQ(log.find(hash), std::string::npos);
    EXPECT_EQ(log.find("Bearer"), std::string::npos);

    std::istringstream lines(log);
    std::string line;
    int requests = 0;
    bool sawRefusal = false;
    while (std::getline(lines, line)) {
        auto j = ParseJson(line);
        ASSERT_TRUE(j && j->is_object()) << line;
        ASSERT_TRUE(j->contains("ts") && j->contains("level") && j->contains("msg")) << line;
        if ((*j)["msg"] != "request") continue;
        ++requests;
        EXPECT_TRUE(j->contains("route") && j->contains("code") && j->contains("ms") &&
                    j->contains("remote"));
        if ((*j)["code"] == 401) sawRefusal = (*j)["status"] == "unauthorized";
    }
    EXPECT_GE(requests, 5);
    EXPECT_TRUE(sawRefusal);
}

TEST_F(ServerRuntime, ShutdownOnSigtermAnswersTheRequestsInFlight) {
    ServerConfig config;
    config.threads = 16;
    Start(config);
    Player p = Client().Register("Last_Light");
    std::atomic<bool> go{true};
    std::atomic<int> answered{0}, broken{0};
    std::vector<std::thread> load;
    for (int i = 0; i < 8; ++i) {
        load.emplace_back([&] {
            httplib::Client c("127.0.0.1", server_->Port());
            c.set_keep_alive(true);
            c.set_read_timeout(10, 0);
            while (go) {
                auto r = c.Get("/getUser/" + std::to_string(p.id));
                if (!r) break;  // refused once the server stopped taking connections
                auto body = ParseJson(r->body);
                if (r->status == 200 && body && (*body)["playerData"]["id"] == p.id) {
                    ++answered;
                } else {
                    ++broken;
                }
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status = server_->Stop();
    go = false;
    for (auto& t : load) t.join();
    EXPECT_EQ(status, 0) << server_->Log();
    EXPECT_GT(answered.load(), 0);
    EXPECT_EQ(broken.load(), 0) << "every reply that came back was whole";
    EXPECT_NE(server_->Log().find("\"stopping\",\"signal\":\"SIGTERM\""), std::string::npos);
}

TEST_F(ServerRuntime, ASecondServerCannotTakeABusyPortAndLeavesNoDatabaseBehind) {
    Start();
    TestDatabase fresh{Backend::Sqlite};
    const std::string file = fresh.Url().substr(std::string("sqlite:").size());
    ASSERT_FALSE(std::filesystem::exists(file));
    ServerConfig config;
    config.db = fresh.Url();
    config.extraArgs = {"--port", std::to_string(server_->Port())};
    ServerProcess second(config);
    EXPECT_FALSE(second.Started());
    EXPECT_NE(second.Log().find("cannot listen"), std::string::npos) << second.Log();
    EXPECT_FALSE(std::filesystem::exists(file)) << "the failed start created " << file;
    EXPECT_EQ(Client().Get("/health").code, 200);
}

std::pair<int, std::string> RunServer(const std::string& args) {
    std::string command = std::string(HB_SERVER_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(ServerCommandLine, HelpAndRefusalsToStart) {
    auto [helpStatus, help] = RunServer("--help");
    EXPECT_EQ(helpStatus, 0);
    for (const char* option :
         {"--port", "--bind", "--db", "--threads", "--log-level", "--rate-limit", "--content"})
        EXPECT_NE(help.find(option), std::string::npos) << option;

    EXPECT_EQ(RunServer("--port nope").first, 2);
    EXPECT_EQ(RunServer("--shiny").first, 2);

    TestDatabase db(Backend::Sqlite);
    auto [noContent, why] = RunServer("--port 0 --db " + db.Url() + " --content /nonexistent");
    EXPECT_EQ(noContent, 1);
    EXPECT_NE(why.find("survival_abilities.json"), std::string::npos) << why;
    auto [badDb, dbWhy] = RunServer("--port 0 --content " + FixtureContentDir() + " --db mysql://x");
    EXPECT_EQ(badDb, 1);
    EXPECT_NE(dbWhy.find("cannot open the database"), std::string::npos) << dbWhy;
    auto [noPg, pgWhy] = RunServer("--port 0 --content " + FixtureContentDir() +
                                   " --db postgresql://hb:s3cret@127.0.0.1:1/none");
    EXPECT_EQ(noPg, 1);
    EXPECT_EQ(pgWhy.find("s3cret"), std::string::npos) << "the password stays out of the log: " << pgWhy;
}

}  // namespace
}  // namespace hb::test
