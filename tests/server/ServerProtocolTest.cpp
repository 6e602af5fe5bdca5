// The protocol as the game reads it: every reply's shape, and every refusal.

#include <gtest/gtest.h>

#include "ServerTestFixture.h"

namespace hb::test {
namespace {

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : object.items()) keys.push_back(k);
    return keys;
}

const std::vector<std::string> kEnvelopeKeys = {"status", "playerData", "allUsers", "allAbilities",
                                                "corporateLevel"};
const std::vector<std::string> kPlayerKeys = {
    "id", "nickname", "currencyAmount", "purchasedAbilities", "fameAmount", "evidenceAmount"};

/// Everything the protocol lets the game see of a player, to show a refused request changed nothing.
Json Snapshot(const GameClient& c, const Player& p) {
    return c.PlayerData(p.id);
}

using ServerProtocol = ServerTest;

TEST_P(ServerProtocol, EveryEndpointAnswersTheRecordsTheGameReads) {
    const auto& c = Client();
    auto reg = c.Post("/sendHackerNickname", Form({{"nickname", "Zero_Cool"}}));
    ASSERT_EQ(reg.code, 200) << reg.body;
    EXPECT_EQ(Keys(reg.json), kEnvelopeKeys);
    EXPECT_EQ(reg.Status(), "success");
    auto withToken = kPlayerKeys;
    withToken.push_back("token");
    EXPECT_EQ(Keys(reg.json["playerData"]), withToken);
    Player a{reg.json["playerData"]["id"].get<int>(), reg.json["playerData"]["token"].get<std::string>(),
             "Zero_Cool"};
    EXPECT_GT(a.id, 0);
    EXPECT_EQ(reg.json["playerData"]["nickname"], "Zero_Cool");
    EXPECT_EQ(reg.json["playerData"]["currencyAmount"], 100);

    auto alone = c.Get("/getRandomUser/" + std::to_string(a.id));
    EXPECT_EQ(alone.code, 200);
    EXPECT_EQ(alone.body, "") << "nobody else to raid: an empty reply";

    Player b = c.Register("Acid_Burn");
    ASSERT_GT(b.id, a.id);

    std::vector<HttpReply> replies;
    auto enemy = c.Get("/getRandomUser/" + std::to_string(a.id));
    ASSERT_EQ(enemy.code, 200);
    EXPECT_EQ(Keys(enemy.json), kPlayerKeys) << "a bare player record, no envelope";
    EXPECT_EQ(enemy.json["id"], b.id);
    EXPECT_EQ(enemy.json["nickname"], "Acid_Burn");
    replies.push_back(enemy);

    auto user = c.Get("/getUser/" + std::to_string(a.id));
    ASSERT_EQ(user.code, 200);
    EXPECT_EQ(Keys(user.json), kEnvelopeKeys);
    EXPECT_EQ(Keys(user.json["playerData"]), kPlayerKeys);
    EXPECT_EQ(user.json["playerData"]["id"], a.id);
    replies.push_back(user);

    auto abilities = c.Get("/getAllAbilities");
    ASSERT_EQ(abilities.Status(), "success");
    ASSERT_EQ(abilities.json["allAbilities"].size(), 5u);
    EXPECT_EQ(abilities.json["allAbilities"][0], Json::parse(R"({"id":0,"currencyCost":100,"level":0})"));
    EXPECT_EQ(abilities.json["allAbilities"][4], Json::parse(R"({"id":4,"currencyCost":10,"level":0})"));
    replies.push_back(abilities);

    auto bought = c.Purchase(a, 0, 1);
    ASSERT_EQ(bought.Status(), "success") << bought.body;
    EXPECT_EQ(bought.json["playerData"]["currencyAmount"], 0);
    EXPECT_EQ(bought.json["playerData"]["purchasedAbilities"],
              Json::parse(R"([{"id":0,"currencyCost":100,"level":1}])"));
    replies.push_back(bought);

    auto corporate = c.Corporate(a, 2, 250, 1);
    ASSERT_EQ(corporate.Status(), "success") << corporate.body;
    EXPECT_EQ(corporate.json["playerData"]["id"], a.id);
    EXPECT_EQ(corporate.json["playerData"]["currencyAmount"], 250);
    EXPECT_EQ(corporate.json["playerData"]["evidenceAmount"], 1);
    replies.push_back(corporate);

    auto raid = c.Raid(a, b.id, true, 30);
    ASSERT_EQ(raid.Status(), "success") << raid.body;
    EXPECT_EQ(raid.json["playerData"]["id"], a.id) << "the asking player's record, after the raid";
    EXPECT_EQ(raid.json["playerData"]["currencyAmount"], 280);
    replies.push_back(raid);

    auto top = c.Get("/topten");
    ASSERT_EQ(top.Status(), "success");
    ASSERT_EQ(top.json["allUsers"].size(), 2u);
    EXPECT_EQ(top.json["allUsers"][0]["nickname"], "Zero_Cool");
    EXPECT_TRUE(top.json["allUsers"][0]["fameAmount"].is_number_integer());
    replies.push_back(top);

    for (const auto& r : replies) EXPECT_EQ(r.body.find("token"), std::string::npos) << r.body;
}

