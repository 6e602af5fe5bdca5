/*
 * Sorts request paths into a fixed set of routes and keeps, per route, counts by status code and a
 * latency histogram. Record adds to atomic counters without a lock, and Render turns them into the
 * exposition text. Latency buckets are stored separately and summed only while rendering, so
 * recording a request touches a single bucket. Render loads the counters one after another, so
 * requests recorded meanwhile can leave its figures slightly out of step with each other.
 */
#include "server/Metrics.h"

#include <cstdio>

namespace hb {

namespace {

// Must follow the order of Route's enumerators, since RouteName and Render index it by the enum's
// value. The assertion below catches a missing name but not two swapped ones. Render passes data()
// to %s, which works because these views cover whole string literals and so end in a NUL.
constexpr std::string_view kRouteNames[] = {
    "getUser",       "getRandomUser", "topten",          "getAllAbilities", "sendHackerNickname",
    "hideoutHacked", "npcHacked",     "purchaseAbility", "health",          "metrics",
    "page",          "other"};
static_assert(std::size(kRouteNames) == static_cast<size_t>(Route::Count));

// Compares the text after the leading slash, which RouteOfPath has already checked. For "getUser",
// both "/getUser" and "/getUser/17" match, while "/getUsers" does not because path[8] is no slash.
bool Prefixed(std::string_view path, std::string_view name) {
    return path.size() > name.size() && path.substr(1, name.size()) == name &&
           (path.size() == name.size() + 1 || path[name.size() + 1] == '/');
}

}  // namespace

std::string_view RouteName(Route route) {
    return kRouteNames[static_cast<size_t>(route)];
}

Route RouteOfPath(std::string_view path) {
    if (path.empty() || path.front() != '/') return Route::Other;
    if (Prefixed(path, "getUser")) return Route::GetUser;
    if (Prefixed(path, "getRandomUser")) return Route::GetRandomUser;
    if (path == "/topten") return Route::TopTen;
    if (path == "/getAllAbilities") return Route::GetAllAbilities;
    if (path == "/sendHackerNickname") return Route::SendHackerNickname;
    if (path == "/hideoutHacked") return Route::HideoutHacked;
    if (path == "/npcHacked") return Route::NpcHacked;
    if (path == "/purchaseAbility") return Route::PurchaseAbility;
    if (path == "/health") return Route::Health;
    if (path == "/metrics") return Route::Metrics;
    if (path == "/" || path == "/index.html" || path == "/leaderboard.js" || path == "/leaderboard.css")
        return Route::Page;
    return Route::Other;
}

void Metrics::Record(Route route, int httpStatus, double seconds) {
    auto& r = routes_[static_cast<size_t>(route)];
    // A status outside 100 to 599 has no slot; such a request still counts in the latency figures.
    if (httpStatus >= kMinStatus && httpStatus <= kMaxStatus)
        r.byStatus[static_cast<size_t>(httpStatus - kMinStatus)].fetch_add(1, std::memory_order_relaxed);
    // Upper bounds are inclusive, as the le label requires: 0.003 s and exactly 0.005 s both stop
    // at index 3, and anything above 2.5 s ends at index 12, the +Inf bucket.
    size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    r.buckets[bucket].fetch_add(1, std::memory_order_relaxed);
    r.count.fetch_add(1, std::memory_order_relaxed);
    r.sumNanos.fetch_add(static_cast<std::uint64_t>(seconds * 1e9), std::memory_order_relaxed);
}

std::string Metrics::Render() const {
    std::string out;
    out.reserve(8192);
    char line[256];
    out += "# HELP hexbreach_requests_total HTTP requests answered, by route and status code.\n";
    out += "# TYPE hexbreach_requests_total counter\n";
    for (size_t i = 0; i < routes_.size(); ++i) {
        for (size_t s = 0; s < routes_[i].byStatus.size(); ++s) {
            auto n = routes_[i].byStatus[s].load(std::memory_order_relaxed);
            // Leaves out codes the route has not answered yet; otherwise each route would print
            // 500 lines.
            if (n == 0) continue;
            std::snprintf(line, sizeof line, "hexbreach_requests_total{route=\"%s\",code=\"%zu\"} %llu\n",
                          kRouteNames[i].data(), s + kMinStatus, static_cast<unsigned long long>(n));
            out += line;
        }
    }
    out +=
        "# HELP hexbreach_request_duration_seconds Time from the request's arrival to the reply written.\n";
    out += "# TYPE hexbreach_request_duration_seconds histogram\n";
    for (size_t i = 0; i < routes_.size(); ++i) {
        const auto& r = routes_[i];
        auto count = r.count.load(std::memory_order_relaxed);
        if (count == 0) continue;
        unsigned long long cumulative = 0;
        for (size_t b = 0; b <= kBuckets.size(); ++b) {
            // Prometheus expects cumulative buckets: stored counts of 2, 0, 3 are printed as 2, 2,
            // 5, and the +Inf line carries the total.
            cumulative += r.buckets[b].load(std::memory_order_relaxed);
            if (b < kBuckets.size()) {
                std::snprintf(line, sizeof line,
                              "hexbreach_request_duration_seconds_bucket{route=\"%s\",le=\"%g\"} %llu\n",
                              kRouteNames[i].data(), kBuckets[b], cumulative);
            } else {
                std::snprintf(line, sizeof line,
                              "hexbreach_request_duration_seconds_bucket{route=\"%s\",le=\"+Inf\"} %llu\n",
                              kRouteNames[i].data(), cumulative);
            }
            out += line;
        }
        std::snprintf(line, sizeof line, "hexbreach_request_duration_seconds_sum{route=\"%s\"} %.9f\n",
                      kRouteNames[i].data(),
                      static_cast<double>(r.sumNanos.load(std::memory_order_relaxed)) / 1e9);
        out += line;
        std::snprintf(line, sizeof line, "hexbreach_request_duration_seconds_count{route=\"%s\"} %llu\n",
                      kRouteNames[i].data(), static_cast<unsigned long long>(count));
        out += line;
    }
    return out;
}

}  // namespace hb
