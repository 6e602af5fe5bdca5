// Survival mode end to end against the real hexbreach-server (SQLite, started on a free
// loopback port by the test and stopped after): two bot players register through the
// nickname panel, one restarts with its saved token, both buy abilities and raid
// corporate networks, the second raids the first one's hideout when the evidence
// allows, and both sides see fame, evidence, vault and the top ten the server reports.

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "persistence/ContentDatabase.h"
#include "scenes/ManagerTemplates.h"
#include "scenes/SurvivalBot.h"
#include "server/GameRules.h"
#include "survival/GameServerSettings.h"
#include "survival/LocalGameServer.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

/// Runs `sql` on the server's database file.
bool OnServerDatabase(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db, 5000);
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

class RealServer : public ::testing::Test {
protected:
    fs::path root;
    LocalGameServer server;

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hexbreach-integration-XXXXXX").string();
        root = mkdtemp(pattern.data());
        const fs::path program = fs::path(HB_BINARY_DIR) / "server" / "hexbreach-server";
        ASSERT_TRUE(fs::exists(program)) << program;
        // The bots play far faster than a person: the server lets their raids' pace be, and
        // their requests' rate.
        server.extraArguments = {"--no-raid-pace", "--rate-limit", "0"};
        ASSERT_TRUE(server.Start(program, 0, root / "server", fs::path(HB_SOURCE_DIR) / "content"));
        GameServerSettings& s = GameServerSettings::Current();
        s = GameServerSettings{};
        s.serverUrl = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
        ContentLoadResult loaded = ContentDatabase::Load(fs::path(HB_SOURCE_DIR) / "content");
        ASSERT_TRUE(loaded.database);
        ContentDatabase::Install(std::move(loaded.database));
    }
    void TearDown() override {
        server.Stop();
        GameServerSettings::Current() = GameServerSettings{};
        Files::SetPersistentDataPath({});
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

TEST_F(RealServer, TwoPlayersRegisterBuyRaidAndSeeEachOtherInTheTopTen) {
    const ManagerTemplates templates = ManagerTemplates::Game();
    SurvivalBotOptions first;
    first.nickname = "first_bot";
    first.games = 2;
    first.maxPurchases = 1;
    first.raidHideouts = false;
    const SurvivalBotReport a = PlaySurvivalWithBot(root / "a", templates, first);
    ASSERT_TRUE(a.error.empty()) << a.error;
    EXPECT_GT(a.playerId, 0);
    EXPECT_EQ(a.purchases, 1);  // 100 in the vault buys the 100 ability
    EXPECT_EQ(a.raidsWon + a.raidsLost, 2);

    // The token is in the save file, and a new run with it still acts for the player.
    auto saved = ParseJson(*Files::ReadText(root / "a" / "survival_player_data.json"));
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)["token"].get<std::string>().size(), 64u);
    SurvivalBotOptions again = first;
    again.games = 1;
    const SurvivalBotReport a2 = PlaySurvivalWithBot(root / "a", templates, again);
    ASSERT_TRUE(a2.error.empty()) << a2.error;
    EXPECT_EQ(a2.playerId, a.playerId);
    EXPECT_EQ(a2.raidsWon + a2.raidsLost, 1);
    EXPECT_GE(a2.fame, a.fame);

    SurvivalBotOptions second;
    second.nickname = "second_bot";
    second.games = 8;
    second.seed = 7;
    const SurvivalBotReport b1 = PlaySurvivalWithBot(root / "b", templates, second);
    ASSERT_TRUE(b1.error.empty()) << b1.error;
    EXPECT_NE(b1.playerId, a.playerId);
    EXPECT_EQ(b1.raidsWon + b1.raidsLost, 8);
    // Evidence comes only from the evidence nodes of won raids, which the bot seldom manages:
    // the hideout search's three are given here, on the server's file.
    ASSERT_TRUE(OnServerDatabase(
        root / "server" / "hexbreach-server.db",
        "UPDATE players SET evidence = max(evidence, 3) WHERE id = " + std::to_string(b1.playerId)));
    second.games = 4;
    const SurvivalBotReport b = PlaySurvivalWithBot(root / "b", templates, second);
    ASSERT_TRUE(b.error.empty()) << b.error;
    EXPECT_EQ(b.raidsWon + b.raidsLost, 4);
    if (b.raidsWon > 0) {
        EXPECT_GT(b.fame, 0);
    }

    // The first player's side, read again from the server.
    SurvivalBotOptions look = first;
    look.games = 0;
    look.maxPurchases = 0;
    const SurvivalBotReport a3 = PlaySurvivalWithBot(root / "a", templates, look);
    ASSERT_TRUE(a3.error.empty()) << a3.error;
    auto listed = [](const SurvivalBotReport& r, const std::string& nick) {
        return std::any_of(r.topTen.begin(), r.topTen.end(), [&](const std::string& l) {
            return l.find(". " + nick + ": ") != std::string::npos;
        });
    };
    EXPECT_TRUE(listed(a3, "first_bot"));
    EXPECT_TRUE(listed(a3, "second_bot"));
    EXPECT_EQ(a3.topTen, b.topTen);  // both sides see the same list
    // The second player found evidence in the networks and raided the first one's hideout.
    EXPECT_GE(b.evidence, 3);
    ASSERT_GT(b.hideoutRaids, 0);
    if (b.hideoutRaidsWon > 0) {
        // The first won raid took fame from the defender (later ones hit the shield).
        EXPECT_EQ(a3.fame, std::max(0, a2.fame - static_cast<int>(GameRules::kFameHideoutBroken)));
        EXPECT_LE(a3.vault, a2.vault);
    } else {
        EXPECT_GT(a3.fame, a2.fame);  // a lost raid gives the defender fame
    }
    std::printf(
        "first: won %d lost %d vault %d fame %d evidence %d | second: won %d lost %d hideout raids %d vault "
        "%d "
        "fame %d evidence %d\n",
        a.raidsWon + a2.raidsWon, a.raidsLost + a2.raidsLost, a3.vault, a3.fame, a3.evidence, b.raidsWon,
        b.raidsLost, b.hideoutRaids, b.vault, b.fame, b.evidence);
}

}  // namespace
}  // namespace hb
