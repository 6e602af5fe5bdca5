// bench_server_daily: the network of the day's two goals.
//
//   bench_server_daily SERVER_PROGRAM CONTENT_DIR
//
// 1. Verification: a typical daily run (a win of 30 to 60 taps, played on the rules) checked
//    by the server's own code (DailyNetwork::Check: the level grown from its seed, every input
//    played again, the outcome compared), timed on the thread's CPU clock: under 5 ms.
// 2. Load: 1,000 players each post the day's run to a real hexbreach-server (SQLite) at the
//    same moment, one connection each; every post must come back ranked, and the database
//    must then hold exactly 1,000 ranked runs: nothing lost, nothing ranked twice.
// Each figure is printed beside its goal; the exit status is 1 when a goal is missed.

#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "persistence/AbilitySO.h"
#include "persistence/ContentDatabase.h"
#include "replay/RunVerifier.h"
#include "server/DailyNetwork.h"
#include "server/GameRules.h"
#include "server/NicknamePolicy.h"
#include "server/PlayerToken.h"
#include "server/Store.h"
#include "support/RulesPlayer.h"

// Looks for one secret whose network of the day can be won in 30 to 60 taps, then gives that same
// win to an in-process check and to a spawned server. A Day carries the secret and the run through
// both phases; the server reads the secret from a file, so both sides work from the same network.
// Results pass through Figure, which raises the shared flag missed, and steps that cannot go on
// raise it themselves. The flag becomes the exit status after both phases. The date is read again
// for verification, so the search and the check belong within one UTC day.
extern char** environ;

