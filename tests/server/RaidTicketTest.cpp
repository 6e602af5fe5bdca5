// Raid tickets: a raid is paid only when the server saw it begin and its run record plays
// again to the outcome it states, once per ticket, on either back end and across processes.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "RaidPlayer.h"
#include "ServerTestFixture.h"
#include "replay/RunVerifier.h"
#include "server/Migrations.h"

namespace hb::test {
namespace {

constexpr int kHelixSavings = 1;  // a corporate blueprint of survival_levels.json

ServerConfig TicketServer(bool pace = false) {
    ServerConfig config;
    config.contentDir = RaidContentDir();
    config.unverifiedReports = false;
    if (!pace) config.extraArgs = {"--no-raid-pace"};
    return config;
}

/// A player with a virus that wins the corporate networks: health and power bought.
std::vector<OwnedAbility> MakeStrong(const TestDatabase& db, const Player& p) {
    EXPECT_TRUE(db.Exec("INSERT INTO player_abilities (player_id, ability_id, level) VALUES (" +
                        std::to_string(p.id) + ", 0, 30), (" + std::to_string(p.id) + ", 1, 30), (" +
                        std::to_string(p.id) + ", 2, 10)"));
    return {{0, 30}, {1, 30}, {2, 10}};
}

Json AskTicket(const GameClient& c, const Player& p, const std::string& kind, int target) {
    const std::string field = kind == "hideout" ? "defenderId" : "blueprint";
    HttpReply r = c.Post(
        "/raidTicket", Form({{"id", std::to_string(p.id)}, {"kind", kind}, {field, std::to_string(target)}}),
        p.token);
    EXPECT_EQ(r.code, 200) << r.body;
    return r.json.is_object() && r.json.contains("raidTicket") ? r.json["raidTicket"] : Json();
}

/// A ticket and the won run of it: the plain strategy does not win every network, so a few
/// tickets are asked until one is won (taking more retires the oldest).
std::pair<Json, RunRecord> WonRaid(const GameClient& c, const Player& p,
                                   const std::vector<OwnedAbility>& owned,
                                   const std::string& kind = "corporate", int target = kHelixSavings,
                                   int stepsPerInput = 5) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        Json ticket = AskTicket(c, p, kind, target);
        RunRecord run = PlayRaid(ticket, owned, stepsPerInput);
        if (run.outcome.result == "won") return {ticket, run};
        // Reported, the lost raid's ticket is spent and holds no place among the open ones.
        if (kind == "corporate")
            c.Post("/npcHacked",
                   Form({{"id", std::to_string(p.id)},
                         {"difficulty", "0"},
                         {"currencyStolen", "0"},
                         {"currentEvidenceCount", "0"},
                         {"ticket", ticket.value("ticket", std::string())},
                         {"record", RunRecordToCompactText(run)}}),
                   p.token);
    }
    ADD_FAILURE() << "no network won in ten tickets";
    return {};
}

std::string CorporateReport(const Player& p, const Json& ticket, const RunRecord& record) {
    // The old fields claim everything: only the record counts.
    return Form({{"id", std::to_string(p.id)},
                 {"difficulty", "5"},
                 {"currencyStolen", "1000000"},
                 {"currentEvidenceCount", "1000"},
                 {"ticket", ticket.value("ticket", std::string())},
                 {"record", RunRecordToCompactText(record)}});
}

class RaidTickets : public ServerTest {
protected:
    void SetUp() override {
        db_ = std::make_unique<TestDatabase>(GetParam());
        ASSERT_TRUE(db_->Error().empty()) << db_->Error();
        StartServer(TicketServer());
    }
};

