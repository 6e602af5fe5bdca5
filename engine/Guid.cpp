/*
 * Makes random ids and converts them to and from hyphenated hex text. Parse and ToString both walk
 * the bytes in array order, so text that Parse accepts comes back from ToString unchanged except
 * for upper-case digits.
 */
#include "engine/Guid.h"

#include "engine/Random.h"

namespace hb {

namespace {

constexpr char kHex[] = "0123456789abcdef";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDashPosition(size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

}  // namespace

Guid Guid::New() {
    GeneralRandom random;
    Guid id;
    for (size_t half = 0; half < 2; ++half) {
        uint64_t bits = random.NextUInt64();
        // Shifting takes the low byte first whatever the machine's byte order, so equal random
        // numbers give equal ids everywhere.
        for (size_t i = 0; i < 8; ++i) id.bytes[half * 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    // Only the high four bits are replaced: 0xAB becomes 0x4B.
    id.bytes[6] = static_cast<uint8_t>((id.bytes[6] & 0x0F) | 0x40);  // version 4
    id.bytes[8] = static_cast<uint8_t>((id.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return id;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    // Only the hyphenated 36-character form; either case of hex digits.
    if (text.size() != 36) return std::nullopt;
    Guid id;
    size_t byte = 0;
    for (size_t i = 0; i < text.size();) {
        if (IsDashPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        // Each group has an even number of digits, so a pair that starts after a dash ends before
        // the next one.
        const int hi = HexValue(text[i]);
        const int lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0 || IsDashPosition(i + 1)) return std::nullopt;
        id.bytes[byte++] = static_cast<uint8_t>(hi << 4 | lo);
        i += 2;
    }
    return id;
}

std::string Guid::ToString() const {
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 land at text positions 8, 13, 18 and 23, where Parse
        // expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0F]);
    }
    return out;
}

bool Guid::IsEmpty() const {
    for (uint8_t b : bytes)
        if (b != 0) return false;
    return true;
}

}  // namespace hb
