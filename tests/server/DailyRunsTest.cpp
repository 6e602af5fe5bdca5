// The runs of the network of the day over real HTTP: a posted run is played again before it
// counts, a forged one is refused with its reason and logged, the first verified win of a
// player is its ranked run of the day and every later run is practice, and two server
// processes on one PostgreSQL database rank a player's run once.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ctime>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "ServerTestSupport.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentDatabase.h"
#include "replay/RunVerifier.h"
#include "server/DailyNetwork.h"
#include "support/RulesPlayer.h"

namespace hb {
namespace {

// These tests post run records to server processes and read the verdicts back from the replies,
// the database and the log. Fixture() holds the content and a secret under which today's board can
// be won, and DailyServer gives that secret to each server so that both sides compute the same
// board. Records start from WinOf or LeftOf. After an edit, SetOutcomeFromRules makes the record
// honest again, and leaving that call out makes a forgery. PostRun sends the result.
std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

/// What the runs are held against: the shipped content and the server's secret. Every day
/// has a network of its own; the secret is one whose network today the rules player wins.
struct DailyFixture {
    std::shared_ptr<const VerifierContent> content;
    std::unique_ptr<DailyNetwork> daily;
    std::string secret;

    // Tries numbered secrets until the rules player wins today's board. If the content does not
    // load, or none of the 200 secrets gives a winnable board, daily stays null, and the tests
    // assert on that before they use it.
    DailyFixture() {
        std::string error;
        content = VerifierContent::Load(HB_SOURCE_DIR "/content", error);
        for (int n = 0; content && n < 200 && !daily; ++n) {
            secret = "the network of the day, a secret of the tests #" + std::to_string(n);
            daily = DailyNetwork::Create(secret, content, error);
            // Dropping the network keeps the loop going. On success the loop stops before secret
            // changes again, so secret and daily belong together.
            if (!Win(daily->BoardFor(DailyNetwork::UtcDate(Now())), 1)) daily.reset();
        }
    }

    // A record without inputs or outcome, owning every ability in the content. Callers add the
    // inputs and then the outcome.
    RunRecord Base(const DailyBoard& board) const {
        RunRecord base;
        base.content = board.content;
        base.level = board.level;
        base.seed = board.seed;
        for (const AbilitySO* a : content->Database().Abilities().allAbilities)
            base.owned.push_back({a->id, 1});
        std::string error;
        // The owned list has to be filled before this call, since the virus is worked out from it.
        // The verifier refuses a record whose virus is not what its upgrades give.
        base.virus = VirusFromUpgrades(content->Database(), base, error);
        return base;
    }

    // Gives nullopt when none of the 200 attempts wins. The constructor takes that as a sign to
    // try the next secret, WinOf as a test failure.
    std::optional<RunRecord> Win(const DailyBoard& board, uint64_t seed) const {
        return WinOnRules(Base(board), *content, {.attempts = 200, .seed = seed});
    }

    /// A won run of `date`'s board, played on the rules with every story upgrade owned (as a
    /// player late in the story has them; `seed` varies the playouts).
    RunRecord WinOf(const std::string& date, uint64_t seed = 1) const {
        const DailyBoard board = daily->BoardFor(date);
        std::optional<RunRecord> won = Win(board, seed);
        EXPECT_TRUE(won) << "no playout won level " << board.level;
        // The expectation above has already failed the test by then; the bare record only gives
        // the function something to return.
        return won.value_or(Base(board));
    }

    /// A run of `date`'s board: the start node tapped, then the level left.
    RunRecord LeftOf(const std::string& date) const {
        RunRecord run = Base(daily->BoardFor(date));
        RunInput leave;
        leave.step = 50;
        leave.kind = RunInputKind::Leave;
        run.inputs = {RunInput{}, leave};
        // With the outcome taken from the rules the record is honest, so a refusal of it in a test
        // is due to its date and not to its replay.
        EXPECT_TRUE(SetOutcomeFromRules(run, *content));
        return run;
    }
};

const DailyFixture& Fixture() {
    // Built on first use and then shared by all tests in the process, so the search for a winnable
    // secret runs only once.
    static const DailyFixture fixture;
    return fixture;
}

test::ServerConfig DailyServer(const std::string& db) {
    test::ServerConfig config;
    config.db = db;
    config.contentDir = HB_SOURCE_DIR "/content";
    config.extraArgs = {"--daily-secret", Fixture().secret};
    return config;
}

// The id travels in the form and the token separately, so a test can pair one player's id with
// another's token.
test::HttpReply PostRun(const test::GameClient& client, int id, const RunRecord& run,
                        const std::string& token) {
    return client.Post("/daily", test::Form({{"id", std::to_string(id)}, {"record", RunRecordToText(run)}}),
                       token);
}

class DailyRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so the tests may use the
        // fixture's network without checking it.
        ASSERT_NE(Fixture().daily, nullptr);
        server_ = std::make_unique<test::ServerProcess>(DailyServer(db_.Url()));
        ASSERT_TRUE(server_->Started()) << server_->Log();
        client_ = std::make_unique<test::GameClient>(server_->Port());
        today_ = DailyNetwork::UtcDate(Now());
    }

