/*
 * Makes random player tokens, hashes them and checks a presented token against a stored hash. The
 * header parser only cuts the token out and returns an empty view for a malformed header, which
 * Matches then rejects.
 */
#include "server/PlayerToken.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>

namespace hb {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Writes the high nibble first: 0xa7 becomes "a7".
std::string ToHex(const unsigned char* bytes, size_t count) {
    std::string out(count * 2, '0');
    for (size_t i = 0; i < count; ++i) {
        out[2 * i] = kHex[bytes[i] >> 4];
        out[2 * i + 1] = kHex[bytes[i] & 0xf];
    }
    return out;
}

}  // namespace

std::optional<std::string> PlayerToken::Generate() {
    std::array<unsigned char, 32> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
    return ToHex(bytes.data(), bytes.size());
}

std::string PlayerToken::Sha256Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1) return {};
    return ToHex(digest.data(), length);
}

bool PlayerToken::Matches(std::string_view token, std::string_view storedHash) {
    if (token.empty()) return false;
    std::string hash = Sha256Hex(token);
    // An empty hash means hashing failed, and it must match nothing. The sizes have to agree
    // because CRYPTO_memcmp reads the same number of bytes from both sides.
    if (hash.empty() || hash.size() != storedHash.size()) return false;
    return CRYPTO_memcmp(hash.data(), storedHash.data(), hash.size()) == 0;
}

// The scheme is compared without regard to ASCII case, so "BEARER abc" gives "abc". The result
// points into the argument and must not outlive it.
std::string_view PlayerToken::FromAuthorizationHeader(std::string_view value) {
    constexpr std::string_view kScheme = "bearer";
    if (value.size() <= kScheme.size() + 1) return {};
    for (size_t i = 0; i < kScheme.size(); ++i) {
        char c = value[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kScheme[i]) return {};
    }
    if (value[kScheme.size()] != ' ') return {};
    std::string_view token = value.substr(kScheme.size() + 1);
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) token.remove_suffix(1);
    return token;
}

}  // namespace hb