TEST_P(RaidTickets, AVerifiedRaidPaysWhatItsRunEarnedOnce) {
    const GameClient& c = Client();
    Player p = c.Register("Verified");
    Player defender = c.Register("Defended");
    const auto owned = MakeStrong(*db_, p);

    const auto [ticket, won] = WonRaid(c, p, owned);
    ASSERT_TRUE(ticket.is_object());
    EXPECT_EQ(ticket["kind"], "corporate");
    EXPECT_EQ(ticket["content"], RaidContent().Digest());
    const std::string body = CorporateReport(p, ticket, won);
    HttpReply first = c.Post("/npcHacked", body, p.token);
    ASSERT_EQ(first.code, 200) << first.body;
    const int vault = c.Vault(p.id);
    EXPECT_EQ(vault, 100 + std::min(won.outcome.currency, 200)) << "the run's currency, within the cap";
    EXPECT_EQ(first.json["playerData"]["evidenceAmount"], std::min(won.outcome.evidence, 3));
    EXPECT_EQ(first.json["playerData"]["fameAmount"], 1 + ticket["difficulty"].get<int>());

    // Sent again (lost in transit, or resent by the game): the first reply, nothing more paid.
    HttpReply again = c.Post("/npcHacked", body, p.token);
    EXPECT_EQ(again.code, 200);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(c.Vault(p.id), vault);

    // A hideout raid grows the defender's hideout as the server holds it.
    EXPECT_TRUE(db_->Exec("UPDATE players SET currency = 500 WHERE id = " + std::to_string(defender.id)));
    EXPECT_TRUE(db_->Exec("INSERT INTO player_abilities (player_id, ability_id, level) VALUES (" +
                          std::to_string(defender.id) + ", 7, 1)"));
    const auto [raid, broke] = WonRaid(c, p, owned, "hideout", defender.id);
    ASSERT_EQ(raid["defender"].size(), 1u);
    HttpReply hideout = c.Post("/hideoutHacked",
                               Form({{"attackerId", std::to_string(p.id)},
                                     {"defenderId", std::to_string(defender.id)},
                                     {"isAttackerWin", "True"},
                                     {"currencyStolen", "1000000"},
                                     {"ticket", raid["ticket"].get<std::string>()},
                                     {"record", RunRecordToCompactText(broke)}}),
                               p.token);
    ASSERT_EQ(hideout.code, 200) << hideout.body;
    EXPECT_EQ(c.Vault(defender.id), 500 - std::min(broke.outcome.currency, 250));
    EXPECT_EQ(c.Vault(p.id), vault + std::min(broke.outcome.currency, 250));
}

TEST_P(RaidTickets, ForgedReportsAreRefusedAndPayNothing) {
    const GameClient& c = Client();
    Player p = c.Register("Forger");
    Player other = c.Register("Bystander");
    const auto owned = MakeStrong(*db_, p);
    MakeStrong(*db_, other);

    auto [spent, spentRun] = WonRaid(c, p, owned);
    ASSERT_EQ(c.Post("/npcHacked", CorporateReport(p, spent, spentRun), p.token).code, 200);
    auto [expired, expiredRun] = WonRaid(c, p, owned);
    EXPECT_TRUE(db_->Exec("UPDATE raid_tickets SET expires_at = 1 WHERE id = '" +
                          expired["ticket"].get<std::string>() + "'"));
    Json othersTicket = AskTicket(c, other, "corporate", kHelixSavings);
    auto [ticket, won] = WonRaid(c, p, owned);
    RunRecord reseeded = won;
    reseeded.seed ^= 1;
    RunRecord richer = won;
    richer.owned = {{0, 30}, {1, 60}, {2, 10}};
    // A lost run: the player leaves at once.
    Json lostTicket = AskTicket(c, p, "corporate", kHelixSavings);
    RunRecord lost = PlayRaid(lostTicket, owned, 5, 0);
    ASSERT_EQ(lost.outcome.result, "left");
    RunRecord lostAsWon = lost;
    lostAsWon.outcome.result = "won";
    lostAsWon.outcome.how = "core hacked";
    lostAsWon.outcome.currency = 200;
    const int vault = c.Vault(p.id);
    const int fame = c.PlayerData(p.id)["fameAmount"].get<int>();

    struct Case {
        const char* what;
        std::string body;
        int code;
        const char* word;
    };
    const std::vector<Case> cases = {
        {"a lost run sent as a win", CorporateReport(p, lostTicket, lostAsWon), 422, "record_refused"},
        {"a changed seed", CorporateReport(p, ticket, reseeded), 422, "record_refused"},
        {"abilities the player does not own", CorporateReport(p, ticket, richer), 422, "record_refused"},
        {"another player's ticket", CorporateReport(p, othersTicket, won), 404, "invalid_ticket"},
        {"an expired ticket", CorporateReport(p, expired, expiredRun), 410, "ticket_expired"},
        {"a spent ticket with another record", CorporateReport(p, spent, won), 409, "ticket_used"},
        {"no ticket at all",
         Form({{"id", std::to_string(p.id)},
               {"difficulty", "5"},
               {"currencyStolen", "600"},
               {"currentEvidenceCount", "3"}}),
         400, "ticket_required"},
        {"a record that is not one",
         Form({{"id", std::to_string(p.id)},
               {"difficulty", "5"},
               {"currencyStolen", "600"},
               {"currentEvidenceCount", "3"},
               {"ticket", ticket["ticket"].get<std::string>()},
               {"record", "{\"kind\":\"hexbreach-run\"}"}}),
         422, "record_refused"},
    };
    for (const Case& k : cases) {
        HttpReply r = c.Post("/npcHacked", k.body, p.token);
        EXPECT_EQ(r.code, k.code) << k.what << ": " << r.body;
        EXPECT_EQ(r.Status(), k.word) << k.what;
        EXPECT_EQ(c.Vault(p.id), vault) << k.what;
        EXPECT_EQ(c.PlayerData(p.id)["fameAmount"].get<int>(), fame) << k.what;
    }
    // The refused ticket still pays its true run.
    EXPECT_EQ(c.Post("/npcHacked", CorporateReport(p, ticket, won), p.token).code, 200);
    // (A won raid may have taken no currency: the seed is the server's, so compare with the run.)
    EXPECT_EQ(c.Vault(p.id), vault + std::min(won.outcome.currency, 200));
}

