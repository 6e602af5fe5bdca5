#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "server/AbilityCatalogue.h"
#include "server/PlayerToken.h"
#include "server/RateLimiter.h"

namespace hb {
namespace {

TEST(PlayerToken, Sha256MatchesKnownDigests) {
    EXPECT_EQ(PlayerToken::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(PlayerToken::Sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(PlayerToken, TokensAreFreshSecretsThatOnlyMatchTheirOwnHash) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        auto t = PlayerToken::Generate();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->size(), 64u);
        EXPECT_TRUE(seen.insert(*t).second);
    }
    std::string token = *seen.begin();
    std::string hash = PlayerToken::Sha256Hex(token);
    EXPECT_NE(hash, token);
    EXPECT_TRUE(PlayerToken::Matches(token, hash));
    EXPECT_FALSE(PlayerToken::Matches(*std::next(seen.begin()), hash));
    EXPECT_FALSE(PlayerToken::Matches("", PlayerToken::Sha256Hex("")));
    EXPECT_FALSE(PlayerToken::Matches(hash, hash));  // the stored hash is no token
}

TEST(PlayerToken, ReadsBearerHeadersOnly) {
    EXPECT_EQ(PlayerToken::FromAuthorizationHeader("Bearer abc123"), "abc123");
    EXPECT_EQ(PlayerToken::FromAuthorizationHeader("bearer   abc123 "), "abc123");
    EXPECT_EQ(PlayerToken::FromAuthorizationHeader("Basic abc123"), "");
    EXPECT_EQ(PlayerToken::FromAuthorizationHeader("Bearer"), "");
    EXPECT_EQ(PlayerToken::FromAuthorizationHeader("Bearerabc"), "");
}

TEST(RateLimiter, AllowsABurstThenTheSteadyRatePerAddress) {
    RateLimiter limiter(10);  // bursts of 20
    auto t0 = RateLimiter::Clock::now();
    int allowed = 0;
    for (int i = 0; i < 50; ++i) allowed += limiter.Allow("10.0.0.1", t0) ? 1 : 0;
    EXPECT_EQ(allowed, 20);
    EXPECT_TRUE(limiter.Allow("10.0.0.2", t0)) << "another address has its own allowance";
    EXPECT_FALSE(limiter.Allow("10.0.0.1", t0 + std::chrono::milliseconds(50)));
    EXPECT_TRUE(limiter.Allow("10.0.0.1", t0 + std::chrono::milliseconds(150)));  // 1.5 tokens back
    allowed = 0;
    for (int i = 0; i < 50; ++i) allowed += limiter.Allow("10.0.0.1", t0 + std::chrono::seconds(10)) ? 1 : 0;
    EXPECT_EQ(allowed, 20) << "refills to the burst, never above";

    RateLimiter off(0);
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(off.Allow("10.0.0.1", t0));
}

TEST(RateLimiter, TimesOutOfOrderNeverRefillTwice) {
    // Requests stamped on several threads reach the bucket out of order; an older stamp must
    // not wind the bucket's clock back, or the next one is paid the same stretch again.
    RateLimiter limiter(10);  // bursts of 20
    auto t0 = RateLimiter::Clock::now();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(limiter.Allow("10.0.0.1", t0));
    const auto later = t0 + std::chrono::seconds(1);  // 10 tokens back
    int allowed = 0;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 12; ++i) allowed += limiter.Allow("10.0.0.1", later) ? 1 : 0;
        allowed += limiter.Allow("10.0.0.1", t0) ? 1 : 0;  // a request stamped a second earlier
    }
    EXPECT_EQ(allowed, 10) << "one second's refill, however the stamps interleave";
}

TEST(AbilityCatalogue, RefusesRecordsThePricesCannotRestOn) {
    std::string error;
    const char* bad[] = {
        R"({"allAbilities": [{"id": 1, "currencyCost": 100}, {"id": 1, "currencyCost": 50}]})",  // repeated
                                                                                                 // id
        R"({"allAbilities": [{"id": 1}]})",                                                      // no price
        R"({"allAbilities": [{"id": 1, "currencyCost": 0}]})",                                   // free
        R"({"allAbilities": [{"id": -2, "currencyCost": 10}]})",
        R"({"allAbilities": [{"id": 1, "currencyCost": 1.5}]})",
        R"({"abilities": []})",
        "not json",
    };
    for (const char* text : bad) {
        error.clear();
        EXPECT_FALSE(AbilityCatalogue::FromJson(text, "test", error)) << text;
        EXPECT_FALSE(error.empty());
    }
    auto ok = AbilityCatalogue::FromJson(
        R"({"allAbilities": [{"id": 3, "currencyCost": 120, "sizeBonus": 2, "abilitiesToUnlock": [4]}]})",
        "t", error);
    ASSERT_TRUE(ok) << error;
    ASSERT_NE(ok->Find(3), nullptr);
    EXPECT_EQ(ok->Find(3)->sizeBonus, 2);
    EXPECT_EQ(ok->Find(4), nullptr);
}

TEST(AbilityCatalogue, LoadsTheGamesOwnContent) {
    std::string error;
    auto catalogue = AbilityCatalogue::Load(std::string(HB_SOURCE_DIR) + "/content", error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_FALSE(catalogue->All().empty());
}

}  // namespace
}  // namespace hb
