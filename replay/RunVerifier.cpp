/*
 * Plays a recorded run again on the level's rules and holds the outcome reached against the
 * recorded one. The content version is checked first, then the record's virus is recomputed from
 * what it owns, the maze is grown again from the seed, and the inputs go in one by one; the first
 * step that fails ends the work with a reason. Story and survival records take separate paths to
 * the rules' setup but share the virus check and the maze growth. The generator draws from a
 * random source shared by the process, so growing a maze holds a lock, while playing the inputs
 * does not. VerifierContent keeps one loaded database with its digest and answers questions about
 * it.
 */
#include "replay/RunVerifier.h"

#include <algorithm>
#include <mutex>

#include "engine/Random.h"
#include "grid/GridGenerationData.h"
#include "grid/LevelAssembler.h"
#include "grid/MazeGenerator.h"
#include "grid/NodeTemplateKind.h"
#include "grid/NodeTypePlacer.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentDatabase.h"
#include "persistence/DialogSO.h"
#include "persistence/DialogsListSO.h"
#include "persistence/LevelSO.h"
#include "persistence/LevelsListSO.h"
#include "persistence/SurvivalAbilitiesListSO.h"
#include "persistence/SurvivalAbilitySO.h"
#include "persistence/SurvivalBlueprints.h"
#include "persistence/SurvivalLevelSO.h"
#include "replay/ContentVersion.h"

