#pragma once
// A raid ticket as the store keeps it: the raid the server let one player begin (a
// corporate blueprint, or another player's hideout as the server held it then), the seed
// the network grows from, when it expires, and, once reported, the first reply, which a
// report sent again is answered with.

#include <cstdint>
#include <string>

namespace hb {

enum class RaidTicketState : int {
    Open = 0,
    Reported = 1,  ///< paid (or found to have earned nothing); its first reply is kept
    Retired = 2,   ///< the player took more tickets than may be open: the oldest went
};

struct RaidTicket {
    std::string id;  ///< 32 lowercase hex digits: the millisecond it was issued, then 80 random bits
    int playerId = 0;
    bool hideout = false;
    int blueprint = 0;   ///< the survival blueprint's place in survival_levels.json
    int difficulty = 0;  ///< a corporate blueprint's (0 for a hideout)
    int defenderId = 0;  ///< a hideout's owner; 0 for a corporate raid
    /// The abilities (JSON: [[id, level], ...], ascending id) of the defender and of the
    /// player when the ticket was issued: the raid is played with these.
    std::string defenderAbilities = "[]";
    std::string playerAbilities = "[]";
    std::int64_t seed = 0;  ///< below 2^63
    std::int64_t issuedAt = 0;
    std::int64_t expiresAt = 0;
    RaidTicketState state = RaidTicketState::Open;
    // Once reported:
    std::int64_t reportedAt = 0;
    std::string recordHash;  ///< SHA-256 of the record the first report carried
    int replyCode = 0;
    std::string replyBody;
    /// The moment up to which the player's paid raids account for wall time: a raid's
    /// record lasts so long, and the next paid raid's time begins after it.
    std::int64_t playedUntil = 0;
};

}  // namespace hb
