/*
 * Turns url-encoded text into strict typed values. ParseFormFields splits a form into a multimap
 * of decoded pairs, and FormReader then looks names up in it. Int and Bool go through Text, so a
 * missing or repeated field fails the same way whatever its type. Failures land in problem_, which
 * keeps the first one, so a caller can read several fields and test Ok once at the end.
 */
#include "server/FormReader.h"

#include <charconv>

namespace hb {

std::optional<int> ParseStrictInt(std::string_view text, int min, int max) {
    if (text.empty()) return std::nullopt;
    bool negative = text.front() == '-';
    if (negative && min >= 0) return std::nullopt;
    std::string_view digits = negative ? text.substr(1) : text;
    // Ten digits are enough for any int and cannot overflow the long long below; "00000000042",
    // eleven digits, is refused although its value is small.
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (negative) value = -value;
    if (value < min || value > max) return std::nullopt;
    return static_cast<int>(value);
}

void FormReader::Fail(std::string_view name, std::string_view why) {
    if (problem_.empty()) problem_ = std::string(name) + ": " + std::string(why);
}

std::optional<std::string_view> FormReader::Text(std::string_view name) {
    auto [first, last] = fields_.equal_range(std::string(name));
    if (first == last) {
        Fail(name, "missing");
        return std::nullopt;
    }
    if (std::next(first) != last) {
        Fail(name, "sent more than once");
        return std::nullopt;
    }
    // The view points into the map's own string, so it is valid only while that entry lives.
    return std::string_view(first->second);
}

std::optional<int> FormReader::Int(std::string_view name, int min, int max) {
    auto text = Text(name);
    if (!text) return std::nullopt;
    auto value = ParseStrictInt(*text, min, max);
    if (!value) Fail(name, "not a whole number in " + std::to_string(min) + ".." + std::to_string(max));
    return value;
}

std::optional<bool> FormReader::Bool(std::string_view name) {
    auto text = Text(name);
    if (!text) return std::nullopt;
    if (*text == "True") return true;
    if (*text == "False") return false;
    Fail(name, "not True or False");
    return std::nullopt;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Both digits must lie inside the text: "%41" becomes "A", while "%4" at the end or "%zz"
        // is copied through as it stands.
        if (c == '%' && i + 2 < text.size()) {
            int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusIsSpace && c == '+') ? ' ' : c;
    }
    return out;
}

void ParseFormFields(std::string_view text, FormReader::Fields& fields) {
    while (!text.empty()) {
        size_t amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        std::string_view key = pair.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        if (key.empty()) continue;
        // Decoding comes after the split, so an escaped %26 or %3D stays part of its key or value
        // and does not separate. A key without "=" gets an empty value.
        fields.emplace(PercentDecode(key, true), PercentDecode(value, true));
    }
}

}  // namespace hb
