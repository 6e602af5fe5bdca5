/*
 * Builds one RunRecord from the start of a level to its end and hands it on once. Awake fills in
 * the starting conditions and subscribes to the ability and level-end events; taps and the core
 * key arrive through static calls, buttons through events, and all of them pass through Note,
 * which stamps the current step. Finish closes the record from OnLevelEnd, or from OnDestroy if no
 * end came first, and finished_ keeps it from being closed twice. A story record goes to
 * LevelRun::Deliver, a survival record to the survival manager and the sink.
 */
#include "play/RunRecorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/LevelEndCause.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "grid/Hex.h"
#include "persistence/AbilitiesListSO.h"
#include "persistence/AbilitySO.h"
#include "persistence/ContentDatabase.h"
#include "persistence/LevelSO.h"
#include "persistence/SurvivalAbilitySO.h"
#include "play/AlertProximityController.h"
#include "play/ConnectionController.h"
#include "play/DisconnectionController.h"
#include "play/LevelRun.h"
#include "play/PlayerVirus.h"
#include "survival/SurvivalAbilitiesHelper.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

Ref<RunRecorder> RunRecorder::instance;

namespace {

// The text is in ISO 8601 form with a closing Z for UTC. It takes 20 characters and a terminator
// for a four-digit year, so the 32-byte buffer has room to spare.
std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

RunInput InputOf(RunInputKind kind) {
    RunInput input;
    input.kind = kind;
    return input;
}

}  // namespace

// Takes a snapshot of the state the level starts from, so it has to run before play changes any of
// it. The story values are written first and NoteSurvivalRaid then replaces those that differ in a
// raid; the alert and insta-hack tuning stays as GameManager gave it in both modes.
void RunRecorder::Awake() {
    instance = this;
    record_.content = LevelRun::ContentDigest();
    record_.seed = seed_;
    record_.recordedAt = UtcNow();
    if (const GameManager* game = GameManager::instance.Get()) {
        record_.easy = game->IsInEasyMode();
        if (const LevelSO* level = game->getCurrentLevel()) record_.level = level->id;
        const VirusState& virus = game->Virus();
        record_.virus.maxHealth = virus.MaxHealth();
        record_.virus.power = virus.BasePower();
        record_.virus.complexity = virus.Complexity();
        record_.virus.bonusHealth = virus.Bonuses().health;
        record_.virus.bonusPower = virus.Bonuses().power;
        record_.virus.bonusComplexity = virus.Bonuses().complexity;
        record_.tuning.baseHealth = game->Tuning().baseHealth;
        record_.tuning.alertPercentage = game->Tuning().alertProximityPercentage;
        record_.tuning.alertPerComplexity = game->Tuning().alertPointsPerComplexity;
        record_.tuning.instaHackCharges = game->Tuning().instaHackCharges;
    }
    const SurvivalGameManager* survival = SurvivalGameManager::instance.Get();
    if (GameManager::instance && GameManager::instance->IsInSurvivalMode() && survival != nullptr) {
        NoteSurvivalRaid(*survival);
    } else if (const ContentDatabase* content = ContentDatabase::Get()) {
        // Story abilities are either bought or not, so each is recorded at level 1; survival
        // abilities carry their real level.
        for (const AbilitySO* a : content->Abilities().allAbilities)
            if (a != nullptr && a->isPurchased) record_.owned.push_back({a->id, 1});
    }

    EventManager::StartListening(events::kCircumspectionShieldAbilityUsed, this, &RunRecorder::OnShield);
    EventManager::StartListening(events::kInstaHackAbilityUsed, this, &RunRecorder::OnInstaHack);
    EventManager::StartListening(events::kOnNullifierSelected, this, &RunRecorder::OnNullifier);
    EventManager::StartListening(events::kRuntimeRepairAbilityUsed, this, &RunRecorder::OnRepair);
    // All four endings share one handler, which tells them apart by the cause GameManager holds
    // and not by the event that fired.
    EventManager::StartListening(events::kLevelCompleteWithWin, this, &RunRecorder::OnLevelEnd);
    EventManager::StartListening(events::kLevelCompleteWithLose, this, &RunRecorder::OnLevelEnd);
    EventManager::StartListening(events::kSurvivalLevelCompleteWithWin, this, &RunRecorder::OnLevelEnd);
    EventManager::StartListening(events::kSurvivalLevelCompleteWithLose, this, &RunRecorder::OnLevelEnd);
}

