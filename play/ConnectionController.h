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
// Its state changes go through one function, NodeTransition (replay/NodeTransition.h), which the run verifier
// shares. The pointer and the long press are NodeInput's, the cheat key CoreCheatKey's; the sounds and the
// first-encounter events are listeners of the node's news (play/NodeListeners.h), all on the same node
// object.
//
// Sections of the .cpp: creation and start; the state machine; tap, connect and hack
// step; blind nullifier; opening and shutting; listeners.

#include <vector>

#include "engine/Component.h"
#include "engine/Guid.h"
#include "engine/Ref.h"
#include "replay/NodeTransition.h"
#include "replay/State.h"

namespace hb {

class DetectionController;
class NodeListener;
class SpriteController;
namespace test {
struct NodeTestAccess;
}

/// What a node tells the listeners on its own object (sounds, first-encounter dialogs),
/// at the moment the rules reach it.
enum class NodeNews {
    Reached,          ///< a connect began: the virus reaches the node (still `available`)
    Connected,        ///< connected, its neighbourhood opened or shut
    HackStepStarted,  ///< a hack step on a node that holds something
    Hacked,           ///< a hack step took it (not the core) and paid its rewards
    TapRefused,       ///< a tap on a node out of reach
    NullifierUsed,    ///< the blind nullifier went off from this node
};

class ConnectionController : public Component {
public:
    /// The node template says whether it is the level's start node.
    explicit ConnectionController(bool isStartNode = false) : isStartNode_(isStartNode) {}

    /// Creation: reads the NodeSO from the NodeTypeController, computes the damage; a start
    /// node becomes available at once. Then draws the fresh id. The template must have
    /// added NodeTypeController and SpriteController before this component.
    void Awake() override;
    /// Notes the game mode and registers the listeners.
    void Start() override;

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

    // --- Listeners of the bus ---
    void onHiddenDangerNodeHacked();
    void onSpiderConnected();
    void onSpiderDisconnected();

    /// A listener on the node's own object hears its NodeNews, in the order added.
    void AddListener(NodeListener& listener);

    // --- Queries, without side effects ---
    Guid GetNodeUniqId() const { return uniqId_; }
    State getState() const { return status_.state; }
    NodeStatus Status() const { return status_; }
    bool isDisconnected() const { return status_.state == State::disconnected; }
    bool isAvailable() const { return status_.state == State::available; }
    bool GetAvailability() const { return isAvailable(); }
    bool isConnected() const { return status_.state == State::connected; }
    bool isHacked() const { return status_.state == State::hacked; }
    bool isUnavailable() const { return status_.state == State::unavailable; }
    bool isNullified() const { return status_.nullified; }
    bool WasOnceConnected() const { return status_.onceConnected; }
    bool IsStartNode() const { return isStartNode_; }
    const NodeKindFlags& Kind() const { return kind_; }
    bool IsCoreNode() const { return kind_.core; }
    bool IsSecurityNode() const { return kind_.security; }
    bool IsVulnerabilityNode() const { return kind_.vulnerability; }
    bool IsResource() const { return kind_.resource; }
    bool IsSpider() const { return kind_.spider; }
    bool IsVampire() const { return kind_.vampire; }
    bool IsEmpty() const { return kind_.HoldsNothing(); }
    bool IsBlockingOthers() const { return kind_.security && isConnected(); }
    bool ShouldBeReset() const { return isConnected() && !kind_.security && !kind_.core; }
    bool ShouldBeDisabledByAlert() const;
    /// Remaining health; may end below 0.
    int NodeHealth() const { return nodeHealth_; }
    /// Record damage plus the spider (or survival) modifier, or 0.
    int DamageOnHackStep() const { return damageOnHackStep_; }
    int HealthBonusOnHack() const { return healthBonusOnHack_; }
    int CryptoCurrencyValue() const { return cryptoCurrencyValue_; }
    int EvidenceValue() const { return nodeEvidenceValue_; }

    /// The node's neighbourhood rules (its DetectionController).
    DetectionController* Neighbourhood() const { return Detection(); }

private:
    friend struct test::NodeTestAccess;

    // Every change of status_ goes through here: the step of NodeTransition, then its effects.
    void Apply(NodeHappening what, NodeTapContext context = {});
    void Run(NodeEffect effect);
    void Tell(NodeNews news);

    void updateNodeStartParams();
    void recalculateDamageOnHack();
    void NullifyDamageForThirdStoryLevelResourceNodes();
    void ChangeNodeVisualizationOnConnect();
    void OnConnectingEnds();
    void OnHackingEnds();
    void DealDamageToVirus();
    void MarkVirusBusy();
    void MarkVirusFree();
    SpriteController* Sprite() const;
    DetectionController* Detection() const;

    // Set by the template; copied from the node's NodeSO at creation.
    bool isStartNode_ = false;
    NodeKindFlags kind_;
    int healthBonusOnHack_ = 0;
    int cryptoCurrencyValue_ = 0;
    int nodeHealth_ = 0;
    int nodeMaxHealth_ = 0;
    int nodeEvidenceValue_ = 0;

    NodeStatus status_;
    int damageOnHackStep_ = 0;
    bool isInSurvivalMode_ = false;
    Guid uniqId_;

    struct Listener {
        Ref<Component> owner;
        NodeListener* listener;
    };
    std::vector<Listener> listeners_;
    // The node's other parts, looked up once.
    mutable Ref<SpriteController> sprite_;
    mutable Ref<DetectionController> detection_;
};

/// Hears a node's news: a component on the node's object that registers in its Awake.
class NodeListener {
public:
    virtual ~NodeListener() = default;
    virtual void OnNodeNews(const ConnectionController& node, NodeNews news) = 0;
};

}  // namespace hb
