#pragma once
// Request counters for /metrics, in Prometheus' text format: requests by route and HTTP
// status, and a latency histogram per route. Lock-free; one process's own counts (each
// server process of a deployment is scraped on its own).

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace hb {

enum class Route : std::uint8_t {
    GetUser,
    GetRandomUser,
    TopTen,
    GetAllAbilities,
    SendHackerNickname,
    HideoutHacked,
    NpcHacked,
    PurchaseAbility,
    Health,
    Metrics,
    Page,
    Other,
    Count
};

/// The route's label: the game's path name ("getUser", ...) or "health", "metrics", "page", "other".
std::string_view RouteName(Route route);
/// The route a request path belongs to ("/getUser/17" is GetUser).
Route RouteOfPath(std::string_view path);

class Metrics {
public:
    /// Upper bounds of the latency buckets, in seconds (the last bucket is +Inf).
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

    void Record(Route route, int httpStatus, double seconds);
    /// The whole exposition text.
    std::string Render() const;

private:
    static constexpr int kMinStatus = 100;
    static constexpr int kMaxStatus = 599;
    struct PerRoute {
        std::array<std::atomic<std::uint64_t>, kMaxStatus - kMinStatus + 1> byStatus{};
        std::array<std::atomic<std::uint64_t>, kBuckets.size() + 1> buckets{};
        std::atomic<std::uint64_t> count{0};
        std::atomic<std::uint64_t> sumNanos{0};
    };
    std::array<PerRoute, static_cast<size_t>(Route::Count)> routes_{};
};

}  // namespace hb
