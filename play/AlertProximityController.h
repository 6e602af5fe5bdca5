#pragma once
// AlertProximityController: the network's suspicion. Every connect, hack step, nullifier
// use and runtime repair adds circumspection points; at the budget (a share of the node
// count plus a bonus per virus complexity) the security alert starts, once: the alarm,
// fresh security nodes around the core, half-done connections thrown back, every link
// dark, and the disconnection count that loses the level at its own budget.
//
// Sits on the level container with the generator, AlertEventController and
// DisconnectionController. The generator calls Initialize() once the level's objects exist.

#include "engine/Component.h"
#include "engine/Guid.h"
#include "engine/Ref.h"

namespace hb {

class Object;
class Slider;
class Text;
class AlertEventController;
class DisconnectionController;

class AlertProximityController : public Component {
public:
    Ref<Slider> proximityAlertSlider;  ///< the count against its budget; from the scene
    Ref<Text> text;                    ///< caption shown with the slider; from the scene
    int nodesCount = 0;
    int connectCircumspectionRise = 1;
    int hackCircumspectionRise = 2;
    int maxCircumspectionAlertPoints = 0;
    /// The disconnection countdown the alarm would start (the HUD shows it beside the bar).
    int alarmCountdown = 0;
    int currentCircumspectionAlertPoints = 0;
    int nullifierDisconnectionRisePoint = 6;
    Ref<Object> coreNodeObject;
    bool isDefenceEngaged = false;

    /// Counts the node objects among the container's children (finding the core), sets
    /// the budget and the slider's maximum, and subscribes to the four rising events.
    /// Call once, after the level's node and connector objects exist.
    void Initialize();

    void UpdateAlertProximityOnConnect();
    void UpdateAlertProximityOnHack();
    void UpdateAlertProximityOnNullifierUsed();
    /// Rises by half the missing health (halves to even), then heals the virus fully.
    void UpdateAlertProximityOnRuntimeRepair();
    /// A shield charge absorbs the whole rise; otherwise the points are added and the
    /// alert starts when the count reaches the budget.
    void UpdateAlertProximity(int circumspectionRiseValue);

    void StartAlert();
    void PlayAlarmSound();
    void ResetAllNotHackedNodes();
    void ShowSystemAlertDialog();
    void StartDisconnection();
    void DisableAllConnectors();

    void CountChildren();
    void ConfigureCircumspectionPointsValue();
    void ConfigureSlider();
    void UpdateSlider();
    /// True when `nodeGuid` is the last clicked node of the current mode's game state.
    bool IsNodeLastClicked(const Guid& nodeGuid) const;

private:
    AlertEventController* AlertEvents() const;
    DisconnectionController* Disconnection() const;
};

}  // namespace hb
