// The network of the day: its board from the date and the server's secret, and a posted
// run held against it on the run verifier the server links (no scene runtime).

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

#include "ServerTestSupport.h"
#include "replay/RunVerifier.h"
#include "server/DailyNetwork.h"

namespace hb {
namespace {

// The fixture loads the shipped content and builds one DailyNetwork from it and this secret. The
// tests ask that object for boards by date and hand it records to check. LeftRun supplies an
// honest record, and altered copies of it must be refused. The last test starts real server
// processes with the same secret, so the board computed here can be compared with what the server
// sends.
constexpr const char* kSecret = "a secret of the server, long enough";

class DailyNetworkTest : public ::testing::Test {
protected:
    std::shared_ptr<const VerifierContent> content;
    std::unique_ptr<DailyNetwork> daily;

    void SetUp() override {
        std::string error;
        content = VerifierContent::Load(HB_SOURCE_DIR "/content", error);
        ASSERT_NE(content, nullptr) << error;
        daily = DailyNetwork::Create(kSecret, content, error);
        ASSERT_NE(daily, nullptr) << error;
    }

    /// A run of the day's board: the start node tapped, then the level left; its outcome
    /// as the rules give it.
    RunRecord LeftRun(const DailyBoard& board) const {
        // The record is tied to the board by content, level and seed. Its outcome comes from the
        // same rules the check plays, so an untouched copy replays exactly.
        RunRecord r;
        r.content = board.content;
        r.level = board.level;
        r.seed = board.seed;
        RunInput start;
        RunInput leave;
        leave.kind = RunInputKind::Leave;
        r.inputs = {start, leave};
        std::string error;
        std::optional<LevelRules> level = BuildRunLevel(r, content->Database(), content->Digest(), error);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The null case is therefore tested again below.
        EXPECT_TRUE(level) << error;
        // If the inputs do not play, the outcome stays at its default, and the caller's assertion
        // on "left" reports it.
        if (level && PlayRunInputs(r, *level, error)) r.outcome = level->Outcome();
        return r;
    }
};

TEST_F(DailyNetworkTest, TheBoardFollowsTheDateAndTheSecretAlone) {
    const DailyBoard today = daily->BoardFor("2027-01-03");
    EXPECT_EQ(today.date, "2027-01-03");
    EXPECT_EQ(today.content, content->Digest());
    // A seed below 2^63 also fits a signed 64-bit integer.
    EXPECT_LT(today.seed, uint64_t{1} << 63);
    const std::vector<int> fit = content->DailyLevels();
    EXPECT_NE(std::find(fit.begin(), fit.end(), today.level), fit.end()) << today.level;

    std::string error;
    const auto again = DailyNetwork::Create(kSecret, content, error);
    EXPECT_EQ(again->BoardFor("2027-01-03").seed, today.seed) << "two server processes agree";
    EXPECT_NE(daily->BoardFor("2027-01-04").seed, today.seed);
    const auto other = DailyNetwork::Create("another secret, long enough too", content, error);
    EXPECT_NE(other->BoardFor("2027-01-03").seed, today.seed) << "without the secret tomorrow is unknown";

    // Five characters are under the minimum of 16, so Create returns null and explains itself in
    // error.
    EXPECT_EQ(DailyNetwork::Create("short", content, error), nullptr);
    EXPECT_NE(error.find("at least"), std::string::npos) << error;
    // 1798934400 is 20821 whole days of 86400 seconds, the first second of the date. One second
    // less must already give the day before.
    EXPECT_EQ(DailyNetwork::UtcDate(1798934400), "2027-01-03");  // 2027-01-03T00:00:00Z
    EXPECT_EQ(DailyNetwork::UtcDate(1798934399), "2027-01-02");
}

TEST_F(DailyNetworkTest, OnlyARunOfTheDayThatPlaysAgainToItsOutcomeIsAccepted) {
    const DailyBoard board = daily->BoardFor("2027-01-03");
    const RunRecord run = LeftRun(board);
    ASSERT_EQ(run.outcome.result, "left");

    const DailyCheck accepted = daily->Check(run, "2027-01-03");
    EXPECT_TRUE(accepted.accepted) << accepted.reason;
    EXPECT_FALSE(accepted.won) << "a run left is practice, never ranked";

    EXPECT_FALSE(daily->Check(run, "2027-01-04").accepted) << "another day's run";
    RunRecord seed = run;
    // Flipping the lowest bit yields a different seed whatever the value, with no overflow.
    seed.seed ^= 1;
    const DailyCheck changedSeed = daily->Check(seed, "2027-01-03");
    EXPECT_FALSE(changedSeed.accepted);
    EXPECT_NE(changedSeed.reason.find("not of the network of 2027-01-03"), std::string::npos)
        << changedSeed.reason;
    RunRecord claimed = run;
    // Level and seed still match the board, so this record gets as far as the replay, where the
    // inputs end in "left" and contradict the claim.
    claimed.outcome.result = "won", claimed.outcome.how = "core hacked";
    const DailyCheck forged = daily->Check(claimed, "2027-01-03");
    EXPECT_FALSE(forged.accepted);
    EXPECT_NE(forged.reason.find("recorded: won"), std::string::npos) << forged.reason;
}

TEST_F(DailyNetworkTest, TheServerServesTodaysBoardOnlyWhenItHasASecret) {
    test::TestDatabase db(test::Backend::Sqlite);
    test::ServerConfig config;
    config.db = db.Url();
    config.contentDir = HB_SOURCE_DIR "/content";
    // This must be the fixture's secret, or the two boards would differ.
    config.extraArgs = {"--daily-secret", kSecret};
    test::ServerProcess server(config);
    ASSERT_TRUE(server.Started()) << server.Log();
    const test::HttpReply reply = test::GameClient(server.Port()).Get("/daily");
    ASSERT_EQ(reply.code, 200) << reply.body;
    const DailyBoard board =
        daily->BoardFor(DailyNetwork::UtcDate(static_cast<std::int64_t>(std::time(nullptr))));
    EXPECT_EQ(reply.json["date"], board.date);
    EXPECT_EQ(reply.json["level"], board.level);
    EXPECT_EQ(reply.json["seed"].get<uint64_t>(), board.seed);
    EXPECT_EQ(reply.json["content"], content->Digest());
    server.Stop();

    // The same database, but no secret: the route answers 404 while the server itself still
    // starts.
    test::ServerConfig plain;
    plain.db = db.Url();
    test::ServerProcess without(plain);
    ASSERT_TRUE(without.Started()) << without.Log();
    EXPECT_EQ(test::GameClient(without.Port()).Get("/daily").code, 404);

    // Only the secret differs from the configuration that worked, so the failed start is due to
    // its length.
    test::ServerConfig shortSecret = config;
    shortSecret.extraArgs = {"--daily-secret", "short"};
    test::ServerProcess refused(shortSecret);
    EXPECT_FALSE(refused.Started());
    EXPECT_NE(refused.Log().find("at least 16"), std::string::npos) << refused.Log();
}

}  // namespace
}  // namespace hb
