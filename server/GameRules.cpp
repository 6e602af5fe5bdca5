/*
 * Decides what players may do and what it changes: reading profiles, finding an opponent,
 * registering, buying ability levels and reporting raids. Each rule that needs the store runs as a
 * callback inside one store transaction, which fills a reply and returns Commit or Rollback; a
 * failure of the store itself replaces that reply afterwards. Token-bearing rules check the token
 * before they judge anything else. Sums reported by the game are cut to limits worked out here
 * from stored counters and the ability catalogue, so the reply shows what was really booked.
 */
#include "server/GameRules.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>

#include "server/NicknamePolicy.h"
#include "server/PlayerToken.h"

// Sections: helpers · reads (player, enemy, top ten, catalogue) · registration ·
// purchases · raids · numbers.

namespace hb {

// ---- helpers ------------------------------------------------------------------------------

RuleReply Refuse(int httpStatus, std::string_view word, std::string detail) {
    RuleReply r;
    r.httpStatus = httpStatus;
    r.status = word;
    r.detail = std::move(detail);
    return r;
}

namespace {

// Only an Internal failure is answered as 500; every other kind becomes 503, unavailable.
RuleReply StoreFailed(const StoreResult& result) {
    if (result.failure == StoreFailure::Internal) return Refuse(500, status::kError, result.message);
    return Refuse(503, status::kUnavailable, result.message);
}

// A player who does not exist counts as unauthorized, so callers may use the record without a
// further test once this returns true.
bool Authorized(const std::optional<PlayerRecord>& player, std::string_view token) {
    return player && PlayerToken::Matches(token, player->tokenHash);
}

// Stored counters are 64-bit but the wire carries int: 3000000000 goes out as 2147483647, and a
// negative value as 0. The stored value is untouched.
int ToWireInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<int>::max()));
}

std::int64_t AddCapped(std::int64_t value, std::int64_t add) {
    return std::min(GameRules::kMaxCounter, value + add);
}

// One generator per thread, seeded on that thread's first call, so concurrent requests need no
// lock around it.
std::uint64_t RandomPick() {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return generator();
}

int OwnedLevel(const std::vector<AbilityLevel>& abilities, int abilityId) {
    for (const auto& a : abilities)
        if (a.abilityId == abilityId) return a.level;
    return 0;
}

// The list must be in ascending ability id, since the binary search depends on it. Inserting at
// the found position keeps that order: with ids 1 and 4, a new 3 goes in before the 4.
void SetOwnedLevel(std::vector<AbilityLevel>& abilities, int abilityId, int level) {
    auto it = std::lower_bound(abilities.begin(), abilities.end(), abilityId,
                               [](const AbilityLevel& a, int id) { return a.abilityId < id; });
    if (it != abilities.end() && it->abilityId == abilityId) {
        it->level = level;
    } else {
        abilities.insert(it, {abilityId, level});
    }
}

}  // namespace

// Store and catalogue are kept by reference and must outlive this object. An empty clock is
// allowed; Now then reads the system clock in unix seconds.
GameRules::GameRules(Store& store, const AbilityCatalogue& catalogue, Clock clock)
    : store_(store), catalogue_(catalogue), clock_(std::move(clock)) {}

std::int64_t GameRules::Now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

ServerSurvivalPlayerInfoDTO GameRules::ToWire(const PlayerRecord& p,
                                              const std::vector<AbilityLevel>& abilities) const {
    ServerSurvivalPlayerInfoDTO out;
    out.id = p.id;
    out.nickname = p.nickname;
    out.currencyAmount = ToWireInt(p.currency);
    out.fameAmount = ToWireInt(p.fame);
    out.evidenceAmount = ToWireInt(p.evidence);
    out.purchasedAbilities.reserve(abilities.size());
    for (const auto& a : abilities) {
        const CatalogueAbility* known = catalogue_.Find(a.abilityId);
        // The cost sent is the catalogue's base cost, not the price of the owned level. An ability
        // the catalogue does not know stays in the list with cost 0.
        out.purchasedAbilities.push_back({a.abilityId, known ? known->currencyCost : 0, a.level});
    }
    return out;
}

