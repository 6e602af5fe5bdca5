// The game-server client against a real HTTP server on loopback: what is sent (paths,
// forms, the token header), what each reply changes, the events and their order, and
// every kind of failure ending in "ServerRequestError" with the survival state kept.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Files.h"
#include "engine/ui/Text.h"
#include "survival/GameServerSettings.h"
#include "survival/ServerLoaderController.h"
#include "tests/support/HostileServer.h"
#include "tests/survival/SurvivalServerFixture.h"

namespace hb {
namespace {

using namespace std::chrono_literals;

TEST_F(SurvivalServerTest, WithoutASavedPlayerOnlyTheCatalogueAndTopTenAreAskedAndFormsCarryMinusOne) {
    handler = [](const Request& r) {
        if (r.path == "/topten") return Answer::Json(Envelope(PlayerJson(0, "", 0, 0, 0)));
        return Answer::Json(Envelope(PlayerJson(0, "", 0, 0, 0)));
    };
    SurvivalGameManager& game = StartManagers();
    ASSERT_TRUE(PumpRequests(2));
    std::vector<std::string> paths = server.Paths();  // sent together, arriving in either order
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"GET /getAllAbilities", "GET /topten"}));
    EXPECT_EQ(game.GetPlayerInfoId(), -1);

    // Nothing is sent for the addressed reads, and no success or error follows.
    const int spinners = journal->Count(events::kShowSpinner);
    // Each of the two calls still raises ShowSpinner, which is why the count below grows by two
    // although no request leaves.
    game.Requests().GetPlayerDataFromServer();
    bool called = false;
    game.Requests().GetRandomEnemyPlayerDataFromServer([&] { called = true; });
    // Ten frames give a request sent by mistake the time to show up before the count is checked.
    for (int i = 0; i < 10; ++i) world->Frame(1.0f / 60.0f);
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_FALSE(called);
    EXPECT_EQ(journal->Count(events::kShowSpinner), spinners + 2);
    // The first field of both forms is the player's id, and with no saved player it is the same -1
    // that GetPlayerInfoId gives.
    EXPECT_EQ(RequestsController::PreparePurchaseAbilityDataForm(7, 2).front().second, "-1");
    EXPECT_EQ(RequestsController::PrepareNPCDataForm(10).front().second, "-1");
}

