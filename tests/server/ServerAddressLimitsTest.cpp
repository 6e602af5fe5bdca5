// What one client address may take, however it spreads itself: the rate limit holds per
// address across every thread and connection (also when requests are held back after their
// first byte), and one address cannot hold every open connection. Other loopback addresses
// (127.0.0.2, 127.0.0.3) stand for other clients. Bounded to a few seconds each.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ServerTestFixture.h"

namespace hb::test {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kAbilities = "GET /getAllAbilities HTTP/1.1\r\nHost: x\r\n\r\n";
const std::string kHealth = "GET /health HTTP/1.1\r\nHost: x\r\n\r\n";

class ServerAddressLimits : public ::testing::Test {
protected:
    void Start(ServerConfig config) {
        config.db = db_.Url();
        server_ = std::make_unique<ServerProcess>(config);
        ASSERT_TRUE(server_->Started()) << server_->Log();
    }

    struct Count {
        std::atomic<int> ok{0}, limited{0};
    };

    /// `clients` connections from `source`, each asking for the catalogue over and over
    /// until `seconds` have passed; `hold` (ms) is how long each request is held back after
    /// its first byte (0: sent whole). Returns the seconds the flood ran.
    double Flood(const char* source, int clients, double seconds, int hold, Count& count) const {
        const auto start = Clock::now();
        const auto end =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        std::vector<std::thread> threads;
        for (int t = 0; t < clients; ++t) {
            threads.emplace_back([&, t] {
                std::mt19937 random(static_cast<unsigned>(t) * 7919u + 1);
                auto c = std::make_unique<RawConnection>(server_->Port(), source);
                while (Clock::now() < end) {
                    bool sent =
                        hold > 0 ? c->Send(std::string_view(kAbilities).substr(0, 1)) : c->Send(kAbilities);
                    if (sent && hold > 0) {
                        std::this_thread::sleep_for(
                            std::chrono::milliseconds(random() % static_cast<unsigned>(hold)));
                        sent = c->Send(std::string_view(kAbilities).substr(1));
                    }
                    std::string reply = sent ? c->ReadReply() : std::string();
                    if (reply.rfind("HTTP/1.1 200 ", 0) == 0) ++count.ok;
                    if (reply.rfind("HTTP/1.1 429 ", 0) == 0) ++count.limited;
                    if (reply.empty()) c = std::make_unique<RawConnection>(server_->Port(), source);
                }
            });
        }
        for (auto& t : threads) t.join();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    TestDatabase db_{Backend::Sqlite};
    std::unique_ptr<ServerProcess> server_;
};

constexpr int kRate = 50;  // bursts of 100

/// The most a bucket of kRate may let through in `seconds`: its burst and its refill.
int MostAllowed(double seconds) {
    return 2 * kRate + static_cast<int>(kRate * seconds) + 2;
}

TEST_F(ServerAddressLimits, RequestsHeldBackAfterTheirFirstByteGainNothing) {
    ServerConfig config;
    config.threads = 4;
    config.rateLimit = kRate;
    Start(config);
    Count count;
    // A hundred connections from one address, each holding its request 0-300 ms after the
    // first byte: stamped early and answered late, they once wound the bucket's clock back.
    double seconds = Flood("127.0.0.2", 100, 3.0, 300, count);
    std::printf("held-back requests: %d answered, %d limited in %.1f s\n", count.ok.load(),
                count.limited.load(), seconds);
    EXPECT_GE(count.ok.load(), 2 * kRate) << "the burst is served";
    EXPECT_LE(count.ok.load(), MostAllowed(seconds));
    EXPECT_GT(count.limited.load(), 0);
}

TEST_F(ServerAddressLimits, FourThreadsAndSixtyFourConnectionsShareOneAllowance) {
    ServerConfig config;
    config.threads = 4;
    config.rateLimit = kRate;
    Start(config);
    Count count;
    double seconds = Flood("127.0.0.3", 64, 2.0, 0, count);
    std::printf("64 connections on 4 threads: %d answered, %d limited in %.1f s\n", count.ok.load(),
                count.limited.load(), seconds);
    EXPECT_GE(count.ok.load(), 2 * kRate);
    EXPECT_LE(count.ok.load(), MostAllowed(seconds));
    RawConnection other(server_->Port());
    ASSERT_TRUE(other.Send(kAbilities));
    EXPECT_EQ(other.ReadReply().substr(0, 13), "HTTP/1.1 200 ") << "another address has its own allowance";
}

TEST_F(ServerAddressLimits, OneAddressCannotHoldEveryConnection) {
    ServerConfig config;
    config.threads = 2;
    // One address may hold a quarter by default. Quiet: logging the hogs' thousands of
    // requests would only slow the moment they all stall.
    config.extraArgs = {"--max-connections", "100", "--log-level", "warn"};
    Start(config);
    // 120 connections that pipeline requests and never read the replies: every one of them
    // is busy writing, and a busy connection cannot be closed to make room.
    std::string pipeline;
    for (int i = 0; i < 3000; ++i) pipeline += "GET /leaderboard.js HTTP/1.1\r\nHost: x\r\n\r\n";
    std::vector<RawConnection> hogs;
    for (int i = 0; i < 120; ++i) {
        hogs.emplace_back(server_->Port(), "127.0.0.2", 4096);
        hogs.back().SendSome(pipeline);
    }
    // Time for every hog to fill its socket and stall in a write (under a second here).
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int answered = 0;
    for (int i = 0; i < 8; ++i) {
        RawConnection probe(server_->Port());
        if (probe.Send(kHealth) &&
            probe.ReadReply(std::chrono::milliseconds(1000)).rfind("HTTP/1.1 200 ", 0) == 0)
            ++answered;
    }
    EXPECT_EQ(answered, 8) << "another address still gets in";
}

}  // namespace
}  // namespace hb::test
