#pragma once
// Request counters for /metrics, in Prometheus' text format: requests by route and HTTP
// status, and a latency histogram per route. Lock-free; one process's own counts (each
// server process of a deployment is scraped on its own).

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

class Metrics {
public:
    /// Upper bounds of the latency buckets, in seconds (the last bucket is +Inf).
    static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                        0.05,   0.1,   0.25,   0.5,   1.0,  2.5};

    /// One series per label, shown in this order (the server's are RouteTable::MetricsLabels()).
    explicit Metrics(const std::vector<std::string_view>& labels);

    /// Counts a request under `labels[label]`; from any thread.
    void Record(size_t label, int httpStatus, double seconds);
    /// The whole exposition text; series with no request yet are left out.
    std::string Render() const;

private:
    static constexpr int kMinStatus = 100;
    static constexpr int kMaxStatus = 599;
    struct Series {
        std::array<std::atomic<std::uint64_t>, kMaxStatus - kMinStatus + 1> byStatus{};
        std::array<std::atomic<std::uint64_t>, kBuckets.size() + 1> buckets{};
        std::atomic<std::uint64_t> count{0};
        std::atomic<std::uint64_t> sumNanos{0};
    };
    std::vector<std::string> labels_;
    std::unique_ptr<Series[]> series_;
};

}  // namespace hb