TEST_F(SurvivalServerTest, RegistrationKeepsTheTokenAcrossARestartAndSendsItOnlyWhereThePlayerActs) {
    const std::string token(64, 'a');
    // Only the registration reply carries a token. The later replies describe the same player
    // without one, so the purchase further down also proves that such a reply does not wipe the
    // saved token.
    handler = [&](const Request& r) {
        if (r.path == "/sendHackerNickname") {
            std::string player = PlayerJson(5, "Zero_Cool", 100, 0, 0);
            // Inserts before the last character, the closing brace, so the token becomes one more
            // member of the player object.
            player.insert(player.size() - 1, R"(,"token":")" + token + "\"");
            return Answer::Json(Envelope(player));
        }
        if (r.path == "/purchaseAbility")
            return Answer::Json(
                Envelope(PlayerJson(5, "Zero_Cool", 0, 0, 0, R"([{"id":7,"currencyCost":100,"level":2}])")));
        return Answer::Json(Envelope(PlayerJson(5, "Zero_Cool", 100, 0, 0)));
    };
    LogCapture log;
    StartManagers();
    ASSERT_TRUE(PumpRequests(2));
    bool registered = false;
    SurvivalGameManager::instance->Requests().SendHackerNicknameData("Zero Cool&x=1",
                                                                     [&] { registered = true; });
    ASSERT_TRUE(PumpUntil([&] { return registered; }));
    // The space, "&" and "=" must be escaped: sent raw, "&x=1" would reach the server as a second
    // form field.
    EXPECT_EQ(server.Requests().back().body, "nickname=Zero+Cool%26x%3D1");
    EXPECT_EQ(SurvivalGameManager::instance->GetPlayerInfoId(), 5);

    // A new run reads the player back, token included.
    const size_t before = server.Requests().size();
    // The new world has to find the player in the saved file, since nothing registers again in
    // this half of the test.
    NewWorld();
    SurvivalGameManager& game = StartManagers();
    ASSERT_TRUE(game.GetPlayerInfo());
    EXPECT_EQ(game.GetPlayerInfo()->token, token);
    // The three start-up requests are the player's record, the catalogue and the top ten. They
    // only read, so the loop below expects no authorization header on them.
    ASSERT_TRUE(PumpUntil([&] { return server.Requests().size() >= before + 3; }));
    for (size_t i = before; i < server.Requests().size(); ++i)
        EXPECT_EQ(server.Requests()[i].headers.count("authorization"), 0u) << server.Requests()[i].path;

    journal->raised.clear();
    ASSERT_TRUE(PumpUntil([&] { return game.Requests().PendingRequests() == 0; }));
    // Cleared again once the start-up requests are through. Their own success events would
    // otherwise end the wait below before the purchase was answered.
    journal->raised.clear();
    game.Requests().SendPurchaseAbilityData(7, 2);
    ASSERT_TRUE(PumpUntil([&] { return journal->Count(events::kServerRequestSuccess) > 0; }));
    // The last recorded request is the purchase, because nothing else was pending when it was
    // sent.
    const Request purchase = server.Requests().back();
    EXPECT_EQ(purchase.method + " " + purchase.path, "POST /purchaseAbility");
    EXPECT_EQ(purchase.body, "userId=5&abilityId=7&abilityLevel=2");
    EXPECT_EQ(purchase.headers.at("authorization"), "Bearer " + token);
    EXPECT_EQ(Ability(7).level, 2);
    // The purchased event, then the displays' event, then success, last.
    std::vector<std::string> order;
    // Picks out only the three events whose order matters; others raised in between do not disturb
    // the comparison.
    for (const std::string& e : journal->raised)
        if (e.rfind("SurvivalAbilityPurchased", 0) == 0 || e == events::kSomeAbilityPurchased ||
            e == events::kServerRequestSuccess)
            order.push_back(e);
    EXPECT_EQ(order, (std::vector<std::string>{"SurvivalAbilityPurchased7", "SomeAbilityPurchased",
                                               "ServerRequestSuccess"}));
    // The capture has been open since before the registration, so this covers the token's arrival,
    // its saving, its reading back and its use.
    EXPECT_FALSE(log.ContainsFragment(token));
}

TEST_F(SurvivalServerTest, AFileFromBeforeTokensStillLoads) {
    // The file is written by hand without a "token" member. It must load as player 9 with an empty
    // token and not be rejected as damaged.
    ASSERT_FALSE(Files::WriteTextAtomic(
        data / "survival_player_data.json",
        R"({"id": 9, "nickname": "Old", "currencyCount": 0, "evidenceCount": 0, "fameCount": 0})"));
    SurvivalGameManager& game = StartManagers();
    ASSERT_TRUE(game.GetPlayerInfo());
    EXPECT_EQ(game.GetPlayerInfoId(), 9);
    EXPECT_TRUE(game.GetPlayerInfo()->token.empty());
}

