// The getUser reply cache: a write to a player takes its reply out, a read that overlapped
// a write is never kept, and with a bound on age an entry is served no longer than that.

#include <gtest/gtest.h>

#include <thread>

#include "server/PlayerReplyCache.h"

namespace hb {
namespace {

TEST(PlayerReplyCache, AWriteTakesThePlayersReplyOut) {
    PlayerReplyCache cache;
    std::string body;
    EXPECT_FALSE(cache.Find(7, body));
    cache.Fill(cache.Begin(7), "seven");
    cache.Fill(cache.Begin(71), "seventy-one");  // the same shard
    ASSERT_TRUE(cache.Find(7, body));
    EXPECT_EQ(body, "seven");
    cache.PlayerWritten(7);
    EXPECT_FALSE(cache.Find(7, body));
    ASSERT_TRUE(cache.Find(71, body)) << "another player's reply stays";
    EXPECT_EQ(body, "seventy-one");
}

TEST(PlayerReplyCache, AReadThatOverlappedAWriteIsNotKept) {
    // The read saw the row before the write committed; kept, it would be served forever.
    struct Case {
        const char* what;
        int written;
    };
    for (const Case& k : {Case{"the same player", 5}, Case{"a player of the same shard", 5 + 64}}) {
        PlayerReplyCache cache;
        auto ticket = cache.Begin(5);
        cache.PlayerWritten(k.written);
        cache.Fill(ticket, "before the write");
        std::string body;
        EXPECT_FALSE(cache.Find(5, body)) << k.what;
    }
    PlayerReplyCache cache;
    auto ticket = cache.Begin(5);
    cache.PlayerWritten(6);  // another shard: no reason to drop the fill
    cache.Fill(ticket, "fresh");
    std::string body;
    EXPECT_TRUE(cache.Find(5, body));
}

TEST(PlayerReplyCache, ABoundOnAgeEndsAnEntry) {
    PlayerReplyCache cache(std::chrono::milliseconds(30));
    cache.Fill(cache.Begin(1), "one");
    std::string body;
    EXPECT_TRUE(cache.Find(1, body));
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_FALSE(cache.Find(1, body));
}

}  // namespace
}  // namespace hb
