// The web leaderboard in a real browser (Debian's headless chromium): the page shows the
// players the API ranks, in the API's order.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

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
}

}  // namespace
}  // namespace hb::test
