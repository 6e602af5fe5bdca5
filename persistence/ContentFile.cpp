/*
 * Brings one JSON file from disk to a parsed object, or to a single error that says why it could
 * not. ReadObject tests existence, size, readability, syntax and the top-level type in that order
 * and stops at the first failure; it leaves the syntax step to Parse, which works on plain text.
 * CheckMembers is a separate second step for a caller that already holds an object: it compares
 * members with a default record and goes on after each problem. The functions keep no state
 * between calls; results go into the string or list the caller passes.
 */
#include "persistence/ContentFile.h"

#include "engine/base/Files.h"

namespace hb::ContentFile {

std::optional<Json> Parse(const std::string& text, std::string& error) {
    // The game's limits first (size, nesting), so no file can crash the loader; then the
    // parser's own report, which says where an author's typo is.
    if (auto refusal = JsonLimitsRefusal(text)) {
        error = *refusal;
        return std::nullopt;
    }
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Turn the byte offset into a line and column an author can find.
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        // For input that ends too early the parser reports the byte after the last one: 5 bytes of
        // text can give byte 6, so offset 5, which is still a valid loop bound.
        if (offset > text.size()) offset = text.size();
        int line = 1;
        int column = 1;
        for (size_t i = 0; i < offset; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // nlohmann's text: "[json.exception.parse_error.101] parse error at line 1, column 2: <reason>"
        auto colon = what.find(": ", what.find("parse error"));
        // If the marker is not found, colon is npos and the parser's whole text is kept.
        std::string reason = colon == std::string::npos ? what : what.substr(colon + 2);
        error = "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                " (byte " + std::to_string(e.byte) + "): " + reason;
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
        return std::nullopt;
    }
}

std::optional<Json> ReadObject(const std::filesystem::path& file, ContentErrors& errors) {
    const std::string name = file.generic_string();
    if (!Files::Exists(file)) {
        errors.push_back({name, "", "file is missing"});
        return std::nullopt;
    }
    // Asked before reading so that an oversized file is not pulled into memory. A file of exactly
    // maxBytes passes, and an unknown size falls through to the read.
    if (auto size = Files::FileSize(file); size && *size > GetJsonLimits().maxBytes) {
        errors.push_back({name, "",
                          std::to_string(*size) + " bytes, more than the limit of " +
                              std::to_string(GetJsonLimits().maxBytes)});
        return std::nullopt;
    }
    auto text = Files::ReadText(file);
    if (!text) {
        errors.push_back({name, "", "file cannot be read"});
        return std::nullopt;
    }
    std::string error;
    auto json = Parse(*text, error);
    if (!json) {
        errors.push_back({name, "", error});
        return std::nullopt;
    }
    if (!json->is_object()) {
        errors.push_back(
            {name, "", std::string("expected a JSON object at the top, found ") + TypeName(*json)});
        return std::nullopt;
    }
    return json;
}

const char* TypeName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "object";
        case Json::value_t::array:
            return "array";
        case Json::value_t::string:
            return "string";
        case Json::value_t::boolean:
            return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "integer";
        case Json::value_t::number_float:
            return "number with a fraction";
        default:
            return "value";
    }
}

namespace {

std::string WithArticle(const char* noun) {
    const char c = noun[0];
    const bool vowel = c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u';
    return std::string(vowel ? "an " : "a ") + noun;
}

bool SameKind(const Json& actual, const Json& expected) {
    if (expected.is_null()) return actual.is_null() || actual.is_number_integer();
    if (expected.is_number_integer()) {
        if (!actual.is_number_integer()) return false;
        // Every integer of a record is a 32-bit int.
        if (actual.is_number_unsigned()) return actual.get<uint64_t>() <= 2147483647ull;
        // Values stored as unsigned have returned already: as int64_t, 18446744073709551615 would
        // become -1 and pass the range test.
        auto v = actual.get<int64_t>();
        return v >= -2147483648ll && v <= 2147483647ll;
    }
    if (expected.is_boolean()) return actual.is_boolean();
    if (expected.is_string()) return actual.is_string();
    if (expected.is_array()) return actual.is_array();
    if (expected.is_object()) return actual.is_object();
    return actual.type() == expected.type();
}

}  // namespace

// Both values must be JSON objects, since key() throws on array elements. Members that `actual`
// lacks are not reported, and nested values are compared by type only, without looking inside.
void CheckMembers(const Json& actual, const Json& expected, const std::string& file,
                  const std::string& record, ContentErrors& errors) {
    for (auto it = actual.begin(); it != actual.end(); ++it) {
        auto e = expected.find(it.key());
        if (e == expected.end()) {
            errors.push_back({file, record, "unknown member \"" + it.key() + "\""});
        } else if (!SameKind(*it, *e)) {
            std::string want = e->is_null() ? "an id or null" : WithArticle(TypeName(*e));
            if (e->is_number_integer()) want = "a 32-bit integer";
            std::string found = TypeName(*it);
            if (it->is_number_integer()) found = "an integer out of range";
            errors.push_back(
                {file, record, "member \"" + it.key() + "\" should be " + want + ", found " + found});
        }
    }
}

}  // namespace hb::ContentFile
