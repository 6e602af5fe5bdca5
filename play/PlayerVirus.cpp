#include "play/PlayerVirus.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Events.h"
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

// The survival managers are growing alongside node play; until an operation lands the
// same rule is applied here on their fields, and the real operation takes over as soon
// as it exists.
template <class M>
void SurvivalHackingOrConnecting(M& m) {
    if constexpr (requires { m.HackingOrConnecting(); })
        m.HackingOrConnecting();
    else
        m.isPlayerVirusBusy = true;
}
template <class M>
void SurvivalEndHackingOrConnecting(M& m) {
    if constexpr (requires { m.EndHackingOrConnecting(); })
        m.EndHackingOrConnecting();
    else
        m.isPlayerVirusBusy = false;
}
template <class M>
int SurvivalPower(const M& m) {
    if constexpr (requires { m.GetPlayerVirusPower(); })
        return m.GetPlayerVirusPower();
    else
        return std::max(1, m.playerVirusPower + m.virusPowerModifier);
}
template <class M>
void SurvivalHeal(M& m, int heal) {
    if constexpr (requires { m.HealVirus(heal); }) {
        m.HealVirus(heal);
    } else {
        m.currentVirusHealth = std::min(m.maxVirusHealth, m.currentVirusHealth + heal);
        EventManager::TriggerEvent(events::kHealVirus);
    }
}
template <class M>
void SurvivalDamage(M& m, int damage, bool force) {
    if constexpr (requires { m.DealDamageToVirus(damage, force); }) {
        m.DealDamageToVirus(damage, force);
    } else {
        m.currentVirusHealth -= damage;
        if (m.currentVirusHealth <= 0)
            if (auto* game = SurvivalGameManager::instance.Get()) game->CompleteLevel(false);
        EventManager::TriggerEvent(events::kDealDamageToVirus);
    }
}
template <class M>
void SurvivalEvidence(M& m, int evidence) {
    if constexpr (requires { m.UpdateEvidenceCount(evidence); })
        m.UpdateEvidenceCount(evidence);
    else
        m.evidenceCount += evidence;
}

}  // namespace

bool PlayerVirus::IsSurvivalMode() {
    const GameManager* game = Game();
    return game != nullptr && game->currentGameMode == GameMode::Survival;
}

bool PlayerVirus::IsBusy(bool survival) {
    bool busy = Game() != nullptr && Game()->isPlayeVirusBusy;
    if (survival && SurvivalVirus() != nullptr) busy = busy || SurvivalVirus()->isPlayerVirusBusy;
    return busy;
}

void PlayerVirus::MarkBusy(bool survival) {
    if (survival) {
        if (auto* v = SurvivalVirus()) SurvivalHackingOrConnecting(*v);
    } else if (auto* game = Game()) {
        game->isPlayeVirusBusy = true;
    }
}

void PlayerVirus::MarkFree(bool survival) {
    if (survival) {
        if (auto* v = SurvivalVirus()) SurvivalEndHackingOrConnecting(*v);
    } else if (auto* game = Game()) {
        game->isPlayeVirusBusy = false;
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
    if (IsSurvivalMode()) return SurvivalVirus() ? SurvivalVirus()->currentVirusHealth : 0;
    return Game() ? Game()->currentVirusHealth : 0;
}

int PlayerVirus::Power() {
    if (IsSurvivalMode()) return SurvivalVirus() ? SurvivalPower(*SurvivalVirus()) : 1;
    return Game() ? Game()->GetPlayerVirusPower() : 1;
}

int PlayerVirus::DamageModifier() {
    if (IsSurvivalMode()) return SurvivalVirus() ? SurvivalVirus()->nodesDamageModifier : 0;
    return Game() ? Game()->bonusDamageValue : 0;
}

void PlayerVirus::Heal(bool survival, int heal) {
    if (survival) {
        if (auto* v = SurvivalVirus()) SurvivalHeal(*v, heal);
    } else if (auto* game = Game()) {
        game->HealVirus(heal);
    }
}

void PlayerVirus::DealDamage(bool survival, int damage, bool forceDamageToBeDone) {
    if (survival) {
        if (auto* v = SurvivalVirus()) SurvivalDamage(*v, damage, forceDamageToBeDone);
    } else if (auto* game = Game()) {
        game->DealDamageToVirus(damage, forceDamageToBeDone);
    }
}

void PlayerVirus::CompleteLevelWithWin(bool survival) {
    if (survival) {
        if (auto* s = SurvivalGameManager::instance.Get()) s->CompleteLevel(true);
    } else if (auto* game = Game()) {
        game->CompleteLevel(true);
    }
}

void PlayerVirus::AddEvidence(int evidence) {
    if (auto* h = SurvivalHideoutManager::instance.Get()) SurvivalEvidence(*h, evidence);
}

}  // namespace hb
