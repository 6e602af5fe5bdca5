/*
 * Counts suspicion points against a budget and, once that is reached, hands the level over to the
 * disconnection count. Four game events lead to the handlers here; isDefenceEngaged decides
 * whether an action raises suspicion or goes to DisconnectionController. Initialize has to run
 * after the level's objects exist, because the budget is derived from the number of nodes among
 * the container's children. The alert start first lets AlertEventController change the core's
 * surroundings and continues if that succeeds.
 */
#include "play/AlertProximityController.h"

#include <utility>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/PreferenceKeys.h"
#include "engine/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "grid/RoundHalfToEven.h"
#include "play/AlertEventController.h"
#include "play/ConnectionController.h"
#include "play/ConnectorController.h"
#include "play/DisconnectionController.h"
#include "play/Node.h"
#include "play/NodeSounds.h"
#include "play/PlayerVirus.h"

namespace hb {

namespace {

GameManager* Game() {
    return GameManager::instance.Get();
}

}  // namespace

// Looked up on the same object at each call; the result may be null, and callers check it.
AlertEventController* AlertProximityController::AlertEvents() const {
    return GetObject().GetComponent<AlertEventController>();
}

DisconnectionController* AlertProximityController::Disconnection() const {
    return GetObject().GetComponent<DisconnectionController>();
}

// ---------------------------------------------------------------- initialisation

void AlertProximityController::Initialize() {
    // Each step feeds the next: the node count sets the budget, and the budget sets the slider's
    // maximum.
    CountChildren();
    ConfigureCircumspectionPointsValue();
    ConfigureSlider();
    // Listening begins after the budget is set. Against the initial budget of 0, the first rise to
    // be counted would already start the alert.
    EventManager::StartListening(events::kNodeConnected, this,
                                 &AlertProximityController::UpdateAlertProximityOnConnect);
    EventManager::StartListening(events::kNodeHackTurn, this,
                                 &AlertProximityController::UpdateAlertProximityOnHack);
    EventManager::StartListening(events::kRuntimeRepairAbilityUsed, this,
                                 &AlertProximityController::UpdateAlertProximityOnRuntimeRepair);
    EventManager::StartListening(events::kBlindNullifierAbilityUsed, this,
                                 &AlertProximityController::UpdateAlertProximityOnNullifierUsed);
}

void AlertProximityController::CountChildren() {
    for (Object* child : GetObject().GetChildren()) {
        if (child->GetComponent<Node>() == nullptr) continue;
        // The count is added to and not reset, so a second run would count the same nodes twice.
        // Children without a Node component, such as connectors, are left out.
        ++nodesCount;
        if (const ConnectionController* node = child->GetComponent<ConnectionController>();
            node && node->IsCoreNode())
            coreNodeObject = child;
    }
}

void AlertProximityController::ConfigureCircumspectionPointsValue() {
    const GameManager* game = Game();
    // Without a GameManager the budget, the countdown and the hack rise keep the values of their
    // fields.
    if (game == nullptr) return;
    maxCircumspectionAlertPoints = game->GetMaxCircumspectionPoints(nodesCount);
    alarmCountdown = game->GetMaxDisconnectionPoints(nodesCount);
    hackCircumspectionRise = game->GetHackCircumspectionRise();
}

void AlertProximityController::ConfigureSlider() {
    // The minimum set in the scene is kept; the budget replaces the maximum.
    if (Slider* slider = proximityAlertSlider.Get())
        slider->SetRange(slider->MinValue(), static_cast<float>(maxCircumspectionAlertPoints));
}

void AlertProximityController::UpdateSlider() {
    if (Slider* slider = proximityAlertSlider.Get())
        slider->SetValue(static_cast<float>(currentCircumspectionAlertPoints));
}

// ---------------------------------------------------------------- rises

void AlertProximityController::UpdateAlertProximityOnConnect() {
    // Once the alert runs, the suspicion count stands still. The size of the rise is not passed
    // on: the disconnection count receives 0 whichever action it was.
    if (isDefenceEngaged) {
        if (DisconnectionController* d = Disconnection()) d->UpdateDisconnectionPoints(0);
        return;
    }
    UpdateAlertProximity(connectCircumspectionRise);
}

void AlertProximityController::UpdateAlertProximityOnHack() {
    if (isDefenceEngaged) {
        if (DisconnectionController* d = Disconnection()) d->UpdateDisconnectionPoints(0);
        return;
    }
    UpdateAlertProximity(hackCircumspectionRise);
}

void AlertProximityController::UpdateAlertProximityOnNullifierUsed() {
    if (isDefenceEngaged) {
        if (DisconnectionController* d = Disconnection()) d->UpdateDisconnectionPoints(0);
        return;
    }
    // In spite of its name, this field is a rise in suspicion, 6 points unless it is set
    // otherwise; it is used before the alert and not during it.
    UpdateAlertProximity(nullifierDisconnectionRisePoint);
}

void AlertProximityController::UpdateAlertProximityOnRuntimeRepair() {
    GameManager* game = Game();
    // Without a GameManager there is neither a price nor a repair. Rounding goes to the even
    // neighbour: 5 missing points give 2.5 and cost 2, while 7 give 3.5 and cost 4.
    if (game == nullptr) return;
    // The price of the repair is half the health it gives back, measured before it heals.
    const int rise = RoundHalfToEven(static_cast<float>(game->GetMissedVirusHealth()) * 0.5f);
    if (isDefenceEngaged) {
        if (DisconnectionController* d = Disconnection()) d->UpdateDisconnectionPoints(0);
    } else {
        UpdateAlertProximity(rise);
    }
    // Comes last and in both cases, so the virus is healed even if this very rise has started the
    // alert.
    game->InitializeRuntimeRepair();
}

void AlertProximityController::UpdateAlertProximity(int circumspectionRiseValue) {
    // One charge is spent per rise, whatever its size. The count does not change, so the slider
    // needs no update.
    if (GameManager* game = Game(); game != nullptr && game->GetCircumspectionShieldValue() > 0) {
        game->DecrementCircumspectionShieldValue();
        return;
    }
    currentCircumspectionAlertPoints += circumspectionRiseValue;
    // A rise can step over the budget, hence the comparison with >=: 8 points and a hack step of 2
    // make 10 against a budget of 9. The count is not cut back to the budget.
    if (currentCircumspectionAlertPoints >= maxCircumspectionAlertPoints && !isDefenceEngaged) StartAlert();
    UpdateSlider();
}

// ---------------------------------------------------------------- the alert start

void AlertProximityController::StartAlert() {
    PlayAlarmSound();
    // Set before the steps below, so that an action reported while they run goes to the
    // disconnection count and cannot start a second alert.
    isDefenceEngaged = true;
    AlertEventController* alertEvents = AlertEvents();
    if (alertEvents == nullptr || !alertEvents->StartAlert(coreNodeObject.Get())) return;
    // Runs after the nodes around the core have been replaced, so it works on the new set of
    // children; security nodes are passed over and the fresh ones keep their connection.
    ResetAllNotHackedNodes();
    ShowSystemAlertDialog();
    StartDisconnection();
    DisableAllConnectors();
}

void AlertProximityController::PlayAlarmSound() {
    NodeSounds::Play(NodeSound::SecurityAlarm);
}

void AlertProximityController::ResetAllNotHackedNodes() {
    // Works on a copy of the list, so the loop holds even if reverting a node changes the
    // container's children.
    const std::vector<Object*> children = GetObject().GetChildren();
    for (Object* child : children) {
        if (child->GetComponent<Node>() == nullptr) continue;
        ConnectionController* node = child->GetComponent<ConnectionController>();
        if (node == nullptr) continue;
        // The last clicked node is spared, since its tap may be the action that set off the alert.
        if (!IsNodeLastClicked(node->GetNodeUniqId()) && !node->IsSecurityNode() && !node->IsCoreNode() &&
            node->isConnected())
            node->RevertConnection();
    }
}

void AlertProximityController::ShowSystemAlertDialog() {
    const GameManager* game = Game();
    if (game != nullptr && !game->GetNodeShown(prefs::FirstAppearance::SystemAlert))
        EventManager::TriggerEvent(events::kFirstSystemAlert);
}

void AlertProximityController::StartDisconnection() {
    if (Slider* slider = proximityAlertSlider.Get()) slider->GetObject().SetActive(false);
    if (Text* caption = text.Get()) caption->GetObject().SetActive(false);
    // This is the number counted at Initialize. Replacing nodes around the core swaps one for one
    // and does not recount them.
    if (DisconnectionController* d = Disconnection()) d->StartDisconnection(nodesCount);
}

void AlertProximityController::DisableAllConnectors() {
    const Vec3 containerPosition = std::as_const(GetObject()).GetTransform().localPosition;
    const std::vector<Object*> children = GetObject().GetChildren();
    for (Object* child : children) {
        ConnectorController* link = child->GetComponent<ConnectorController>();
        if (link == nullptr) continue;
        // Raised just for this one call and lowered again, so that later calls on the connector
        // follow its usual rules.
        link->forceDisable = true;
        link->DisableConnector(containerPosition);
        link->forceDisable = false;
    }
}

// The clicked node is read from PlayerVirus at each call, so the answer changes with the next
// click.
bool AlertProximityController::IsNodeLastClicked(const Guid& nodeGuid) const {
    return nodeGuid == PlayerVirus::LastClickedNode();
}

}  // namespace hb