namespace {

using namespace hb;
namespace fs = std::filesystem;

constexpr double kVerifyGoalMs = 5.0;
constexpr int kPosts = 1000;
constexpr int kVerifications = 200;

// Written from the main thread alone: the posting threads count in atomics, and Load turns the
// totals into figures after joining them. It is not reset, so one missed goal decides the exit
// status.
bool missed = false;

// The caller works out met, because the goals differ in kind (below 5 ms, exactly 1000, exactly
// 0); goal is just the text printed beside the value.
void Figure(const char* what, double value, const char* unit, const char* goal, bool met) {
    std::printf("%-52s %10.3f %-4s goal %-10s %s\n", what, value, unit, goal, met ? "ok" : "MISSED");
    if (!met) missed = true;
}

// CPU time of the calling thread, so waiting and preemption are left out, as is work done on
// another thread. The difference between two calls on one thread is what counts; 2 s and 500,000
// ns read as 2000.5.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // A guess at the growth, not a limit: 200 bytes reserve 300, and a text with more escapes
    // simply reallocates.
    out.reserve(text.size() * 3 / 2);
    // Bytes are read as unsigned because std::isalnum is undefined for negative values and c >> 4
    // must stay within 0 to 15. A newline, byte 10, gives the digits 0 and 10 and so becomes %0A;
    // an ampersand becomes %26 and cannot end the form field.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// The run was won on the board this secret gives, so the parts travel together. The unique_ptr
// makes a Day movable but not copyable, which is why both phases take it by reference.
struct Day {
    std::string secret;
    std::unique_ptr<DailyNetwork> daily;
    RunRecord run;
};

/// A secret whose network today has a win of 30-60 taps on the rules, and that win.
std::optional<Day> TypicalDay(const std::shared_ptr<const VerifierContent>& content) {
    const std::string today = DailyNetwork::UtcDate(static_cast<std::int64_t>(std::time(nullptr)));
    for (int n = 0; n < 400; ++n) {
        Day day;
        // The texts are fixed, so the candidates come in the same order each time; which of them
        // is accepted depends on the date and the content.
        day.secret = "the benchmark's network of the day #" + std::to_string(n);
        std::string error;
        day.daily = DailyNetwork::Create(day.secret, content, error);
        const DailyBoard board = day.daily->BoardFor(today);
        RunRecord base;
        base.content = board.content;
        base.level = board.level;
        base.seed = board.seed;
        for (const AbilitySO* a : content->Database().Abilities().allAbilities)
            base.owned.push_back({a->id, 1});
        // Reads base, so the board's fields and the owned abilities have to be filled in before
        // this call.
        base.virus = VirusFromUpgrades(content->Database(), base, error);
        std::optional<RunRecord> won =
            WinOnRules(base, *content, {.attempts = 100, .minTaps = 30, .maxTaps = 60, .seed = 7});
        if (!won) continue;
        day.run = *won;
        return day;
    }
    return std::nullopt;
}

// Checks one run 200 times on this thread. The first check that is not won ends the phase without
// figures, since the time of a refused run says nothing about the goal.
void Verification(const Day& day) {
    const std::string today = DailyNetwork::UtcDate(static_cast<std::int64_t>(std::time(nullptr)));
    std::vector<double> ms;
    for (int i = 0; i < kVerifications; ++i) {
        const double start = ThreadCpuMs();
        const DailyCheck check = day.daily->Check(day.run, today);
        ms.push_back(ThreadCpuMs() - start);
        if (!check.won) {
            std::printf("the run does not verify: %s\n", check.reason.c_str());
            missed = true;
            return;
        }
    }
    std::sort(ms.begin(), ms.end());
    std::printf("a daily run of level %d, %d taps, %zu inputs\n", day.run.level, day.run.outcome.taps,
                day.run.inputs.size());
    // Of 200 sorted samples the median is index 100, and the 99th percentile is index 200 * 99 /
    // 100 = 198, the second largest, so a single outlier does not decide it.
    Figure("verification, one core, median", ms[ms.size() / 2], "ms", "< 5 ms",
           ms[ms.size() / 2] < kVerifyGoalMs);
    Figure("verification, one core, 99th percentile", ms[ms.size() * 99 / 100], "ms", "< 5 ms",
           ms[ms.size() * 99 / 100] < kVerifyGoalMs);
}

struct Account {
    int id = 0;
    // Kept in plain form because the Bearer header needs it, while InsertPlayer is given its
    // SHA-256.
    std::string token;
};

/// kPosts players registered the way the server registers them, straight into the database.
std::vector<Account> Seed(const std::string& url, std::string& error) {
    std::vector<Account> made;
    auto store = OpenStore(url, {}, error);
    if (!store) return made;
    StoreResult result = store->Run(TxMode::Write, [&](StoreSession& s) {
        // Starting empty keeps the list right if the store runs the body more than once; otherwise
        // players of an abandoned attempt would stay in it.
        made.clear();
        for (int i = 0; i < kPosts; ++i) {
            auto nickname = NicknamePolicy::Check("daily_" + std::to_string(i));
            auto token = PlayerToken::Generate();
            if (!nickname || !token) throw std::runtime_error("cannot make player " + std::to_string(i));
            auto id = s.InsertPlayer({nickname->display, nickname->key, PlayerToken::Sha256Hex(*token),
                                      GameRules::kStartingCurrency, 0});
            if (!id) throw std::runtime_error("the player exists already");
            made.push_back({*id, *token});
        }
        return TxEnd::Commit;
    });
    if (!result.Ok()) error = result.message;
    return made;
}

// The order matters: players are seeded before the server starts, all posts are released together,
// and the server has exited before the rows are counted.
void Load(const Day& day, const std::string& program, const std::string& contentDir) {
    const fs::path work = fs::temp_directory_path() / ("hb-daily-bench." + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string db = "sqlite:" + (work / "daily.db").string();
    std::string error;
    const std::vector<Account> accounts = Seed(db, error);
    if (accounts.size() != kPosts) {
        std::printf("cannot seed the players: %s\n", error.c_str());
        missed = true;
        return;
    }
    std::ofstream(work / "secret") << day.secret << "\n";
    const std::string portFile = (work / "port").string();
    // Port 0 lets the system pick a free port, which comes back through the port file. The
    // per-address option matters here because every post comes from 127.0.0.1.
    std::vector<std::string> args = {program,
                                     "--port",
                                     "0",
                                     "--port-file",
                                     portFile,
                                     "--db",
                                     db,
                                     "--content",
                                     contentDir,
                                     "--daily-secret-file",
                                     (work / "secret").string(),
                                     "--rate-limit",
                                     "0",
                                     "--max-connections-per-address",
                                     "0",
                                     "--log-level",
                                     "error"};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until posix_spawn
    // returns. The null pointer after them ends the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::printf("cannot start %s\n", program.c_str());
        missed = true;
        return;
    }
    int port = 0;
    // Polls for up to 200 * 50 ms = 10 s. Port stays 0 while the file is absent or empty, and a 0
    // after the loop means the server did not start.
    for (int i = 0; i < 200 && port == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(portFile);
        in >> port;
    }
    if (port == 0) {
        std::printf("the server did not start\n");
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        missed = true;
        return;
    }

    const std::string record = UrlEncode(RunRecordToText(day.run));
    std::atomic<int> ranked{0};
    std::atomic<int> failed{0};
    // The extra arrival is the main thread's: the 1001st party. No client posts until all are
    // built, and the clock is read right after the release.
    std::latch ready(kPosts + 1);
    std::vector<std::thread> posters;
    posters.reserve(kPosts);
    for (const Account& account : accounts) {
        posters.emplace_back([&, account] {
            httplib::Client client("127.0.0.1", port);
            client.set_connection_timeout(30);
            client.set_read_timeout(60);
            const httplib::Headers headers = {{"Authorization", "Bearer " + account.token}};
            const std::string body = "id=" + std::to_string(account.id) + "&record=" + record;
            ready.arrive_and_wait();
            auto reply = client.Post("/daily", headers, body, "application/x-www-form-urlencoded");
            // Status 200 is not enough, the body must carry the ranked verdict. A broken
            // connection or timeout gives an empty reply and counts as failed, so the two counters
            // add up to kPosts.
            if (reply && reply->status == 200 &&
                reply->body.find("\"verdict\":\"ranked\"") != std::string::npos)
                ++ranked;
            else
                ++failed;
        });
    }
    ready.arrive_and_wait();
    const auto start = std::chrono::steady_clock::now();
    for (std::thread& t : posters) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);