// ---- reads --------------------------------------------------------------------------------

RuleReply GameRules::GetUser(int id) {
    std::optional<std::pair<PlayerRecord, std::vector<AbilityLevel>>> found;
    auto result = store_.Run(TxMode::SingleRead, [&](StoreSession& s) {
        found = s.PlayerWithAbilities(id);
        return TxEnd::Commit;
    });
    if (!result.Ok()) return StoreFailed(result);
    if (!found) return Refuse(404, status::kNotFound);
    RuleReply r;
    r.player = ToWire(found->first, found->second);
    return r;
}

RuleReply GameRules::RandomEnemy(int askerId) {
    bool askerKnown = false;
    std::optional<PlayerRecord> enemy;
    std::vector<AbilityLevel> abilities;
    const std::int64_t now = Now();
    // Time and pick are drawn outside the callback, so they stay the same if the callback is run
    // again; the resets at its start likewise drop anything an earlier run left.
    const std::uint64_t pick = RandomPick();
    auto result = store_.Run(TxMode::Write, [&](StoreSession& s) {
        enemy.reset();
        abilities.clear();
        askerKnown = s.FindPlayer(askerId, false).has_value();
        if (!askerKnown) return TxEnd::Rollback;
        enemy = s.RandomOpponent(askerId, now, pick);
        // Finding no opponent is not a refusal: nothing is written and the reply goes out without
        // a player. Only an unknown asker gets 404.
        if (!enemy) return TxEnd::Rollback;
        abilities = s.PlayerAbilities(enemy->id);
        // The game builds the hideout from this reply: the asker may now enter it.
        s.RecordEntry(askerId, enemy->id, now);
        return TxEnd::Commit;
    });
    if (!result.Ok()) return StoreFailed(result);
    if (!askerKnown) return Refuse(404, status::kNotFound);
    RuleReply r;
    if (enemy) r.player = ToWire(*enemy, abilities);
    return r;
}

RuleReply GameRules::TopTen() {
    std::vector<PlayerRecord> top;
    std::vector<std::vector<AbilityLevel>> abilities;
    // Players and their abilities are read in one transaction. The two lists are parallel, entry i
    // of one belonging to entry i of the other, so abilities is cleared whenever top is read anew.
    auto result = store_.Run(TxMode::Read, [&](StoreSession& s) {
        top = s.TopByFame(kTopTenSize);
        abilities.clear();
        for (const auto& p : top) abilities.push_back(s.PlayerAbilities(p.id));
        return TxEnd::Commit;
    });
    if (!result.Ok()) return StoreFailed(result);
    RuleReply r;
    r.users.reserve(top.size());
    for (size_t i = 0; i < top.size(); ++i) r.users.push_back(ToWire(top[i], abilities[i]));
    return r;
}

RuleReply GameRules::AllAbilities() const {
    RuleReply r;
    r.abilities = catalogue_.ToWire();
    return r;
}

// ---- registration -------------------------------------------------------------------------

RuleReply GameRules::Register(std::string_view nickname) {
    auto checked = NicknamePolicy::Check(nickname);
    if (!checked) return Refuse(400, status::kInvalidNickname);
    auto token = PlayerToken::Generate();
    if (!token) return Refuse(500, status::kError, "no random bytes for a token");

    NewPlayer fresh{checked->display, checked->key, PlayerToken::Sha256Hex(*token), kStartingCurrency, Now()};
    std::optional<int> id;
    auto result = store_.Run(TxMode::Write, [&](StoreSession& s) {
        id = s.InsertPlayer(fresh);
        // No id from the insert means the nickname is taken, which becomes the 409 below.
        return id ? TxEnd::Commit : TxEnd::Rollback;
    });
    if (!result.Ok()) return StoreFailed(result);
    if (!id) return Refuse(409, status::kNicknameTaken);

    // The reply is built from the values just inserted, without a second read; counters not set
    // here keep PlayerRecord's defaults.
    PlayerRecord created;
    created.id = *id;
    created.nickname = fresh.nickname;
    created.currency = fresh.currency;
    RuleReply r;
    r.player = ToWire(created, {});
    r.token = std::move(*token);
    return r;
}

