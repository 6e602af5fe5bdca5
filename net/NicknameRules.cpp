#include "net/NicknameRules.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace hb::NicknameRules {

namespace {

/// The code points of well-formed UTF-8 (no overlong forms, surrogates or values past
/// U+10FFFF), or nullopt.
std::optional<std::vector<char32_t>> Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0, least = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (extra > 0 && i + static_cast<size_t>(extra) >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Encode(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

}  // namespace

unsigned ClassesOf(char32_t c) {
    const CharacterRange* end = kCharacterRanges + kCharacterRangeCount;
    const CharacterRange* r = std::upper_bound(
        kCharacterRanges, end, c, [](char32_t v, const CharacterRange& x) { return v < x.first; });
    if (r == kCharacterRanges) return 0;
    --r;
    return c <= r->last ? r->classes : 0;
}

Verdict Check(std::string_view name) {
    const std::optional<std::vector<char32_t>> points = Decode(name);
    if (!points) return {Broken::Character, {}};
    // The server judges the name after NFC. NFC never adds or drops an invisible character,
    // never gives a digit, "_" or "-" (or the start) a letter to follow, and keeps a
    // character it leaves alone what it is; it may compose letters with their marks, and so
    // change the count.
    bool nfcMayChange = false;
    bool afterLetter = false;
    for (char32_t c : *points) {
        const unsigned classes = ClassesOf(c);
        nfcMayChange = nfcMayChange || (classes & kNfcChanges) != 0;
        if (c == 0 || (classes & kInvisible)) return {Broken::Invisible, {}};
        if (classes & kLetter) {
            afterLetter = true;
        } else if (classes & kMark) {
            if (!afterLetter) return {Broken::LoneMark, Encode(c)};
        } else if ((c >= '0' && c <= '9') || c == '_' || c == '-') {
            afterLetter = false;
        } else if (classes & kNfcChanges) {
            return {};  // what it becomes is the server's to judge
        } else {
            return {Broken::Character, Encode(c)};
        }
    }
    const auto count = static_cast<int>(points->size());
    if (!nfcMayChange && (count < kMinLength || count > kMaxLength)) return {Broken::Length, {}};
    return {};
}

}  // namespace hb::NicknameRules