TEST_P(ServerProtocol, UnknownPlayersAndRoutesAreRefusedWithAnEnvelope) {
    const auto& c = Client();
    auto missing = c.Get("/getUser/4242");
    EXPECT_EQ(missing.code, 404);
    EXPECT_EQ(missing.Status(), "not_found");
    EXPECT_EQ(Keys(missing.json), kEnvelopeKeys);
    for (const char* path : {"/getUser/abc", "/getUser/-1", "/getUser/0", "/getUser/99999999999"}) {
        auto r = c.Get(path);
        EXPECT_EQ(r.code, 400) << path;
        EXPECT_EQ(r.Status(), "bad_request") << path;
    }
    auto unknownAsker = c.Get("/getRandomUser/4242");
    EXPECT_EQ(unknownAsker.code, 404);
    EXPECT_EQ(unknownAsker.body, "");
    auto route = c.Get("/nope");
    EXPECT_EQ(route.code, 404);
    EXPECT_EQ(route.Status(), "not_found");
}

TEST_P(ServerProtocol, BadFormsAreRefusedAndChangeNothing) {
    const auto& c = Client();
    Player a = c.Register("Alpha");
    Player b = c.Register("Bravo");
    ASSERT_TRUE(a.id && b.id);
    const std::string A = std::to_string(a.id), B = std::to_string(b.id);
    Json beforeA = Snapshot(c, a), beforeB = Snapshot(c, b);

    struct Case {
        const char* path;
        std::string body;
    };
    const Case cases[] = {
        {"/purchaseAbility", "abilityId=0&abilityLevel=1"},
        {"/purchaseAbility", "userId=abc&abilityId=0&abilityLevel=1"},
        {"/purchaseAbility", "userId=-1&abilityId=0&abilityLevel=1"},
        {"/purchaseAbility", "userId=2147483648&abilityId=0&abilityLevel=1"},
        {"/purchaseAbility", "userId=" + A + "&abilityId=0&abilityLevel=0"},
        {"/purchaseAbility", "userId=" + A + "&abilityId=0&abilityLevel=%2B1"},
        {"/purchaseAbility", "userId=" + A + "&abilityId=0.5&abilityLevel=1"},
        {"/purchaseAbility", "userId=" + A + "&abilityId=-1&abilityLevel=1"},
        {"/purchaseAbility", "userId=" + A + "&userId=" + B + "&abilityId=0&abilityLevel=1"},
        {"/purchaseAbility", ""},
        {"/hideoutHacked", "attackerId=" + A + "&defenderId=" + B + "&isAttackerWin=yes&currencyStolen=5"},
        {"/hideoutHacked", "attackerId=" + A + "&defenderId=" + B + "&isAttackerWin=true&currencyStolen=5"},
        {"/hideoutHacked", "attackerId=" + A + "&defenderId=" + B + "&isAttackerWin=True&currencyStolen=-5"},
        {"/hideoutHacked",
         "attackerId=" + A + "&defenderId=" + B + "&isAttackerWin=True&currencyStolen=99999999999"},
        {"/hideoutHacked", "attackerId=" + A + "&isAttackerWin=True&currencyStolen=5"},
        {"/hideoutHacked",
         "attackerId=" + A + "&defenderId=%20" + B + "&isAttackerWin=True&currencyStolen=5"},
        {"/npcHacked", "id=" + A + "&difficulty=6&currencyStolen=5&currentEvidenceCount=0"},
        {"/npcHacked", "id=" + A + "&difficulty=-1&currencyStolen=5&currentEvidenceCount=0"},
        {"/npcHacked", "id=" + A + "&difficulty=2&currencyStolen=5&currentEvidenceCount=x"},
        {"/npcHacked", "id=" + A + "&difficulty=2&currencyStolen=1%200&currentEvidenceCount=0"},
        {"/npcHacked", "id=" + A + "&difficulty=2&currencyStolen=5"},
    };
    for (const auto& k : cases) {
        auto r = c.Post(k.path, k.body, a.token);
        EXPECT_EQ(r.code, 400) << k.path << " " << k.body << " -> " << r.body;
        EXPECT_EQ(r.Status(), "bad_request") << k.path << " " << k.body;
    }
    for (const std::string& body : {std::string(), std::string("nick=Charlie"),
                                    Form({{"nickname", "Charlie"}, {"nickname", "Delta"}})}) {
        auto r = c.Post("/sendHackerNickname", body);
        EXPECT_EQ(r.Status(), "bad_request") << body;
    }
    EXPECT_EQ(Snapshot(c, a), beforeA);
    EXPECT_EQ(Snapshot(c, b), beforeB);
    EXPECT_EQ(db_->Query("SELECT count(*) FROM players"), "2");
}

