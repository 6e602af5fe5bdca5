#pragma once
// Usage analytics: custom events with a name and named parameters. The game's sink
// appends one JSON object per line to "analytics.jsonl" in the persistent data folder:
//   {"event":"levelFinished","parameters":{"levelId":"12","withVictory":true},"time":"2024-05-01T10:00:00.000Z"}
// Nothing is sent anywhere; nothing is read back.

#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/base/Json.h"

namespace hb {

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    /// `parameters` is a JSON object, its members in the order they were added.
    virtual void Report(std::string_view eventName, const Json& parameters) = 0;
};

/// The JSON lines sink. Thread-safe; a failed write is logged once, then ignored.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
public:
    /// Without a file: "analytics.jsonl" in the persistent data folder of the moment.
    explicit JsonLinesAnalyticsSink(std::optional<std::filesystem::path> file = std::nullopt);
    void Report(std::string_view eventName, const Json& parameters) override;
    std::filesystem::path File() const;

private:
    std::optional<std::filesystem::path> file_;
    bool failureLogged_ = false;
};

namespace Analytics {
/// The sink in use; a JsonLinesAnalyticsSink unless another was set.
AnalyticsSink& Sink();
/// Not owned; nullptr goes back to the JSON lines sink. Main thread only.
void SetSink(AnalyticsSink* sink);
}  // namespace Analytics

}  // namespace hb
