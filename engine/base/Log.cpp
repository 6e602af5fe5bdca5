#include "engine/base/Log.h"

#include <memory>
#include <mutex>

#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace hb {

// The chain of live captures, innermost first. Lines may come from the HTTP
// worker as well as the main thread, so the chain is guarded.
struct LogCaptureAccess {
    static std::mutex& Mutex() {
        static std::mutex m;
        return m;
    }
    static LogCapture*& Innermost() {
        static LogCapture* innermost = nullptr;
        return innermost;
    }
    static void Push(LogCapture& c) {
        std::lock_guard lock(Mutex());
        c.previous_ = Innermost();
        Innermost() = &c;
    }
    static void Pop(LogCapture& c) {
        std::lock_guard lock(Mutex());
        // Captures are scoped objects, so they normally end innermost first; unlink
        // from the middle too, so an out-of-order end never leaves a dangling link.
        for (LogCapture** link = &Innermost(); *link; link = &(*link)->previous_) {
            if (*link == &c) {
                *link = c.previous_;
                break;
            }
        }
    }
    static void Record(LogLevel level, std::string_view text) {
        std::lock_guard lock(Mutex());
        for (LogCapture* c = Innermost(); c; c = c->previous_)
            c->lines_.push_back({level, std::string(text)});
    }
};

namespace {

LogLevel FromSpd(spdlog::level::level_enum level) {
    if (level <= spdlog::level::trace) return LogLevel::Trace;
    if (level >= spdlog::level::err) return LogLevel::Error;
    return LogLevel::Info;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Trace:
            return spdlog::level::trace;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

/// Hands every line, undecorated, to the live captures.
class CaptureSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        LogCaptureAccess::Record(FromSpd(msg.level),
                                 std::string_view(msg.payload.data(), msg.payload.size()));
    }
    void flush_() override {}
};

struct GameLogger {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console;
    std::shared_ptr<spdlog::logger> logger;

    GameLogger() {
        console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        console->set_pattern("%^[%l]%$ %v");
        console->set_level(spdlog::level::info);
        auto capture = std::make_shared<CaptureSink>();
        capture->set_level(spdlog::level::trace);
        // Not registered with spdlog's registry: the game owns its one logger.
        logger = std::make_shared<spdlog::logger>("hexbreach", spdlog::sinks_init_list{console, capture});
        logger->set_level(spdlog::level::trace);
        logger->flush_on(spdlog::level::err);
    }
};

GameLogger& Logger() {
    static GameLogger instance;
    return instance;
}

void Write(spdlog::level::level_enum level, std::string_view line) {
    // The text is passed as the whole payload, never as a format string: braces in
    // a player's nickname or a server reply must come out as they are.
    Logger().logger->log(level, spdlog::string_view_t(line.data(), line.size()));
}

}  // namespace

namespace Log {
void Info(std::string_view line) {
    Write(spdlog::level::info, line);
}
void Trace(std::string_view line) {
    Write(spdlog::level::trace, line);
}
void Error(std::string_view line) {
    Write(spdlog::level::err, line);
}
void SetConsoleLevel(LogLevel level) {
    Logger().console->set_level(ToSpd(level));
}
bool ConsoleShowsTrace() {
    return Logger().console->level() <= spdlog::level::trace;
}
}  // namespace Log

LogCapture::LogCapture() {
    LogCaptureAccess::Push(*this);
}
LogCapture::~LogCapture() {
    LogCaptureAccess::Pop(*this);
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(LogCaptureAccess::Mutex());
    for (const auto& l : lines_)
        if (l.level == level && l.text == text) return true;
    return false;
}

bool LogCapture::ContainsFragment(std::string_view fragment) const {
    std::lock_guard lock(LogCaptureAccess::Mutex());
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace hb
