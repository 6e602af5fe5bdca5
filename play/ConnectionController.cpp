/*
 * Turns taps, alerts and bus events into changes of one node's status and carries out what follows
 * from them. A happening goes through Apply, which stores the status NodeTransition returns and
 * then runs its effects; a tap's effect may start a connect or a hack step, which calls Apply
 * again. Both of those mark the virus busy first and finish in their own end method, which frees
 * it except after a win. Health, damage and rewards are kept here and passed to the virus, the
 * sprite and the neighbourhood, while Tell and the event bus announce the result.
 */
#include "play/ConnectionController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "persistence/LevelSO.h"
#include "persistence/NodeSO.h"
#include "play/DetectionController.h"
#include "play/NodeListeners.h"
#include "play/NodeTypeController.h"
#include "play/PlayerVirus.h"
#include "play/RunRecorder.h"
#include "play/SpriteController.h"

namespace hb {

namespace {

GameManager* Game() {
    return GameManager::instance.Get();
}

}  // namespace

// ---------------------------------------------------------------- creation and start

void ConnectionController::Awake() {
    updateNodeStartParams();
    uniqId_ = Guid::New();
}

void ConnectionController::updateNodeStartParams() {
    const NodeTypeController* type = GetObject().GetComponent<NodeTypeController>();
    const NodeSO* record = type ? type->GetCurrentType() : nullptr;
    if (record == nullptr) {
        // The node keeps its defaults in this case: no kind, no health, no damage. A start node is
        // still opened below.
        Log::Error("ConnectionController on '" + GetObject().GetName() + "' has no node parameters");
    } else {
        kind_.security = record->hiddenDanger;
        kind_.vulnerability = record->hiddenHealth;
        kind_.core = record->isCore;
        kind_.spider = record->isSpider;
        kind_.vampire = record->isVampire;
        kind_.resource = record->isResource;
        nodeHealth_ = record->nodeHealth;
        nodeMaxHealth_ = record->nodeHealth;
        healthBonusOnHack_ = record->healthBonusOnHack;
        cryptoCurrencyValue_ = record->cryptoCurrencyValue;
        nodeEvidenceValue_ = record->evidenceValue;
        // Needs kind_ filled in first, because the tutorial exception tests kind_.resource.
        recalculateDamageOnHack();
    }
    if (isStartNode_) EnableForConnect();
}

void ConnectionController::Start() {
    isInSurvivalMode_ = PlayerVirus::IsSurvivalMode();
    EventManager::StartListening(events::kHiddenDangerNodeHacked, this,
                                 &ConnectionController::onHiddenDangerNodeHacked);
    // A spider node does not follow these two events, so its own damage is not recomputed when a
    // spider is connected or disconnected.
    if (!kind_.spider) {
        EventManager::StartListening(events::kSpiderConnected, this,
                                     &ConnectionController::onSpiderConnected);
        EventManager::StartListening(events::kSpiderDisconnected, this,
                                     &ConnectionController::onSpiderDisconnected);
    }
    // At the start of a level the start node is the only one to tap: it pulses until then.
    if (isStartNode_ && isAvailable() && !status_.onceConnected)
        if (SpriteController* sprite = Sprite()) sprite->StartFirstTapPulse();
}

void ConnectionController::recalculateDamageOnHack() {
    const NodeTypeController* type = GetObject().GetComponent<NodeTypeController>();
    const NodeSO* record = type ? type->GetCurrentType() : nullptr;
    // The sum starts from the record each time, so repeated calls do not pile up: a record of 2
    // gives 3 with a modifier of 1, and 2 again once the modifier is 0. A record of 0 gets no
    // modifier, so a harmless node stays harmless.
    if (record != nullptr && record->damageOnHackStep > 0)
        damageOnHackStep_ = PlayerVirus::DamageModifier() + record->damageOnHackStep;
    // Has to come after the sum, which would otherwise overwrite the 0.
    NullifyDamageForThirdStoryLevelResourceNodes();
}

void ConnectionController::NullifyDamageForThirdStoryLevelResourceNodes() {
    // The tutorial level that teaches resources (roles.json): there they must not hurt.
    const GameManager* game = Game();
    // Asks PlayerVirus directly because the first call comes from Awake, before Start has set
    // isInSurvivalMode_.
    if (game == nullptr || PlayerVirus::IsSurvivalMode()) return;
    if (game->getCurrentLevel() != nullptr &&
        game->getCurrentLevel()->id == game->GetStoryIds().harmlessResourcesLevel && kind_.resource)
        damageOnHackStep_ = 0;
}

// ---------------------------------------------------------------- the state machine

void ConnectionController::Apply(NodeHappening what, NodeTapContext context) {
    const NodeStep step = NodeTransition(status_, kind_, what, context);
    // Stored before the effects run, since they read it through isHacked() and may enter Apply
    // again. The step is a local, so a nested call does not disturb the list being walked.
    status_ = step.next;
    for (NodeEffect effect : step.effects) Run(effect);
}

void ConnectionController::Run(NodeEffect effect) {
    switch (effect) {
        case NodeEffect::IgnoreTap:
            // The result is settled; the result screen is on its way back to the map.
            Log::Info("The level has ended: no more actions on its nodes");
            return;
        case NodeEffect::SayNothingToDo:
            Log::Info(std::string("There're no possible actions on this node or virus is busy: ") +
                      (PlayerVirus::IsBusy(isInSurvivalMode_) ? "True" : "False"));
            return;
        case NodeEffect::ConnectToNode:
            ConnectToCurrentNode();
            return;
        case NodeEffect::HackStep:
            HackCurrentNode();
            return;
        case NodeEffect::RefuseTap:
            // Out of reach: the error sound, and the node itself shakes and flashes red so
            // that a new player sees which tap was refused.
            Tell(NodeNews::TapRefused);
            if (SpriteController* sprite = Sprite()) sprite->ShowRefusedTap();
            return;
        case NodeEffect::ShowConnectedLook:
            ChangeNodeVisualizationOnConnect();
            return;
        case NodeEffect::ShowOpenLook:
            if (SpriteController* sprite = Sprite()) sprite->EnableForConnectVisualization();
            return;
        case NodeEffect::ShowShutLook:
            if (SpriteController* sprite = Sprite()) sprite->DisableForConnect();
            return;
        case NodeEffect::ShowNullifiedLook:
            if (SpriteController* sprite = Sprite()) sprite->NullifyCurrentNode(isHacked());
            return;
        case NodeEffect::RaiseSpiderConnected:
            EventManager::TriggerEvent(events::kSpiderConnected);
            return;
        case NodeEffect::RaiseVampireConnected:
            EventManager::TriggerEvent(events::kVampireConnected);
            return;
        case NodeEffect::RaiseSpiderDisconnected:
            EventManager::TriggerEvent(events::kSpiderDisconnected);
            return;
        case NodeEffect::RaiseVampireDisconnected:
            EventManager::TriggerEvent(events::kVampireDisconnected);
            return;
        case NodeEffect::RaiseDangerHacked:
            EventManager::TriggerEvent(events::kHiddenDangerNodeHacked);
            return;
    }
}

void ConnectionController::AddListener(NodeListener& listener) {
    // The cast gives the listener an owner whose life can be checked; the plain pointer is used
    // only while that owner resolves. A listener that is not a Component gets a null owner and is
    // passed over.
    listeners_.push_back({Ref<Component>(dynamic_cast<Component*>(&listener)), &listener});
}

void ConnectionController::Tell(NodeNews news) {
    // Walks by index because a listener may add another while it is being told, and growing the
    // vector would invalidate iterators. One added that way hears the current news too.
    for (size_t i = 0; i < listeners_.size(); ++i)
        if (listeners_[i].owner.Get() != nullptr) listeners_[i].listener->OnNodeNews(*this, news);
}

// ---------------------------------------------------------------- tap, connect and hack step

bool ConnectionController::LevelHasEnded() const {
    const GameManager* game = Game();
    return game != nullptr && game->HasLevelResult();
}

void ConnectionController::HackOrConnect() {
    RunRecorder::NoteTap(GetObject());
    // Read once and put ahead of the busy test: a won level leaves the virus busy, and a tap then
    // has to count as made after the end, not as made on a busy virus.
    const bool ended = LevelHasEnded();
    Apply(NodeHappening::Tap,
          {.levelEnded = ended, .virusBusy = !ended && PlayerVirus::IsBusy(isInSurvivalMode_)});
}

void ConnectionController::ConnectToCurrentNode() {
    MarkVirusBusy();
    ChangeNodeVisualizationOnConnect();
    OnConnectingEnds();
}

void ConnectionController::ChangeNodeVisualizationOnConnect() {
    if (SpriteController* sprite = Sprite())
        sprite->ConnectToCurrentNode(damageOnHackStep_, nodeHealth_, healthBonusOnHack_, isHacked());
}

void ConnectionController::OnConnectingEnds() {
    // Told before the Connected step, so listeners still see the state from before the connect.
    Tell(NodeNews::Reached);
    MarkVirusFree();
    PlayerVirus::SetLastClickedNode(isInSurvivalMode_, uniqId_);
    // The status changes before the neighbourhood is handled, because IsBlockingOthers is true for
    // a security node only once it is connected.
    Apply(NodeHappening::Connected);
    if (DetectionController* detection = Detection()) detection->TryToEnableConnectedNodes(kind_.security);
    Tell(NodeNews::Connected);
    // Raised last, when this node's status and neighbourhood have been dealt with and the virus is
    // free again.
    EventManager::TriggerEvent(events::kNodeConnected);
}

void ConnectionController::HackCurrentNode() {
    // An armed nullifier replaces the hack step altogether. Even when TryToUseNullifier finds
    // nothing to act on, no power is applied and the node does not strike back.
    if (Game() != nullptr && Game()->GetIsBlindNullifierSelected()) {
        TryToUseNullifier();
        return;
    }
    // Leaves before the virus is marked busy; nothing on this path would free it again.
    if (IsEmpty()) return;
    Tell(NodeNews::HackStepStarted);
    MarkVirusBusy();

    float healthFraction = 0.0f;
    bool fell = false;
    // The core is left out, so an insta-hack cannot win the level at a stroke; it has to be worn
    // down by the virus's power.
    if (Game() != nullptr && Game()->GetInstaHackValue() > 0 && !kind_.core) {
        nodeHealth_ = 0;
        fell = true;
    } else {
        // With 50 health and a power of 20 the steps leave 30 (fraction 0.6), 10 (0.2) and then
        // -10, which falls with the fraction still 0. The negative figure is kept and handed to
        // the sprite.
        nodeHealth_ -= PlayerVirus::Power();
        if (nodeHealth_ <= 0)
            fell = true;
        else
            healthFraction = static_cast<float>(nodeHealth_) / static_cast<float>(nodeMaxHealth_);
    }
    // Must precede the sprite call and OnHackingEnds, as both go by isHacked() and not by the
    // local flag.
    Apply(NodeHappening::HackStep, {.fell = fell});
    if (SpriteController* sprite = Sprite()) sprite->HackCurrentNode(isHacked(), healthFraction, nodeHealth_);
    OnHackingEnds();
}

void ConnectionController::OnHackingEnds() {
    if (isHacked()) {
        if (kind_.core) {
            // The level is won: the core strikes no more, and the virus stays busy so that
            // nothing else starts while the result screen comes up.
            PlayerVirus::CompleteLevelWithWin(isInSurvivalMode_);
            return;
        }
        // Only these two kinds are covered and open their neighbourhood on being hacked; a
        // resource goes straight to its rewards. The argument is false even for a security node,
        // which passed true when it was connected.
        if (kind_.security || kind_.vulnerability) {
            HackThisNode();
            if (DetectionController* detection = Detection()) detection->TryToEnableConnectedNodes(false);
        }
        // Comes before DealDamageToVirus below, so the step that takes a node still costs its
        // strike, but the virus meets it after the bonus.
        PlayerVirus::Heal(isInSurvivalMode_, healthBonusOnHack_);
        if (GameManager* game = Game()) game->UpdateCryptoCurrencyCount(cryptoCurrencyValue_, false);
        if (nodeEvidenceValue_ != 0) PlayerVirus::AddEvidence(nodeEvidenceValue_);
        if (SpriteController* sprite = Sprite()) sprite->DisableHealthAndDamage();
        if (kind_.security) EventManager::TriggerEvent(events::kHiddenDangerNodeHacked);
        Tell(NodeNews::Hacked);
    }
    // Reached whether the node fell or held; only a hacked core returns earlier.
    DealDamageToVirus();
    MarkVirusFree();
    // A strike that ended the level is its last step: the alert does not count it.
    if (!LevelHasEnded()) EventManager::TriggerEvent(events::kNodeHackTurn);
}

void ConnectionController::DealDamageToVirus() {
    // A damage of 0, as on the harmless tutorial resources, makes no call at all. The last
    // argument tells whether the strike came from a core.
    if (damageOnHackStep_ > 0) PlayerVirus::DealDamage(isInSurvivalMode_, damageOnHackStep_, kind_.core);
}

void ConnectionController::HackThisNode() {
    Apply(NodeHappening::Covered);
}

// Every mark needs its release: ConnectToCurrentNode is paired with OnConnectingEnds and
// HackCurrentNode with OnHackingEnds. A path that returns between them would leave the virus busy.
void ConnectionController::MarkVirusBusy() {
    PlayerVirus::MarkBusy(isInSurvivalMode_);
}
void ConnectionController::MarkVirusFree() {
    PlayerVirus::MarkFree(isInSurvivalMode_);
}

// ---------------------------------------------------------------- blind nullifier

void ConnectionController::TryToUseNullifier() {
    DetectionController* detection = Detection();
    // With no neighbour to nullify the method stops here: the ability stays selected and no event
    // is raised.
    if (detection == nullptr || !detection->NullifyNeighborsAndLetUsKnowIfAny()) return;
    // The node it goes off from is taken too only if it is a vulnerability or a resource; a node
    // that is only security or core keeps its state and health.
    if (kind_.vulnerability || kind_.resource) NullifyCurrentNode();
    EventManager::TriggerEvent(events::kBlindNullifierAbilityUsed);
    if (GameManager* game = Game()) game->UnselectBlindNullifier();
    EventManager::TriggerEvent(events::kDealDamageToVirus);
    Tell(NodeNews::NullifierUsed);
}

void ConnectionController::NullifyCurrentNode() {
    // What the nullifier takes pays nothing: the health just goes.
    if (kind_.security || kind_.vulnerability || kind_.resource) nodeHealth_ = 0;
    // Kinds outside the three above keep their health but still take this step. OnHackingEnds is
    // not involved, which is why no reward is paid and no strike follows.
    Apply(NodeHappening::Nullified);
}

// ---------------------------------------------------------------- opening and shutting

void ConnectionController::EnableForConnect() {
    Apply(NodeHappening::Opened);
}

void ConnectionController::DisableForConnect() {
    Apply(NodeHappening::Shut);
}

void ConnectionController::EnableForHackOnAlert() {
    // Done first so that a connected look drawn by the step below shows the current damage, not
    // the one from creation.
    recalculateDamageOnHack();
    Apply(NodeHappening::TakenByAlert);
    // Passes false for every kind, unlike OnConnectingEnds, which passes true for a security node.
    if (DetectionController* detection = Detection()) detection->TryToEnableConnectedNodes(false);
}

void ConnectionController::RevertConnection() {
    // The look goes first: it clears the figures while the node still counts as connected.
    if (SpriteController* sprite = Sprite()) sprite->RevertConnection();
    Apply(NodeHappening::Reverted);
}

bool ConnectionController::ShouldBeDisabledByAlert() const {
    // A connected security node holds out against the alert, and so do the core and hacked nodes.
    // Anything else is shut, including a connected vulnerability or resource.
    if (kind_.security && isConnected()) return false;
    return !kind_.core && !isHacked();
}

// ---------------------------------------------------------------- listeners

void ConnectionController::onHiddenDangerNodeHacked() {
    // Covers nodes connected now and those connected earlier but since made unavailable. A node
    // never connected is left alone.
    if (isConnected() || (isUnavailable() && status_.onceConnected))
        if (SpriteController* sprite = Sprite()) sprite->UpdateDefencesCountOnDefenceHacked();
}

void ConnectionController::onSpiderConnected() {
    // Recomputed in any state, so that a node connected later draws the right figure; only a
    // connected one is redrawn at once.
    recalculateDamageOnHack();
    if (isConnected())
        if (SpriteController* sprite = Sprite())
            sprite->UpdateNodeDamageAndHealthVisualization(damageOnHackStep_, nodeHealth_,
                                                           healthBonusOnHack_);
}

void ConnectionController::onSpiderDisconnected() {
    // The same work serves both events, because the damage is rebuilt from the record and the
    // present modifier and nothing has to be subtracted.
    onSpiderConnected();
}

SpriteController* ConnectionController::Sprite() const {
    // Looked up on first use and again if the reference no longer resolves. The result may be
    // null, so callers test it and skip the look while the rules carry on.
    if (SpriteController* s = sprite_.Get()) return s;
    sprite_ = GetObject().GetComponent<SpriteController>();
    return sprite_.Get();
}

DetectionController* ConnectionController::Detection() const {
    // Cached in the same way. Without this component the neighbourhood steps are skipped and the
    // blind nullifier does nothing.
    if (DetectionController* d = detection_.Get()) return d;
    detection_ = GetObject().GetComponent<DetectionController>();
    return detection_.Get();
}

}  // namespace hb