// Overwrites what Awake took from the story virus. The virus is reset as a whole first, so the
// story's bonus fields do not remain beside survival totals that already include the ability
// bonuses.
void RunRecorder::NoteSurvivalRaid(const SurvivalGameManager& survival) {
    record_.survival = true;
    record_.easy = false;
    record_.tuning.baseHealth = SurvivalVirusManager::kBaseStats.maxHealth;
    // The survival virus as SurvivalVirusManager builds it: each ability's bonus times its level.
    record_.virus = RunVirus{};
    record_.virus.maxHealth =
        SurvivalAbilitiesHelper::GatherVirusHealth() + SurvivalVirusManager::kBaseStats.maxHealth;
    record_.virus.power =
        SurvivalAbilitiesHelper::GatherVirusPower() + SurvivalVirusManager::kBaseStats.power;
    record_.virus.complexity =
        SurvivalAbilitiesHelper::GatherVirusComplexity() + SurvivalVirusManager::kBaseStats.complexity;
    // Purchased abilities at level 0 are left out, as a bonus multiplied by zero adds nothing to
    // the virus.
    for (const SurvivalAbilitySO* a : SurvivalAbilitiesHelper::FindAllPurchasedAbilitiesSO())
        if (a->level > 0) record_.owned.push_back({a->id, a->level});
    // Sorting by id makes the record independent of the order in which the helper returns the
    // abilities.
    std::sort(record_.owned.begin(), record_.owned.end(),
              [](const OwnedAbility& x, const OwnedAbility& y) { return x.id < y.id; });
    const GameManager* game = GameManager::instance.Get();
    record_.level = 0;
    // Without a ticket the level stays 0 and the hideout and defender keep their defaults. The
    // story level that Awake may have put in record_.level is cleared just above, and goes into
    // raid.storyLevel instead.
    if (survival.raidTicket) {
        record_.level = survival.raidTicket->blueprint;
        record_.raid.hideout = survival.raidTicket->hideout;
        for (const OwnedSurvivalAbility& a : survival.raidTicket->defender)
            record_.raid.defender.push_back({a.id, a.level});
    }
    // What the story brings into the level scene in both modes.
    if (game != nullptr) {
        if (const LevelSO* story = game->getCurrentLevel()) record_.raid.storyLevel = story->id;
        record_.raid.storyComplexity = game->Virus().Complexity();
    }
    // In a raid the owned list holds survival abilities only, so the story's nullifier purchase
    // needs a flag of its own.
    if (const ContentDatabase* content = ContentDatabase::Get())
        if (const AbilitySO* nullifier = content->Roles().blindNullifierAbility)
            record_.raid.nullifier = nullifier->isPurchased;
}

void RunRecorder::OnDestroy() {
    // Torn down before its end (the program closed, the scene left another way).
    if (!finished_) Finish();
}

// A node is identified by its hex cell, worked out from its position within its parent, so moving
// the level container does not alter what is recorded. This is why the node must be a direct child
// of that container.
void RunRecorder::NoteTap(const Object& node) {
    RunRecorder* recorder = instance.Get();
    if (recorder == nullptr) return;
    RunInput input;
    input.kind = RunInputKind::Tap;
    input.node = Hex::FromWorld(std::as_const(node).GetTransform().localPosition);
    recorder->Note(input);
}

void RunRecorder::NoteCoreKey() {
    if (RunRecorder* recorder = instance.Get()) recorder->Note(InputOf(RunInputKind::CoreKey));
}

void RunRecorder::NoteButton(RunButton button) {
    RunInput input = InputOf(RunInputKind::Button);
    input.button = button;
    Note(input);
}

// The step is the number of FixedUpdate calls so far: an input before the first one gets 0, and
// one after the third gets 3. Inputs within the same step keep their order of arrival. Anything
// that comes after the record is closed is dropped.
void RunRecorder::Note(RunInput input) {
    if (finished_) return;
    input.step = step_;
    record_.inputs.push_back(input);
}

