#pragma once
// Raid tickets: the server sees a survival raid begin and pays only what the run it plays
// again earned. POST /raidTicket hands a player a ticket for a corporate blueprint or for
// another player's hideout (as the server holds it now), with a seed the server chose; the
// raid's report (npcHacked, hideoutHacked) carries the ticket and the run record, which is
// played again on the shared verifier (replay/RunVerifier) before anything is paid. A
// ticket pays once: a report sent again is answered with the first reply.
//
// What a player can earn is bounded by wall time as well: each paid raid takes the time
// its record lasts, after the previous paid raid's (server/README.md, "Raid tickets").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "server/HttpReply.h"

namespace hb {

class GameRules;
class Store;
class VerifierContent;

namespace status {
inline constexpr std::string_view kTicketRequired = "ticket_required";  ///< a report without a ticket
inline constexpr std::string_view kInvalidTicket =
    "invalid_ticket";  ///< no such ticket for this player and raid
inline constexpr std::string_view kTicketExpired = "ticket_expired";  ///< past its time, or retired
inline constexpr std::string_view kTicketUsed = "ticket_used";        ///< reported before with another record
inline constexpr std::string_view kRecordRefused =
    "record_refused";  ///< not the ticket's raid, or not its outcome
inline constexpr std::string_view kTooSoon =
    "too_soon";  ///< the raid's record lasts longer than its time so far
}  // namespace status

struct RaidTicketRules {
    /// Seconds a ticket may be reported in: a day, so that a report the game keeps while the
    /// server is away (or the player is) still pays when they meet again.
    std::int64_t lifetimeSeconds = std::int64_t{24} * 3600;
    /// Open tickets a player holds; taking one more retires the oldest.
    int maxOpen = 3;
    /// Fixed steps of the level's clock per input at the least, on average (0.08 s a tap):
    /// no person taps faster for a whole raid.
    int minStepsPerInput = 4;
    /// The two bounds of a person's pace (minStepsPerInput, and a raid's record lasting no
    /// longer than its wall time); off only for test bots.
    bool checkPace = true;
    /// Reports without a ticket paid on the client's word, as before tickets.
    bool acceptUnverified = false;
};

class RaidTickets {
public:
    static constexpr double kSecondsPerStep = 0.02;

    /// All must outlive this. `content` may be null only with acceptUnverified: then no
    /// ticket can be issued.
    RaidTickets(GameRules& rules, Store& store, std::shared_ptr<const VerifierContent> content,
                RaidTicketRules settings);

    bool AcceptsUnverified() const { return settings_.acceptUnverified; }

    /// POST /raidTicket: `kind` "corporate" (with `blueprint`) or "hideout" (with `defenderId`).
    HttpReply Issue(std::string_view token, int playerId, std::string_view kind, int blueprint,
                    int defenderId) const;
    /// npcHacked with a ticket: what the record, played again, earned.
    HttpReply ReportCorporate(std::string_view token, int playerId, std::string_view ticket,
                              std::string_view record) const;
    /// hideoutHacked with a ticket.
    HttpReply ReportHideout(std::string_view token, int attackerId, int defenderId, std::string_view ticket,
                            std::string_view record) const;

private:
    HttpReply Report(std::string_view token, int playerId, bool hideout, int defenderId,
                     std::string_view ticket, std::string_view record) const;

    GameRules& rules_;
    Store& store_;
    std::shared_ptr<const VerifierContent> content_;
    RaidTicketRules settings_;
};

}  // namespace hb