TEST_F(SurvivalServerTest, RaidReportsCarryTheirFormsAndALostCorporateLevelSendsNothing) {
    SavePlayer(5, "t0k");
    SurvivalGameManager& game = StartManagers();
    ASSERT_TRUE(PumpRequests(3));
    // The enemy is set directly, not asked for, so the request count stays at the three of the
    // start-up and the report has a defender to name.
    game.enemyFromServer = ServerSurvivalPlayerInfoDTO{};
    game.enemyFromServer->id = 12;

    // A lost hideout raid: "False" and 0, whatever was stolen before the loss.
    game.MakeHideoutLevelACurrentLevel();
    game.BeginLevel();
    // The 40 stolen here must not reach the report, whose form says currencyStolen=0 because the
    // raid is lost.
    SurvivalVirusManager::instance->UpdateVirusCurrencyStolenCount(40);
    SurvivalVirusManager::instance->HackingOrConnecting();
    game.CompleteLevel(false);
    EXPECT_FALSE(SurvivalVirusManager::instance->GetPlayerVirusStatus());
    // Three start-up requests and the raid report make four.
    ASSERT_TRUE(PumpRequests(4));
    EXPECT_EQ(server.Requests().back().path, "/hideoutHacked");
    EXPECT_EQ(server.Requests().back().body,
              "attackerId=5&defenderId=12&isAttackerWin=False&currencyStolen=0");
    EXPECT_EQ(server.Requests().back().headers.at("authorization"), "Bearer t0k");

    // A level ends once: a second end sends nothing more.
    game.CompleteLevel(false);
    // A lost corporate level sends nothing; a won one its difficulty and the evidence.
    game.MakeCorporateLevelACurrentLevel();
    // BeginLevel opens a new level that can end once more; without it CompleteLevel would be
    // ignored as it was just above.
    game.BeginLevel();
    game.CompleteLevel(false);
    // Time for an unwanted report to go out; the total must still be four.
    for (int i = 0; i < 10; ++i) world->Frame(1.0f / 60.0f);
    EXPECT_EQ(server.Requests().size(), 4u);
    // The corporate level is still the current one, so it only has to be begun again.
    game.BeginLevel();
    SurvivalHideoutManager::instance->UpdateEvidenceCount(2);
    SurvivalVirusManager::instance->UpdateVirusCurrencyStolenCount(75);
    game.CompleteLevel(true);
    ASSERT_TRUE(PumpRequests(5));
    EXPECT_EQ(server.Requests().back().path, "/npcHacked");
    EXPECT_EQ(server.Requests().back().body, "id=5&difficulty=2&currencyStolen=75&currentEvidenceCount=2");
    // One win and two losses: the hideout raid and the first corporate level. The repeated
    // CompleteLevel raised no event of its own.
    EXPECT_EQ(journal->Count(events::kSurvivalLevelCompleteWithWin), 1);
    EXPECT_EQ(journal->Count(events::kSurvivalLevelCompleteWithLose), 2);
    // The reply's record replaced the counters; the loot is back at 0.
    EXPECT_EQ(SurvivalVirusManager::instance->GetCurrentCurrencyValue(), 0);
}

TEST_F(SurvivalServerTest, TopTenRepliesAreStoredInTheirOrderEvenWhenEmpty) {
    std::string users = "[]";
    // The handler holds users by reference, so changing the string below changes the next reply.
    handler = [&](const Request&) {
        return Answer::Json(Envelope(PlayerJson(0, "", 0, 0, 0), "success", users));
    };
    SurvivalGameManager& game = StartManagers();
    ASSERT_TRUE(PumpRequests(2));
    EXPECT_TRUE(game.GetTop10Players().empty());
    // An empty list is a good answer: both start-up requests count as successes.
    EXPECT_EQ(journal->Count(events::kServerRequestSuccess), 2);

    users = "[";
    // Player i has a fame of 100 - i, so N2 shows 98 and N12 shows 88. Twelve are sent to show
    // that the client keeps the server's list as it comes and does not cut it at ten.
    for (int i = 1; i <= 12; ++i)
        users += (i > 1 ? "," : "") + PlayerJson(i, "N" + std::to_string(i), 0, 100 - i, 0);
    users += "]";
    game.Requests().GetTopTenUsers();
    ASSERT_TRUE(PumpRequests(3));
    const auto lines = game.GetTop10Players();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1], "2. N2: 98");
    EXPECT_EQ(lines[11], "12. N12: 88");
}

// Every broken answer ends in the error state and leaves the survival state as it was.
struct BadAnswer {
    // Also becomes part of the test's name, where gtest accepts only letters, digits and
    // underscores, and must differ from the other cases.
    const char* name;
    // A function, so the answer is built only when the request of its own case arrives.
    std::function<testing_server::Answer()> answer;
    // The failure the client must record for this answer.
    ServerFailureKind kind;
};

class BrokenReplies : public SurvivalServerTest, public ::testing::WithParamInterface<BadAnswer> {};

