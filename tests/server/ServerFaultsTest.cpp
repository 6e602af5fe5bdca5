// Faults found by trying the server as an attacker would, each reproduced: a request shape
// that made the server fail, rules that could be pumped, and input the rules let through.

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include "ServerTestFixture.h"

namespace hb::test {
namespace {

/// One SQLite-backed server per test: these faults do not depend on the back end.
class ServerFaults : public ::testing::Test {
protected:
    void SetUp() override {
        ServerConfig config;
        config.db = db_.Url();
        server_ = std::make_unique<ServerProcess>(config);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // `server_` without checking it again.
        ASSERT_TRUE(server_->Started()) << server_->Log();
    }
    // Each call builds a new client, so a test that wants to keep using one holds it in a local
    // variable.
    GameClient Client() const { return GameClient(server_->Port()); }

    // Members are destroyed in reverse order, so declaring the database first makes it outlive the
    // server that uses it.
    TestDatabase db_{Backend::Sqlite};
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(ServerFaults, AGetUserPathWithoutAnIdIsNoRouteRatherThanAFault) {
    httplib::Client c("127.0.0.1", server_->Port());
    // One path lacks the id altogether and the other carries it in the query string, where the
    // route does not look for it.
    for (const char* path : {"/getUser", "/getUser?id=1"}) {
        auto get = c.Get(path);
        ASSERT_TRUE(get) << path;
        EXPECT_EQ(get->status, 404) << path;
        EXPECT_NE(get->body.find("\"status\":\"not_found\""), std::string::npos) << get->body;
        // HEAD must give the same 404 as GET; only the status is compared because a HEAD reply
        // carries no body.
        auto head = c.Head(path);
        ASSERT_TRUE(head) << path;
        EXPECT_EQ(head->status, 404) << path;
    }
    // The metrics are read after the requests above, so an internal error counted for one of them
    // would appear here.
    auto metrics = c.Get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->body.find("code=\"500\""), std::string::npos) << metrics->body;
}

TEST_F(ServerFaults, ALostRaidEarnsTheDefenderFameOnlyFromAnEntryOncePerWindow) {
    auto c = Client();
    Player friendly = c.Register("Accomplice");
    Player pumped = c.Register("Pumped");
    auto fame = [&](const Player& p) { return c.PlayerData(p.id)["fameAmount"].get<int>(); };

    // Reports with no hideout ever offered: the friend's "defeats" earn nothing.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(c.Raid(friendly, pumped.id, false, 0).Status(), "success");
    EXPECT_EQ(fame(pumped), 0);

    // Entered through the random enemy (the only other player), the first held raid counts...
    ASSERT_EQ(c.Get("/getRandomUser/" + std::to_string(friendly.id)).json["id"], pumped.id);
    // Twenty reports follow a single entry, so the defender's fame must end at 5 and not at 100:
    // the first report uses the entry up.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(c.Raid(friendly, pumped.id, false, 0).Status(), "success");
    EXPECT_EQ(fame(pumped), 5) << "one entry, one held raid";
    // ... and a fresh entry by the same attacker within the window adds nothing more.
    ASSERT_EQ(c.Get("/getRandomUser/" + std::to_string(friendly.id)).json["id"], pumped.id);
    ASSERT_EQ(c.Raid(friendly, pumped.id, false, 0).Status(), "success");
    EXPECT_EQ(fame(pumped), 5) << "one held raid per pair in the window";

    // Another attacker that really entered still counts.
    Player other = c.Register("Other_One");
    // Two players can be offered to this one, so it asks until Pumped comes up and stops there,
    // which makes Pumped the latest entry. The 5 it then adds to the earlier 5 shows that the
    // window is kept per pair and not per defender.
    bool offered = false;
    for (int i = 0; i < 60 && !offered; ++i)
        offered = c.Get("/getRandomUser/" + std::to_string(other.id)).json["id"] == pumped.id;
    ASSERT_TRUE(offered);
    ASSERT_EQ(c.Raid(other, pumped.id, false, 0).Status(), "success");
    EXPECT_EQ(fame(pumped), 10);
}

TEST_F(ServerFaults, InvisibleAndLookAlikeNicknamesAreRefused) {
    auto c = Client();
    // The last two cases below collide with this name, so it has to be registered first.
    ASSERT_GT(c.Register("Zero_Cool").id, 0);
    struct Case {
        const char* why;
        std::string nickname;
        int code;
        const char* word;
    };
    const std::string filler = "\xE3\x85\xA4";  // U+3164, a "letter" that shows nothing
    // Invisible characters make a name invalid (400), while a look-alike is well formed but counts
    // as taken (409). The joiner's literal is split in two because a hex escape takes in all the
    // hex digits that follow, and the C of "Cool" is one.
    for (const Case& k : std::vector<Case>{
             {"three fillers: a blank name", filler + filler + filler, 400, "invalid_nickname"},
             {"two letters and a filler", "ab" + filler, 400, "invalid_nickname"},
             {"a zero-width joiner",
              "Zero\xE2\x80\x8D"
              "Cool",
              400, "invalid_nickname"},
             {"a variation selector", "Neo\xEF\xB8\x8F", 400, "invalid_nickname"},
             {"a Cyrillic e", "Z\xD0\xB5ro_Cool", 409, "nickname_taken"},
             {"zeros for Os", "Zer0_C00l", 409, "nickname_taken"},
         }) {
        auto r = c.Post("/sendHackerNickname", Form({{"nickname", k.nickname}}));
        EXPECT_EQ(r.code, k.code) << k.why;
        EXPECT_EQ(r.Status(), k.word) << k.why;
    }
    EXPECT_EQ(db_.Query("SELECT count(*) FROM players"), "1");
}

TEST_F(ServerFaults, RepeatedFieldsAndQueryStringFieldsOnPostsAreRefused) {
    auto c = Client();
    Player p = c.Register("Formal");
    const std::string id = std::to_string(p.id);
    struct Case {
        std::string path;
        std::string body;
    };
    // The token is valid, so the refusal comes from the shape of the request and not from
    // authentication. Repeating a field is refused even when both values agree. Had one of these
    // been accepted, the vault would show it: 600 more for the corporate raid, or 10 less for
    // Patch level 1.
    for (const Case& k : std::vector<Case>{
             {"/npcHacked",
              "id=" + id + "&id=" + id + "&difficulty=5&currencyStolen=600&currentEvidenceCount=0"},
             {"/npcHacked?difficulty=5", "id=" + id + "&currencyStolen=600&currentEvidenceCount=0"},
             {"/npcHacked?id=" + id + "&difficulty=5&currencyStolen=600&currentEvidenceCount=0", ""},
             {"/purchaseAbility", "userId=" + id + "&abilityId=4&abilityId=4&abilityLevel=1"},
         }) {
        auto r = c.Post(k.path, k.body, p.token);
        EXPECT_EQ(r.code, 400) << k.path << " " << k.body;
        EXPECT_EQ(r.Status(), "bad_request") << k.path << " " << k.body;
    }
    EXPECT_EQ(c.Vault(p.id), 100) << "a refused request changes nothing";
    EXPECT_EQ(c.Post("/sendHackerNickname?nickname=Sneaky", "").code, 400);
    EXPECT_EQ(c.Post("/sendHackerNickname", "nickname=Twice&nickname=Twice").code, 400);
    EXPECT_EQ(db_.Query("SELECT count(*) FROM players"), "1");
}

TEST_F(ServerFaults, AnHttp11RequestNamesItsHostExactlyOnce) {
    struct Case {
        const char* what;
        const char* request;
        const char* status;
    };
    // The requests are written out byte by byte because an ordinary HTTP client adds the Host
    // header itself. HTTP/1.0 may leave Host out, but two of them are refused in either version,
    // even when they are identical.
    const Case cases[] = {
        {"HTTP/1.1 without Host", "GET /health HTTP/1.1\r\n\r\n", "400"},
        {"two Host headers", "GET /health HTTP/1.1\r\nHost: a\r\nHost: a\r\n\r\n", "400"},
        {"two Host headers, HTTP/1.0", "GET /health HTTP/1.0\r\nHost: a\r\nHost: b\r\n\r\n", "400"},
        {"HTTP/1.0 without Host", "GET /health HTTP/1.0\r\n\r\n", "200"},
        {"one Host", "GET /health HTTP/1.1\r\nHost: a\r\n\r\n", "200"},
    };
    for (const Case& k : cases) {
        // Each case gets its own connection, so a server that closes after a 400 does not affect
        // the next case.
        RawConnection c(server_->Port());
        ASSERT_TRUE(c.Send(k.request)) << k.what;
        // Twelve characters cover "HTTP/1.1 " and the three-digit code; the reply names HTTP/1.1
        // even when the request was HTTP/1.0.
        EXPECT_EQ(c.ReadReply().substr(0, 12), std::string("HTTP/1.1 ") + k.status) << k.what;
    }
}

TEST_F(ServerFaults, HealthIsNotOkWhileTheDatabaseFileIsLockedAgainstWrites) {
    auto healthy = [&] {
        auto r = Client().Get("/health");
        return std::make_pair(r.code, r.json);
    };
    ASSERT_EQ(healthy().first, 200);
    // Another program holds the file's write lock: every write the server tries now fails.
    sqlite3* other = nullptr;
    // Dropping the first seven characters of the URL leaves the file path that SQLite opens.
    ASSERT_EQ(sqlite3_open(db_.Url().substr(7).c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write. Readers are still let in, which is why the reply must say readable but not writable.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto [code, body] = healthy();
    EXPECT_EQ(code, 503);
    EXPECT_EQ(body["status"], "unavailable");
    EXPECT_EQ(body["readable"], true);
    EXPECT_EQ(body["writable"], false);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same server process must recover once the lock is gone, without a restart.
    auto [after, afterBody] = healthy();
    EXPECT_EQ(after, 200);
    EXPECT_EQ(afterBody["writable"], true);
}

}  // namespace
}  // namespace hb::test
