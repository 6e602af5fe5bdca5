#pragma once
// Requests per second per client address, as a token bucket: an address may spend up to
// two seconds' worth at once, then the allowance refills at the set rate. Kept in this
// process's memory only: behind a load balancer each server process limits on its own.

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hb {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// `perSecond` 0 lets everything through.
    explicit RateLimiter(int perSecond);

    bool Enabled() const { return rate_ > 0; }
    /// True when `address` may make one more request at `now`. Calls may come from many
    /// threads with their times out of order; the bucket's clock only moves forward.
    bool Allow(std::string_view address, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
        Clock::time_point lastSweep;
    };
    static constexpr size_t kShards = 16;
    static constexpr size_t kSweepAbove = 4096;

    double rate_;
    double burst_;
    std::array<Shard, kShards> shards_;
};

}  // namespace hb