// ---- purchases ----------------------------------------------------------------------------

RuleReply GameRules::Purchase(std::string_view token, const PurchaseOrder& order) {
    RuleReply out;
    auto result = store_.Run(TxMode::Write, [&](StoreSession& s) {
        out = RuleReply{};
        auto player = s.FindPlayer(order.playerId, true);
        if (!Authorized(player, token)) {
            out = Refuse(401, status::kUnauthorized);
            return TxEnd::Rollback;
        }
        const CatalogueAbility* ability = catalogue_.Find(order.abilityId);
        if (!ability) {
            out = Refuse(404, status::kUnknownAbility, "ability " + std::to_string(order.abilityId));
            return TxEnd::Rollback;
        }
        auto abilities = s.PlayerAbilities(player->id);
        const int owned = OwnedLevel(abilities, ability->id);
        // Tested before the next-level rule, so a player at the top who asks for one more hears
        // that the limit is reached and not that the level is wrong.
        if (order.abilityLevel > kMaxAbilityLevel) {
            out = Refuse(409, status::kMaxLevel, "asked " + std::to_string(order.abilityLevel));
            return TxEnd::Rollback;
        }
        // Levels are bought one at a time: owning 2, only 3 is accepted. An order sent again after
        // it succeeded is refused here, since the owned level has moved on, and so is not charged
        // twice.
        if (order.abilityLevel != owned + 1) {
            out = Refuse(409, status::kWrongLevel,
                         "owns " + std::to_string(owned) + ", asked " + std::to_string(order.abilityLevel));
            return TxEnd::Rollback;
        }
        // Only the asked level is paid for. With a base cost of 100, level 3 costs 300, on top of
        // the 100 and 200 paid for the levels before it.
        const std::int64_t price = PriceOfLevel(ability->currencyCost, order.abilityLevel);
        if (player->currency < price) {
            out = Refuse(409, status::kInsufficientFunds,
                         "vault " + std::to_string(player->currency) + ", price " + std::to_string(price));
            return TxEnd::Rollback;
        }
        player->currency -= price;
        s.UpdatePlayerCounters(*player);
        s.SetAbilityLevel(player->id, ability->id, order.abilityLevel);
        // Brings the local copy in line with the store, so the reply shows the new level without
        // another read.
        SetOwnedLevel(abilities, ability->id, order.abilityLevel);
        out.player = ToWire(*player, abilities);
        return TxEnd::Commit;
    });
    if (!result.Ok()) return StoreFailed(result);
    return out;
}

// ---- raids --------------------------------------------------------------------------------

RuleReply GameRules::HideoutRaid(std::string_view token, const HideoutRaidReport& report) {
    RuleReply out;
    const std::int64_t now = Now();
    auto result =
        store_.Run(TxMode::Write, [&](StoreSession& s) { return HideoutRaidIn(s, token, report, now, out); });
    if (!result.Ok()) return StoreFailed(result);
    return out;
}

