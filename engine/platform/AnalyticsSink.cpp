/*
 * Turns each event into one compact JSON line and appends it to a file that is opened and closed
 * again on every report. A process-wide mutex covers the file work and the failure flag, so sinks
 * writing to the same path take turns. Events reach whichever sink the global pointer names, or a
 * built-in one while it is null.
 */
#include "engine/platform/AnalyticsSink.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include "engine/base/Files.h"
#include "engine/base/Log.h"

namespace hb {

namespace fs = std::filesystem;

namespace {

std::mutex& WriteMutex() {
    static std::mutex m;
    return m;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The part below a second, which time_t cannot hold: 1500 ms since the epoch leaves 500,
    // printed as ".500Z".
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", static_cast<int>(millis));
    return buffer;
}

AnalyticsSink* g_sink = nullptr;

}  // namespace

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::optional<fs::path> file) : file_(std::move(file)) {}

fs::path JsonLinesAnalyticsSink::File() const {
    return file_ ? *file_ : Files::PersistentDataPath() / "analytics.jsonl";
}

void JsonLinesAnalyticsSink::Report(std::string_view eventName, const Json& parameters) {
    Json line = Json::object();
    line["event"] = std::string(eventName);
    // Anything but an object is replaced by {}, so every line keeps the same shape.
    line["parameters"] = parameters.is_object() ? parameters : Json::object();
    line["time"] = UtcNow();
    const std::string text = DumpJson(line, /*pretty=*/false) + "\n";
    const fs::path file = File();

    // Taken only once the text is ready, so threads wait for file work and not for formatting.
    std::lock_guard lock(WriteMutex());
    std::error_code ec;
    // The error code keeps this from throwing; a folder that could not be made shows up as a
    // failed open.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // One write with O_APPEND: lines from this process never interleave.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    int err = errno;
    if (ok) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        ok = n == static_cast<ssize_t>(text.size());
        // Saved before close, which may overwrite errno.
        err = errno;
        ::close(fd);
    }
    if (!ok && !failureLogged_) {
        failureLogged_ = true;
        Log::Error("Analytics: cannot write " + file.string() + ": " + std::strerror(err));
    }
}

namespace Analytics {
AnalyticsSink& Sink() {
    static JsonLinesAnalyticsSink standard;
    return g_sink ? *g_sink : standard;
}
void SetSink(AnalyticsSink* sink) {
    g_sink = sink;
}
}  // namespace Analytics

}  // namespace hb
