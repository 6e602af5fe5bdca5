#pragma once
// The game's log: plain lines, trace lines that narrate the main steps, error lines.
// Backed by spdlog. Tests install a LogCapture to read what was logged.

#include <string>
#include <string_view>
#include <vector>

namespace hb {

enum class LogLevel { Trace, Info, Error };

namespace Log {
void Info(std::string_view line);
void Trace(std::string_view line);
void Error(std::string_view line);
/// Lowest level written to the console sink ("trace", "info", "error").
void SetConsoleLevel(LogLevel level);
/// Whether trace lines reach the console: lets a caller skip building lines nobody reads.
bool ConsoleShowsTrace();
}  // namespace Log

struct LogLine {
    LogLevel level;
    std::string text;
};

/// While alive, every line logged is also kept here (captures nest: the innermost sees all).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    /// True if some line of `level` equals `text` exactly.
    bool Contains(std::string_view text, LogLevel level) const;
    /// True if some line of any level contains `fragment`.
    bool ContainsFragment(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend struct LogCaptureAccess;
    std::vector<LogLine> lines_;
    LogCapture* previous_ = nullptr;
};

}  // namespace hb
