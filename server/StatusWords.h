#pragma once
// The words a reply's `status` carries. "success" is the only one the game treats as done;
// every other word names why the server refused, and a refused request changed nothing.

#include <string_view>

namespace hb::status {

inline constexpr std::string_view kSuccess = "success";
inline constexpr std::string_view kBadRequest = "bad_request";     ///< a field missing, repeated or malformed
inline constexpr std::string_view kUnauthorized = "unauthorized";  ///< no token, or not this player's token
inline constexpr std::string_view kNotFound = "not_found";         ///< no such player (or route)
inline constexpr std::string_view kInvalidNickname = "invalid_nickname";  ///< breaks the nickname rules
inline constexpr std::string_view kNicknameTaken = "nickname_taken";      ///< someone has it (ignoring case)
inline constexpr std::string_view kUnknownAbility = "unknown_ability";    ///< not in the catalogue
inline constexpr std::string_view kWrongLevel = "wrong_level";            ///< not the owned level + 1
inline constexpr std::string_view kMaxLevel = "max_level";                ///< the ability is at its top level
inline constexpr std::string_view kInsufficientFunds = "insufficient_funds";
inline constexpr std::string_view kInvalidTarget = "invalid_target";  ///< a raid on one's own hideout
inline constexpr std::string_view kRunRefused = "run_refused";  ///< a daily run that is not what it states
inline constexpr std::string_view kRateLimited = "rate_limited";
inline constexpr std::string_view kPayloadTooLarge = "payload_too_large";
inline constexpr std::string_view kUnavailable =
    "unavailable";                                   ///< the database could not be reached in time
inline constexpr std::string_view kError = "error";  ///< a fault in the server

}  // namespace hb::status
