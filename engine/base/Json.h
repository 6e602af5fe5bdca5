#pragma once
// JSON records. A record is a plain struct; HB_JSON_RECORD(Type, field, ...) declares
// its fields once, next to the struct, in the same namespace:
//
//   struct LevelDTO { int id = 0; bool isComplete = false; };
//   HB_JSON_RECORD(LevelDTO, id, isComplete)
//
// Sections: limits and parsing (the one way text becomes JSON); problems of a tolerant
// read; member reading; records from and to text.
//
// Every file and every server reply the game reads goes through ParseJsonText: text
// longer than JsonLimits::maxBytes or nested deeper than JsonLimits::maxDepth is
// refused before the parser sees it (a member nested tens of thousands of levels deep
// would otherwise overflow the stack when the ordered object copies it), and the
// refusal names the file or request it came from.
//
// Writing keeps declaration order; enumerations are written as integers; lists as
// arrays; nested records as objects. Reading is tolerant: absent members keep
// their initial values, unknown members are ignored, a member of the wrong type
// (or an integer out of range, or a fraction where an integer belongs) keeps its
// initial value. A caller that must know about the skipped members (the save files)
// reads inside a JsonProblemScope, which also lists every absent member ("is missing")
// but those the record names as optional, in a static member of its struct:
//
//   static constexpr std::array<std::string_view, 1> kOptionalMembers{"blockedForThisRun"};
//
// Nothing here throws on bad text.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace hb {

using Json = nlohmann::ordered_json;

// ---- Limits and parsing ----

struct JsonLimits {
    /// Longest text accepted, in bytes. Every save file and reply of the game is a few
    /// kilobytes; the content files are the largest at well under a megabyte.
    size_t maxBytes = size_t{4} << 20;
    /// Deepest nesting of arrays and objects accepted. The deepest record of the game
    /// (a reply's player with its abilities) is four levels deep.
    int maxDepth = 64;
};

/// The limits in force for every parse (process-wide; safe from any thread).
JsonLimits GetJsonLimits();
/// Changes the limits (a setting: tests and tools; the game keeps the defaults).
void SetJsonLimits(JsonLimits limits);

/// A parse: the value, or what was wrong, naming the source.
struct JsonParse {
    std::optional<Json> value;
    std::string error;  ///< "<source>: <reason>"; empty on success
    explicit operator bool() const { return value.has_value(); }
};

/// The one way the game reads JSON text. `source` names the file or request in the error
/// ("levels_data.json", "GET http://127.0.0.1:3030/topten").
JsonParse ParseJsonText(std::string_view text, std::string_view source);
/// Reads and parses a file through ParseJsonText, the error naming the file by its name
/// alone (the folder is the player's own). A file over the size limit is not read at all.
/// The caller tells a missing file apart first (Files::Exists).
JsonParse ReadJsonFile(const std::filesystem::path& file);
/// ParseJsonText with an anonymous source; nullopt for anything refused.
std::optional<Json> ParseJson(std::string_view text);
/// The reason `text` is over the limits ("nested deeper than 64 levels"), or nullopt.
/// For readers that parse with their own error reporting (the content files).
std::optional<std::string> JsonLimitsRefusal(std::string_view text);
/// Pretty-printed (4-space indent) text; invalid UTF-8 is replaced, never thrown.
std::string DumpJson(const Json& value, bool pretty = true);

// ---- Problems of a tolerant read ----

struct JsonReadContext;

/// Where a value sits: member names and array indices from the top of the document.
struct JsonPathStep {
    std::string member;  ///< empty for an array element
    size_t index = 0;
};
using JsonPath = std::vector<JsonPathStep>;
/// "allGameLevels[2].isComplete".
std::string JsonPathText(const JsonPath& path);

/// One member that could not be used as it stood, or a required member that was absent.
struct JsonProblem {
    JsonPath path;
    std::string what;     ///< "should be a boolean, found a string", "is missing"
    bool absent = false;  ///< the member is not in the text at all
    /// "allGameLevels[2].isComplete should be a boolean, found a string".
    std::string Text() const;
};

/// While alive, the tolerant readers of this thread list what they skipped into
/// `problems`, and the members a record requires that were absent (scopes nest; the
/// innermost collects). Cheap when absent.
class JsonProblemScope {
public:
    explicit JsonProblemScope(std::vector<JsonProblem>& problems);
    ~JsonProblemScope();
    JsonProblemScope(const JsonProblemScope&) = delete;
    JsonProblemScope& operator=(const JsonProblemScope&) = delete;

private:
    JsonReadContext* previous_;
    JsonReadContext* context_;
};

