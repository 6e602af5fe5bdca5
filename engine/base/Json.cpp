// The game's JSON reading path (limits, parse, named errors) and the problem lists
// of tolerant reads.

#include "engine/base/Json.h"

#include <atomic>

#include "engine/base/Files.h"

namespace hb {

// ---- Limits and parsing ----

namespace {

// Each limit is atomic on its own but the pair is not: a read during SetJsonLimits can see one new
// value and one old.
std::atomic<size_t> g_maxBytes{JsonLimits{}.maxBytes};
std::atomic<int> g_maxDepth{JsonLimits{}.maxDepth};

/// Whether arrays and objects in `text` nest deeper than `limit`. Brackets inside strings
/// do not count; for text that is not JSON the answer does not matter (the parser refuses
/// it anyway), so the scan need not validate anything.
bool NestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (inString) {
            // Without this skip an escaped quote would seem to end the string, and brackets after
            // it would be counted.
            if (ch == '\\')
                ++i;  // the escaped character, whatever it is
            else if (ch == '"')
                inString = false;
            continue;
        }
        switch (ch) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // With a limit of 2, [[1]] passes and [[[1]]] stops at its third bracket.
                if (++depth > limit) return true;
                break;
            case ']':
            case '}':
                // Stray closers must not take the count below zero, or they would hide later
                // nesting.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

JsonLimits GetJsonLimits() {
    return JsonLimits{.maxBytes = g_maxBytes.load(), .maxDepth = g_maxDepth.load()};
}

void SetJsonLimits(JsonLimits limits) {
    g_maxBytes.store(limits.maxBytes);
    g_maxDepth.store(limits.maxDepth);
}

std::optional<std::string> JsonLimitsRefusal(std::string_view text) {
    const JsonLimits limits = GetJsonLimits();
    // Size is compared first, so oversized text is refused without being scanned.
    if (text.size() > limits.maxBytes)
        return std::to_string(text.size()) + " bytes, more than the limit of " +
               std::to_string(limits.maxBytes);
    if (NestsDeeperThan(text, limits.maxDepth))
        return "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
    return std::nullopt;
}

JsonParse ParseJsonText(std::string_view text, std::string_view source) {
    JsonParse out;
    auto refuse = [&](const std::string& reason) {
        out.error = std::string(source) + ": " + reason;
        return out;
    };
    if (auto refusal = JsonLimitsRefusal(text)) return refuse(*refusal);
    // With exceptions off, a failed parse comes back as a discarded value, which has to be checked
    // before use.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return refuse("not valid JSON");
    out.value = std::move(parsed);
    return out;
}

JsonParse ReadJsonFile(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    const size_t limit = GetJsonLimits().maxBytes;
    // Checks the size on disk so that a huge file is not loaded just to be refused. When there is
    // no size, ReadText below decides; ParseJsonText checks again, which covers a file that grew
    // in between.
    if (auto size = Files::FileSize(file); size && *size > limit) {
        JsonParse out;
        out.error =
            name + ": " + std::to_string(*size) + " bytes, more than the limit of " + std::to_string(limit);
        return out;
    }
    auto text = Files::ReadText(file);
    if (!text) {
        JsonParse out;
        out.error = name + ": cannot be read";
        return out;
    }
    return ParseJsonText(*text, name);
}

std::optional<Json> ParseJson(std::string_view text) {
    return std::move(ParseJsonText(text, "JSON text").value);
}

std::string DumpJson(const Json& value, bool pretty) {
    // Invalid UTF-8 is written as the replacement character, where the library's default would
    // throw. An indent of -1 puts everything on one line.
    return value.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

// ---- Problems of a tolerant read ----

std::string JsonPathText(const JsonPath& path) {
    std::string out;
    // Member levels, index 3 and member name give levels[3].name.
    for (const JsonPathStep& step : path) {
        if (step.member.empty()) {
            out += "[" + std::to_string(step.index) + "]";
        } else {
            if (!out.empty()) out += '.';
            out += step.member;
        }
    }
    return out.empty() ? "the top" : out;
}

std::string JsonProblem::Text() const {
    return JsonPathText(path) + " " + what;
}

// The state of one JsonProblemScope: the caller's list, which must outlive the scope, and the path
// from the root to the value being read.
struct JsonReadContext {
    std::vector<JsonProblem>* problems = nullptr;
    JsonPath path;
};

namespace {
// One per thread, so reads on different threads report apart; null outside any scope.
thread_local JsonReadContext* t_context = nullptr;
}

// An inner scope takes over the reports, with a path of its own, until it ends.
JsonProblemScope::JsonProblemScope(std::vector<JsonProblem>& problems)
    : previous_(t_context), context_(new JsonReadContext{&problems, {}}) {
    t_context = context_;
}

// Has to run on the thread that opened the scope, innermost scope first, because it restores that
// thread's pointer.
JsonProblemScope::~JsonProblemScope() {
    t_context = previous_;
    delete context_;
}

namespace json_detail {

JsonReadContext* CurrentContext() {
    return t_context;
}

// Unlike Report, the pushes and Pop need a non-null context. Each push must be matched by one Pop,
// or later problems carry a wrong path.
void PushMember(JsonReadContext* c, const char* member) {
    c->path.push_back(JsonPathStep{member, 0});
}
void PushIndex(JsonReadContext* c, size_t index) {
    c->path.push_back(JsonPathStep{{}, index});
}
void Pop(JsonReadContext* c) {
    c->path.pop_back();
}

void Report(JsonReadContext* c, std::string what, bool absent) {
    // Copies the path, which goes on changing as the read moves; without a context the problem is
    // dropped.
    if (c) c->problems->push_back(JsonProblem{c->path, std::move(what), absent});
}

const char* KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        // The parser stores 5 as unsigned and -5 as signed, so both kinds share one text.
        case Json::value_t::number_unsigned:
            return "an integer";
        // Goes by how the number was written: 2.0 lands here too.
        case Json::value_t::number_float:
            return "a number with a fraction";
        default:
            return "a value";
    }
}

}  // namespace json_detail

}  // namespace hb
