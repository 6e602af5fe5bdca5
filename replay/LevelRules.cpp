/*
 * Plays one story level from its inputs alone. A tap becomes a node happening, NodeTransition
 * answers with the next status and a list of effects, and Apply carries them out, which may lead
 * back into Connect or HackStep. Those two then feed the suspicion or, once the alert is engaged,
 * the disconnection count, and either count can end the level. Nodes are known by their index in
 * nodes_, which only grows, so an index stays good for the whole run; byCell_ points at the node
 * now standing on a cell.
 */
#include "replay/LevelRules.h"

#include <algorithm>

#include "grid/RoundHalfToEven.h"
#include "persistence/AlertRule.h"
#include "persistence/NodeSO.h"

namespace hb {

namespace {

// The rises of the suspicion (AlertProximityController).
constexpr int kConnectRise = 1;
// Charged once for a use that hit at least one neighbour, however many it hit.
constexpr int kNullifierRise = 6;

// Connections the nullifier needs to recharge, by act (BlindNullifierController).
int NullifierRecharge(int act) {
    // Any act other than 2 or 3 gets the shortest recharge, 7.
    return act == 3 ? 14 : act == 2 ? 10 : 7;
}

}  // namespace

// Cells are stored relative to the start cell, and Tap expects them in that same frame. Entries
// without a record are skipped and do not count towards the budget. nodesCount_ is fixed here, so
// the guards added later do not change it.
LevelRules::LevelRules(const LevelRulesSetup& setup, const std::vector<std::pair<Hex, const NodeSO*>>& nodes,
                       Hex startCell)
    : setup_(setup), health_(setup.maxHealth) {
    for (const auto& [cell, record] : nodes)
        if (record != nullptr) Add(cell - startCell, *record, cell == startCell);
    nodesCount_ = static_cast<int>(nodes_.size());
    // The budget: the act's share of the nodes and the complexity's bonus (persistence/AlertRule.h).
    alertBudget_ = alert_rule::Budget(setup_.alertPercentage, nodesCount_, setup_.complexity,
                                      setup_.alertPerComplexity, setup_.levelAlertBonus, setup_.act);
    nullifierSteps_ = 0;
}

// Appends the node and makes its cell point to it. push_back may move the whole vector, so a
// reference or pointer into nodes_ must not be used after a call to this.
LevelRules::Index LevelRules::Add(Hex cell, const NodeSO& record, bool start) {
    RulesNode n;
    n.cell = cell;
    n.kind.security = record.hiddenDanger;
    n.kind.vulnerability = record.hiddenHealth;
    n.kind.core = record.isCore;
    n.kind.spider = record.isSpider;
    n.kind.vampire = record.isVampire;
    n.kind.resource = record.isResource;
    n.health = n.maxHealth = record.nodeHealth;
    n.recordDamage = record.damageOnHackStep;
    n.healBonus = record.healthBonusOnHack;
    n.currency = record.cryptoCurrencyValue;
    n.evidence = record.evidenceValue;
    const Index i = nodes_.size();
    nodes_.push_back(n);
    byCell_[cell] = i;
    if (n.kind.core) core_ = i;
    // Uses the spiders' bonus of this moment, so a guard added while a spider is connected starts
    // with the raised damage.
    RecalculateDamage(i);
    if (start) Apply(i, NodeHappening::Opened);
    return i;
}

// Each connected vampire takes 1 away, but a hack step keeps a strength of at least 1: power 2
// with two vampires gives max(1, 0) = 1.
int LevelRules::Power() const {
    return std::max(1, setup_.power + powerModifier_);
}

std::vector<LevelRules::Index> LevelRules::Neighbourhood(Index n) const {
    std::vector<Index> around{n};
    for (Hex h : nodes_[n].cell.Neighbours())
        if (auto it = byCell_.find(h); it != byCell_.end()) around.push_back(it->second);
    // Index order is creation order. It decides the order in which neighbours are shut, opened or
    // nullified, so the sort keeps that independent of the order Neighbours() gives.
    std::sort(around.begin(), around.end());
    return around;
}

void LevelRules::Apply(Index n, NodeHappening what, NodeTapContext context) {
    RulesNode& node = nodes_[n];
    const NodeStep step = NodeTransition(node.status, node.kind, what, context);
    // Stored before the effects run, because they come back here: ConnectToNode ends in another
    // Apply on the same node, which must start from the new status. `node` is not touched after
    // this, as an effect may start the alert and grow nodes_.
    node.status = step.next;
    for (NodeEffect effect : step.effects) {
        switch (effect) {
            case NodeEffect::ConnectToNode:
                Connect(n);
                break;
            case NodeEffect::HackStep:
                HackStep(n);
                break;
            case NodeEffect::RaiseSpiderConnected:
                SpiderConnected(+1);
                break;
            case NodeEffect::RaiseSpiderDisconnected:
                SpiderConnected(-1);
                break;
            case NodeEffect::RaiseVampireConnected:
                --powerModifier_;
                break;
            case NodeEffect::RaiseVampireDisconnected:
                ++powerModifier_;
                break;
            default:  // looks, sounds and words: the scene's
                break;
        }
    }
}

void LevelRules::RecalculateDamage(Index n) {
    RulesNode& node = nodes_[n];
    // A record damage of 1 with two spiders connected gives 3. A record without damage stays at 0,
    // so spiders never make a harmless node strike.
    if (node.recordDamage > 0) node.damage = damageModifier_ + node.recordDamage;
    if (setup_.harmlessResources && node.kind.resource) node.damage = 0;
}

// The spider nodes themselves are passed over and keep the damage they got when they were added.
void LevelRules::SpiderConnected(int delta) {
    damageModifier_ += delta;
    for (Index i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].present && !nodes_[i].kind.spider) RecalculateDamage(i);
}