namespace json_detail {

/// The collecting context of this thread (null when nobody listens).
JsonReadContext* CurrentContext();
void PushMember(JsonReadContext* c, const char* member);
void PushIndex(JsonReadContext* c, size_t index);
void Pop(JsonReadContext* c);
/// Lists a problem at the current path (no-op without a context).
void Report(JsonReadContext* c, std::string what, bool absent = false);
/// "a string", "an integer", ... for messages.
const char* KindOf(const Json& value);

struct PathGuard {
    JsonReadContext* c;
    PathGuard(JsonReadContext* context, const char* member) : c(context) {
        if (c) PushMember(c, member);
    }
    PathGuard(JsonReadContext* context, size_t index) : c(context) {
        if (c) PushIndex(c, index);
    }
    ~PathGuard() {
        if (c) Pop(c);
    }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;
};

/// A list read element by element: any std::vector but those of references (pointers),
/// which the content records read with their own overloads.
template <class T>
struct IsElementList : std::false_type {};
template <class E, class A>
struct IsElementList<std::vector<E, A>> : std::bool_constant<!std::is_pointer_v<E>> {};

template <class T>
void ReadValue(const Json& v, T& out);

template <class I>
bool IntegerFits(const Json& v, I& result, std::string& why) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u <= static_cast<uint64_t>(std::numeric_limits<I>::max())) {
                result = static_cast<I>(u);
                return true;
            }
        } else {
            auto s = v.get<int64_t>();
            if (s >= static_cast<int64_t>(std::numeric_limits<I>::min()) &&
                s <= static_cast<int64_t>(std::numeric_limits<I>::max())) {
                result = static_cast<I>(s);
                return true;
            }
        }
        why = "is out of range (" + v.dump() + ")";
        return false;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) &&
            d >= static_cast<double>(std::numeric_limits<I>::min()) &&
            d <= static_cast<double>(std::numeric_limits<I>::max())) {
            result = static_cast<I>(d);
            return true;
        }
        why = std::isfinite(d) && d == std::trunc(d) ? "is out of range (" + v.dump() + ")"
                                                     : "should be an integer, found " + v.dump();
        return false;
    }
    why = std::string("should be an integer, found ") + KindOf(v);
    return false;
}

template <class T>
void ReadValue(const Json& v, T& out) {
    JsonReadContext* c = CurrentContext();
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean())
            out = v.get<bool>();
        else
            Report(c, std::string("should be a boolean, found ") + KindOf(v));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using I = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                              std::type_identity<T>>::type;
        I value{};
        std::string why;
        if (IntegerFits(v, value, why))
            out = static_cast<T>(value);
        else
            Report(c, std::move(why));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.is_number())
            out = v.get<T>();
        else
            Report(c, std::string("should be a number, found ") + KindOf(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string())
            out = v.get<std::string>();
        else
            Report(c, std::string("should be a string, found ") + KindOf(v));
    } else if constexpr (IsElementList<T>::value) {
        // Element by element, so a problem can say which element it is in.
        if (!v.is_array()) {
            Report(c, std::string("should be an array, found ") + KindOf(v));
            return;
        }
        T tmp;
        tmp.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            PathGuard at(c, i);
            typename T::value_type element{};
            ReadValue(v[i], element);
            tmp.push_back(std::move(element));
        }
        out = std::move(tmp);
    } else {
        // Nested records (their own from_json reports inside) and the content's references.
        try {
            T tmp = out;
            v.get_to(tmp);
            out = std::move(tmp);
        } catch (const nlohmann::json::exception&) {
            Report(c, std::string("has the wrong shape, found ") + KindOf(v));
        }
    }
}

/// The members record `R` may lack: its `kOptionalMembers`, or none.
template <class R>
constexpr std::span<const std::string_view> OptionalMembersOf() {
    if constexpr (requires { R::kOptionalMembers; })
        return std::span<const std::string_view>(R::kOptionalMembers);
    else
        return {};
}

template <class T>
void ReadMember(const Json& object, const char* key, T& out, std::span<const std::string_view> optional) {
    auto it = object.find(key);
    if (it == object.end()) {
        JsonReadContext* c = CurrentContext();
        if (!c) return;
        for (std::string_view name : optional)
            if (name == key) return;
        PathGuard at(c, key);
        Report(c, "is missing", /*absent=*/true);
        return;
    }
    PathGuard at(CurrentContext(), key);
    ReadValue(*it, out);
}

/// A record given something other than an object keeps its initial values.
inline bool RecordIsObject(const Json& j) {
    if (j.is_object()) return true;
    Report(CurrentContext(), std::string("should be an object, found ") + KindOf(j));
    return false;
}

}  // namespace json_detail

// ---- Records from and to text ----

/// Reads a record from text; nullopt when the text is refused (see ParseJsonText) or is
/// not an object.
template <class T>
std::optional<T> FromJsonText(std::string_view text) {
    auto parsed = ParseJson(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    T out{};
    from_json(*parsed, out);
    return out;
}

template <class T>
std::string ToJsonText(const T& record, bool pretty = true) {
    Json j;
    to_json(j, record);
    return DumpJson(j, pretty);
}

}  // namespace hb

#define HB_JSON_TO_MEMBER(field) j[#field] = r.field;
#define HB_JSON_FROM_MEMBER(field) ::hb::json_detail::ReadMember(j, #field, r.field, optionalMembers);

/// Declares to_json / from_json for a record; use in the record's namespace.
#define HB_JSON_RECORD(Type, ...)                                                      \
    [[maybe_unused]] inline void to_json(::hb::Json& j, const Type& r) {               \
        j = ::hb::Json::object();                                                      \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(HB_JSON_TO_MEMBER, __VA_ARGS__))      \
    }                                                                                  \
    inline void from_json(const ::hb::Json& j, Type& r) {                              \
        if (!::hb::json_detail::RecordIsObject(j)) return;                             \
        constexpr auto optionalMembers = ::hb::json_detail::OptionalMembersOf<Type>(); \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(HB_JSON_FROM_MEMBER, __VA_ARGS__))    \
    }