// Starts from a good record with 250 in the vault and 7 fame, then breaks only the answer to
// /getUser/5. A single error event, no success and unchanged counters show that nothing of the
// broken reply was applied.
TEST_P(BrokenReplies, EndInTheErrorStateWithTheStateKept) {
    SavePlayer(5, "t0k");
    bool broken = false;
    handler = [&](const Request& r) {
        if (broken && r.path == "/getUser/5") return GetParam().answer();
        return Answer::Json(Envelope(PlayerJson(5, "Zero_Cool", 250, 7, 1)));
    };
    SurvivalGameManager& game = StartManagers();
    ASSERT_TRUE(PumpRequests(3));
    ASSERT_EQ(Vault(), 250);
    broken = true;
    // Drops the successes of the start-up, so the counts below belong to the one request that
    // follows.
    journal->raised.clear();
    game.Requests().GetPlayerDataFromServer();
    ASSERT_TRUE(PumpUntil([&] { return journal->Count(events::kServerRequestError) == 1; }))
        << GetParam().name;
    EXPECT_EQ(journal->Count(events::kServerRequestSuccess), 0);
    EXPECT_EQ(Vault(), 250);
    EXPECT_EQ(SurvivalHideoutManager::instance->GetFameCount(), 7);
    EXPECT_EQ(GameServerSettings::LastFailure().kind, GetParam().kind);
}

