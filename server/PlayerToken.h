#pragma once
// The secret a player proves itself with. The server hands it out once, at registration, and
// keeps only its SHA-256; requests carry it as "Authorization: Bearer <token>".

#include <optional>
#include <string>
#include <string_view>

namespace hb {

class PlayerToken {
public:
    /// 64 lowercase hex digits from 32 bytes of the system's cryptographic random source;
    /// nullopt if that source failed.
    static std::optional<std::string> Generate();
    /// Lowercase hex SHA-256 of `text`.
    static std::string Sha256Hex(std::string_view text);
    /// True when `token`'s hash equals `storedHash`, compared in constant time.
    static bool Matches(std::string_view token, std::string_view storedHash);
    /// The token of an "Authorization" header value of the form "Bearer <token>", or empty.
    static std::string_view FromAuthorizationHeader(std::string_view headerValue);
};

}  // namespace hb
