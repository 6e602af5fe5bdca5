// The server under the attacks that used to take it down: slow clients, crowds of idle
// keep-alive connections, floods of headers, bodies it must not wait for, and a shutdown in
// the middle of all that. Loopback only; each test is bounded in connections and in time,
// and asserts generously (the figures it measures are printed, not held to a benchmark).

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ServerTestFixture.h"

namespace hb::test {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const std::string kHealthRequest = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";

/// Resident memory of a process, in KiB.
long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

/// How many descriptors this test process may still open, leaving some to spare.
int SocketsWeMayOpen(int wanted) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
    return std::min<int>(wanted, static_cast<int>(limit.rlim_cur) - 128);
}

class ServerAttack : public ::testing::Test {
protected:
    void Start(ServerConfig config = {}) {
        config.db = db_.Url();
        server_ = std::make_unique<ServerProcess>(config);
        ASSERT_TRUE(server_->Started()) << server_->Log();
    }
    /// Like the CI machine: two threads serve everything.
    static ServerConfig TwoThreads(std::vector<std::string> extra = {}) {
        ServerConfig config;
        config.threads = 2;
        config.extraArgs = std::move(extra);
        return config;
    }
    /// Milliseconds a fresh client waits for /health.
    double HealthMilliseconds() const {
        httplib::Client c("127.0.0.1", server_->Port());
        c.set_connection_timeout(5, 0);
        c.set_read_timeout(5, 0);
        auto start = Clock::now();
        auto r = c.Get("/health");
        double ms = MillisecondsSince(start);
        return r && r->status == 200 ? ms : 1e9;
    }

    TestDatabase db_{Backend::Sqlite};
    std::unique_ptr<ServerProcess> server_;
};