namespace hb {

namespace {

// A function-local static is created at the first call, and the language makes that creation
// happen once even when several threads arrive together. Every call returns the same mutex, so all
// instantiations of GrowMaze exclude one another.
std::mutex& GeneratorLock() {
    static std::mutex lock;
    return lock;
}

// Matches by id alone and ignores the owned number. A null ability, a role the content does not
// fill, counts as not owned, so the button that depends on it stays locked.
bool Owns(const RunRecord& record, const AbilitySO* ability) {
    return ability != nullptr && std::any_of(record.owned.begin(), record.owned.end(),
                                             [&](const OwnedAbility& a) { return a.id == ability->id; });
}

// Shortens a digest for messages only; comparisons use the full text. A digest of fewer than 12
// characters comes back whole, since substr stops at the end.
std::string Short(std::string_view digest) {
    return std::string(digest.substr(0, 12));
}

// The permanent bonuses are left out: VirusFromUpgrades copies them from the record, so the two
// viruses a message sets side by side can differ only in these three numbers.
std::string VirusText(const RunVirus& v) {
    return "health " + std::to_string(v.maxHealth) + ", power " + std::to_string(v.power) + ", complexity " +
           std::to_string(v.complexity);
}

/// Whether the virus the record states is the one what it owns (`owned`: "upgrades" or
/// "abilities", for the message) gives; `error` says why not.
bool StatesItsOwnVirus(const ContentDatabase& content, const RunRecord& record, const char* owned,
                       std::string& error) {
    // `error` must be empty on entry, because text left from an earlier failure would be taken for
    // a failure of this call.
    const RunVirus virus = VirusFromUpgrades(content, record, error);
    // This has to come before the comparison. On an unknown ability VirusFromUpgrades returns the
    // record's own virus unchanged, which would compare equal and pass.
    if (!error.empty()) return false;
    if (virus == record.virus) return true;
    error = "the record's virus (" + VirusText(record.virus) + ") is not the one its " + owned + " give (" +
            VirusText(virus) + ")";
    return false;
}

/// The maze as the level scene's generator grows it from `seed` after `prepare` set the
/// counts: the nodes in creation order with their records, and the start cell.
template <class Prepare>
std::vector<std::pair<Hex, const NodeSO*>> GrowMaze(const ContentDatabase& content, uint64_t seed,
                                                    const CoreTemplateChoice& core, Prepare prepare,
                                                    Hex& start) {
    std::vector<std::pair<Hex, const NodeSO*>> nodes;
    // Held until the function returns, from preparing the counts to planning the maze. A second
    // maze grown meanwhile would draw from the same random source, and both would come out
    // different from what their seeds give.
    const std::lock_guard<std::mutex> hold(GeneratorLock());
    GridGenerationData data;
    prepare(data);
    // Seeding comes before the first maze step, so the draws that follow start from the record's
    // seed whatever the process drew earlier.
    Random::Seed(seed);
    MazeGenerator maze(data);
    maze.generateNodesList();
    maze.mazeGeneration();
    maze.calculateConnectors();
    maze.calculateSteps();
    NodeTypePlacer(data).findOutNodesTypes();
    start = data.startNodeHex;
    // The placements are taken in the order PlanMaze gives them, and that order is kept in the
    // list handed to LevelRules.
    for (const NodePlacement& p : LevelAssembler::PlanMaze(data, core))
        nodes.emplace_back(p.model->hex, content.FindNode(NodeContentKind(p.templateKind)));
    return nodes;
}

/// A survival raid's level: the blueprint (or the hideout its owner's abilities build), the
/// survival virus from the abilities' levels, and the story's act and nullifier.
std::optional<LevelRules> BuildSurvivalLevel(const RunRecord& record, const ContentDatabase& content,
                                             std::string& error) {
    const SurvivalLevelSO* blueprint = SurvivalBlueprints::At(content, record.level);
    if (blueprint == nullptr) {
        error = "the content has no survival blueprint " + std::to_string(record.level);
        return std::nullopt;
    }
    // The record and the blueprint must agree on the kind of raid, since a hideout's level is
    // built from its owner's abilities and a corporate one straight from the blueprint.
    if (blueprint->isHideoutLevel != record.raid.hideout) {
        error = "survival blueprint " + std::to_string(record.level) +
                (record.raid.hideout ? " is not a hideout" : " is a hideout");
        return std::nullopt;
    }
    // A copy, because a hideout replaces it below while the content's blueprint stays as loaded
    // for later runs.
    SurvivalLevelSO level = *blueprint;
    if (record.raid.hideout) {
        std::vector<OwnedSurvivalAbility> defender;
        for (const OwnedAbility& a : record.raid.defender) defender.push_back({a.id, a.number});
        level = SurvivalBlueprints::Hideout(*blueprint, defender, content.SurvivalAbilities());
    }
    if (!StatesItsOwnVirus(content, record, "abilities", error)) return std::nullopt;
    const RunVirus& virus = record.virus;  // the one its abilities give
    // Level 0 means no current story level and is accepted; any other id must exist in the
    // content. With no story level the act falls back to 1 and the core is not treated as always
    // won.
    const LevelSO* story = record.raid.storyLevel != 0 ? content.FindLevel(record.raid.storyLevel) : nullptr;
    if (record.raid.storyLevel != 0 && story == nullptr) {
        error = "the content has no story level " + std::to_string(record.raid.storyLevel);
        return std::nullopt;
    }
    LevelRulesSetup setup;
    setup.maxHealth = virus.maxHealth;
    setup.power = virus.power;
    // The alert's budget counts the story virus's complexity, in survival too.
    setup.complexity = record.raid.storyComplexity;
    setup.alertPercentage = record.tuning.alertPercentage;
    setup.alertPerComplexity = record.tuning.alertPerComplexity;
    setup.shieldCharges = content.Roles().circumspectionShieldValue;
    setup.instaHackCharges = record.tuning.instaHackCharges;
    // In survival only the story's blind nullifier works; the other buttons stay locked.
    setup.nullifierUnlocked = record.raid.nullifier;
    setup.act = story != nullptr ? story->actId : 1;
    setup.guards[0] = content.FindNode("security_l1");
    setup.guards[1] = content.FindNode("security_l2");
    setup.guards[2] = content.FindNode("security_l3");
    CoreTemplateChoice core;
    core.isAlwaysVictory = story != nullptr && story->isAlwaysVictory;
    core.actId = setup.act;
    core.hasUnbeatableCoreTemplate = content.FindNode("core_unbeatable") != nullptr;
    Hex start;
    const auto nodes = GrowMaze(
        content, record.seed, core,
        [&](GridGenerationData& data) {
            data.isSurvivalMode = true;
            data.prepareAllCountsData(level);
        },
        start);
    return LevelRules(setup, nodes, start);
}

}  // namespace

// Adds up the bonuses of what the record owns and puts the base numbers and the permanent bonuses
// on top. With base health 6, one upgrade giving 2 health and 1 power, and no permanent bonuses,
// the result is health 8, power 3, complexity 1. On failure `error` is set and the returned virus
// is still the record's own, so callers must look at `error` first.
RunVirus VirusFromUpgrades(const ContentDatabase& content, const RunRecord& record, std::string& error) {
    RunVirus v = record.virus;
    int health = 0, power = 0, complexity = 0;
    if (record.survival) {
        // As SurvivalVirusManager::RecomputeVirusParams: each bonus times the level owned.
        for (const OwnedAbility& owned : record.owned) {
            const SurvivalAbilitySO* a = content.FindSurvivalAbility(owned.id);
            // A level below 1 is refused along with an unknown id: 0 would add nothing and a
            // negative level would take the bonus away.
            if (a == nullptr || owned.number < 1) {
                error = "the record owns survival ability " + std::to_string(owned.id) + " at level " +
                        std::to_string(owned.number) + ", which the content cannot have";
                return v;
            }
            // A bonus of 2 health at level 3 adds 6; with a base health of 4 and no permanent
            // bonus the virus has 10.
            health += a->healthBonus * owned.number;
            power += a->powerBonus * owned.number;
            complexity += a->complexityBonus * owned.number;
        }
        v.maxHealth = health + record.tuning.baseHealth + record.virus.bonusHealth;
        v.power = power + record.virus.bonusPower + 2;
        v.complexity = complexity + record.virus.bonusComplexity + 1;
        return v;
    }
    // Story upgrades count once each: the owned number does not enter the sum here.
    for (const OwnedAbility& owned : record.owned) {
        const AbilitySO* a = content.FindAbility(owned.id);
        if (a == nullptr) {
            error =
                "the record owns upgrade " + std::to_string(owned.id) + ", which the content does not have";
            return v;
        }
        health += a->healthBonus;
        power += a->powerBonus;
        complexity += a->complexityBonus;
    }
    // As GameManager::RecomputeVirusParams builds the virus before a level.
    v.maxHealth = health + record.tuning.baseHealth + record.virus.bonusHealth;
    v.power = power + record.virus.bonusPower + 2;
    v.complexity = complexity + record.virus.bonusComplexity + 1;
    return v;
}

std::optional<LevelRules> BuildRunLevel(const RunRecord& record, const ContentDatabase& content,
                                        std::string_view contentDigest, std::string& error) {
    // Checked before any lookup, because ids, bonuses and level counts mean the same thing only on
    // the content the run was recorded on.
    if (record.content != contentDigest) {
        error = "the run was recorded on another version of the content (the record's " +
                Short(record.content) + ", this game's " + Short(contentDigest) +
                "): it cannot be played again here";
        return std::nullopt;
    }
    if (record.survival) return BuildSurvivalLevel(record, content, error);
    const LevelSO* level = content.FindLevel(record.level);
    if (level == nullptr) {
        error = "the content has no story level " + std::to_string(record.level);
        return std::nullopt;
    }
    // Once this passes, the stated virus equals the computed one, so the setup below can take its
    // numbers from the record.
    if (!StatesItsOwnVirus(content, record, "upgrades", error)) return std::nullopt;
    const RunVirus& virus = record.virus;  // the one its upgrades give
    const ContentRoles& roles = content.Roles();
    LevelRulesSetup setup;
    setup.maxHealth = virus.maxHealth;
    setup.power = virus.power;
    setup.complexity = virus.complexity;
    setup.alertPercentage = record.tuning.alertPercentage;
    setup.alertPerComplexity = record.tuning.alertPerComplexity;
    // Set for story levels only; the survival setup leaves this field at its default.
    setup.levelAlertBonus = level->alertBudgetBonus;
    setup.shieldCharges = roles.circumspectionShieldValue;
    setup.instaHackCharges = record.tuning.instaHackCharges;
    // The four buttons unlock from the upgrades the record owns, whereas a survival raid unlocks
    // only the nullifier, from a flag of the raid.
    setup.shieldUnlocked = Owns(record, roles.circumspectionShieldAbility);
    setup.instaHackUnlocked = Owns(record, roles.instaHackAbility);
    setup.nullifierUnlocked = Owns(record, roles.blindNullifierAbility);
    setup.repairUnlocked = Owns(record, roles.runtimeRepairAbility);
    setup.act = level->actId;
    setup.tutorial = roles.storyIds.IsTutorialLevel(level->id);
    setup.harmlessResources = level->id == roles.storyIds.harmlessResourcesLevel;
    setup.guards[0] = content.FindNode("security_l1");
    setup.guards[1] = content.FindNode("security_l2");
    setup.guards[2] = content.FindNode("security_l3");

    CoreTemplateChoice core;
    core.isAlwaysVictory = level->isAlwaysVictory;
    core.actId = level->actId;
    core.hasUnbeatableCoreTemplate = content.FindNode("core_unbeatable") != nullptr;
    Hex start;
    const auto nodes = GrowMaze(
        content, record.seed, core,
        [&](GridGenerationData& data) {
            data.isSurvivalMode = false;
            data.prepareAllCountsData(*level);
        },
        start);
    return LevelRules(setup, nodes, start);
}

// Inputs are applied in list order; the step appears only in messages and is not passed to the
// rules. Returning true does not mean the level ended: a record that stops early, or has no
// inputs, also plays through. On false, `level` keeps the effects of the inputs before the refused
// one.
bool PlayRunInputs(const RunRecord& record, LevelRules& level, std::string& error) {
    for (size_t i = 0; i < record.inputs.size(); ++i) {
        const RunInput& in = record.inputs[i];
        const std::string at = "input " + std::to_string(i + 1) + " (step " + std::to_string(in.step) + ")";
        // Tested before each input, so the input that ends the level is accepted and only one
        // after it is refused.
        if (level.Ended()) {
            error = at + " comes after the level ended";
            return false;
        }
        switch (in.kind) {
            case RunInputKind::Tap:
                if (!level.Tap(in.node)) {
                    error = at + " taps " + in.node.ToString() + ", where no node stands";
                    return false;
                }
                break;
            case RunInputKind::Button:
                if (!level.Press(in.button)) {
                    error = at + " presses the " + std::string(RunButtonName(in.button)) +
                            " button, which would not take the tap";
                    return false;
                }
                break;
            // This kind and the two below report no refusal, so the test for an ended level is the
            // only thing that can turn them away.
            case RunInputKind::CoreKey:
                level.CoreKey();
                break;
            case RunInputKind::Leave:
                level.Leave();
                break;
            case RunInputKind::Restart:
                level.Restart();
                break;
        }
    }
    return true;
}

RunVerdict VerifyRun(const RunRecord& record, const ContentDatabase& content,
                     std::string_view contentDigest) {
    // A new verdict starts as Refused, which is why the two early returns below only need the
    // reason already written into it.
    RunVerdict verdict;
    std::optional<LevelRules> level = BuildRunLevel(record, content, contentDigest, verdict.reason);
    if (!level) return verdict;
    if (!PlayRunInputs(record, *level, verdict.reason)) return verdict;
    verdict.outcome = level->Outcome();
    // Compares every field of the outcome, so a run won in both cases still differs if, say, the
    // health left is 3 in one and 4 in the other.
    if (verdict.outcome == record.outcome) {
        verdict.kind = RunVerdict::Kind::Matches;
    } else {
        verdict.kind = RunVerdict::Kind::Differs;
        verdict.reason = "recorded: " + OutcomeSummary(record.outcome) +
                         "; played again: " + OutcomeSummary(verdict.outcome);
    }
    return verdict;
}

VerifierContent::VerifierContent(std::unique_ptr<ContentDatabase> database, std::string digest)
    : database_(std::move(database)), digest_(std::move(digest)) {}

// Defined here because the header only declares ContentDatabase, and the unique_ptr needs the
// complete type to delete it.
VerifierContent::~VerifierContent() = default;

std::shared_ptr<const VerifierContent> VerifierContent::Load(const std::filesystem::path& dir,
                                                             std::string& error) {
    std::optional<std::string> digest = ContentVersion::Digest(dir, error);
    if (!digest) return nullptr;
    ContentLoadResult loaded = ContentDatabase::Load(dir);
    if (!loaded.database) {
        error = "no content in " + dir.string();
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it; a plain new inside this
    // member can.
    return std::shared_ptr<const VerifierContent>(new VerifierContent(std::move(loaded.database), *digest));
}

std::vector<int> VerifierContent::DailyLevels() const {
    std::vector<int> ids;
    const StoryIds& story = database_->Roles().storyIds;
    for (const LevelSO* level : database_->Levels().allGameLevels)
        if (level != nullptr && !level->isAlwaysVictory && !story.IsTutorialLevel(level->id))
            ids.push_back(level->id);
    // Sorted so that the result depends on the ids and not on the order the content lists its
    // levels in.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// An index with no blueprint and a blueprint that is not corporate give the same nullopt.
std::optional<int> VerifierContent::CorporateDifficulty(int blueprint) const {
    const SurvivalLevelSO* level = SurvivalBlueprints::At(*database_, blueprint);
    if (level == nullptr || !level->isCorporateLevel) return std::nullopt;
    return SurvivalBlueprints::Difficulty(*level);
}

int VerifierContent::HideoutBlueprint() const {
    return SurvivalBlueprints::HideoutIndex(*database_);
}

int VerifierContent::MostStoryComplexity() const {
    // Starts from the base complexity of 1 that VirusFromUpgrades adds. Negative bonuses count as
    // 0, which keeps the sum an upper bound: upgrades of 2 and -1 with a dialog reward of 3 give 1
    // + 2 + 0 + 3 = 6.
    int most = 1;
    for (const AbilitySO* a : database_->Abilities().allAbilities)
        if (a != nullptr) most += std::max(0, a->complexityBonus);
    for (const DialogSO* d : database_->Dialogs().allDialogs)
        if (d != nullptr && d->rewardType == DialogRewardType::complexity)
            most += std::max(0, d->rewardValue);
    return most;
}

RunVerdict VerifierContent::Verify(const RunRecord& record) const {
    return VerifyRun(record, *database_, digest_);
}

}  // namespace hb