void RunRecorder::OnLevelEnd() {
    if (finished_) return;
    const GameManager* game = GameManager::instance.Get();
    const LevelEndCause cause = game ? game->LastLevelEndCause() : LevelEndCause::Unknown;
    // Leaving and restarting are noted as inputs before Finish, because Note ignores everything
    // once finished_ is set.
    if (cause == LevelEndCause::PlayerLeft) Note(InputOf(RunInputKind::Leave));
    if (cause == LevelEndCause::PlayerRestarted) Note(InputOf(RunInputKind::Restart));
    Finish();
}

// Reads the state of play without changing it, so it can be called in mid-level too. Without an
// alert controller in the world, the alert, disconnection and payout fields keep their RunOutcome
// defaults.
RunOutcome RunRecorder::OutcomeOf(const World& world, int taps) {
    RunOutcome o;
    o.taps = taps;
    o.health = PlayerVirus::Health();
    const auto* alert = world.FindObjectOfType<AlertProximityController>();
    if (alert != nullptr) {
        o.alertEngaged = alert->isDefenceEngaged;
        o.alertPoints = alert->currentCircumspectionAlertPoints;
        o.alertBudget = alert->maxCircumspectionAlertPoints;
        if (const auto* d = alert->GetObject().GetComponent<DisconnectionController>()) {
            o.disconnectionPoints = d->currentDisconnectionPoints;
            o.disconnectionBudget = d->maxDisconnectionPoints;
        }
        // What the hacked nodes paid: a nullified node pays nothing, the core no currency.
        for (const Object* child : alert->GetObject().GetChildren()) {
            // The nodes are siblings under the object that carries the alert controller, and
            // children without a ConnectionController, such as links, are passed over. With three
            // hacked plain nodes worth 10, 20 and 30, the second of them nullified, the currency
            // comes to 40.
            const auto* node = child->GetComponent<ConnectionController>();
            if (node == nullptr || child->IsDestroyRequested() || !node->isHacked() || node->isNullified() ||
                node->IsCoreNode())
                continue;
            o.currency += node->CryptoCurrencyValue();
            o.evidence += node->EvidenceValue();
        }
    }
    const GameManager* game = GameManager::instance.Get();
    // A survival level ends in the survival manager; the story's result is not set then.
    const SurvivalGameManager* survival = SurvivalGameManager::instance.Get();
    const bool survivalEnded =
        game != nullptr && game->IsInSurvivalMode() && survival != nullptr && survival->HasLevelEnded();
    // While neither mode has a result, the outcome goes back without result and how being set,
    // which is how a level torn down early is told from one that ended.
    if (game == nullptr || (!game->HasLevelResult() && !survivalEnded)) return o;
    RunEnd end = run_end::kUnknown;
    switch (game->LastLevelEndCause()) {
        case LevelEndCause::CoreHacked:
            end = run_end::kCoreHacked;
            break;
        case LevelEndCause::VirusDestroyed:
            end = run_end::kVirusDestroyed;
            break;
        case LevelEndCause::AlertCountdown:
            end = run_end::kAlertCountdown;
            break;
        case LevelEndCause::PlayerLeft:
            end = run_end::kPlayerLeft;
            break;
        case LevelEndCause::PlayerRestarted:
            end = run_end::kPlayerRestarted;
            break;
        case LevelEndCause::Unknown:
            end = run_end::kUnknown;
            break;
    }
    o.result = end.result;
    o.how = end.how;
    return o;
}

void RunRecorder::Finish() {
    // The flag goes up before the record is delivered, so an end event or a teardown set off by
    // the delivery cannot deliver it a second time.
    finished_ = true;
    int taps = 0;
    // The comparison adds 1 for a tap and 0 for any other input, so button presses and the core
    // key are not counted.
    for (const RunInput& in : record_.inputs) taps += in.kind == RunInputKind::Tap;
    record_.outcome = OutcomeOf(GetWorld(), taps);
    if (record_.survival) {
        // The raid's report carries it (survival/SurvivalGameManager); a program's sink hears
        // it too. It is not kept among the recent runs, which replay story levels.
        if (SurvivalGameManager* survival = SurvivalGameManager::instance.Get())
            survival->raidRecordText = RunRecordToCompactText(record_);
        if (LevelRun::Settings().sink) LevelRun::Settings().sink(record_);
        return;
    }
    LevelRun::Deliver(record_);
}

}  // namespace hb
