#pragma once
// JSON records. A record is a plain struct; HB_JSON_RECORD(Type, field, ...) declares
// its fields once, next to the struct, in the same namespace:
//
//   struct LevelDTO { int id = 0; bool isComplete = false; };
//   HB_JSON_RECORD(LevelDTO, id, isComplete)
//
// Writing keeps declaration order; enumerations are written as integers; lists as
// arrays; nested records as objects. Reading is tolerant: absent members keep
// their initial values, unknown members are ignored, a member of the wrong type
// (or an integer out of range, or a fraction where an integer belongs) keeps its
// initial value. Nothing here throws on bad text.

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace hb {

using Json = nlohmann::ordered_json;

/// Parses text; nullopt for anything that is not valid JSON.
std::optional<Json> ParseJson(std::string_view text);
/// Pretty-printed (4-space indent) text; invalid UTF-8 is replaced, never thrown.
std::string DumpJson(const Json& value, bool pretty = true);

namespace json_detail {

template <class T>
void ReadMember(const Json& object, const char* key, T& out) {
    auto it = object.find(key);
    if (it == object.end()) return;
    const Json& v = *it;
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) out = v.get<bool>();
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        using I = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                auto u = v.get<uint64_t>();
                if (u <= static_cast<uint64_t>(std::numeric_limits<I>::max())) out = static_cast<T>(u);
            } else {
                auto s = v.get<int64_t>();
                if (s >= static_cast<int64_t>(std::numeric_limits<I>::min()) &&
                    s <= static_cast<int64_t>(std::numeric_limits<I>::max()))
                    out = static_cast<T>(s);
            }
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            if (std::isfinite(d) && d == std::trunc(d) && d >= static_cast<double>(std::numeric_limits<I>::min()) &&
                d <= static_cast<double>(std::numeric_limits<I>::max()))
                out = static_cast<T>(static_cast<I>(d));
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.is_number()) out = v.get<T>();
    } else {
        try {
            T tmp = out;
            v.get_to(tmp);
            out = std::move(tmp);
        } catch (const nlohmann::json::exception&) {
            // wrong shape: keep the initial value
        }
    }
}

}  // namespace json_detail

/// Reads a record from text; nullopt when the text is not JSON or not an object.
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
#define HB_JSON_FROM_MEMBER(field) ::hb::json_detail::ReadMember(j, #field, r.field);

/// Declares to_json / from_json for a record; use in the record's namespace.
#define HB_JSON_RECORD(Type, ...)                                                              \
    inline void to_json(::hb::Json& j, const Type& r) {                                        \
        j = ::hb::Json::object();                                                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(HB_JSON_TO_MEMBER, __VA_ARGS__))              \
    }                                                                                          \
    inline void from_json(const ::hb::Json& j, Type& r) {                                      \
        if (!j.is_object()) return;                                                            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(HB_JSON_FROM_MEMBER, __VA_ARGS__))            \
    }