// Nested empty arrays: Deep(3) is "[[[]]]".
std::string Deep(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The kinds tell how far a reply got. Transport means that no complete HTTP response came,
// BadReply that one came but its body is no usable record, Refused that the server's status was
// not "success", compared with its case, and Unauthorized is the 401 answer.
INSTANTIATE_TEST_SUITE_P(
    Survival, BrokenReplies,
    ::testing::Values(
        BadAnswer{
            "StatusInAnotherCase",
            [] { return testing_server::Answer::Json(Envelope(PlayerJson(5, "Z", 1, 1, 1), "Success")); },
            ServerFailureKind::Refused},
        BadAnswer{"NotJson", [] { return testing_server::Answer::Json("<html>502</html>"); },
                  ServerFailureKind::BadReply},
        BadAnswer{
            "Truncated",
            [] { return testing_server::Answer::Json(Envelope(PlayerJson(5, "Z", 1, 1, 1)).substr(0, 40)); },
            ServerFailureKind::BadReply},
        BadAnswer{"TooDeep",
                  [] {
                      // Well-formed JSON with 200,000 brackets. It has to end as a BadReply like
                      // any other unusable body, without the nesting exhausting the stack.
                      return testing_server::Answer::Json(R"({"status":"success","playerData":)" +
                                                          Deep(100000) + "}");
                  },
                  ServerFailureKind::BadReply},
        BadAnswer{"NoPlayerData", [] { return testing_server::Answer::Json(R"({"status":"success"})"); },
                  ServerFailureKind::BadReply},
        BadAnswer{
            "PlayerWithoutCounters",
            [] { return testing_server::Answer::Json(R"({"status":"success","playerData":{"id":5}})"); },
            ServerFailureKind::BadReply},
        BadAnswer{"ServerFault", [] { return testing_server::Answer::Json(R"({"status":"error"})", 500); },
                  ServerFailureKind::Refused},
        BadAnswer{"Unauthorized",
                  [] { return testing_server::Answer::Json(R"({"status":"unauthorized"})", 401); },
                  ServerFailureKind::Unauthorized},
        BadAnswer{"ClosedWithoutAnswer", [] { return testing_server::Answer::CloseAtOnce(); },
                  ServerFailureKind::Transport},
        BadAnswer{
            "BodyCutShort",
            [] {
                // The head promises 500 bytes and the connection closes after 15, so the HTTP
                // exchange itself fails. The "Truncated" case differs in that its Content-Length
                // matches the shortened body, and the failure appears only when the JSON is
                // parsed.
                return testing_server::Answer::RawBytes(
                    "HTTP/1.1 200 OK\r\nContent-Length: 500\r\nConnection: close\r\n\r\n{\"status\":\"succ");
            },
            ServerFailureKind::Transport},
        BadAnswer{"SilentPastTheReadTimeout", [] { return testing_server::Answer::StallFor(3s); },
                  ServerFailureKind::Transport}),
    [](const ::testing::TestParamInfo<BadAnswer>& info) { return std::string(info.param.name); });

// A reply that should be the player's own record but names somebody else changes nothing.
TEST_F(SurvivalServerTest, ARecordOfAnotherPlayerIsRefusedWhereverTheReplyIsThePlayersOwn) {
    SavePlayer(5, "t0k");
    bool someoneElse = false;
    handler = [&](const Request&) {
        // The other player's values all differ from the kept ones (999 against 250, 50 against 7,
        // ability 7 at level 2 against 0), so a single value taken over would show.
        return Answer::Json(
            Envelope(someoneElse ? PlayerJson(1, "Someone_Else", 999, 50, 3, R"([{"id":7,"level":2}])")
                                 : PlayerJson(5, "Zero_Cool", 250, 7, 1)));
    };
    SurvivalGameManager& game = StartManagers();
    ASSERT_TRUE(PumpRequests(3));
    someoneElse = true;
    // The hideout report needs a defender to name.
    game.enemyFromServer = ServerSurvivalPlayerInfoDTO{};
    game.enemyFromServer->id = 12;
    // Each case pairs a request whose reply is the player's own record with the prefix its failure
    // has in the log.
    const struct {
        const char* prefix;
        std::function<void()> send;
    } cases[] = {
        {"GetPlayerData::Error: ", [&] { game.Requests().GetPlayerDataFromServer(); }},
        {"HackHideoutData::Error: ", [&] { game.Requests().SendHackHideoutData(true, 10); }},
        {"HackNPCData::Error: ", [&] { game.Requests().SendHackNPCData(10); }},
        {"PurchaseAbilityData::Error: ", [&] { game.Requests().SendPurchaseAbilityData(7, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        // A new capture and an emptied journal for each case, so that an earlier request's message
        // or error event cannot satisfy this one's checks.
        LogCapture log;
        journal->raised.clear();
        c.send();
        ASSERT_TRUE(PumpUntil([&] { return journal->Count(events::kServerRequestError) == 1; }));
        EXPECT_EQ(journal->Count(events::kServerRequestSuccess), 0);
        EXPECT_TRUE(log.ContainsFragment(c.prefix));
        EXPECT_EQ(GameServerSettings::LastFailure().kind, ServerFailureKind::BadReply);
        EXPECT_EQ(Vault(), 250);
        EXPECT_EQ(SurvivalHideoutManager::instance->GetFameCount(), 7);
        EXPECT_EQ(Ability(7).level, 0);
    }
}

TEST_F(SurvivalServerTest, NoServerAtAllIsATransportFailureForEachStartUpRequest) {
    // Nothing is expected to listen on port 1, so connecting is refused at once. The address is
    // set before the new world and its managers exist, so the start-up requests already go there.
    GameServerSettings::Current().serverUrl = "http://127.0.0.1:1/";
    SavePlayer(5, "t0k");
    NewWorld();
    LogCapture log;
    StartManagers();
    // One error for each of the three requests: a failure of one does not cancel or hide the
    // others.
    ASSERT_TRUE(PumpUntil([&] { return journal->Count(events::kServerRequestError) == 3; }));
    EXPECT_TRUE(log.ContainsFragment("GetPlayerData::Error: "));
    EXPECT_TRUE(log.ContainsFragment("GetAllAbilities::Error: "));
    EXPECT_TRUE(log.ContainsFragment("GetTopTenUsers::Error: "));
    EXPECT_EQ(GameServerSettings::LastFailure().kind, ServerFailureKind::Transport);
}

// A server trickling the player's record out a byte at a time: the other start-up
// requests are answered meanwhile, and the record's request fails at the request
// time-out as any request that gets no answer does, on the loader panel too.
TEST_F(SurvivalServerTest, ATricklingReplyFailsAtTheRequestTimeOutAndHoldsUpNoOtherRequest) {
    test::HostileServer trickling;
    trickling.SetBody(Envelope(PlayerJson(5, "Zero_Cool", 250, 7, 1)));
    // At 50 ms a byte, the 300 ms time-out set below leaves room for about six bytes, far too few
    // for the record. Bytes still arriving must not extend the time-out.
    trickling.SetTrickleInterval(std::chrono::milliseconds(50));
    // Only the player's record trickles; the catalogue and the top ten get the same body at normal
    // speed.
    trickling.SetFaultFor("/getUser/5", test::Fault::Trickle);
    GameServerSettings::Current().serverUrl = trickling.Url();
    GameServerSettings::Current().requestTimeout = std::chrono::milliseconds(300);
    SavePlayer(5, "t0k");
    NewWorld();
    Object& panel = world->CreateObject("Panel");
    // The loader and its panel are in place before the managers start, so that they are there when
    // the requests fail.
    auto& loader = world->CreateObject("Loader").AddComponent<ServerLoaderController>();
    loader.objectToDisable = &panel;
    loader.panelText = &world->CreateObject("PanelText", &panel).AddComponent<Text>();
    // Switched off at the start, so finding it active at the end shows that the loader turned it
    // on.
    panel.SetActive(false);
    LogCapture log;
    SurvivalGameManager& game = StartManagers();
    ASSERT_TRUE(PumpUntil([&] { return journal->Count(events::kServerRequestError) == 1; }));
    std::vector<std::string> outcomes;
    for (const std::string& e : journal->raised)
        if (e == events::kServerRequestSuccess || e == events::kServerRequestError) outcomes.push_back(e);
    const std::string ok(events::kServerRequestSuccess), failed(events::kServerRequestError);
    // The error comes last: both other requests were answered while the record was still trickling
    // in.
    EXPECT_EQ(outcomes, (std::vector<std::string>{ok, ok, failed}));
    EXPECT_TRUE(log.ContainsFragment("GetPlayerData::Error: Request timed out"));
    EXPECT_EQ(GameServerSettings::LastFailure().kind, ServerFailureKind::Transport);
    // No part of the unfinished record was applied, while the id below still comes from the saved
    // file.
    EXPECT_EQ(Vault(), 0);
    EXPECT_EQ(game.GetPlayerInfoId(), 5);
    EXPECT_TRUE(panel.IsActiveSelf());
    EXPECT_EQ(loader.panelText->text, "Can't connect to server");
    // The server is a local of this test and would otherwise be destroyed before the fixture's
    // world.
    worldOwner.reset();  // its kept-alive connections close before the server stops
}

TEST_F(SurvivalServerTest, TheRandomEnemyRebuildsTheHideoutAndAnEmptyAnswerMeansNobodyElse) {
    SavePlayer(5, "t0k");
    // These bonuses belong to the catalogue's ability 3; the enemy's record below only names the
    // ability and its level. Multiplied by its level 5, the bonus of 5 security nodes would give
    // 25 and not the 5 expected.
    AddAbility(3, 100).sizeBonus = 2;
    Ability(3).maxDefenceNodesCountBounus = 5;
    Ability(3).maxMinersNodesCountBonus = 3;
    std::string enemy = PlayerJson(12, "Acid_Burn", 900, 30, 0, R"([{"id":3,"currencyCost":100,"level":5}])");
    handler = [&](const Request& r) {
        // This reply is the bare player object, without the envelope that the other replies have.
        if (r.path == "/getRandomUser/5") return Answer::Json(enemy);
        return Answer::Json(Envelope(PlayerJson(5, "Zero_Cool", 100, 0, 0)));
    };
    SurvivalGameManager& game = StartManagers();
    ASSERT_TRUE(PumpRequests(3));
    int calls = 0;
    game.Requests().GetRandomEnemyPlayerDataFromServer([&] { ++calls; });
    ASSERT_TRUE(PumpUntil([&] { return calls == 1; }));
    EXPECT_EQ(game.GetLastEnemyPlayerInfo()->id, 12);
    EXPECT_EQ(game.GetCurrentLevel(), &hideout);
    // One ability counted once whatever its level: 7 by 7, 5 security, 2 vulnerability, 3 resource.
    EXPECT_EQ(hideout.gridWidth, 7);
    EXPECT_EQ(hideout.gridHeight, 7);
    EXPECT_EQ(hideout.securityNodesCount, 5);
    EXPECT_EQ(hideout.vulnerabilityNodesCount, 2);
    EXPECT_EQ(hideout.resourceNodesCount, 3);

    // The handler now answers with status 200 and an empty body.
    enemy.clear();
    // Set to null so that the check below can tell whether the second answer made a level current
    // again.
    game.currentLevel = nullptr;
    game.Requests().GetRandomEnemyPlayerDataFromServer([&] { ++calls; });
    // The callback runs for an empty answer too, so a caller waiting for an enemy is not left
    // hanging.
    ASSERT_TRUE(PumpUntil([&] { return calls == 2; }));
    EXPECT_FALSE(game.GetLastEnemyPlayerInfo());
    EXPECT_EQ(game.GetCurrentLevel(), nullptr);  // nobody to raid
    EXPECT_EQ(hideout.gridWidth, 7);             // the blueprint keeps the last shape
}

}  // namespace
}  // namespace hb

namespace hb {
namespace {

TEST_F(SurvivalServerTest, ARaidReportIsKeptInTheFileUntilTheServerAnswersAndSentAgainAfterARestart) {
    // Counts the reports that reach the server, and also chooses the answer: the first is dropped,
    // later ones succeed.
    int reports = 0;
    handler = [&reports](const Request& r) {
        if (r.path != "/npcHacked") return Answer::Json(Envelope(PlayerJson(5, "Zero_Cool", 100, 0, 0)));
        // The first report is cut off (the server went away before answering).
        if (++reports == 1) return Answer{Answer::Kind::Close, 0, {}, {}};
        // The 180 appears only in the answer to a report; the other replies say 100. The vault
        // reaching 180 therefore proves that this answer was applied.
        return Answer::Json(Envelope(PlayerJson(5, "Zero_Cool", 180, 3, 2)));
    };
    SavePlayer(5, "t0k");
    SurvivalGameManager& game = StartManagers();
    ASSERT_TRUE(PumpRequests(3));
    // The ticket's id is the mark the test looks for, first in the saved file and then in the form
    // that is sent.
    RaidTicketInfo ticket;
    ticket.id = "feed";
    ticket.blueprint = 1;
    ticket.seed = 42;
    game.AcceptRaidTicket(ticket);
    game.raidRecordText = R"({"kind":"hexbreach-run"})";
    game.MakeCorporateLevelACurrentLevel();
    game.BeginLevel();
    SurvivalVirusManager::instance->UpdateVirusCurrencyStolenCount(75);
    game.CompleteLevel(true);
    // Reads the file anew at each call. A missing file, unreadable JSON and an absent
    // pendingReport all give an empty string, so the checks before the restart look for the
    // ticket's id.
    auto kept = [&] {
        auto saved = ParseJson(Files::ReadText(data / "survival_player_data.json").value_or(""));
        return saved && saved->contains("pendingReport") ? (*saved)["pendingReport"].get<std::string>()
                                                         : std::string();
    };
    // Kept before it is sent, and still kept when the send fails.
    EXPECT_NE(kept().find("\"feed\""), std::string::npos);
    // Waits for the error event as well as the count, because the server counts the report before
    // the client learns that it failed.
    ASSERT_TRUE(PumpUntil([&] { return reports == 1 && journal->Count(events::kServerRequestError) >= 1; }));
    EXPECT_NE(kept().find("\"feed\""), std::string::npos);

    // The game starts again: the kept report goes first, once, and is then forgotten.
    NewWorld();
    // Nothing here ends a level, so a second report can only come from the one kept in the file.
    StartManagers();
    ASSERT_TRUE(PumpUntil([&] { return reports == 2 && kept().empty(); }));
    const std::vector<Request> requests = server.Requests();
    // Searched from the end to get the resent report and not the first one; start-up requests may
    // have been recorded after it. The wait above guarantees that there is one to find.
    const Request sent = *std::find_if(requests.rbegin(), requests.rend(),
                                       [](const Request& r) { return r.path == "/npcHacked"; });
    EXPECT_NE(sent.body.find("ticket=feed"), std::string::npos) << sent.body;
    // The start of the record, {"kind", in form encoding: %7B is the brace and %22 a quotation
    // mark.
    EXPECT_NE(sent.body.find("record=%7B%22kind%22"), std::string::npos) << sent.body;
    EXPECT_EQ(sent.headers.at("authorization"), "Bearer t0k");
    ASSERT_TRUE(PumpUntil([&] { return Vault() == 180; }));
    // 90 frames are 1.5 seconds of game time and at least 180 ms of real time, enough for a
    // repeated report to show up if the answered one had not been forgotten.
    for (int i = 0; i < 90; ++i) {
        world->Frame(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(reports, 2) << "answered: not sent again";
}

}  // namespace
}  // namespace hb
