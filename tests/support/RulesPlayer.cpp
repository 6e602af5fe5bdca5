/*
 * Finds a winning list of inputs by random playouts, and recomputes a record's outcome by
 * replaying its inputs. WinOnRules builds the level once, then gives a copy of it and one shared
 * random generator to a new Playout for each attempt. Play loops over NextTap, which may press
 * buttons on the way, and writes down each tap and each accepted press with a growing step. The
 * level changes in place during a playout, so its outcome is read afterwards from that same copy.
 */
#include "support/RulesPlayer.h"

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "replay/RunVerifier.h"

namespace hb {

namespace {

/// One playout: taps and presses on `level` until it ends or no tap is left.
class Playout {
public:
    Playout(LevelRules& level, std::mt19937_64& random) : level_(level), random_(random) {}

    std::vector<RunInput> Play(int maxTaps) {
        const RulesNode* core = nullptr;
        for (const RulesNode& n : level_.Nodes())
            if (n.kind.core) core = &n;
        // Without a core node coreCell_ keeps its default value, and NextTap then measures its
        // distances from that cell.
        if (core != nullptr) coreCell_ = core->cell;
        int taps = 0;
        while (!level_.Ended() && taps <= maxTaps) {
            const std::optional<Hex> cell = NextTap();
            if (!cell) break;
            // The remainder is 0 to 39, so a tap comes 15 to 54 steps after the input before it.
            step_ += 15 + static_cast<int64_t>(random_() % 40);  // a player's pace, for a reader
            inputs_.push_back(RunInput{.step = step_, .kind = RunInputKind::Tap, .node = *cell});
            level_.Tap(*cell);
            ++taps;
        }
        // Moves the list out, so a Playout is good for one Play.
        return std::move(inputs_);
    }

private:
    void Press(RunButton button) {
        // A refused press leaves no trace: neither step_ nor inputs_ changes. An accepted one is
        // appended before the tap NextTap is about to return, which keeps the inputs in the order
        // the level received them.
        if (!level_.Press(button)) return;
        step_ += 10;
        RunInput in;
        in.step = step_;
        in.kind = RunInputKind::Button;
        in.button = button;
        inputs_.push_back(in);
    }

    bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(random_) < percent; }

    std::optional<Hex> NextTap() {
        const std::vector<RulesNode>& nodes = level_.Nodes();
        int maxHealth = 0;
        for (const RulesNode& n : nodes) maxHealth = std::max(maxHealth, n.maxHealth);
        // Comes before the scan, so the lists below describe the level after the repair.
        if (level_.Health() <= 3) Press(RunButton::Repair);

        std::vector<Hex> guards;
        std::vector<Hex> heals;
        std::optional<Hex> core;
        std::vector<std::pair<int, Hex>> openers;  // by distance to the core
        std::vector<Hex> risky;
        for (const RulesNode& n : nodes) {
            if (!n.present) continue;
            const State s = n.status.state;
            if (n.kind.core && (s == State::connected || s == State::available)) core = n.cell;
            if (n.kind.security && s == State::connected) guards.push_back(n.cell);
            if (n.kind.vulnerability && s == State::connected) heals.push_back(n.cell);
            if (s == State::available && !n.kind.core) {
                if (n.kind.security)
                    risky.push_back(n.cell);
                else
                    openers.push_back({n.cell.DistanceTo(coreCell_), n.cell});
            }
        }
        auto pick = [this](const std::vector<Hex>& from) {
            return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random_)];
        };
        if (!guards.empty()) {
            Press(RunButton::Shield);
            Press(RunButton::InstaHack);
            return pick(guards);
        }
        if (core) {
            Press(RunButton::Shield);
            return core;
        }
        // At health 4 or less no chance is drawn; above that a heal is taken one time in five.
        if (!heals.empty() && (level_.Health() <= 4 || Chance(20))) return pick(heals);
        if (!openers.empty()) {
            // Mostly the node nearest the core, now and then another, so playouts differ.
            std::sort(openers.begin(), openers.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            // The remaining 30% draws from the whole list, the front included: with four openers
            // the front one is taken in 70 + 30 / 4 = 77.5% of cases.
            if (Chance(70)) return openers.front().second;
            return openers[std::uniform_int_distribution<size_t>(0, openers.size() - 1)(random_)].second;
        }
        if (!risky.empty()) return pick(risky);
        if (!heals.empty()) return pick(heals);
        return std::nullopt;
    }

    LevelRules& level_;
    std::mt19937_64& random_;
    Hex coreCell_;
    int64_t step_ = 0;
    std::vector<RunInput> inputs_;
};

}  // namespace

std::optional<RunRecord> WinOnRules(RunRecord base, const VerifierContent& content,
                                    const RulesPlayOptions& options) {
    base.inputs.clear();
    std::string error;
    const std::optional<LevelRules> fresh = BuildRunLevel(base, content.Database(), content.Digest(), error);
    if (!fresh) return std::nullopt;
    // Seeded once for the whole series, so the attempts differ from each other while the same seed
    // repeats the same series.
    std::mt19937_64 random(options.seed);
    for (int attempt = 0; attempt < options.attempts; ++attempt) {
        LevelRules level = *fresh;
        std::vector<RunInput> inputs = Playout(level, random).Play(options.maxTaps);
        const RunOutcome outcome = level.Outcome();
        if (outcome.result != "won" || outcome.taps < options.minTaps || outcome.taps > options.maxTaps)
            continue;
        RunRecord won = base;
        won.inputs = std::move(inputs);
        won.outcome = outcome;
        return won;
    }
    return std::nullopt;
}

bool SetOutcomeFromRules(RunRecord& record, const VerifierContent& content) {
    std::string error;
    std::optional<LevelRules> level = BuildRunLevel(record, content.Database(), content.Digest(), error);
    // On failure the record keeps the outcome it came with.
    if (!level || !PlayRunInputs(record, *level, error)) return false;
    record.outcome = level->Outcome();
    return true;
}

}  // namespace hb