// ---------------------------------------------------------------- inputs

bool LevelRules::Tap(Hex cell) {
    const auto it = byCell_.find(cell);
    if (it == byCell_.end()) return false;
    // Counts every tap that meets a node, also one that is refused or comes after the end; a tap
    // on a cell without a node is not counted.
    ++taps_;
    Apply(it->second, NodeHappening::Tap, {.levelEnded = Ended(), .virusBusy = false});
    return true;
}

// Goes straight to HackStep, past the state checks of a tap, and does not add to taps_.
void LevelRules::CoreKey() {
    if (core_ != SIZE_MAX && !Ended()) HackStep(core_);
}

// Each ability spends its available flag when it is accepted. Only the nullifier gets its flag
// back, in NodeConnected; the others work once a level.
bool LevelRules::Press(RunButton button) {
    if (Ended()) return false;
    switch (button) {
        case RunButton::Shield:
            if (!setup_.shieldUnlocked || !shieldAvailable_) return false;
            shieldAvailable_ = false;
            shield_ = setup_.shieldCharges;
            return true;
        case RunButton::InstaHack:
            if (!setup_.instaHackUnlocked || !instaHackAvailable_) return false;
            instaHackAvailable_ = false;
            instaHack_ = setup_.instaHackCharges;
            return true;
        case RunButton::Nullifier:
            if (!setup_.nullifierUnlocked || !nullifierAvailable_) return false;
            nullifierAvailable_ = false;
            // Arming does nothing yet: the next hack step is handed to TryNullifier instead of
            // hitting its node.
            nullifierArmed_ = true;
            return true;
        case RunButton::Repair: {
            if (!setup_.repairUnlocked || !repairAvailable_ || health_ >= setup_.maxHealth) return false;
            repairAvailable_ = false;
            // The price is half the health it gives back, measured before it heals.
            const int rise = RoundHalfToEven(static_cast<float>(setup_.maxHealth - health_) * 0.5f);
            // With 2 of 6 health left, 4 are missing and the suspicion rises by 2. Once the alert
            // is engaged the price is one disconnection point, whatever was missing.
            if (alertEngaged_)
                DisconnectionPoint();
            else
                Rise(rise);
            health_ = setup_.maxHealth;
            return true;
        }
    }
    return false;
}

void LevelRules::Leave() {
    End(run_end::kPlayerLeft);
}

void LevelRules::Restart() {
    End(run_end::kPlayerRestarted);
}

// ---------------------------------------------------------------- connect and hack step

void LevelRules::Connect(Index n) {
    // Set before NodeConnected, whose rise may start the alert: StartAlert throws back connected
    // nodes but spares this one.
    lastConnected_ = n;
    Apply(n, NodeHappening::Connected);
    // A security node shuts its neighbours, and as it is now connected it also blocks them from
    // reopening. Any other node opens the way to them.
    OpenAround(n, nodes_[n].kind.security);
    NodeConnected();
}