TEST_P(ServerProtocol, APlayerActsOnlyForItself) {
    const auto& c = Client();
    Player a = c.Register("Alpha");
    Player b = c.Register("Bravo");
    c.Fund(a, 1000);
    c.Fund(b, 1000);
    Json beforeA = Snapshot(c, a), beforeB = Snapshot(c, b);
    const std::string A = std::to_string(a.id), B = std::to_string(b.id);

    const std::pair<const char*, std::string> acts[] = {
        {"/purchaseAbility", "userId=" + A + "&abilityId=0&abilityLevel=1"},
        {"/hideoutHacked", "attackerId=" + A + "&defenderId=" + B + "&isAttackerWin=True&currencyStolen=500"},
        {"/npcHacked", "id=" + A + "&difficulty=5&currencyStolen=600&currentEvidenceCount=3"},
    };
    const std::string raidsBefore = db_->Query("SELECT count(*) FROM raids");
    const std::string forged(64, 'a');
    const std::string storedHash = db_->Query("SELECT token_hash FROM players WHERE id = " + A);
    ASSERT_EQ(storedHash.size(), 64u);
    for (const auto& [path, body] : acts) {
        // no token, the other player's token, a made-up one, the stored hash, another scheme
        for (const std::string& authorization :
             {std::string(), "Bearer " + b.token, "Bearer " + forged, "Bearer " + storedHash,
              "Basic " + a.token, "Bearer" + a.token, a.token}) {
            auto r = c.PostAuthorized(path, body, authorization);
            EXPECT_EQ(r.code, 401) << path << " with '" << authorization.substr(0, 12) << "'";
            EXPECT_EQ(r.Status(), "unauthorized") << path;
        }
    }
    // A real token naming a player that does not exist is no better.
    auto ghost =
        c.Post("/npcHacked", "id=999&difficulty=5&currencyStolen=600&currentEvidenceCount=0", a.token);
    EXPECT_EQ(ghost.Status(), "unauthorized");

    EXPECT_EQ(db_->Query("SELECT count(*) FROM raids"), raidsBefore);
    EXPECT_EQ(Snapshot(c, a), beforeA);
    EXPECT_EQ(Snapshot(c, b), beforeB);
}

TEST_P(ServerProtocol, NicknamesAreCheckedAndUniqueIgnoringCase) {
    const auto& c = Client();
    struct Case {
        std::string nickname;
        const char* status;
    };
    const Case cases[] = {
        {"Zero_Cool", "success"},
        {"zero_COOL", "nickname_taken"},
        {"Хакер_01", "success"},
        {"хАКЕР_01", "nickname_taken"},
        {"\xEF\xBC\xBA\xEF\xBC\xA5\xEF\xBC\xB2\xEF\xBC\xAF_cool",
         "nickname_taken"},  // fullwidth ＺＥＲＯ_cool
        {"zero_cool2", "success"},
        {"ab", "invalid_nickname"},
        {std::string(25, 'x'), "invalid_nickname"},
        {"two words", "invalid_nickname"},
        {"", "invalid_nickname"},
    };
    for (const auto& k : cases) {
        auto r = c.Post("/sendHackerNickname", Form({{"nickname", k.nickname}}));
        EXPECT_EQ(r.Status(), k.status) << k.nickname;
        if (std::string(k.status) == "success") {
            EXPECT_EQ(r.code, 200);
        } else {
            EXPECT_GE(r.code, 400) << k.nickname;
            EXPECT_EQ(r.body.find("token"), std::string::npos);
        }
    }
    EXPECT_EQ(db_->Query("SELECT count(*) FROM players"), "3");
}

TEST_P(ServerProtocol, SqlLookingNicknamesAreStoredLiterally) {
    const auto& c = Client();
    const std::vector<std::string> literal = {"DROP--TABLE", "1-OR-1", "--_--", "x_UNION_SELECT",
                                              "players--"};
    std::vector<Player> players;
    for (const auto& name : literal) {
        Player p = c.Register(name);
        ASSERT_GT(p.id, 0) << name;
        players.push_back(p);
    }
    for (const char* hostile : {"a'; DROP TABLE players;--", "x' OR '1'='1", "\"; DELETE FROM players; --",
                                "1); UPDATE players SET currency=1000000; --"}) {
        auto r = c.Post("/sendHackerNickname", Form({{"nickname", hostile}}));
        EXPECT_EQ(r.Status(), "invalid_nickname") << hostile;
    }
    for (size_t i = 0; i < literal.size(); ++i) {
        Json p = c.PlayerData(players[i].id);
        ASSERT_TRUE(p.is_object());
        EXPECT_EQ(p["nickname"], literal[i]);
        EXPECT_EQ(p["currencyAmount"], 100);
    }
    EXPECT_EQ(db_->Query("SELECT count(*) FROM players"), std::to_string(literal.size()));
    EXPECT_EQ(db_->Query("SELECT nickname FROM players WHERE id = " + std::to_string(players[0].id)),
              "DROP--TABLE");
}

HB_SERVER_TEST_ON_BOTH_BACKENDS(ServerProtocol);

}  // namespace
}  // namespace hb::test