TEST_F(ServerAttack, TwoHundredSlowClientsLeaveHealthChecksFast) {
    Start(TwoThreads());
    std::vector<RawConnection> slow;
    for (int i = 0; i < 200; ++i) {
        slow.emplace_back(server_->Port());
        ASSERT_TRUE(slow.back().Open());
        ASSERT_TRUE(slow.back().Send("GET /health HTTP/1.1\r\nHost: x\r\n"));
    }
    // They keep dribbling a header a byte at a time while a normal client asks.
    std::atomic<bool> dribble{true};
    std::thread dribbler([&] {
        while (dribble) {
            for (auto& c : slow) c.Send("X");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    std::vector<double> times;
    for (int i = 0; i < 15; ++i) times.push_back(HealthMilliseconds());
    dribble = false;
    dribbler.join();
    std::sort(times.begin(), times.end());
    std::printf("/health beside 200 slow clients: median %.2f ms, worst %.2f ms\n", times[times.size() / 2],
                times.back());
    EXPECT_LT(times[times.size() / 2], 100.0);
    EXPECT_LT(times.back(), 1000.0) << "every probe answered, none waited on a slow client";
}

TEST_F(ServerAttack, AThousandIdleKeepAliveConnectionsLeaveRoomForAPlayer) {
    Start(TwoThreads());
    const int count = SocketsWeMayOpen(1000);
    std::printf("idle keep-alive connections: %d\n", count);
    std::vector<RawConnection> idle;
    idle.reserve(static_cast<size_t>(count));
    // From eight addresses, each well within its own share of the places.
    const std::string sources[] = {"127.0.1.1", "127.0.1.2", "127.0.1.3", "127.0.1.4",
                                   "127.0.1.5", "127.0.1.6", "127.0.1.7", "127.0.1.8"};
    for (int i = 0; i < count; ++i) {
        idle.emplace_back(server_->Port(), sources[i % 8].c_str());
        ASSERT_TRUE(idle.back().Open()) << i;
    }
    int answered = 0;
    for (auto& c : idle) {
        if (!c.Send(kHealthRequest)) continue;
        if (c.ReadReply().rfind("HTTP/1.1 200 OK", 0) == 0) ++answered;
    }
    EXPECT_GT(answered, count * 9 / 10) << "the crowd itself was served before it went quiet";

    auto start = Clock::now();
    GameClient player(server_->Port());
    Player p = player.Register("Latecomer");
    ASSERT_GT(p.id, 0);
    EXPECT_EQ(player.Vault(p.id), 100);
    double ms = MillisecondsSince(start);
    std::printf("a player beside %d idle connections: %.2f ms for two requests\n", count, ms);
    EXPECT_LT(ms, 2000.0);
}

TEST_F(ServerAttack, PastTheCapTheLongestIdleConnectionsAreClosedFirst) {
    Start(TwoThreads({"--max-connections", "20", "--max-connections-per-address", "0"}));
    auto served = [](RawConnection& c) {
        return c.Send(kHealthRequest) && c.ReadReply().rfind("HTTP/1.1 200 OK", 0) == 0;
    };
    auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
    std::vector<RawConnection> conns;
    for (int i = 0; i < 20; ++i) {
        conns.emplace_back(server_->Port());
        ASSERT_TRUE(served(conns.back())) << i;
    }
    settle();
    // The first five stay quiet; the other fifteen ask again, so the five wait longest.
    for (size_t i = 5; i < 20; ++i) ASSERT_TRUE(served(conns[i])) << i;
    settle();
    for (int i = 0; i < 5; ++i) {
        conns.emplace_back(server_->Port());
        ASSERT_TRUE(served(conns.back())) << "newcomer " << i;
    }
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(conns[i].ClosedWithin(std::chrono::seconds(2))) << i;
    for (size_t i = 5; i < conns.size(); ++i) EXPECT_TRUE(served(conns[i])) << i;
}

TEST_F(ServerAttack, SlowClientsFillingTheCapMakeRoomForAPlayer) {
    Start(TwoThreads({"--max-connections", "20", "--max-connections-per-address", "0"}));
    std::vector<RawConnection> slow;
    for (int i = 0; i < 20; ++i) {
        slow.emplace_back(server_->Port());
        ASSERT_TRUE(slow.back().Send("GET /health HTTP/1.1\r\nHost: x\r\n"));
        if (i == 9) std::this_thread::sleep_for(std::chrono::milliseconds(50));  // ten older, ten newer
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Nobody is idle: a request that has been arriving longest gives up its place.
    EXPECT_LT(HealthMilliseconds(), 1000.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int olderCut = 0, newerCut = 0;
    for (int i = 0; i < 20; ++i)
        (i < 10 ? olderCut : newerCut) += slow[static_cast<size_t>(i)].Readable(std::chrono::milliseconds(0));
    EXPECT_EQ(olderCut, 1);
    EXPECT_EQ(newerCut, 0);
}

TEST_F(ServerAttack, DeadlinesCoverTheWholeRequestAndTheIdleWait) {
    Start(TwoThreads({"--request-timeout", "1", "--idle-timeout", "1"}));
    RawConnection loris(server_->Port()), quiet(server_->Port());
    ASSERT_TRUE(quiet.Send(kHealthRequest));
    ASSERT_FALSE(quiet.ReadReply().empty());
    auto start = Clock::now();
    // A byte every 100 ms keeps each read short, but the request as a whole runs out.
    bool cut = false;
    loris.Send("GET /health HTTP/1.1\r\n");
    while (!cut && MillisecondsSince(start) < 4000) {
        cut = !loris.Send("X") || loris.Readable(std::chrono::milliseconds(100));
    }
    double lorisMs = MillisecondsSince(start);
    EXPECT_TRUE(cut);
    EXPECT_LT(lorisMs, 3000.0) << "cut at the request deadline, not kept alive by dribbling";
    EXPECT_TRUE(quiet.ClosedWithin(std::chrono::milliseconds(3000))) << "an idle keep-alive connection ends";
    std::printf("dribbling request cut after %.0f ms\n", lorisMs);
}

TEST_F(ServerAttack, HeaderFloodsAreRefusedWithMemoryBounded) {
    Start(TwoThreads());
    const long before = ResidentKiB(server_->Pid());
    struct Flood {
        const char* what;
        std::string line;
        size_t lines;
    };
    for (const Flood& f : {Flood{"huge headers", "X-Flood: " + std::string(1000, 'a') + "\r\n", 64u << 10},
                           Flood{"many tiny headers", "a: b\r\n", 500}}) {
        // Four at once, as the flood that used to exhaust the server's memory did.
        std::vector<std::thread> floods;
        std::atomic<int> refused{0};
        for (int t = 0; t < 4; ++t) {
            floods.emplace_back([&] {
                RawConnection c(server_->Port());
                c.Send("GET /health HTTP/1.1\r\nHost: x\r\n");
                std::string chunk;
                for (int i = 0; i < 64; ++i) chunk += f.line;
                for (size_t sent = 0; sent < f.lines && !c.Readable(std::chrono::milliseconds(0));) {
                    size_t n = std::min<size_t>(64, f.lines - sent);
                    if (!c.Send(std::string_view(chunk).substr(0, n * f.line.size()))) break;
                    sent += n;
                }
                c.Send("\r\n");
                if (c.ReadReply().rfind("HTTP/1.1 431 ", 0) == 0) ++refused;
            });
        }
        for (auto& t : floods) t.join();
        EXPECT_EQ(refused.load(), 4) << f.what;
    }
    const long after = ResidentKiB(server_->Pid());
    std::printf("server memory: %ld KiB before the floods, %ld KiB after\n", before, after);
    EXPECT_LT(after - before, 64 * 1024) << "a flood costs the server almost nothing";
    EXPECT_LT(HealthMilliseconds(), 1000.0);
}

TEST_F(ServerAttack, BodiesThatCannotBeReadAreAnsweredAtOnce) {
    Start(TwoThreads());
    struct Case {
        const char* what;
        std::string head;
        const char* status;
    };
    const std::string post =
        "POST /sendHackerNickname HTTP/1.1\r\nHost: x\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n";
    for (const Case& k : {Case{"a gibibyte announced", post + "Content-Length: 1073741824\r\n\r\n", "413"},
                          Case{"1e20 bytes", post + "Content-Length: 100000000000000000000\r\n\r\n", "400"},
                          Case{"a negative length", post + "Content-Length: -1\r\n\r\n", "400"},
                          Case{"no length at all", post + "\r\n", "400"}}) {
        RawConnection c(server_->Port());
        auto start = Clock::now();
        ASSERT_TRUE(c.Send(k.head)) << k.what;
        std::string reply = c.ReadReply();
        double ms = MillisecondsSince(start);
        EXPECT_EQ(reply.substr(0, 12), std::string("HTTP/1.1 ") + k.status) << k.what << ": " << reply;
        EXPECT_LT(ms, 1000.0) << k.what << ": answered without waiting for a body";
    }
    EXPECT_EQ(db_.Query("SELECT count(*) FROM players"), "0");
}

TEST_F(ServerAttack, SigtermDuringFiftyPartialRequestsEndsWithinThreeSeconds) {
    Start(TwoThreads());
    std::vector<RawConnection> partial;
    for (int i = 0; i < 50; ++i) {
        partial.emplace_back(server_->Port());
        ASSERT_TRUE(partial.back().Send("POST /npcHacked HTTP/1.1\r\nHost: x\r\nContent-Le"));
    }
    // Let the server see them all before it is told to stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto start = Clock::now();
    int status = server_->Stop();
    double ms = MillisecondsSince(start);
    std::printf("stopped beside 50 partial requests in %.0f ms\n", ms);
    EXPECT_EQ(status, 0);
    EXPECT_LT(ms, 3000.0);
}

}  // namespace
}  // namespace hb::test
