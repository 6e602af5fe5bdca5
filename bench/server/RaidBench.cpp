// bench_server_raids: what a verified raid report costs the server, and reporting clients
// for the load script beside the purchase route (bench/server/raids).
//
//   bench_server_raids cost CONTENT_DIR REPORTS
//       an SQLite store in a temporary folder, the server's rules and raid tickets, no HTTP:
//       REPORTS players with a strong virus each take a ticket, play its network to the end
//       (the plain strategy of the tests) and report it; prints the thread CPU time of each
//       report (the record parsed, checked, played again and paid), median and p99, in ms,
//       and the taps of the runs
//   bench_server_raids report PORT PLAYERS_FILE SECONDS CONNECTIONS
//       CONNECTIONS clients, each for its own players of the file, buy a strong virus once,
//       then for SECONDS take a ticket, play it (a tap every 0.1 s of the level's clock),
//       wait as long as the record lasts (the soonest the server pays it) and report it, on
//       one keep-alive connection each; prints the reports paid a second

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "RaidPlayer.h"
#include "replay/RunVerifier.h"
#include "server/AbilityCatalogue.h"
#include "server/GameRules.h"
#include "server/PlayerToken.h"
#include "server/RaidTickets.h"
#include "server/Store.h"

namespace {

using namespace hb;

int Fail(const std::string& message) {
    std::cerr << "bench_server_raids: " << message << "\n";
    return 2;
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The strong virus of the tests: health, power and complexity bought.
const std::vector<OwnedAbility> kStrong = {{0, 30}, {1, 30}, {2, 10}};

int Cost(const std::string& contentDir, int reports) {
    std::string error;
    auto catalogue = AbilityCatalogue::Load(contentDir, error);
    auto content = VerifierContent::Load(contentDir, error);
    if (!catalogue || !content) return Fail("no content: " + error);
    const auto folder =
        std::filesystem::temp_directory_path() / ("hb-raid-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    auto store = OpenStore("sqlite:" + (folder / "bench.db").string(), {}, error);
    if (!store) return Fail("no store: " + error);
    GameRules rules(*store, *catalogue);
    RaidTicketRules settings;
    settings.checkPace = false;  // the records come faster than the clock; the cost is the same
    RaidTickets raids(rules, *store, content, settings);

    std::vector<double> cpu;
    std::vector<int> taps;
    for (int i = 0; i < reports; ++i) {
        RuleReply reg = rules.Register("bench_raider_" + std::to_string(i));
        if (!reg.player) return Fail("registration failed");
        const int id = reg.player->id;
        store->Run(TxMode::Write, [&](StoreSession& s) {
            for (const OwnedAbility& a : kStrong) s.SetAbilityLevel(id, a.id, a.number);
            return TxEnd::Commit;
        });
        HttpReply issued = raids.Issue(reg.token, id, "corporate", 1 + i % 3, 0);
        auto body = ParseJson(issued.body);
        if (issued.code != 200 || !body) return Fail("no ticket: " + issued.body);
        const Json ticket = (*body)["raidTicket"];
        const RunRecord run = test::PlayRaid(ticket, kStrong);
        const std::string record = RunRecordToCompactText(run);
        const double before = ThreadCpuMs();
        HttpReply paid = raids.ReportCorporate(reg.token, id, ticket["ticket"].get<std::string>(), record);
        cpu.push_back(ThreadCpuMs() - before);
        if (paid.code != 200) return Fail("report refused: " + paid.body);
        taps.push_back(run.outcome.taps);
    }
    std::filesystem::remove_all(folder);
    std::sort(cpu.begin(), cpu.end());
    std::sort(taps.begin(), taps.end());
    const double median = cpu[cpu.size() / 2];
    const double p99 = cpu[std::min(cpu.size() - 1, cpu.size() * 99 / 100)];
    std::printf("cost %d %.3f %.3f %d %d %d\n", reports, median, p99, taps.front(), taps[taps.size() / 2],
                taps.back());
    return 0;
}

struct Player {
    int id = 0;
    std::string token;
};

int Report(int port, const std::string& playersFile, int seconds, int connections) {
    std::vector<Player> players;
    std::ifstream in(playersFile);
    for (Player p; in >> p.id >> p.token;) players.push_back(p);
    if (players.empty()) return Fail("no players in " + playersFile);
    std::atomic<long> paid{0}, refused{0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int t = 0; t < connections; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client c("127.0.0.1", port);
            c.set_keep_alive(true);
            std::vector<Player> mine;
            for (size_t i = static_cast<size_t>(t); i < players.size(); i += static_cast<size_t>(connections))
                mine.push_back(players[i]);
            for (const Player& p : mine)
                for (const OwnedAbility& a : kStrong)
                    for (int level = 1; level <= a.number; ++level)
                        c.Post("/purchaseAbility", {{"Authorization", "Bearer " + p.token}},
                               "userId=" + std::to_string(p.id) + "&abilityId=" + std::to_string(a.id) +
                                   "&abilityLevel=" + std::to_string(level),
                               "application/x-www-form-urlencoded");
            for (size_t turn = 0; std::chrono::steady_clock::now() < end && !mine.empty(); ++turn) {
                const Player& p = mine[turn % mine.size()];
                const httplib::Headers auth = {{"Authorization", "Bearer " + p.token}};
                auto issued = c.Post("/raidTicket", auth,
                                     "id=" + std::to_string(p.id) +
                                         "&kind=corporate&blueprint=" + std::to_string(1 + turn % 3),
                                     "application/x-www-form-urlencoded");
                auto body = issued ? ParseJson(issued->body) : std::nullopt;
                if (!body || !body->contains("raidTicket")) {
                    ++refused;
                    continue;
                }
                const Json ticket = (*body)["raidTicket"];
                const auto issuedAt = std::chrono::steady_clock::now();
                const RunRecord run = test::PlayRaid(ticket, kStrong);
                // The server pays a raid no sooner than its record lasts (as a person plays it).
                const auto lasts =
                    std::chrono::milliseconds(run.inputs.empty() ? 0 : run.inputs.back().step * 20);
                std::this_thread::sleep_until(issuedAt + lasts + std::chrono::milliseconds(1000));
                httplib::Params form = {{"id", std::to_string(p.id)},
                                        {"difficulty", "0"},
                                        {"currencyStolen", "0"},
                                        {"currentEvidenceCount", "0"},
                                        {"ticket", ticket["ticket"].get<std::string>()},
                                        {"record", RunRecordToCompactText(run)}};
                auto reply = c.Post("/npcHacked", auth, form);
                if (reply && reply->status == 200)
                    ++paid;
                else
                    ++refused;
            }
        });
    }
    for (auto& t : threads) t.join();
    std::printf("reports %.1f %ld\n", static_cast<double>(paid.load()) / seconds, refused.load());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "cost") return Cost(args[1], std::stoi(args[2]));
    if (args.size() == 5 && args[0] == "report")
        return Report(std::stoi(args[1]), args[2], std::stoi(args[3]), std::stoi(args[4]));
    return Fail("usage: cost CONTENT_DIR REPORTS | report PORT PLAYERS_FILE SECONDS CONNECTIONS");
}
