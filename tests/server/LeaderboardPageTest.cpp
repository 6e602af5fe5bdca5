// The web leaderboard in a real browser (Debian's headless chromium): the page shows the
// players the API ranks, in the API's order.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "server/DailyNetwork.h"

#include "ServerTestSupport.h"

namespace hb::test {
namespace {

std::string DumpDom(const std::string& url, std::string& command) {
    std::string profile =
        (std::filesystem::temp_directory_path() / ("hb-chromium-" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(profile);
    std::filesystem::create_directories(profile);
    command =
        "timeout 90 chromium --headless --disable-gpu --disable-quic --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--disable-dev-shm-usage --user-data-dir=" +
        profile;
    if (geteuid() == 0) command += " --no-sandbox";  // the sandbox refuses to run as root
    command += " --virtual-time-budget=3000 --dump-dom " + url + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    std::filesystem::remove_all(profile);
    return out;
}

TEST(LeaderboardPage, ShowsTheTopTenTheApiReturns) {
    TestDatabase db(Backend::Sqlite);
    ServerConfig config;
    config.db = db.Url();
    ServerProcess server(config);
    ASSERT_TRUE(server.Started()) << server.Log();
    GameClient c(server.Port());
    Player low = c.Register("Low_Key");
    Player top = c.Register("Neon_Queen");
    Player mid = c.Register("Хакер_Два");
    c.Corporate(top, 5, 0, 0);  // fame 6
    c.Corporate(mid, 2, 0, 0);  // fame 3
    auto api = c.Get("/topten");
    ASSERT_EQ(api.json["allUsers"].size(), 3u);

    std::string command;
    std::string dom = DumpDom("http://127.0.0.1:" + std::to_string(server.Port()) + "/", command);
    ASSERT_NE(dom.find("id=\"board\""), std::string::npos) << "no page from: " << command << "\n" << dom;
    std::vector<size_t> places;
    for (const auto& user : api.json["allUsers"]) {
        std::string name = user["nickname"].get<std::string>();
        std::string cell = "<span class=\"name\">" + name + "</span><span class=\"fame\">" +
                           std::to_string(user["fameAmount"].get<int>()) + "</span>";
        size_t at = dom.find(cell);
        ASSERT_NE(at, std::string::npos) << name << " missing from:\n" << dom;
        places.push_back(at);
    }
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end())) << "listed in the API's order";
    EXPECT_LT(dom.find("Neon_Queen"), dom.find("Low_Key"));
    EXPECT_EQ(dom.find("link lost"), std::string::npos);
    EXPECT_NE(dom.find("link up"), std::string::npos) << dom;
    EXPECT_NE(dom.find("id=\"daily\" class=\"daily\" hidden"), std::string::npos)
        << "no network of the day on this server: " << dom;
}

TEST(LeaderboardPage, ShowsTodaysNetworkAndYesterdaysWinners) {
    TestDatabase db(Backend::Sqlite);
    ServerConfig config;
    config.db = db.Url();
    config.contentDir = HB_SOURCE_DIR "/content";
    config.extraArgs = {"--daily-secret", "the page's network of the day, a secret"};
    ServerProcess server(config);
    ASSERT_TRUE(server.Started()) << server.Log();
    GameClient c(server.Port());
    const Player slow = c.Register("Slow_Tapper");
    const Player fast = c.Register("Quick_Fingers");
    const Player old = c.Register("Yesterdays_Ace");
    // Ranked runs as the server keeps them (their verification is DailyRunsTest's).
    const auto now = static_cast<std::int64_t>(std::time(nullptr));
    const std::string today = DailyNetwork::UtcDate(now), yesterday = DailyNetwork::UtcDate(now - 86400);
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(db.Url().substr(7).c_str(), &file), SQLITE_OK);
    sqlite3_busy_timeout(file, 5000);
    auto ranked = [&](const std::string& day, const Player& p, int taps, int health) {
        const std::string sql =
            "INSERT INTO daily_runs (day, player_id, ranked, result, taps, health, at, record) "
            "VALUES ('" +
            day + "', " + std::to_string(p.id) + ", 1, 'won', " + std::to_string(taps) + ", " +
            std::to_string(health) + ", 1, '{}')";
        EXPECT_EQ(sqlite3_exec(file, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(file);
    };
    ranked(today, slow, 41, 5);
    ranked(today, fast, 33, 2);
    ranked(yesterday, old, 29, 4);
    sqlite3_close(file);

    std::string command;
    const std::string dom = DumpDom("http://127.0.0.1:" + std::to_string(server.Port()) + "/", command);
    ASSERT_NE(dom.find("id=\"dailyBoard\""), std::string::npos) << "no page from: " << command << "\n" << dom;
    EXPECT_EQ(dom.find("id=\"daily\" class=\"daily\" hidden"), std::string::npos) << "shown: " << dom;
    const size_t quick = dom.find(
        "<span class=\"name\">Quick_Fingers</span><span class=\"taps\">33</span>"
        "<span class=\"health\">2</span>");
    const size_t slower = dom.find("<span class=\"name\">Slow_Tapper</span><span class=\"taps\">41</span>");
    const size_t winner =
        dom.find("<span class=\"name\">Yesterdays_Ace</span><span class=\"taps\">29</span>");
    ASSERT_NE(quick, std::string::npos) << dom;
    ASSERT_NE(slower, std::string::npos) << dom;
    ASSERT_NE(winner, std::string::npos) << dom;
    EXPECT_LT(quick, slower) << "fewest taps first";
    EXPECT_LT(slower, winner) << "today's board, then yesterday's winners";
    EXPECT_NE(dom.find(today), std::string::npos);
}

}  // namespace
}  // namespace hb::test