void LevelRules::HackStep(Index n) {
    if (nullifierArmed_) {
        TryNullifier(n);
        return;
    }
    RulesNode* node = &nodes_[n];
    if (node->kind.HoldsNothing()) return;
    bool fell = false;
    // Only makes the node fall. The charge is taken further down, in place of the strike, so a
    // node without damage falls without using one up.
    if (instaHack_ > 0 && !node->kind.core) {
        node->health = 0;
        fell = true;
    } else {
        // With power 2 a node of health 5 goes to 3, 1 and -1, and falls on the third step.
        node->health -= Power();
        fell = node->health <= 0;
    }
    Apply(n, NodeHappening::HackStep, {.fell = fell});
    node = &nodes_[n];
    if (node->status.state == State::hacked) {
        if (node->kind.core) {
            End(run_end::kCoreHacked);
            return;
        }
        // The node is already hacked here, so it no longer blocks its neighbours and they can
        // open, unless another connected security node still holds them. Covering also ends a
        // spider's or vampire's effect.
        if (node->kind.security || node->kind.vulnerability) {
            Apply(n, NodeHappening::Covered);
            OpenAround(n, false);
        }
        node = &nodes_[n];
        // The heal is capped before the strike below: at 6 of 6 with a heal of 2 and a damage of
        // 1, the virus ends at 5. A node strikes even on the step that hacks it.
        health_ = std::min(setup_.maxHealth, health_ + node->healBonus);
        currency_ += node->currency;
        evidence_ += node->evidence;
    }
    if (node->damage > 0) {
        // An insta-hack charge takes a strike that is not the core's.
        if (instaHack_ > 0 && !node->kind.core) {
            --instaHack_;
        } else {
            health_ -= node->damage;
            if (health_ <= 0) End(run_end::kVirusDestroyed);
        }
    }
    // A strike that ended the level is its last step: the alert does not count it.
    if (!Ended()) {
        if (alertEngaged_)
            DisconnectionPoint();
        else
            Rise(alert_rule::HackRise(setup_.act));
    }
}

// ---------------------------------------------------------------- the blind nullifier

void LevelRules::TryNullifier(Index n) {
    // The neighbourhoods are collected first and opened after the loop. Opening them at once could
    // turn another neighbour available in time to be hit by the same use.
    std::vector<Index> reopen;
    bool any = false;
    for (Index i : Neighbourhood(n)) {
        if (i == n || nodes_[i].status.state != State::available) continue;
        Nullify(i);
        const std::vector<Index> theirs = Neighbourhood(i);
        reopen.insert(reopen.end(), theirs.begin(), theirs.end());
        any = true;
    }
    Open(reopen, n);
    if (!any) return;  // nothing beside it: the nullifier stays armed
    // The node the step was aimed at falls too if it is a vulnerability or a resource; security
    // and core nodes are left as they are.
    if (nodes_[n].kind.vulnerability || nodes_[n].kind.resource) Nullify(n);
    // Used: it recharges over the next connections, and the suspicion rises.
    nullifierCharging_ = true;
    nullifierSteps_ = NullifierRecharge(setup_.act);
    if (alertEngaged_)
        DisconnectionPoint();
    else
        Rise(kNullifierRise);
    nullifierArmed_ = false;
}

// Bypasses Connect and HackStep, so the node gives no health, currency or evidence and does not
// count as a connection for the recharge. A core keeps its health and is only left connected.
void LevelRules::Nullify(Index n) {
    RulesNode& node = nodes_[n];
    if (node.kind.security || node.kind.vulnerability || node.kind.resource) node.health = 0;
    Apply(n, NodeHappening::Nullified);
}

// ---------------------------------------------------------------- neighbourhoods

bool LevelRules::Blocked(Index n) const {
    // Only a connected security node blocks; one that is hacked, or not yet entered, does not.
    for (Index i : Neighbourhood(n))
        if (i != n && nodes_[i].kind.security && nodes_[i].status.state == State::connected) return true;
    return false;
}

void LevelRules::Open(const std::vector<Index>& list, Index self) {
    for (Index i : list)
        if (i != self && !Blocked(i)) Apply(i, NodeHappening::Opened);
}

void LevelRules::OpenAround(Index n, bool isSecurity) {
    const std::vector<Index> around = Neighbourhood(n);
    if (isSecurity)
        for (Index i : around)
            if (i != n) Apply(i, NodeHappening::Shut);
    Open(around, n);
}

// ---------------------------------------------------------------- suspicion and alert

