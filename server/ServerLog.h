#pragma once
// The server's log: one JSON object per line on standard error, so a log shipper can read
// it as it is. Request lines carry method, route, path, status, latency and the client's
// address; never a token, a header value or a request body.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Json.h"

namespace hb {

enum class LogSeverity { Trace, Debug, Info, Warn, Error, Off };

/// "trace", "debug", "info", "warn", "error" or "off".
std::optional<LogSeverity> ParseLogSeverity(std::string_view name);

class ServerLog {
public:
    explicit ServerLog(LogSeverity level) : level_(level) {}

    bool Enabled(LogSeverity severity) const { return severity >= level_ && level_ != LogSeverity::Off; }
    /// Writes {"ts", "level", "msg", ...fields} as one line; thread-safe.
    void Write(LogSeverity severity, std::string_view message, const Json& fields = Json::object()) const;

private:
    LogSeverity level_;
};

}  // namespace hb
