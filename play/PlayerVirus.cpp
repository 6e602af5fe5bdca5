/*
 * Routes each virus query or command to the manager that holds that state, looking the manager up
 * again on every call so that no pointer is kept between scenes. Commands take the mode from the
 * caller, apart from AddEvidence, while the queries for health, power, damage modifier and last
 * clicked node ask GameManager for it. Without the manager a command does nothing and a query
 * returns a fixed fallback.
 */
#include "play/PlayerVirus.h"

#include "core/GameManager.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

namespace {

GameManager* Game() {
    return GameManager::instance.Get();
}
SurvivalVirusManager* SurvivalVirus() {
    return SurvivalVirusManager::instance.Get();
}

}  // namespace

// Without a GameManager the answer is false, so the queries below take their story branch and
// return its fallback.
bool PlayerVirus::IsSurvivalMode() {
    const GameManager* game = Game();
    return game != nullptr && game->IsInSurvivalMode();
}

// The story flag counts in survival mode as well, yet MarkBusy and MarkFree with survival set
// reach only the survival virus. A story flag that is still set therefore keeps this true until it
// is cleared through the story side.
bool PlayerVirus::IsBusy(bool survival) {
    bool busy = Game() != nullptr && Game()->GetPlayerVirusStatus();
    if (survival && SurvivalVirus() != nullptr) busy = busy || SurvivalVirus()->GetPlayerVirusStatus();
    return busy;
}

void PlayerVirus::MarkBusy(bool survival) {
    if (survival) {
        if (auto* v = SurvivalVirus()) v->HackingOrConnecting();
    } else if (auto* game = Game()) {
        game->HackingOrConnecting();
    }
}

void PlayerVirus::MarkFree(bool survival) {
    if (survival) {
        if (auto* v = SurvivalVirus()) v->EndHackingOrConnecting();
    } else if (auto* game = Game()) {
        game->EndHackingOrConnecting();
    }
}

void PlayerVirus::SetLastClickedNode(bool survival, const Guid& node) {
    if (survival) {
        if (auto* s = SurvivalGameManager::instance.Get()) s->SetLastClickedNode(node);
    } else if (auto* game = Game()) {
        game->SetLastClickedNode(node);
    }
}

Guid PlayerVirus::LastClickedNode() {
    if (IsSurvivalMode()) {
        const auto* s = SurvivalGameManager::instance.Get();
        return s ? s->GetLastClickedNode() : Guid{};
    }
    return Game() ? Game()->GetLastClickedNode() : Guid{};
}

int PlayerVirus::Health() {
    if (IsSurvivalMode()) return SurvivalVirus() ? SurvivalVirus()->GetCurrentVirusHealth() : 0;
    return Game() ? Game()->GetCurrentVirusHealth() : 0;
}

// The fallback is 1 here, not 0 as for health and the damage modifier, so a hack step keeps some
// strength without a manager.
int PlayerVirus::Power() {
    if (IsSurvivalMode()) return SurvivalVirus() ? SurvivalVirus()->GetPlayerVirusPower() : 1;
    return Game() ? Game()->GetPlayerVirusPower() : 1;
}

int PlayerVirus::DamageModifier() {
    if (IsSurvivalMode()) return SurvivalVirus() ? SurvivalVirus()->GetBonusDamageValue() : 0;
    return Game() ? Game()->GetBonusDamageValue() : 0;
}

void PlayerVirus::Heal(bool survival, int heal) {
    if (survival) {
        if (auto* v = SurvivalVirus()) v->HealVirus(heal);
    } else if (auto* game = Game()) {
        game->HealVirus(heal);
    }
}

void PlayerVirus::DealDamage(bool survival, int damage, bool forceDamageToBeDone) {
    if (survival) {
        if (auto* v = SurvivalVirus()) v->DealDamageToVirus(damage, forceDamageToBeDone);
    } else if (auto* game = Game()) {
        game->DealDamageToVirus(damage, forceDamageToBeDone);
    }
}

void PlayerVirus::CompleteLevelWithWin(bool survival) {
    if (survival) {
        // GameManager keeps the end cause for both modes, and RunRecorder reads it when a
        // level-end event arrives, so it is noted before CompleteLevel. If the survival level has
        // already ended, the earlier cause is left alone.
        if (auto* game = Game(); game != nullptr && !(SurvivalGameManager::instance &&
                                                      SurvivalGameManager::instance->HasLevelEnded()))
            game->NoteLevelEndCause(LevelEndCause::CoreHacked);
        if (auto* s = SurvivalGameManager::instance.Get()) s->CompleteLevel(true);
    } else if (auto* game = Game()) {
        game->CompleteLevel(true, LevelEndCause::CoreHacked);
    }
}

// Evidence has a single store, so there is no mode to choose; whether the hideout manager exists
// is the only condition.
void PlayerVirus::AddEvidence(int evidence) {
    if (auto* h = SurvivalHideoutManager::instance.Get()) h->UpdateEvidenceCount(evidence);
}

}  // namespace hb
