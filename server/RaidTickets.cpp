/*
 * Issues raid tickets and settles the reports made on them. Issue fixes a raid's seed and both
 * sides' abilities in a stored ticket; Report accepts a record only if it fits that ticket, plays
 * it again to learn the result, and pays through the game rules. Verification runs between two
 * transactions: the first reads the ticket without locks, the second locks it and checks again
 * what may have changed. Payment, the ticket's new state and the reply are committed together, so
 * a report sent twice is paid once and answered the same.
 */
#include "server/RaidTickets.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Json.h"
#include "replay/RunRecord.h"
#include "replay/RunVerifier.h"
#include "server/GameRules.h"
#include "server/PlayerToken.h"
#include "server/Store.h"

namespace hb {

namespace {

HttpReply Refused(int code, std::string_view word, std::string detail = {}) {
    return HttpReply::Envelope(Refuse(code, word, std::move(detail)));
}

// Busy and unavailable become 503, which a client may try again later; other failures become 500.
HttpReply TicketStoreFailed(const StoreResult& result) {
    const bool busy = result.failure == StoreFailure::Busy || result.failure == StoreFailure::Unavailable;
    return Refused(busy ? 503 : 500, busy ? status::kUnavailable : status::kError, result.message);
}

// An unknown player and a wrong token give the same answer, so callers reply 401 without revealing
// which ids exist. An empty token is turned away before any comparison.
bool Authorized(const std::optional<PlayerRecord>& player, std::string_view token) {
    return player && !token.empty() && PlayerToken::Matches(token, player->tokenHash);
}

// Writes pairs such as [[3,2],[7,1]], in the order given. The store lists abilities by ascending
// id, and Report's comparison depends on that order being kept.
std::string AbilitiesText(const std::vector<AbilityLevel>& list) {
    Json j = Json::array();
    for (const AbilityLevel& a : list) j.push_back(Json::array({a.abilityId, a.level}));
    return DumpJson(j, false);
}

/// The abilities of a ticket's text as a record lists them (ascending id).
std::vector<OwnedAbility> AbilitiesOf(const std::string& text) {
    // Text that does not parse as an array gives an empty list, and an element that is not a pair
    // is skipped.
    std::vector<OwnedAbility> out;
    auto j = ParseJson(text);
    if (!j || !j->is_array()) return out;
    for (const Json& pair : *j)
        if (pair.is_array() && pair.size() == 2) out.push_back({pair[0].get<int>(), pair[1].get<int>()});
    return out;
}

// Lists are compared element by element, so a record's abilities are put in the ticket's order
// first; [7, 3] and [3, 7] then count as the same set.
std::vector<OwnedAbility> Sorted(std::vector<OwnedAbility> list) {
    std::sort(list.begin(), list.end(),
              [](const OwnedAbility& a, const OwnedAbility& b) { return a.id < b.id; });
    return list;
}

/// A seed below 2^63 from the system's random source, and a ticket id: the millisecond it
/// was issued (12 hex digits, so that a player's tickets sort in the order they were taken)
/// and 80 random bits.
std::optional<std::pair<std::int64_t, std::string>> RandomSeedAndId() {
    auto bytes = PlayerToken::Generate();  // 64 hex digits
    if (!bytes) return std::nullopt;
    // The first 16 hex digits make 64 bits, and the mask clears the top one so that the seed fits
    // a signed 64-bit column without turning negative.
    const std::uint64_t seed = std::stoull(bytes->substr(0, 16), nullptr, 16) & 0x7fff'ffff'ffff'ffffULL;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    char stamp[16];
    // Twelve padded digits make text order follow time: 1700000000000 ms becomes 018bcfe56800.
    // Digits 44 to 63 of the random text add 20 more, giving 32, and they do not overlap the 16
    // used for the seed.
    std::snprintf(stamp, sizeof stamp, "%012llx", static_cast<unsigned long long>(ms) & 0xffff'ffff'ffffULL);
    return std::make_pair(static_cast<std::int64_t>(seed), std::string(stamp) + bytes->substr(44));
}

Json TicketJson(const RaidTicket& t, const std::string& content) {
    Json defender = Json::array();
    // The number field of an OwnedAbility holds the level here, and is sent under that name.
    for (const OwnedAbility& a : AbilitiesOf(t.defenderAbilities))
        defender.push_back(Json{{"id", a.id}, {"level", a.number}});
    return Json{{"ticket", t.id},
                {"kind", t.hideout ? "hideout" : "corporate"},
                {"blueprint", t.blueprint},
                {"difficulty", t.difficulty},
                {"defenderId", t.defenderId},
                {"defender", defender},
                {"seed", t.seed},
                {"expiresAt", t.expiresAt},
                {"content", content}};
}

// Repeats the stored code and body unchanged. The word and detail are not stored, so they are
// filled in here, and Report replaces the detail for a reply it settles itself.
HttpReply KeptReply(const RaidTicket& t) {
    return HttpReply{.code = t.replyCode,
                     .contentType = "application/json",
                     .body = t.replyBody,
                     .word = status::kSuccess,
                     .detail = "the ticket's first reply"};
}

/// The seconds the record's inputs last on the level's clock, rounded up.
std::int64_t RecordSeconds(const RunRecord& record) {
    // Only the last input's step counts, so a record without inputs lasts 0 seconds. If a step
    // were 1/60 s, a last step of 601 would be 10.02 s and count as 11.
    const std::int64_t steps = record.inputs.empty() ? 0 : record.inputs.back().step;
    return static_cast<std::int64_t>(std::ceil(static_cast<double>(steps) * RaidTickets::kSecondsPerStep));
}

}  // namespace

// Rules and store are held by reference and must outlive this object. The content may be null, in
// which case Issue and Report answer 503.
RaidTickets::RaidTickets(GameRules& rules, Store& store, std::shared_ptr<const VerifierContent> content,
                         RaidTicketRules settings)
    : rules_(rules), store_(store), content_(std::move(content)), settings_(settings) {}

// The request is checked against the content before a transaction opens. For a hideout the
// blueprint passed in is replaced by the content's own; for a corporate raid defenderId is ignored
// and stays 0 in the ticket.
HttpReply RaidTickets::Issue(std::string_view token, int playerId, std::string_view kind, int blueprint,
                             int defenderId) const {
    if (!content_) return Refused(503, status::kUnavailable, "no game content to verify raids on");
    const bool hideout = kind == "hideout";
    if (!hideout && kind != "corporate") return Refused(400, status::kBadRequest, "kind");
    int difficulty = 0;
    if (hideout) {
        blueprint = content_->HideoutBlueprint();
        if (blueprint < 0) return Refused(503, status::kUnavailable, "the content has no hideout");
    } else {
        const std::optional<int> found = content_->CorporateDifficulty(blueprint);
        if (!found)
            return Refused(404, status::kNotFound, "no corporate blueprint " + std::to_string(blueprint));
        difficulty = *found;
    }
    // Drawn once outside the transaction, so a retried body uses the same seed and id; the attempt
    // before it was rolled back and left no row to collide with.
    auto random = RandomSeedAndId();
    if (!random) return Refused(500, status::kError, "no random bytes for a ticket");
    const std::int64_t now = rules_.NowSeconds();

    RuleReply out;
    RaidTicket ticket;
    auto result = store_.Run(TxMode::Write, [&](StoreSession& s) {
        out = RuleReply{};
        // The row lock makes two requests by one player take turns, so both cannot count the same
        // open tickets and together exceed the limit.
        auto player = s.FindPlayer(playerId, true);
        if (!Authorized(player, token)) {
            out = Refuse(401, status::kUnauthorized);
            return TxEnd::Rollback;
        }
        ticket = RaidTicket{};
        ticket.id = random->second;
        ticket.playerId = playerId;
        ticket.hideout = hideout;
        ticket.blueprint = blueprint;
        ticket.difficulty = difficulty;
        if (hideout) {
            if (defenderId == playerId) {
                out = Refuse(400, status::kInvalidTarget, "raid on one's own hideout");
                return TxEnd::Rollback;
            }
            if (!s.FindPlayer(defenderId, false)) {
                out = Refuse(404, status::kNotFound, "no defender " + std::to_string(defenderId));
                return TxEnd::Rollback;
            }
            ticket.defenderId = defenderId;
            // A copy of the defender's abilities as of now; upgrades made after this do not change
            // the raid that will be verified.
            ticket.defenderAbilities = AbilitiesText(s.PlayerAbilities(defenderId));
        }
        const std::vector<AbilityLevel> abilities = s.PlayerAbilities(playerId);
        ticket.playerAbilities = AbilitiesText(abilities);
        ticket.seed = random->first;
        ticket.issuedAt = now;
        ticket.expiresAt = now + settings_.lifetimeSeconds;
        // A player holds a few tickets at most: the oldest open ones make room.
        std::vector<std::string> open = s.OpenRaidTickets(playerId, now);
        // Retires until one place is free for the new ticket. With maxOpen 3 and 5 open, i runs
        // over 0, 1 and 2, leaving 2, and the new one makes 3. With 2 open nothing is retired.
        for (size_t i = 0; i + static_cast<size_t>(settings_.maxOpen) <= open.size(); ++i) {
            if (auto old = s.FindRaidTicket(open[i], true)) {
                old->state = RaidTicketState::Retired;
                s.UpdateRaidTicket(*old);
            }
        }
        s.InsertRaidTicket(ticket);
        out.player = rules_.PlayerOnWire(*player, abilities);
        return TxEnd::Commit;
    });
    if (!result.Ok()) return TicketStoreFailed(result);
    HttpReply reply = HttpReply::Envelope(out);
    // A refusal goes out as it is, without a ticket; only a committed one is added to the reply.
    if (!out.Succeeded()) return reply;
    // The envelope as every route sends it, and the ticket beside it.
    auto body = ParseJson(reply.body);
    if (!body) return Refused(500, status::kError, "the envelope did not parse");
    (*body)["raidTicket"] = TicketJson(ticket, content_->Digest());
    reply.body = DumpJson(*body, false);
    return reply;
}

HttpReply RaidTickets::ReportCorporate(std::string_view token, int playerId, std::string_view ticket,
                                       std::string_view record) const {
    return Report(token, playerId, false, 0, ticket, record);
}

HttpReply RaidTickets::ReportHideout(std::string_view token, int attackerId, int defenderId,
                                     std::string_view ticket, std::string_view record) const {
    return Report(token, attackerId, true, defenderId, ticket, record);
}

// Cheap checks come first and the replay last, before any row is locked. The expiry is judged by
// the time taken on arrival, so a slow verification does not cost the player the ticket.
HttpReply RaidTickets::Report(std::string_view token, int playerId, bool hideout, int defenderId,
                              std::string_view ticketId, std::string_view recordText) const {
    if (!content_) return Refused(503, status::kUnavailable, "no game content to verify raids on");
    std::string error;
    std::optional<RunRecord> record = RunRecordFromText(recordText, "the report's record", error);
    if (!record) return Refused(422, status::kRecordRefused, error);
    // Hashes the text as received, so the same run written with other spacing counts as another
    // record.
    const std::string recordHash = PlayerToken::Sha256Hex(recordText);
    const std::string id(ticketId);
    const std::int64_t now = rules_.NowSeconds();

    // What the ticket says, before the record is played again (outside any lock).
    std::optional<RaidTicket> seen;
    bool authorized = false;
    std::int64_t clock = 0;
    // Read mode gives one snapshot, so player, ticket and clock belong together. Without a valid
    // token the ticket is not even looked up.
    auto read = store_.Run(TxMode::Read, [&](StoreSession& s) {
        authorized = Authorized(s.FindPlayer(playerId, false), token);
        seen = authorized ? s.FindRaidTicket(id, false) : std::nullopt;
        clock = authorized ? s.RaidClock(playerId) : 0;
        return TxEnd::Commit;
    });
    if (!read.Ok()) return TicketStoreFailed(read);
    if (!authorized) return Refused(401, status::kUnauthorized);
    if (!seen || seen->playerId != playerId || seen->hideout != hideout ||
        (hideout && seen->defenderId != defenderId))
        return Refused(404, status::kInvalidTicket, "not this player's ticket for this raid");
    // Comes before the expiry check, so a client that lost the first reply can still fetch it
    // after the ticket has run out.
    if (seen->state == RaidTicketState::Reported)
        return seen->recordHash == recordHash
                   ? KeptReply(*seen)
                   : Refused(409, status::kTicketUsed, "reported with another record");
    if (seen->state == RaidTicketState::Retired || now >= seen->expiresAt)
        return Refused(410, status::kTicketExpired);

    // The record must be the ticket's raid, played with what the player had.
    const RunRecord& r = *record;
    // The first difference found is the one reported. The pace rule compares the last step with
    // the gaps between inputs: 11 inputs at a minimum of 5 steps need a last step of at least 50,
    // so 49 is refused.
    std::string mismatch;
    if (!r.survival || r.level != seen->blueprint || r.raid.hideout != hideout)
        mismatch = "another blueprint";
    else if (static_cast<std::int64_t>(r.seed) != seen->seed)
        mismatch = "another seed";
    else if (Sorted(r.raid.defender) != AbilitiesOf(seen->defenderAbilities))
        mismatch = "another hideout";
    else if (Sorted(r.owned) != AbilitiesOf(seen->playerAbilities))
        mismatch = "other abilities than the player's (" + std::to_string(r.owned.size()) +
                   " listed, the ticket's " + seen->playerAbilities + ")";
    else if (!(r.tuning == kSurvivalRaidTuning) || r.virus.bonusHealth != 0 || r.virus.bonusPower != 0 ||
             r.virus.bonusComplexity != 0)
        mismatch = "another virus";
    else if (r.raid.storyComplexity < 1 || r.raid.storyComplexity > content_->MostStoryComplexity())
        mismatch = "a story complexity no story reaches";
    else if (settings_.checkPace && r.inputs.size() > 1 &&
             r.inputs.back().step <
                 static_cast<std::int64_t>(r.inputs.size() - 1) * settings_.minStepsPerInput)
        mismatch = "inputs faster than anyone taps";
    if (!mismatch.empty()) return Refused(422, status::kRecordRefused, "the record has " + mismatch);
    // Too early is told before the record is played again (and checked again when paying).
    const std::int64_t seconds = RecordSeconds(r);
    // The extra second allows for times being cut to whole seconds. With a ticket from 100, a
    // clock at 130 and a record of 20 s, the raid ends at 150: refused at 148, accepted at 149.
    if (settings_.checkPace && std::max(seen->issuedAt, clock) + seconds > now + 1)
        return Refused(409, status::kTooSoon, "the record lasts " + std::to_string(seconds) + " s");
    const RunVerdict verdict = content_->Verify(r);
    if (!verdict.Matches()) return Refused(422, status::kRecordRefused, verdict.reason);
    const bool won = verdict.outcome.result == "won";

    RuleReply out;
    std::optional<RaidTicket> kept;  // reported meanwhile by another request
    auto result = store_.Run(TxMode::Write, [&](StoreSession& s) {
        out = RuleReply{};
        kept.reset();
        // The ticket first, then the players (in the rules' order): every report takes them so.
        auto ticket = s.FindRaidTicket(id, true);
        if (!ticket) {
            out = Refuse(404, status::kInvalidTicket);
            return TxEnd::Rollback;
        }
        if (ticket->state != RaidTicketState::Open) {
            // Another request closed the ticket in the meantime. The rollback still counts as
            // success for Run, and the code after the transaction answers from kept.
            kept = ticket;
            return TxEnd::Rollback;
        }
        // Paid raids take wall time one after another: this one from its ticket, or from the
        // end of the last one paid, for as long as its record lasts.
        const std::int64_t start = std::max(ticket->issuedAt, s.RaidClock(playerId));
        if (settings_.checkPace && start + seconds > now + 1) {
            out = Refuse(409, status::kTooSoon,
                         "the record lasts " + std::to_string(seconds) + " s, the raid has had " +
                             std::to_string(std::max<std::int64_t>(0, now - start)) + " s");
            return TxEnd::Rollback;
        }
        TxEnd end = TxEnd::Commit;
        if (hideout) {
            // Lost hideout raids come through here too, as the rules are given the result. They
            // work in this same session, so what they change and the ticket's new state stand or
            // fall together.
            end = rules_.HideoutRaidIn(
                s, token, {playerId, defenderId, won, std::max(0, verdict.outcome.currency)}, now, out);
        } else if (won) {
            auto player = s.FindPlayer(playerId, true);
            // The rules are given a total, not a gain: 40 held and 5 earned are passed as 45,
            // capped at kMaxCounter. The row is locked first so the total cannot go stale.
            const auto evidence = player ? player->evidence : 0;
            end = rules_.CorporateRaidIn(
                s, token,
                {playerId, ticket->difficulty, std::max(0, verdict.outcome.currency),
                 static_cast<int>(std::min<std::int64_t>(evidence + std::max(0, verdict.outcome.evidence),
                                                         GameRules::kMaxCounter))},
                now, out);
        } else {
            // A corporate raid lost or left earns nothing; its ticket is spent all the same.
            auto player = s.FindPlayer(playerId, true);
            // The other two branches pass the token to the rules; this one calls no paying rule,
            // so it must check the token itself.
            if (!Authorized(player, token)) {
                out = Refuse(401, status::kUnauthorized);
                return TxEnd::Rollback;
            }
            out.player = rules_.PlayerOnWire(*player, s.PlayerAbilities(playerId));
            out.detail = "corporate raid not won: nothing paid";
        }
        // On a refusal nothing is written, the ticket stays open and kept stays empty, so the
        // player can report it again.
        if (!out.Succeeded()) return TxEnd::Rollback;
        (void)end;  // a shielded hideout moves nothing, but the ticket is still spent
        ticket->state = RaidTicketState::Reported;
        ticket->reportedAt = now;
        ticket->recordHash = recordHash;
        ticket->replyCode = 200;
        // Stored in the same transaction as the payment, so there is no moment at which the raid
        // is paid but its reply is missing.
        ticket->replyBody = HttpReply::Envelope(out).body;
        // Counted from start, not from now: a start of 130 and 20 s give 150, and the player's
        // next paid raid is timed from there at the earliest.
        ticket->playedUntil = start + seconds;
        s.UpdateRaidTicket(*ticket);
        kept = ticket;
        return TxEnd::Commit;
    });
    if (!result.Ok()) return TicketStoreFailed(result);
    // An empty kept means the body refused, and out holds the reason.
    if (!kept) return HttpReply::Envelope(out);
    // The ticket was reported either by this call or by one that got there first. An equal hash
    // gets the stored reply in both cases; another record does not.
    if (kept->state == RaidTicketState::Reported) {
        if (kept->recordHash != recordHash)
            return Refused(409, status::kTicketUsed, "reported with another record");
        HttpReply reply = KeptReply(*kept);
        reply.detail = won ? "paid what the run earned" : "verified: nothing won";
        return reply;
    }
    // What remains is a ticket retired between the two transactions, because the player took newer
    // ones.
    return Refused(410, status::kTicketExpired);
}

}  // namespace hb
