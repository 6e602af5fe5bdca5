// Two games on one machine, each a process of its own with its own data folder, playing
// survival on the local server the game starts for itself (as the game program does when
// given no server address): the survival bot registers through the nickname panel and
// raids through the game's screens, against real hexbreach-server processes.
//
// Game A registers alice and stays open; game B registers bob and raids; A quits; B comes
// back. Each must have kept its own server and account all along: B never lands in A's
// database, and B's player is still there, with what it won, after A has gone.

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "persistence/ContentDatabase.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SurvivalBot.h"
#include "survival/GameServerSettings.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

Json ReportJson(const SurvivalBotReport& r) {
    return {{"playerId", r.playerId}, {"nickname", r.nickname}, {"vault", r.vault},
            {"fame", r.fame},         {"evidence", r.evidence}, {"raids", r.raidsWon + r.raidsLost},
            {"topTen", r.topTen},     {"error", r.error}};
}

/// A game playing in a child process. Its report comes back through a pipe; with `hold`,
/// the game stays open (its local server running) after reporting, until Release().
class GameProcess {
public:
    GameProcess(const fs::path& data, SurvivalBotOptions options, bool hold) {
        int report[2], release[2];
        if (pipe(report) != 0 || pipe(release) != 0) return;
        std::fflush(nullptr);  // or the child writes out what this process had buffered
        pid_ = fork();
        if (pid_ == 0) {
            close(report[0]);
            close(release[1]);
            // What the game program sets when it is given no server address.
            GameServerSettings& settings = GameServerSettings::Current();
            settings = GameServerSettings{};
            settings.ownLocalServer = true;
            Files::SetResourcePath(fs::path(HB_SOURCE_DIR) / "content");
            bool sent = false;
            auto send = [&](const SurvivalBotReport& r) {
                const std::string line = DumpJson(ReportJson(r), false) + "\n";
                sent = write(report[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
                close(report[1]);
            };
            options.beforeQuitting = [&, hold](const SurvivalBotReport& r) {
                send(r);
                char c = 0;
                if (hold) (void)!read(release[0], &c, 1);  // until released (or the test ends)
            };
            const SurvivalBotReport r = PlaySurvivalWithBot(data, ManagerTemplates::Game(), options);
            if (!sent) send(r);
            std::fflush(nullptr);
            _exit(0);
        }
        close(report[1]);
        close(release[0]);
        reportFd_ = report[0];
        releaseFd_ = release[1];
    }
    ~GameProcess() {
        Release();
        Wait();
        if (reportFd_ >= 0) close(reportFd_);
    }

    /// The game's report, once it has played (at most `seconds`).
    std::optional<Json> Report(int seconds = 60) {
        std::string text;
        char buffer[4096];
        while (text.find('\n') == std::string::npos) {
            pollfd p{reportFd_, POLLIN, 0};
            if (poll(&p, 1, seconds * 1000) != 1) return std::nullopt;
            const ssize_t n = read(reportFd_, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;
            text.append(buffer, static_cast<size_t>(n));
        }
        return ParseJson(text.substr(0, text.find('\n')));
    }
    /// Lets a held game quit.
    void Release() {
        if (releaseFd_ >= 0) close(releaseFd_);
        releaseFd_ = -1;
    }
    /// Waits for the game to end; true when it ended well.
    bool Wait() {
        if (pid_ <= 0) return false;
        int status = 0;
        const bool ok = waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        pid_ = -1;
        return ok;
    }
    bool Started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int reportFd_ = -1, releaseFd_ = -1;
};

bool Lists(const Json& report, const std::string& nickname) {
    const Json& lines = report["topTen"];
    return std::any_of(lines.begin(), lines.end(), [&](const Json& line) {
        return line.get<std::string>().find(". " + nickname + ": ") != std::string::npos;
    });
}

class TwoGamesOnOneMachine : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hexbreach-two-games-XXXXXX").string();
        root = mkdtemp(pattern.data());
        ASSERT_TRUE(fs::exists(fs::path(HB_BINARY_DIR) / "server" / "hexbreach-server"));
        ContentLoadResult loaded = ContentDatabase::Load(fs::path(HB_SOURCE_DIR) / "content");
        ASSERT_TRUE(loaded.database);
        ContentDatabase::Install(std::move(loaded.database));
    }
    void TearDown() override {
        ContentDatabase::Install(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static SurvivalBotOptions Player(const char* nickname, int games) {
        SurvivalBotOptions o;
        o.nickname = nickname;
        o.games = games;
        o.maxPurchases = 0;
        o.raidHideouts = false;
        return o;
    }
};

TEST_F(TwoGamesOnOneMachine, EachKeepsItsOwnServerAndAccount) {
    const fs::path a = root / "alice", b = root / "bob";
    GameProcess gameA(a, Player("alice", 0), /*hold=*/true);
    ASSERT_TRUE(gameA.Started());
    const auto alice = gameA.Report();
    ASSERT_TRUE(alice);
    ASSERT_EQ((*alice)["error"], "");
    ASSERT_GT((*alice)["playerId"].get<int>(), 0);

    // B plays while A is open.
    std::optional<Json> bob;
    {
        GameProcess gameB(b, Player("bob", 1), false);
        bob = gameB.Report();
        ASSERT_TRUE(gameB.Wait());
    }
    ASSERT_TRUE(bob);
    ASSERT_EQ((*bob)["error"], "");
    EXPECT_EQ((*bob)["raids"], 1);
    EXPECT_TRUE(Lists(*bob, "bob"));
    EXPECT_FALSE(Lists(*bob, "alice")) << "game B registered in game A's database";

    gameA.Release();
    ASSERT_TRUE(gameA.Wait());

    // B again, A gone: the same player, with what it had.
    GameProcess again(b, Player("bob", 0), false);
    const auto back = again.Report();
    ASSERT_TRUE(again.Wait());
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["error"], "");
    EXPECT_EQ((*back)["playerId"], (*bob)["playerId"]);
    EXPECT_EQ((*back)["nickname"], "bob");
    for (const char* counter : {"vault", "fame", "evidence"})
        EXPECT_EQ((*back)[counter], (*bob)[counter]) << counter;
    EXPECT_TRUE(Lists(*back, "bob"));
    EXPECT_FALSE(Lists(*back, "alice"));

    // And A's own server still holds alice alone.
    GameProcess aliceAgain(a, Player("alice", 0), false);
    const auto aliceBack = aliceAgain.Report();
    ASSERT_TRUE(aliceAgain.Wait());
    ASSERT_TRUE(aliceBack);
    EXPECT_EQ((*aliceBack)["playerId"], (*alice)["playerId"]);
    EXPECT_TRUE(Lists(*aliceBack, "alice"));
    EXPECT_FALSE(Lists(*aliceBack, "bob"));
}

}  // namespace
}  // namespace hb
