#include "play/ConnectionController.h"

#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/PreferenceKeys.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "persistence/LevelSO.h"
#include "persistence/NodeSO.h"
#include "play/DetectionController.h"
#include "play/NodeSounds.h"
#include "play/NodeTypeController.h"
#include "play/PlayerVirus.h"
#include "play/SpriteController.h"
#include "core/DialogPresenter.h"

namespace hb {

namespace {

GameManager* Game() {
    return GameManager::instance.Get();
}

}  // namespace

// ---------------------------------------------------------------- creation and start

void ConnectionController::Awake() {
    updateNodeStartParams();
    uniqId = Guid::New();
}

void ConnectionController::updateNodeStartParams() {
    const NodeTypeController* type = GetObject().GetComponent<NodeTypeController>();
    const NodeSO* record = type ? type->GetCurrentType() : nullptr;
    if (record == nullptr) {
        Log::Error("ConnectionController on '" + GetObject().GetName() + "' has no node parameters");
    } else {
        hiddenDanger = record->hiddenDanger;
        hiddenHealth = record->hiddenHealth;
        isCore = record->isCore;
        isSpider = record->isSpider;
        isVampire = record->isVampire;
        isResource = record->isResource;
        nodeHealth = record->nodeHealth;
        nodeMaxHealth = record->nodeHealth;
        healthBonusOnHack = record->healthBonusOnHack;
        cryptoCurrencyValue = record->cryptoCurrencyValue;
        nodeEvidenceValue = record->evidenceValue;
        recalculateDamageOnHack();
    }
    if (isStartNode) {
        state = State::available;
        EnableForConnect();
    }
}

void ConnectionController::Start() {
    isInSurvivalMode = PlayerVirus::IsSurvivalMode();
    EventManager::StartListening(events::kDisableClicks, this, &ConnectionController::DisableClicks);
    EventManager::StartListening(events::kEnableClicks, this, &ConnectionController::EnableClicks);
    EventManager::StartListening(events::kHiddenDangerNodeHacked, this,
                                 &ConnectionController::onHiddenDangerNodeHacked);
    if (!isSpider) {
        EventManager::StartListening(events::kSpiderConnected, this,
                                     &ConnectionController::onSpiderConnected);
        EventManager::StartListening(events::kSpiderDisconnected, this,
                                     &ConnectionController::onSpiderDisconnected);
    }
    // At the start of a level the start node is the only one to tap: it pulses until then.
    if (isStartNode && state == State::available && !onceConnected)
        if (SpriteController* sprite = Sprite()) sprite->StartFirstTapPulse();
}

void ConnectionController::recalculateDamageOnHack() {
    const NodeTypeController* type = GetObject().GetComponent<NodeTypeController>();
    const NodeSO* record = type ? type->GetCurrentType() : nullptr;
    if (record != nullptr && record->damageOnHackStep > 0)
        damageOnHackStep = PlayerVirus::DamageModifier() + record->damageOnHackStep;
    NullifyDamageForThirdStoryLevelResourceNodes();
}

void ConnectionController::NullifyDamageForThirdStoryLevelResourceNodes() {
    // The tutorial level that teaches resources (roles.json): there they must not hurt.
    const GameManager* game = Game();
    if (game == nullptr || PlayerVirus::IsSurvivalMode()) return;
    if (game->currentLevel != nullptr && game->currentLevel->id == game->storyIds.harmlessResourcesLevel && isResource)
        damageOnHackStep = 0;
}

// ---------------------------------------------------------------- every frame and the pointer

void ConnectionController::Update() {
    if (clickedDown) timeClicked += GetWorld().GetTime().deltaTime;
    if (isCore && GetWorld().GetInput().GetKeyDown(Key::W) && !LevelHasEnded()) {
        HackCurrentNode();
        Log::Info("cheat used");
    }
    CheckIfPressedMoreThan();
}

void ConnectionController::CheckIfPressedMoreThan() {
    if (!(timeClicked > kLongPressSeconds) || state != State::connected) return;
    if (helpDialog != nullptr && !LevelHasEnded()) {
        if (DialogPresenter* dialogs = DialogPresenter::Current())
            dialogs->ConfigureDialogPanel(helpDialog);
        else
            Log::Error("ConnectionController: no dialog panel in this scene for the help of '" +
                       GetObject().GetName() + "'");
    }
    clickedDown = false;
    timeClicked = 0.0f;
    shouldEventBeCancelled = true;
}

void ConnectionController::OnPointerDown(const PointerEventData& data) {
    lastPointerPosition_ = data.position;
    clickedDown = true;
}

void ConnectionController::OnPointerUp(const PointerEventData& data) {
    lastPointerPosition_ = data.position;
    const bool cancelled = shouldEventBeCancelled;
    timeClicked = 0.0f;
    clickedDown = false;
    if (cancelled) {
        shouldEventBeCancelled = false;
        return;
    }
    if (!IsOverlapingWithUI()) HackOrConnect();
}

bool ConnectionController::IsOverlapingWithUI() const {
    const std::vector<Object*> hits = GetWorld().GetInput().RaycastUi(lastPointerPosition_);
    if (hits.empty()) return false;
    return !(hits.size() == 1 && hits.front()->GetName() == kDragPanelName);
}

// ---------------------------------------------------------------- tap, connect and hack step

bool ConnectionController::LevelHasEnded() const {
    const GameManager* game = Game();
    return game != nullptr && game->HasLevelResult();
}

void ConnectionController::HackOrConnect() {
    if (LevelHasEnded()) {
        // The result is settled; the result screen is on its way back to the map.
        Log::Info("The level has ended: no more actions on its nodes");
        return;
    }
    const bool busy = PlayerVirus::IsBusy(isInSurvivalMode);
    if (state == State::hacked || busy) {
        Log::Info(std::string("There're no possible actions on this node or virus is busy: ") +
                  (busy ? "True" : "False"));
    } else if (state == State::connected) {
        HackCurrentNode();
    } else if (state == State::available) {
        ConnectToCurrentNode();
    } else {
        // Out of reach: the error sound, and the node itself shakes and flashes red so
        // that a new player sees which tap was refused.
        NodeSounds::Play(NodeSound::Mistake);
        if (SpriteController* sprite = Sprite()) sprite->ShowRefusedTap();
    }
}

void ConnectionController::ConnectToCurrentNode() {
    MarkVirusBusy();
    ChangeNodeVisualizationOnConnect();
    OnConnectingEnds();
}

void ConnectionController::ChangeNodeVisualizationOnConnect() {
    if (SpriteController* sprite = Sprite())
        sprite->ConnectToCurrentNode(damageOnHackStep, nodeHealth, healthBonusOnHack, isHacked());
}

void ConnectionController::OnConnectingEnds() {
    PlaySoundIfNeeded();
    MarkVirusFree();
    PlayerVirus::SetLastClickedNode(isInSurvivalMode, uniqId);
    EnableForHack();
    if (DetectionController* detection = Detection()) detection->TryToEnableConnectedNodes(hiddenDanger);
    CheckIfWeShouldShowDialog();
    EventManager::TriggerEvent(events::kNodeConnected);
}

void ConnectionController::EnableForHack() {
    onceConnected = true;
    state = State::connected;
    if (isSpider) EventManager::TriggerEvent(events::kSpiderConnected);
    if (isVampire) EventManager::TriggerEvent(events::kVampireConnected);
}

void ConnectionController::HackCurrentNode() {
    if (Game() != nullptr && Game()->isBlindNullifierSelected) {
        TryToUseNullifier();
        return;
    }
    if (HoldsNothingToHack()) return;
    PlayDamageSound();
    MarkVirusBusy();

    float healthFraction = 0.0f;
    if (Game() != nullptr && Game()->activatedInstaHackValue > 0 && !isCore) {
        nodeHealth = 0;
        state = State::hacked;
    } else {
        nodeHealth -= PlayerVirus::Power();
        if (nodeHealth <= 0)
            state = State::hacked;
        else
            healthFraction = static_cast<float>(nodeHealth) / static_cast<float>(nodeMaxHealth);
    }
    if (SpriteController* sprite = Sprite()) sprite->HackCurrentNode(isHacked(), healthFraction, nodeHealth);
    OnHackingEnds();
}

void ConnectionController::OnHackingEnds() {
    if (state == State::hacked) {
        if (isCore) {
            // The level is won: the core strikes no more, and the virus stays busy so that
            // nothing else starts while the result screen comes up.
            PlayerVirus::CompleteLevelWithWin(isInSurvivalMode);
            return;
        }
        if (hiddenDanger || hiddenHealth) {
            HackThisNode();
            if (DetectionController* detection = Detection()) detection->TryToEnableConnectedNodes(false);
        }
        PlayerVirus::Heal(isInSurvivalMode, healthBonusOnHack);
        if (GameManager* game = Game()) game->UpdateCryptoCurrencyCount(cryptoCurrencyValue, false);
        if (nodeEvidenceValue != 0) PlayerVirus::AddEvidence(nodeEvidenceValue);
        if (SpriteController* sprite = Sprite()) sprite->DisableHealthAndDamage();
        if (hiddenDanger) EventManager::TriggerEvent(events::kHiddenDangerNodeHacked);
        PlaySoundIfNeeded();
    }
    DealDamageToVirus();
    MarkVirusFree();
    // A strike that ended the level is its last step: the alert does not count it.
    if (!LevelHasEnded()) EventManager::TriggerEvent(events::kNodeHackTurn);
}

void ConnectionController::DealDamageToVirus() {
    if (damageOnHackStep > 0) PlayerVirus::DealDamage(isInSurvivalMode, damageOnHackStep, isCore);
}

void ConnectionController::HackThisNode() {
    hack();
    if (SpriteController* sprite = Sprite()) sprite->DisableForConnect();
    if (isSpider) EventManager::TriggerEvent(events::kSpiderDisconnected);
    if (isVampire) EventManager::TriggerEvent(events::kVampireDisconnected);
}

void ConnectionController::MarkVirusBusy() {
    PlayerVirus::MarkBusy(isInSurvivalMode);
}
void ConnectionController::MarkVirusFree() {
    PlayerVirus::MarkFree(isInSurvivalMode);
}

// ---------------------------------------------------------------- blind nullifier

void ConnectionController::TryToUseNullifier() {
    DetectionController* detection = Detection();
    if (detection == nullptr || !detection->NullifyNeighborsAndLetUsKnowIfAny()) return;
    if (hiddenHealth || isResource) NullifyCurrentNode();
    EventManager::TriggerEvent(events::kBlindNullifierAbilityUsed);
    if (GameManager* game = Game()) game->UnselectBlindNullifier();
    EventManager::TriggerEvent(events::kDealDamageToVirus);
    NodeSounds::Play(NodeSound::NullifierUse);
}

void ConnectionController::NullifyCurrentNode() {
    state = State::connected;
    onceConnected = true;
    nullify();
    if (hiddenDanger) {
        nodeHealth = 0;
        state = State::hacked;
        EventManager::TriggerEvent(events::kHiddenDangerNodeHacked);
    } else if (hiddenHealth || isResource) {
        nodeHealth = 0;
        state = State::hacked;
    }
    if (SpriteController* sprite = Sprite()) sprite->NullifyCurrentNode(isHacked());
}

// ---------------------------------------------------------------- opening and shutting

void ConnectionController::EnableForConnect() {
    if (state == State::connected || state == State::hacked) return;
    if (state == State::unavailable && onceConnected) {
        state = State::connected;
        ChangeNodeVisualizationOnConnect();
    } else {
        state = State::available;
    }
    if (SpriteController* sprite = Sprite()) sprite->EnableForConnectVisualization();
}

void ConnectionController::DisableForConnect() {
    if (hiddenDanger) return;
    if (state != State::disconnected && state != State::hacked) state = State::unavailable;
    if (SpriteController* sprite = Sprite()) sprite->DisableForConnect();
    if (isSpider) EventManager::TriggerEvent(events::kSpiderDisconnected);
}

void ConnectionController::EnableForHackOnAlert() {
    onceConnected = true;
    state = State::connected;
    recalculateDamageOnHack();
    ChangeNodeVisualizationOnConnect();
    if (DetectionController* detection = Detection()) detection->TryToEnableConnectedNodes(false);
}

void ConnectionController::RevertConnection() {
    if (SpriteController* sprite = Sprite()) sprite->RevertConnection();
    if (state != State::hacked) state = State::available;
}

bool ConnectionController::ShouldBeDisabledByAlert() const {
    if (hiddenDanger && isConnected()) return false;
    return !isCore && !isHacked();
}

void ConnectionController::disconnect() {
    onceConnected = false;
    state = State::disconnected;
}

void ConnectionController::connect() {
    onceConnected = true;
    state = State::connected;
}

// ---------------------------------------------------------------- listeners

void ConnectionController::DisableClicks() {
    shouldEventBeCancelled = true;
}
void ConnectionController::EnableClicks() {
    shouldEventBeCancelled = false;
}

void ConnectionController::onHiddenDangerNodeHacked() {
    if (state == State::connected || (state == State::unavailable && onceConnected))
        if (SpriteController* sprite = Sprite()) sprite->UpdateDefencesCountOnDefenceHacked();
}

void ConnectionController::onSpiderConnected() {
    recalculateDamageOnHack();
    if (state == State::connected)
        if (SpriteController* sprite = Sprite())
            sprite->UpdateNodeDamageAndHealthVisualization(damageOnHackStep, nodeHealth, healthBonusOnHack);
}

void ConnectionController::onSpiderDisconnected() {
    onSpiderConnected();
}

// ---------------------------------------------------------------- dialogs and sounds

void ConnectionController::CheckIfWeShouldShowDialog() {
    const GameManager* game = Game();
    if (game == nullptr) return;
    using prefs::FirstAppearance;
    auto raiseOnce = [game](bool condition, FirstAppearance kind, std::string_view event) {
        if (condition && !game->GetNodeShown(kind)) EventManager::TriggerEvent(event);
    };
    raiseOnce(hiddenDanger, FirstAppearance::Security, events::kFirstSecurityNode);
    raiseOnce(hiddenHealth, FirstAppearance::Vulnerability, events::kFirstVulnarabilityNode);
    raiseOnce(isCore, FirstAppearance::Core, events::kFirstCoreNode);
    raiseOnce(isResource, FirstAppearance::Resource, events::kFirstResourceNode);
    raiseOnce(true, FirstAppearance::Empty, events::kFirstEmptyNode);
    raiseOnce(hiddenDanger && isSpider, FirstAppearance::Spider, events::kFirstSpiderNode);
    raiseOnce(hiddenDanger && isVampire, FirstAppearance::Vampire, events::kFirstVampireNode);
}

void ConnectionController::PlaySoundIfNeeded() {
    const bool hacked = isHacked();
    if (hiddenDanger) {
        NodeSounds::Play(hacked ? NodeSound::SecurityNodeHacked : NodeSound::SecurityNodeAppear);
    } else if (hiddenHealth) {
        if (hacked) NodeSounds::Play(NodeSound::ReceiveVirusHP);
    } else if (isResource) {
        if (hacked) NodeSounds::Play(NodeSound::ReceiveMoney);
    }
    // Security nodes announce themselves above and the core connects in silence; every other
    // node opens with a click.
    if (!hacked && (isResource || hiddenHealth || (!hiddenDanger && !isCore)))
        NodeSounds::Play(NodeSound::NodeConnection);
}

void ConnectionController::PlayDamageSound() {
    if (damageOnHackStep > 0) NodeSounds::Play(NodeSound::ReceiveDamage);
}

SpriteController* ConnectionController::Sprite() const {
    if (SpriteController* s = sprite_.Get()) return s;
    sprite_ = GetObject().GetComponent<SpriteController>();
    return sprite_.Get();
}

DetectionController* ConnectionController::Detection() const {
    if (DetectionController* d = detection_.Get()) return d;
    detection_ = GetObject().GetComponent<DetectionController>();
    return detection_.Get();
}

}  // namespace hb