TxEnd GameRules::HideoutRaidIn(StoreSession& s, std::string_view token, const HideoutRaidReport& report,
                               std::int64_t now, RuleReply& out) const {
    {
        out = RuleReply{};
        // Lock both hideouts in ascending id order, so two raids between the same pair of
        // players (in either direction) never wait on each other in a circle.
        std::optional<PlayerRecord> attacker, defender;
        // With equal ids the row is fetched once and defender stays empty; the refusal for a raid
        // on oneself waits until the token has been checked.
        if (report.attackerId == report.defenderId) {
            attacker = s.FindPlayer(report.attackerId, true);
        } else if (report.attackerId < report.defenderId) {
            attacker = s.FindPlayer(report.attackerId, true);
            defender = s.FindPlayer(report.defenderId, true);
        } else {
            defender = s.FindPlayer(report.defenderId, true);
            attacker = s.FindPlayer(report.attackerId, true);
        }
        if (!Authorized(attacker, token)) {
            out = Refuse(401, status::kUnauthorized);
            return TxEnd::Rollback;
        }
        if (report.attackerId == report.defenderId) {
            out = Refuse(400, status::kInvalidTarget, "raid on one's own hideout");
            return TxEnd::Rollback;
        }
        if (!defender) {
            out = Refuse(404, status::kNotFound, "no defender " + std::to_string(report.defenderId));
            return TxEnd::Rollback;
        }
        auto attackerAbilities = s.PlayerAbilities(attacker->id);
        // The shield ends at the very second stored in shieldedUntil. This test comes before
        // either outcome, so a lost raid on a shielded hideout costs the raider no fame either.
        if (defender->shieldedUntil > now) {
            // Broken into a short while ago: the hideout has nothing to give and nobody's fame moves.
            out.player = ToWire(*attacker, attackerAbilities);
            out.detail = "defender shielded";
            return TxEnd::Rollback;
        }
        // Keeps the reported loot beside the amount really moved, which starts at 0 and is filled
        // in only when the raid was won.
        RaidRecord raid{attacker->id, defender->id, false, report.attackerWon, 0, report.currencyStolen, 0,
                        now};
        if (report.attackerWon) {
            const int side = HideoutSide(s.PlayerAbilities(defender->id));
            // The loot is the smallest of the report, the defender's vault, the yield of the
            // hideout's size and the room left in the raider's vault. Reported 500, vault 300 and
            // yield 200 move 200. The final floor at 0 keeps a negative figure from turning the
            // transfer round.
            std::int64_t moved = std::min<std::int64_t>(report.currencyStolen, defender->currency);
            moved = std::min(moved, HideoutYieldCap(side));
            moved = std::min(moved, kMaxCounter - attacker->currency);
            moved = std::max<std::int64_t>(moved, 0);
            // The same amount is added on one side and taken from the other, so a raid creates no
            // currency.
            attacker->currency += moved;
            defender->currency -= moved;
            attacker->fame = AddCapped(attacker->fame, kFameRaidWon);
            defender->fame = std::max<std::int64_t>(0, defender->fame - kFameHideoutBroken);
            defender->shieldedUntil = now + kShieldSeconds;
            raid.moved = moved;
        } else {
            attacker->fame = std::max<std::int64_t>(0, attacker->fame - kFameRaidLost);
            // The defender's fame rests on a raid the server saw begin: the hideout was
            // offered to this attacker a moment ago, that offer is used up, and a pair of
            // players (or a crowd of attackers) cannot pump a defender past the window's bound.
            auto entry = s.FindEntry(attacker->id, defender->id);
            // An enteredAt of 0 marks an offer already used. An entry exactly kEntrySeconds old
            // still counts; one second more and it does not.
            if (!entry || entry->enteredAt == 0 || entry->enteredAt < now - kEntrySeconds) {
                out.detail = "held raid without an entry: no fame";
            } else if (entry->fameAt > now - kHeldFameWindowSeconds) {
                // The + 1 makes this sum start at the first second the pair test above treats as
                // inside the window: for a window of 10 at time 100, both begin at 91.
                out.detail = "held raid of this pair already counted in the window";
            } else if (s.HeldFameSince(defender->id, now - kHeldFameWindowSeconds + 1) >=
                       kHeldFamePerWindow) {
                out.detail = "defender's held raids already counted in the window";
            } else {
                defender->fame = AddCapped(defender->fame, kFameHideoutHeld);
                // Uses up the entry and stamps when it earned fame, which is what the pair test
                // reads at the next held raid. Without it one offer could be counted repeatedly.
                s.UpdateEntry(attacker->id, defender->id, {0, now});
            }
        }
        // Both records are written whatever the outcome, together with the raid, in the one
        // transaction that also holds the two locks.
        s.UpdatePlayerCounters(*attacker);
        s.UpdatePlayerCounters(*defender);
        s.RecordRaid(raid);
        out.player = ToWire(*attacker, attackerAbilities);
        return TxEnd::Commit;
    }
}

