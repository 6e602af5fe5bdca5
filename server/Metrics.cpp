/*
 * Counts requests per label in atomic counters and prints them as text for a scrape. The
 * constructor fixes the number of series, so Record and Render can index them without a lock. Both
 * use relaxed operations: no count is lost, but a scrape taken during traffic may see a request in
 * one counter and not yet in another.
 */
#include "server/Metrics.h"

#include <cassert>
#include <cstdio>

namespace hb {

// The labels are copied, so the caller's views may end afterwards. Series holds atomics, which
// cannot be moved, hence a fixed array instead of a growing vector.
Metrics::Metrics(const std::vector<std::string_view>& labels)
    : labels_(labels.begin(), labels.end()), series_(std::make_unique<Series[]>(labels.size())) {}

void Metrics::Record(size_t label, int httpStatus, double seconds) {
    assert(label < labels_.size() &&
           "a request is counted under one of the labels the metrics were made with");
    auto& r = series_[label];
    // Slots are offset by kMinStatus, so 404 lands in slot 304. A status outside 100 to 599 has no
    // slot, yet still counts in the histogram below.
    if (httpStatus >= kMinStatus && httpStatus <= kMaxStatus)
        r.byStatus[static_cast<size_t>(httpStatus - kMinStatus)].fetch_add(1, std::memory_order_relaxed);
    // Bounds are inclusive, as Prometheus' "le" requires: 0.003 s passes the first three and stops
    // at index 3 (0.005), as does exactly 0.005 s. Above 2.5 s the index ends at 12, the extra
    // +Inf slot.
    size_t bucket = 0;
    while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
    r.buckets[bucket].fetch_add(1, std::memory_order_relaxed);
    r.count.fetch_add(1, std::memory_order_relaxed);
    // Whole nanoseconds keep the sum an integer: 0.25 s adds 250,000,000. Render divides it back
    // into seconds.
    r.sumNanos.fetch_add(static_cast<std::uint64_t>(seconds * 1e9), std::memory_order_relaxed);
}

std::string Metrics::Render() const {
    std::string out;
    out.reserve(8192);
    char line[256];
    out += "# HELP hexbreach_requests_total HTTP requests answered, by route and status code.\n";
    out += "# TYPE hexbreach_requests_total counter\n";
    for (size_t i = 0; i < labels_.size(); ++i) {
        for (size_t s = 0; s < series_[i].byStatus.size(); ++s) {
            auto n = series_[i].byStatus[s].load(std::memory_order_relaxed);
            // Without this, each label would print a line for all 500 possible codes.
            if (n == 0) continue;
            std::snprintf(line, sizeof line, "hexbreach_requests_total{route=\"%s\",code=\"%zu\"} %llu\n",
                          labels_[i].c_str(), s + kMinStatus, static_cast<unsigned long long>(n));
            out += line;
        }
    }
    out +=
        "# HELP hexbreach_request_duration_seconds Time from the request's arrival to the reply written.\n";
    out += "# TYPE hexbreach_request_duration_seconds histogram\n";
    for (size_t i = 0; i < labels_.size(); ++i) {
        const auto& r = series_[i];
        auto count = r.count.load(std::memory_order_relaxed);
        if (count == 0) continue;
        // Record puts a request in one bucket only, while the format wants running totals: stored
        // counts 2, 3, 1 are printed as 2, 5, 6.
        unsigned long long cumulative = 0;
        for (size_t b = 0; b <= kBuckets.size(); ++b) {
            cumulative += r.buckets[b].load(std::memory_order_relaxed);
            if (b < kBuckets.size()) {
                std::snprintf(line, sizeof line,
                              "hexbreach_request_duration_seconds_bucket{route=\"%s\",le=\"%g\"} %llu\n",
                              labels_[i].c_str(), kBuckets[b], cumulative);
            } else {
                std::snprintf(line, sizeof line,
                              "hexbreach_request_duration_seconds_bucket{route=\"%s\",le=\"+Inf\"} %llu\n",
                              labels_[i].c_str(), cumulative);
            }
            out += line;
        }
        std::snprintf(line, sizeof line, "hexbreach_request_duration_seconds_sum{route=\"%s\"} %.9f\n",
                      labels_[i].c_str(),
                      static_cast<double>(r.sumNanos.load(std::memory_order_relaxed)) / 1e9);
        out += line;
        std::snprintf(line, sizeof line, "hexbreach_request_duration_seconds_count{route=\"%s\"} %llu\n",
                      labels_[i].c_str(), static_cast<unsigned long long>(count));
        out += line;
    }
    return out;
}

}  // namespace hb
