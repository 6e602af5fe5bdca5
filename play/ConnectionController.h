#pragma once
// ConnectionController: one per node object; the node's state machine and the rules of
// play on it. A tap on an available node connects the virus at once; a tap on a
// connected node that holds something (security, vulnerability, resource, core) is one
// hack step: the node loses the virus's power in health and strikes back with its
// damage. At zero health the node is hacked and pays its rewards; hacking the core wins.
//
// The virus (health, power, busy flag, charges, currency) lives in GameManager in story
// mode and in the survival managers in survival mode; this class only calls them.
// Neighbourhood effects are DetectionController's, looks are SpriteController's.
//
// Sections of the .cpp: creation and start; every frame and the pointer; tap, connect
// and hack step; blind nullifier; opening and shutting; listeners; dialogs and sounds.

#include "engine/Component.h"
#include "engine/Guid.h"
#include "engine/Ref.h"
#include "play/State.h"

namespace hb {

struct DialogSO;
class DetectionController;
class NodeTypeController;
class SpriteController;

class ConnectionController : public Component {
public:
    // --- Set by the node template ---
    bool isStartNode = false;
    DialogSO* helpDialog = nullptr;  ///< shown on a long press of the connected node; may be none

    // --- Copied from the node's NodeSO at creation ---
    bool hiddenDanger = false;  ///< security node (spider and vampire nodes included)
    bool hiddenHealth = false;  ///< vulnerability node
    bool isCore = false;
    bool isResource = false;
    bool isSpider = false;
    bool isVampire = false;
    int healthBonusOnHack = 0;
    int cryptoCurrencyValue = 0;
    int nodeHealth = 0;  ///< may end below 0
    int nodeMaxHealth = 0;
    int nodeEvidenceValue = 0;

    // --- State ---
    State state = State::disconnected;
    int damageOnHackStep = 0;  ///< record damage + the spider (or survival) modifier, or 0
    bool onceConnected = false;
    bool wasNullified = false;
    bool clickedDown = false;
    float timeClicked = 0.0f;  ///< seconds the pointer has been down
    bool shouldEventBeCancelled = false;
    bool isInSurvivalMode = false;
    Guid uniqId;

    /// Seconds a press must last on a connected node to open its help dialog.
    static constexpr float kLongPressSeconds = 2.0f;
    /// The level's drag surface: a release over it alone still counts as a tap.
    static constexpr const char* kDragPanelName = "dragPanel";

    /// Creation: reads the NodeSO from the NodeTypeController, computes the damage; a start
    /// node becomes available at once. Then draws the fresh uniqId. The template must have
    /// added NodeTypeController and SpriteController before this component.
    void Awake() override;
    /// Notes the game mode and registers the listeners.
    void Start() override;
    /// Long-press timing and the W key on the core.
    void Update() override;

    void OnPointerDown(const PointerEventData& data) override;
    /// A release is a tap unless the press was long, a drag is going on, or the pointer is
    /// over an interface element other than the drag surface.
    void OnPointerUp(const PointerEventData& data) override;

    // --- Play ---
    /// The tap: hack a connected node, connect an available one, refuse anything else
    /// (with the error sound and a shake of the node). Once the level has its result
    /// every tap is ignored.
    void HackOrConnect();
    /// The level this node belongs to has its result (won or lost).
    bool LevelHasEnded() const;
    /// One hack step (or the blind nullifier, when it is armed). No state test: the W key
    /// uses it on a core in any state.
    void HackCurrentNode();
    void ConnectToCurrentNode();
    void TryToUseNullifier();
    /// The blind nullifier's effect on this node: connected, or hacked without rewards.
    void NullifyCurrentNode();
    /// Marks the node hacked, covers it and raises the spider and vampire leave events.
    void HackThisNode();

    // --- Opening and shutting (the neighbourhood rules and the alert call these) ---
    void EnableForConnect();
    void DisableForConnect();
    void EnableForHackOnAlert();
    void RevertConnection();

    // --- Listeners ---
    void DisableClicks();
    void EnableClicks();
    void onHiddenDangerNodeHacked();
    void onSpiderConnected();
    void onSpiderDisconnected();

    // --- Queries, without side effects ---
    Guid GetNodeUniqId() const { return uniqId; }
    State getState() const { return state; }
    bool isDisconnected() const { return state == State::disconnected; }
    bool isAvailable() const { return state == State::available; }
    bool GetAvailability() const { return isAvailable(); }
    bool isConnected() const { return state == State::connected; }
    bool isHacked() const { return state == State::hacked; }
    bool isUnavailable() const { return state == State::unavailable; }
    bool isNullified() const { return wasNullified; }
    bool IsCoreNode() const { return isCore; }
    bool IsSecurityNode() const { return hiddenDanger; }
    bool IsResource() const { return isResource; }
    bool IsEmpty() const { return !hiddenDanger && !isCore && !isResource && !hiddenHealth; }
    bool IsBlockingOthers() const { return hiddenDanger && isConnected(); }
    bool ShouldBeReset() const { return isConnected() && !hiddenDanger && !isCore; }
    bool ShouldBeDisabledByAlert() const;

    // --- Plain setters ---
    void disconnect();
    void makeAvailable() { state = State::available; }
    void connect();
    void disable() { state = State::unavailable; }
    void hack() { state = State::hacked; }
    void nullify() { wasNullified = true; }

    /// The node's neighbourhood rules (its DetectionController).
    DetectionController* Neighbourhood() const { return Detection(); }

    // --- Steps, public for tests and the tools ---
    void updateNodeStartParams();
    void recalculateDamageOnHack();
    void NullifyDamageForThirdStoryLevelResourceNodes();
    void CheckIfPressedMoreThan();
    bool IsOverlapingWithUI() const;
    void CheckIfWeShouldShowDialog();
    void PlaySoundIfNeeded();
    void PlayDamageSound();

private:
    void ChangeNodeVisualizationOnConnect();
    void OnConnectingEnds();
    void EnableForHack();
    void OnHackingEnds();
    void DealDamageToVirus();
    void MarkVirusBusy();
    void MarkVirusFree();
    bool IsVirusBusy() const;
    bool HoldsNothingToHack() const { return IsEmpty(); }
    SpriteController* Sprite() const;
    DetectionController* Detection() const;

    Vec2 lastPointerPosition_;
    // The node's other parts, looked up once.
    mutable Ref<SpriteController> sprite_;
    mutable Ref<DetectionController> detection_;
};

}  // namespace hb