RuleReply GameRules::CorporateRaid(std::string_view token, const CorporateRaidReport& report) {
    RuleReply out;
    const std::int64_t now = Now();
    auto result = store_.Run(TxMode::Write,
                             [&](StoreSession& s) { return CorporateRaidIn(s, token, report, now, out); });
    if (!result.Ok()) return StoreFailed(result);
    return out;
}

TxEnd GameRules::CorporateRaidIn(StoreSession& s, std::string_view token, const CorporateRaidReport& report,
                                 std::int64_t now, RuleReply& out) const {
    {
        out = RuleReply{};
        auto player = s.FindPlayer(report.playerId, true);
        if (!Authorized(player, token)) {
            out = Refuse(401, status::kUnauthorized);
            return TxEnd::Rollback;
        }
        auto abilities = s.PlayerAbilities(player->id);
        // The report is cut to the cap for its difficulty plus the player's theft bonus, then to
        // the room left below kMaxCounter, and never falls below 0.
        std::int64_t pay = std::min<std::int64_t>(report.currencyStolen,
                                                  CorporatePayCap(report.difficulty) + TheftBonus(abilities));
        pay = std::max<std::int64_t>(0, std::min(pay, kMaxCounter - player->currency));
        player->currency += pay;
        player->fame = AddCapped(player->fame, 1 + report.difficulty);
        // The report carries a total, not a gain. With 5 stored, a report of 8 adds 3, subject to
        // the limit per raid, and a report of 4 adds nothing, so evidence never shrinks here.
        std::int64_t gained =
            std::clamp<std::int64_t>(report.evidenceCount - player->evidence, 0, kMaxEvidencePerRaid);
        player->evidence = AddCapped(player->evidence, gained);
        s.UpdatePlayerCounters(*player);
        // There is no defender, so its id is 0, and the raid is always recorded as won. The
        // reported sum is stored next to the pay actually given.
        s.RecordRaid({player->id, 0, true, true, report.difficulty, report.currencyStolen, pay, now});
        out.player = ToWire(*player, abilities);
        return TxEnd::Commit;
    }
}

// ---- numbers ------------------------------------------------------------------------------

std::int64_t GameRules::PriceOfLevel(int currencyCost, int level) {
    // Widened before multiplying, so a large cost cannot overflow int. A level below 1 is priced
    // as level 1.
    return static_cast<std::int64_t>(currencyCost) * std::max(level, 1);
}

std::int64_t GameRules::CorporatePayCap(int difficulty) {
    // Difficulty 0 already earns one step and difficulty 2 earns three; values outside
    // 0..kMaxDifficulty are pulled to the nearest end.
    return kCorporatePayPerStep * (std::clamp(difficulty, 0, kMaxDifficulty) + 1);
}

// Each owned ability adds its size bonus once, whatever its level: a bonus of 2 at level 3 adds 2.
// Abilities missing from the catalogue add nothing.
int GameRules::HideoutSide(const std::vector<AbilityLevel>& abilities) const {
    int side = kHideoutBaseSide;
    for (const auto& a : abilities)
        if (const CatalogueAbility* known = catalogue_.Find(a.abilityId); known && a.level > 0)
            side += known->sizeBonus;
    return side;
}

std::int64_t GameRules::HideoutYieldCap(int side) {
    // Grows with the area, so a side of 10 counts 100 cells and a side of 12 counts 144. The cast
    // keeps the product in 64 bits.
    return kYieldPerHideoutCell * static_cast<std::int64_t>(side) * side;
}

// Unlike the size bonus, this one scales with the level: 50 at level 3 gives 150, and level 0
// gives nothing. Abilities missing from the catalogue are skipped.
std::int64_t GameRules::TheftBonus(const std::vector<AbilityLevel>& abilities) const {
    std::int64_t bonus = 0;
    for (const auto& a : abilities)
        if (const CatalogueAbility* known = catalogue_.Find(a.abilityId))
            bonus += static_cast<std::int64_t>(known->maximumCurrencyTheftBonus) * a.level;
    return bonus;
}

}  // namespace hb
