#pragma once
// ArgReader: walks one command's arguments, an option at a time. An option that takes a
// value reads it with Value() or Number(); the first error is kept, in the words every
// command uses ("--runs needs a value", "--runs takes a whole number from 1 to 100000",
// "unknown option '--x'"), and ends the walk.

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace hb::tool {

class ArgReader {
public:
    explicit ArgReader(const std::vector<std::string>& args) : args_(args) {}

    /// Moves to the next option; false at the end or once an error is kept.
    bool Next() {
        if (!error_.empty() || next_ >= args_.size()) return false;
        option_ = args_[next_++];
        return true;
    }
    const std::string& Option() const { return option_; }
    bool Is(std::string_view name) const { return option_ == name; }

    /// The argument after the option; an error when there is none.
    std::optional<std::string> Value() {
        if (next_ >= args_.size()) {
            Fail(option_ + " needs a value");
            return std::nullopt;
        }
        return args_[next_++];
    }

    /// The argument after the option as a whole number from `min` to `max`; an error otherwise.
    std::optional<long long> Number(long long min, long long max) {
        const std::optional<std::string> text = Value();
        if (!text) return std::nullopt;
        long long value = 0;
        const char* end = text->data() + text->size();
        const auto [stop, ec] = std::from_chars(text->data(), end, value);
        if (text->empty() || ec != std::errc() || stop != end || value < min || value > max) {
            Fail(option_ + " takes a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max) + ", not '" + *text + "'");
            return std::nullopt;
        }
        return value;
    }

    /// Keeps `message` unless an earlier error is kept already.
    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
    }
    void FailUnknown() { Fail("unknown option '" + option_ + "'"); }
    const std::string& Error() const { return error_; }

private:
    const std::vector<std::string>& args_;
    size_t next_ = 0;
    std::string option_;
    std::string error_;
};

}  // namespace hb::tool
