#include "RaidPlayer.h"

#include <limits>
#include <optional>

#include "replay/LevelRules.h"
#include "replay/RunVerifier.h"

namespace hb::test {

std::string RaidContentDir() {
    return std::string(HB_SOURCE_DIR) + "/content";
}

const VerifierContent& RaidContent() {
    static const std::shared_ptr<const VerifierContent> content = [] {
        std::string error;
        auto loaded = VerifierContent::Load(RaidContentDir(), error);
        if (!loaded) std::abort();
        return loaded;
    }();
    return *content;
}

namespace {

/// The next node to tap: the core when it can be reached, else the available node nearest
/// the core, else something connected left to hack.
std::optional<Hex> NextTap(const LevelRules& level) {
    const RulesNode* core = nullptr;
    for (const RulesNode& n : level.Nodes())
        if (n.present && n.kind.core) core = &n;
    if (core && (core->status.state == State::available || core->status.state == State::connected))
        return core->cell;
    const RulesNode* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (const RulesNode& n : level.Nodes()) {
        if (!n.present || n.status.state != State::available) continue;
        const int d = core ? n.cell.DistanceTo(core->cell) : 0;
        if (d < bestDistance) best = &n, bestDistance = d;
    }
    if (best) return best->cell;
    for (const RulesNode& n : level.Nodes())
        if (n.present && n.status.state == State::connected && !n.kind.HoldsNothing()) return n.cell;
    return std::nullopt;
}

}  // namespace

RunRecord PlayRaid(const Json& ticket, const std::vector<OwnedAbility>& owned, int stepsPerInput,
                   int maxInputs) {
    const VerifierContent& content = RaidContent();
    RunRecord r;
    r.content = content.Digest();
    r.survival = true;
    r.level = ticket.value("blueprint", 0);
    r.seed = ticket.value("seed", std::uint64_t{0});
    r.recordedAt = "2027-01-03T12:00:00Z";
    r.tuning = kSurvivalRaidTuning;
    r.owned = owned;
    // A player far into the story: the alert's budget counts the story virus's complexity.
    r.raid.storyComplexity = content.MostStoryComplexity();
    r.raid.hideout = ticket.value("kind", std::string()) == "hideout";
    for (const Json& a : ticket.value("defender", Json::array()))
        r.raid.defender.push_back({a.value("id", 0), a.value("level", 0)});
    std::string error;
    r.virus = VirusFromUpgrades(content.Database(), r, error);
    std::optional<LevelRules> level = BuildRunLevel(r, content.Database(), content.Digest(), error);
    if (!level) return r;
    for (int i = 0; i < maxInputs && !level->Ended(); ++i) {
        const std::optional<Hex> cell = NextTap(*level);
        if (!cell) break;
        RunInput input;
        input.step = static_cast<int64_t>(i + 1) * stepsPerInput;
        input.node = *cell;
        level->Tap(*cell);
        r.inputs.push_back(input);
    }
    if (!level->Ended()) {
        RunInput leave;
        leave.kind = RunInputKind::Leave;
        leave.step = r.inputs.empty() ? 0 : r.inputs.back().step + stepsPerInput;
        level->Leave();
        r.inputs.push_back(leave);
    }
    r.outcome = level->Outcome();
    return r;
}

}  // namespace hb::test