    // Stays -1 when the file cannot be opened or queried, which then shows as a missed goal
    // instead of as zero rows.
    int stored = -1;
    sqlite3* file = nullptr;
    if (sqlite3_open_v2(db.substr(7).c_str(), &file, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(file, "SELECT count(*) FROM daily_runs WHERE ranked = 1", -1, &s, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            stored = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(file);
    fs::remove_all(work);

    std::printf("%d concurrent posts of the day's run in %.2f s (%.0f verified posts a second)\n", kPosts,
                seconds, kPosts / seconds);
    // Replies and rows are counted separately: 1000 ranked replies with 999 rows would mean a lost
    // run, and 1001 rows a run ranked twice.
    Figure("posts answered ranked", ranked.load(), "", "1000", ranked.load() == kPosts);
    Figure("posts failed or refused", failed.load(), "", "0", failed.load() == 0);
    Figure("ranked runs in the database", stored, "", "1000", stored == kPosts);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_server_daily SERVER_PROGRAM CONTENT_DIR\n");
        return 2;
    }
    // The load's connections: this process's and the server's (which inherits the limit).
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    std::string error;
    auto content = VerifierContent::Load(argv[2], error);
    if (!content) {
        std::fprintf(stderr, "bench_server_daily: %s\n", error.c_str());
        return 2;
    }
    const std::optional<Day> day = TypicalDay(content);
    if (!day) {
        std::fprintf(stderr, "bench_server_daily: no network of the day with a win of 30-60 taps\n");
        return 1;
    }
    std::printf("== the network of the day\n");
    Verification(*day);
    Load(*day, argv[1], argv[2]);
    return missed ? 1 : 0;
}