    // Members are destroyed in reverse order, so the database, declared first, outlives the server
    // process that uses it.
    test::TestDatabase db_{test::Backend::Sqlite};
    std::unique_ptr<test::ServerProcess> server_;
    std::unique_ptr<test::GameClient> client_;
    std::string today_;
};

TEST_F(DailyRunsTest, EveryForgedRunIsRefusedWithItsReasonAndLogged) {
    const test::Player player = client_->Register("honest_cat");
    const test::Player other = client_->Register("other_cat");
    ASSERT_GT(player.id, 0);
    const RunRecord won = Fixture().WinOf(today_);
    ASSERT_EQ(won.outcome.result, "won");

    RunRecord lost = won;  // a win cut short: the level never ends, yet it claims the core
    // Only the inputs are halved. The outcome still says "won", which is the contradiction the
    // replay must find.
    lost.inputs.resize(lost.inputs.size() / 2);
    RunRecord seed = won;
    seed.seed ^= 1;
    RunRecord edited = won;  // one tap fewer, the outcome as recorded
    // Removes the middle input, for example index 4 of 9.
    edited.inputs.erase(edited.inputs.begin() + static_cast<long>(edited.inputs.size()) / 2);
    RunRecord coreKey = won;  // the developer's key in place of the core's last hack step
    coreKey.inputs.back().kind = RunInputKind::CoreKey;
    // The outcome is computed anew so that the record replays exactly. The refusal can then come
    // only from the key and not from a mismatch.
    ASSERT_TRUE(SetOutcomeFromRules(coreKey, *Fixture().content));
    ASSERT_EQ(coreKey.outcome.result, "won") << "it replays to a win, and still is no player's run";
    RunRecord content = won;
    content.content = std::string(64, '0');
    // UTC days have no clock changes, so 86400 seconds back is the previous date.
    const RunRecord yesterday = Fixture().LeftOf(DailyNetwork::UtcDate(Now() - std::int64_t{24} * 60 * 60));

    struct Case {
        const char* what;
        RunRecord run;
        // Sent with the first player's id in each case, so the other player's token makes a
        // mismatched pair.
        std::string token;
        int code;
        const char* refusal;
        const char* reason;  ///< a part of the reply's reason
    };
    // A wrong seed or day is refused as another network. Wrong content on the right level and seed
    // counts as a run that does not replay.
    const Case cases[] = {
        {"a win that does not replay to a win", lost, player.token, 422, "does_not_replay", "recorded: won"},
        {"a changed seed", seed, player.token, 422, "other_network", "not of the network of"},
        {"an edited tap list", edited, player.token, 422, "does_not_replay", ""},
        {"a record of another day", yesterday, player.token, 422, "other_network", "not of the network of"},
        {"the developer's W key", coreKey, player.token, 422, "developer_key", "W key"},
        {"another content version", content, player.token, 422, "does_not_replay", "content"},
        {"another player's token", won, other.token, 401, "unauthorized", "not player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::HttpReply reply = PostRun(*client_, player.id, c.run, c.token);
        EXPECT_EQ(reply.code, c.code) << reply.body;
        EXPECT_EQ(reply.json.value("refusal", ""), c.refusal) << reply.body;
        EXPECT_NE(reply.json.value("reason", "").find(c.reason), std::string::npos) << reply.body;
        EXPECT_NE(reply.json.value("status", ""), "success");
    }
    EXPECT_EQ(PostRun(*client_, player.id, won, "").code, 401) << "no token at all";
    EXPECT_EQ(
        client_
            ->Post("/daily", test::Form({{"id", std::to_string(player.id)}, {"record", "{}"}}), player.token)
            .json.value("refusal", ""),
        "unreadable");

    // Nine posts were refused by now: seven from the table, one without a token and one
    // unreadable.
    EXPECT_EQ(db_.Query("SELECT count(*) FROM daily_runs"), "0") << "nothing refused is kept";
    const std::string log = server_->Log();
    size_t logged = 0;
    for (size_t at = log.find("daily run refused"); at != std::string::npos;
         at = log.find("daily run refused", at + 1))
        ++logged;
    // Seven cases and the unreadable record make 8 entries.
    EXPECT_EQ(logged, std::size(cases) + 1) << log;  // the unreadable one too; no token is no run
    EXPECT_EQ(log.find(player.token), std::string::npos) << "the log never holds a token";
}

TEST_F(DailyRunsTest, TheFirstVerifiedWinIsRankedAndEveryLaterRunIsPractice) {
    const test::Player first = client_->Register("first_cat");
    const test::Player second = client_->Register("second_cat");
    const RunRecord won = Fixture().WinOf(today_);
    // The same win with an extra tap on the start node, which hacks nothing: one tap more.
    RunRecord slower = won;
    slower.inputs.insert(slower.inputs.begin(),
                         RunInput{.step = 1, .kind = RunInputKind::Tap, .node = Hex{}});
    // The extra tap changes the tap count, so the old outcome would no longer replay.
    ASSERT_TRUE(SetOutcomeFromRules(slower, *Fixture().content));
    ASSERT_EQ(slower.outcome.result, "won");
    ASSERT_EQ(slower.outcome.taps, won.outcome.taps + 1);
    const RunRecord left = Fixture().LeftOf(today_);

    // The slower win goes in first and takes place 1. The faster one posted later must push it to
    // place 2, which shows that places follow the result and not the order of arrival.
    test::HttpReply r = PostRun(*client_, second.id, slower, second.token);
    ASSERT_EQ(r.code, 200) << r.body;
    EXPECT_EQ(r.json["verdict"], "ranked");
    EXPECT_EQ(r.json["place"], 1);

    // Practice comes before the win on purpose: a run that was left must not use up the player's
    // ranked run of the day.
    r = PostRun(*client_, first.id, left, first.token);
    EXPECT_EQ(r.json["verdict"], "practice") << "a run left is never ranked: " << r.body;
    EXPECT_TRUE(r.json["place"].is_null());
    r = PostRun(*client_, first.id, won, first.token);
    EXPECT_EQ(r.json["verdict"], "ranked") << r.body;
    EXPECT_EQ(r.json["place"], 1) << "fewer taps go first";
    EXPECT_EQ(r.json["taps"], won.outcome.taps);
    r = PostRun(*client_, first.id, won, first.token);
    EXPECT_EQ(r.json["verdict"], "practice") << "one ranked run per player and day: " << r.body;
    // The run left, the ranked win and its repeat: practice runs count here too.
    EXPECT_EQ(r.json["runs"], 3);
    EXPECT_EQ(r.json["place"], 1) << "the ranked run keeps its place";

    // Yesterday's winners come from the store as they were ranked then.
    const std::string yesterday = DailyNetwork::UtcDate(Now() - std::int64_t{24} * 60 * 60);
    // The row is written straight into the database file, because the server refuses a posted run
    // of another day.
    sqlite3* file = nullptr;
    // Cuts the first seven characters off the URL to leave the path that SQLite opens.
    ASSERT_EQ(sqlite3_open(db_.Url().substr(7).c_str(), &file), SQLITE_OK);
    const std::string insert =
        "INSERT INTO daily_runs (day, player_id, ranked, result, taps, health, at, record) VALUES ('" +
        yesterday + "', " + std::to_string(second.id) + ", 1, 'won', 40, 2, 1, '{}')";
    // The server process has the same file open, so wait up to five seconds for a lock instead of
    // failing at once.
    sqlite3_busy_timeout(file, 5000);
    EXPECT_EQ(sqlite3_exec(file, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(file);
    sqlite3_close(file);

    const test::HttpReply board = client_->Get("/dailyBoard");
    ASSERT_EQ(board.code, 200) << board.body;
    const DailyBoard today = Fixture().daily->BoardFor(today_);
    EXPECT_EQ(board.json["date"], today_);
    EXPECT_EQ(board.json["level"], today.level);
    EXPECT_EQ(board.json["seed"].get<uint64_t>(), today.seed);
    // Four runs were posted today, but only the two ranked ones are listed.
    ASSERT_EQ(board.json["runs"].size(), 2u) << board.body;
    EXPECT_EQ(board.json["runs"][0]["nickname"], "first_cat");
    EXPECT_EQ(board.json["runs"][0]["taps"], won.outcome.taps);
    EXPECT_EQ(board.json["runs"][0]["health"], won.outcome.health);
    EXPECT_EQ(board.json["runs"][1]["nickname"], "second_cat");
    EXPECT_EQ(board.json["runs"][1]["place"], 2);
    EXPECT_EQ(board.json["yesterday"]["date"], yesterday);
    ASSERT_EQ(board.json["yesterday"]["runs"].size(), 1u);
    EXPECT_EQ(board.json["yesterday"]["runs"][0]["nickname"], "second_cat");
    // The run left and the repeated win. The row inserted for yesterday is ranked and does not
    // count.
    EXPECT_EQ(db_.Query("SELECT count(*) FROM daily_runs WHERE ranked = 0"), "2") << "practice is kept";
}

TEST_F(DailyRunsTest, ARecordOfAFewHundredInputsFitsAndTheBodyStaysBounded) {
    const test::Player player = client_->Register("long_cat");
    RunRecord run = Fixture().WinOf(today_);
    // Taps on the start node hack nothing, so 300 of them lengthen the record while the run is
    // still won.
    std::vector<RunInput> idle(300, RunInput{.step = 1, .kind = RunInputKind::Tap, .node = Hex{}});
    run.inputs.insert(run.inputs.begin(), idle.begin(), idle.end());
    // The added taps count in the outcome, so it has to be computed again before posting.
    ASSERT_TRUE(SetOutcomeFromRules(run, *Fixture().content));
    const std::string body =
        test::Form({{"id", std::to_string(player.id)}, {"record", RunRecordToText(run)}});
    ASSERT_GT(body.size(), 8192u) << "more than any other route takes";
    const test::HttpReply fits = client_->Post("/daily", body, player.token);
    EXPECT_EQ(fits.code, 200) << fits.body;
    EXPECT_EQ(fits.json["verdict"], "ranked");

    // The padding adds 65536 characters to a body that was just accepted, so the limit of this
    // route lies somewhere between the two sizes.
    EXPECT_EQ(
        client_->Post("/daily", body + "&pad=" + std::string(size_t{64} * 1024, 'x'), player.token).code,
        413);
    // The very body that /daily accepted is too large here, so the larger limit belongs to the
    // route and not to the whole server.
    EXPECT_EQ(client_->Post("/purchaseAbility", body, player.token).code, 413)
        << "the routes that carry no run record keep 8 KiB";
}

TEST(DailyRunsPostgres, TwoServerProcessesOnOneDatabaseRankAPlayersRunOnce) {
    ASSERT_NE(Fixture().daily, nullptr);
    test::TestDatabase db(test::Backend::Postgres);
    ASSERT_TRUE(db.Error().empty()) << db.Error();
    test::ServerProcess a(DailyServer(db.Url()));
    // Two separate processes share no memory, so the rule of one ranked run has to hold in the
    // database they have in common.
    test::ServerProcess b(DailyServer(db.Url()));
    ASSERT_TRUE(a.Started()) << a.Log();
    ASSERT_TRUE(b.Started()) << b.Log();
    // Registered through one server only. The other accepts the same token below.
    const test::Player player = test::GameClient(a.Port()).Register("twin_cat");
    ASSERT_GT(player.id, 0);
    const RunRecord won = Fixture().WinOf(DailyNetwork::UtcDate(Now()));

    constexpr int kPosts = 24;
    // Declared after the servers, the player and the run, so it is destroyed before them. If an
    // assertion leaves the test early, its futures wait for the tasks, which still hold references
    // to those objects.
    std::vector<std::future<test::HttpReply>> posts;
    // The async policy gives each post a thread of its own. Without it the posts could be deferred
    // until get() and run one after another, with no race to test.
    for (int i = 0; i < kPosts; ++i)
        posts.push_back(std::async(std::launch::async, [&, i] {
            // Odd posts go to one server and even ones to the other, 12 each. Every task makes its
            // own client, so the threads share none.
            return PostRun(test::GameClient(i % 2 ? a.Port() : b.Port()), player.id, won, player.token);
        }));
    int ranked = 0;
    int practice = 0;
    for (auto& post : posts) {
        const test::HttpReply r = post.get();
        ASSERT_EQ(r.code, 200) << r.body;
        // The comparison adds 1 or 0. Which post wins the race is open, so only the totals are
        // checked.
        ranked += r.json["verdict"] == "ranked";
        practice += r.json["verdict"] == "practice";
    }
    EXPECT_EQ(ranked, 1);
    // With 24 posts this is 23. Any third verdict would leave the sum short.
    EXPECT_EQ(practice, kPosts - 1);
    EXPECT_EQ(db.Query("SELECT count(*) FROM daily_runs WHERE ranked"), "1");
    EXPECT_EQ(db.Query("SELECT count(*) FROM daily_runs"), std::to_string(kPosts)) << "nothing lost";
    EXPECT_EQ(test::GameClient(b.Port()).Get("/dailyBoard").json["runs"].size(), 1u);
}

}  // namespace
}  // namespace hb
