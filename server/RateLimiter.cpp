#include "server/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace hb {

RateLimiter::RateLimiter(int perSecond) : rate_(perSecond > 0 ? perSecond : 0), burst_(2.0 * rate_) {}

bool RateLimiter::Allow(std::string_view address, Clock::time_point now) {
    if (rate_ <= 0) return true;
    Shard& shard = shards_[std::hash<std::string_view>{}(address) % kShards];
    std::lock_guard lock(shard.mutex);

    // Forget addresses whose bucket has refilled: they are back to a fresh start anyway.
    if (shard.buckets.size() > kSweepAbove && now - shard.lastSweep > std::chrono::seconds(1)) {
        const auto full = std::chrono::duration<double>(burst_ / rate_);
        std::erase_if(shard.buckets, [&](const auto& entry) { return now - entry.second.last >= full; });
        shard.lastSweep = now;
    }

    auto [it, fresh] = shard.buckets.try_emplace(std::string(address));
    Bucket& b = it->second;
    if (fresh) {
        b.tokens = burst_;
        b.last = now;
    } else if (now > b.last) {
        // Requests are stamped on many threads and reach the bucket in any order: a stamp
        // older than the bucket's clock refills nothing and leaves the clock where it is, so
        // no stretch of time is ever counted twice.
        double elapsed = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(burst_, b.tokens + elapsed * rate_);
        b.last = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace hb