void LevelRules::NodeConnected() {
    // The branch is picked before the rise, so the connection that starts the alert is not also a
    // disconnection point.
    if (alertEngaged_)
        DisconnectionPoint();
    else
        Rise(kConnectRise);
    // With 7 steps to go, the seventh connection brings the count to 0 and frees the button.
    if (nullifierCharging_ && --nullifierSteps_ <= 0) {
        nullifierCharging_ = false;
        nullifierAvailable_ = true;
        nullifierSteps_ = 0;
    }
}

void LevelRules::Rise(int points) {
    // A shield charge swallows a whole rise, whatever its size.
    if (shield_ > 0) {
        --shield_;
        return;
    }
    alertPoints_ += points;
    // Reaching the budget is enough: with a budget of 20, the rise from 19 to 20 starts the alert.
    if (alertPoints_ >= alertBudget_ && !alertEngaged_) StartAlert();
}

void LevelRules::DisconnectionPoint() {
    if (shield_ >= 1) {
        --shield_;
        return;
    }
    ++disconnection_;
    if (disconnection_ >= disconnectionBudget_) End(run_end::kAlertCountdown);
}

// Runs once, since Rise asks for it only while the alert is not engaged. The ring of guards is
// built only if the core is connected at that moment; the throwing back and the countdown follow
// whenever there is a core.
void LevelRules::StartAlert() {
    alertEngaged_ = true;
    if (core_ == SIZE_MAX) return;  // no core: the alert stops at its start
    if (nodes_[core_].status.state == State::connected) {
        std::vector<Index> nearest = Neighbourhood(core_);
        nearest.erase(std::remove(nearest.begin(), nearest.end(), core_), nearest.end());
        const bool anyStanding = std::any_of(
            nearest.begin(), nearest.end(), [&](Index i) { return nodes_[i].status.state != State::hacked; });
        // The core stays open when every neighbour is hacked: no guard would be placed then, so
        // none could fall and open it again.
        if (anyStanding && !setup_.tutorial) Apply(core_, NodeHappening::Shut);
        if (!setup_.tutorial) {
            // Acts outside 1 to 3 use the nearest guard: act 0 takes the first, act 5 the third.
            const NodeSO* guard = setup_.guards[std::clamp(setup_.act, 1, 3) - 1];
            for (Index i : nearest) {
                const RulesNode& old = nodes_[i];
                if ((old.kind.security && old.status.state == State::connected) || old.kind.core ||
                    old.status.state == State::hacked || guard == nullptr)
                    continue;
                // The replaced node leaves before its successor looks around.
                const Hex cell = old.cell;
                nodes_[i].present = false;
                byCell_.erase(cell);
                // `old` must not be read from here on, as Add may move nodes_; that is why its
                // cell was copied.
                const Index g = Add(cell, *guard, false);
                RecalculateDamage(g);
                Apply(g, NodeHappening::TakenByAlert);
                OpenAround(g, false);
                // Shuts what lies around the guard. NodeTransition leaves security nodes alone, so
                // guards placed earlier in the ring stay connected.
                OpenAround(g, true);
            }
        }
    }
    // Half-done connections are thrown back, all but the last one made.
    for (Index i = 0; i < nodes_.size(); ++i) {
        const RulesNode& n = nodes_[i];
        // A replaced node keeps its old status in nodes_, so `present` has to be tested before its
        // state means anything.
        if (n.present && i != lastConnected_ && !n.kind.security && !n.kind.core &&
            n.status.state == State::connected)
            Apply(i, NodeHappening::Reverted);
    }
    // The act's part of the alert budget (half, a quarter, a fifth).
    disconnectionBudget_ = alert_rule::Countdown(alertBudget_, setup_.act);
}

void LevelRules::End(const RunEnd& end) {
    // The first ending wins: leaving after the virus was destroyed changes nothing.
    if (Ended()) return;
    outcome_.result = end.result;
    outcome_.how = end.how;
}

// Can be asked at any time; the counts are the current ones, and only result and how wait for End.
RunOutcome LevelRules::Outcome() const {
    RunOutcome o = outcome_;
    o.taps = taps_;
    o.health = health_;
    o.currency = currency_;
    o.evidence = evidence_;
    o.alertEngaged = alertEngaged_;
    o.alertPoints = alertPoints_;
    o.alertBudget = alertBudget_;
    o.disconnectionPoints = disconnection_;
    o.disconnectionBudget = disconnectionBudget_;
    return o;
}

}  // namespace hb
