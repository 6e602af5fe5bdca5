#include "server/ServerLog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iterator>

namespace hb {

namespace {

constexpr std::string_view kNames[] = {"trace", "debug", "info", "warn", "error", "off"};

std::string Timestamp() {
    auto now = std::chrono::system_clock::now();
    auto seconds = std::chrono::system_clock::to_time_t(now);
    auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[40];
    std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(millis));
    return out;
}

}  // namespace

std::optional<LogSeverity> ParseLogSeverity(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) return static_cast<LogSeverity>(i);
    if (name == "warning") return LogSeverity::Warn;
    return std::nullopt;
}

void ServerLog::Write(LogSeverity severity, std::string_view message, const Json& fields) const {
    if (!Enabled(severity)) return;
    Json line = Json::object();
    line["ts"] = Timestamp();
    line["level"] = kNames[static_cast<size_t>(severity)];
    line["msg"] = message;
    if (fields.is_object())
        for (const auto& [key, value] : fields.items()) line[key] = value;
    std::string text = DumpJson(line, false);
    text.push_back('\n');
    // One write per line: lines from different threads never interleave.
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace hb