TEST_P(RaidTickets, AReportCutByAClosedConnectionPaysOnceWhenSentAgain) {
    const GameClient& c = Client();
    Player p = c.Register("Cut_Off");
    const auto owned = MakeStrong(*db_, p);
    const auto [ticket, won] = WonRaid(c, p, owned);
    const std::string body = CorporateReport(p, ticket, won);
    {
        // The whole report goes out, and the game's connection drops before the reply.
        RawConnection cut(server_->Port());
        ASSERT_TRUE(cut.Send("POST /npcHacked HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                             p.token +
                             "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int afterCut = c.Vault(p.id);
    HttpReply resent = c.Post("/npcHacked", body, p.token);
    ASSERT_EQ(resent.code, 200) << resent.body;
    EXPECT_EQ(resent.json["playerData"]["currencyAmount"], afterCut)
        << "the first reply, not a second payment";
    EXPECT_EQ(c.Vault(p.id), 100 + std::min(won.outcome.currency, 200));
    EXPECT_EQ(db_->Query("SELECT count(*) FROM raids WHERE attacker_id = " + std::to_string(p.id)), "1");
}

HB_SERVER_TEST_ON_BOTH_BACKENDS(RaidTickets);

TEST(RaidTicketPump, TheNpcHackedPumpOnTheClientsWordEarnsNothing) {
    TestDatabase db(Backend::Sqlite);
    ServerConfig config = TicketServer(true);
    config.db = db.Url();
    ServerProcess server(config);
    ASSERT_TRUE(server.Started()) << server.Log();
    GameClient c(server.Port());
    Player p = c.Register("Pumper");
    for (int i = 0; i < 40; ++i) {
        HttpReply r = c.Post("/npcHacked",
                             Form({{"id", std::to_string(p.id)},
                                   {"difficulty", "5"},
                                   {"currencyStolen", "600"},
                                   {"currentEvidenceCount", "3"}}),
                             p.token);
        ASSERT_EQ(r.Status(), "ticket_required");
    }
    EXPECT_EQ(c.Vault(p.id), 100);
    EXPECT_EQ(c.PlayerData(p.id)["fameAmount"], 0);
}

TEST(RaidTicketPump, APlayerHoldsThreeOpenTicketsAndAFourthRetiresTheOldest) {
    TestDatabase db(Backend::Sqlite);
    ServerConfig config = TicketServer();
    config.db = db.Url();
    ServerProcess server(config);
    ASSERT_TRUE(server.Started()) << server.Log();
    GameClient c(server.Port());
    Player p = c.Register("Hoarder");
    const auto owned = MakeStrong(db, p);
    std::vector<Json> tickets;
    for (int i = 0; i < 4; ++i) tickets.push_back(AskTicket(c, p, "corporate", kHelixSavings));
    EXPECT_EQ(db.Query("SELECT count(*) FROM raid_tickets WHERE state = 0"), "3");
    const auto report = [&](const Json& t) {
        return c.Post("/npcHacked", CorporateReport(p, t, PlayRaid(t, owned)), p.token);
    };
    EXPECT_EQ(report(tickets[0]).Status(), "ticket_expired");
    for (int i = 1; i < 4; ++i) EXPECT_EQ(report(tickets[static_cast<size_t>(i)]).code, 200) << i;
}

TEST(RaidTicketPace, ARaidIsPaidNoFasterThanAPersonPlaysIt) {
    TestDatabase db(Backend::Sqlite);
    ServerConfig config = TicketServer(true);
    config.db = db.Url();
    ServerProcess server(config);
    ASSERT_TRUE(server.Started()) << server.Log();
    GameClient c(server.Port());
    Player p = c.Register("Hasty");
    const auto owned = MakeStrong(db, p);

    // Taps a step apart: no person plays so.
    const Json fast = AskTicket(c, p, "corporate", kHelixSavings);
    HttpReply tooFast = c.Post("/npcHacked", CorporateReport(p, fast, PlayRaid(fast, owned, 1)), p.token);
    EXPECT_EQ(tooFast.Status(), "record_refused") << tooFast.body;

    // A record lasting three to four seconds (its inputs spread over them at a person's pace;
    // the rules read no time), sent at once, then once they have passed. The server's seed
    // decides how many taps the raid takes.
    auto [ticket, won] = WonRaid(c, p, owned);
    const auto n = static_cast<std::int64_t>(won.inputs.size());
    ASSERT_LE(n, 200 / 4) << "no longer than the four seconds waited below";
    const std::int64_t span = std::max<std::int64_t>(150, 4 * n);
    for (std::int64_t i = 0; i < n; ++i) won.inputs[static_cast<size_t>(i)].step = (i + 1) * span / n;
    HttpReply early = c.Post("/npcHacked", CorporateReport(p, ticket, won), p.token);
    EXPECT_EQ(early.Status(), "too_soon");
    EXPECT_EQ(c.PlayerData(p.id)["fameAmount"], 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(4100));
    EXPECT_EQ(c.Post("/npcHacked", CorporateReport(p, ticket, won), p.token).code, 200);
    EXPECT_GT(c.PlayerData(p.id)["fameAmount"].get<int>(), 0);
}

TEST(RaidTicketMigration, AStepMissingBelowARecordedOneIsAppliedAtStart) {
    // As after two branches' steps meet: the raid tickets' step (5) recorded, an earlier one
    // (here the hideout entries' step) not yet.
    TestDatabase db(Backend::Sqlite);
    ServerConfig config = TicketServer();
    config.db = db.Url();
    {
        ServerProcess first(config);
        ASSERT_TRUE(first.Started()) << first.Log();
    }
    ASSERT_TRUE(
        db.Exec("DROP INDEX raid_entries_by_defender; DROP TABLE raid_entries; "
                "DELETE FROM schema_migrations WHERE version = 3"));
    ServerProcess again(config);
    ASSERT_TRUE(again.Started()) << again.Log();
    EXPECT_EQ(db.Query("SELECT count(*) FROM raid_entries"), "0") << "the missing step ran";
    EXPECT_EQ(db.Query("SELECT count(*) FROM schema_migrations"), std::to_string(SqliteMigrations().size()));
}

TEST(RaidTicketProcesses, TwoProcessesOnOnePostgresDatabasePayAReportSentToBothOnce) {
    TestDatabase db(Backend::Postgres);
    ASSERT_TRUE(db.Error().empty()) << db.Error();
    ServerConfig config = TicketServer();
    config.db = db.Url();
    ServerProcess a(config);
    ASSERT_TRUE(a.Started()) << a.Log();
    ServerProcess b(config);
    ASSERT_TRUE(b.Started()) << b.Log();
    GameClient ca(a.Port()), cb(b.Port());
    Player p = ca.Register("Twice_Sent");
    const auto owned = MakeStrong(db, p);
    for (int round = 0; round < 5; ++round) {
        // Issued by one process, reported to both at once.
        const auto [ticket, won] = WonRaid(ca, p, owned);
        const std::string body = CorporateReport(p, ticket, won);
        HttpReply ra, rb;
        std::thread ta([&] { ra = ca.Post("/npcHacked", body, p.token); });
        std::thread tb([&] { rb = cb.Post("/npcHacked", body, p.token); });
        ta.join();
        tb.join();
        EXPECT_EQ(ra.code, 200) << ra.body;
        EXPECT_EQ(rb.code, 200) << rb.body;
        EXPECT_EQ(ra.body, rb.body) << "one payment, one reply";
    }
    EXPECT_EQ(db.Query("SELECT count(*) FROM raids WHERE attacker_id = " + std::to_string(p.id)), "5");
}

}  // namespace
}  // namespace hb::test
