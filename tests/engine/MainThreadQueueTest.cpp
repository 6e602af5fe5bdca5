// MainThreadQueue: posts from any thread, delivered in order at the next pump.

#include <gtest/gtest.h>

#include <thread>

#include "engine/MainThreadQueue.h"

namespace hb {
namespace {

TEST(MainThreadQueueTest, WorkFromManyThreadsArrivesWholeAndInEachThreadsOrder) {
    MainThreadQueue queue;
    constexpr int kThreads = 8, kEach = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // The posted work runs in Pump on the test's own thread, so seen needs no lock; t and
            // i are copied because the loops move on before the work runs.
            for (int i = 0; i < kEach; ++i) queue.Post([&seen, t, i] { seen[t].push_back(i); });
        });
    // All posting must be over before the count is read: 8 threads with 2000 posts make 16000.
    for (auto& th : threads) th.join();
    EXPECT_EQ(queue.PendingCount(), size_t{kThreads} * kEach);
    queue.Pump();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t{kEach});
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end()));
    }
}

TEST(MainThreadQueueTest, WorkPostedDuringAPumpWaitsForTheNext) {
    MainThreadQueue queue;
    std::vector<std::string> log;
    queue.Post([&] {
        log.push_back("first");
        queue.Post([&] { log.push_back("posted by first"); });
    });
    // The throwing item sits between two good ones: Pump must neither let the exception out nor
    // drop "second".
    queue.Post([&] { throw std::runtime_error("bad completion"); });
    queue.Post([&] { log.push_back("second"); });
    queue.Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    queue.Pump();
    EXPECT_EQ(log.back(), "posted by first");
}

}  // namespace
}  // namespace hb
