#pragma once
// LevelRules: the rules of one story level on plain data, with no scene, no window and no
// manager: the nodes of the generated maze and their state machine (NodeTransition), the
// neighbourhoods of the hex cells, the virus, the suspicion and the alert with its
// disconnection count, and the four active abilities. Every input a run record holds
// goes in through one call; what comes out is the run's outcome.
//
// The scene's components (play/ConnectionController, DetectionController, the alert's
// three components, the ability buttons of abilities/) play the same rules on objects;
// the run tests hold the two to the same outcome, run after run.
//
// What the rules count, they count per event (a connection, a hack step, a use of an
// ability): nothing here reads a clock, so the outcome depends on the inputs and their
// order alone.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "grid/Hex.h"
#include "replay/NodeTransition.h"
#include "replay/RunRecord.h"

namespace hb {

struct NodeSO;

/// Everything a level's rules read besides the maze: the virus brought in and the level's
/// own facts.
struct LevelRulesSetup {
    int maxHealth = 6;
    int power = 2;
    int complexity = 1;
    int alertPercentage = 60;
    int alertPerComplexity = 5;
    int levelAlertBonus = 0;  ///< the story level's alertBudgetBonus
    int shieldCharges = 3;
    int instaHackCharges = 2;
    bool shieldUnlocked = false;
    bool instaHackUnlocked = false;
    bool nullifierUnlocked = false;
    bool repairUnlocked = false;
    int act = 1;
    bool tutorial = false;           ///< no guards around the core, the core never shut
    bool harmlessResources = false;  ///< resource nodes strike no more
    /// The guards the alert puts around the core, by act (security_l1 .. _l3).
    const NodeSO* guards[3] = {nullptr, nullptr, nullptr};
};

/// One node of the maze as the rules see it.
struct RulesNode {
    Hex cell;  ///< relative to the start node
    NodeKindFlags kind;
    NodeStatus status;
    bool present = true;  ///< false once the alert replaced it by a guard
    int health = 0;
    int maxHealth = 0;
    int recordDamage = 0;  ///< the record's damage per hack step (0 or less: none)
    int damage = 0;        ///< with the spider's bonus
    int healBonus = 0;
    int currency = 0;
    int evidence = 0;
};

class LevelRules {
public:
    /// `nodes` in creation order, each with its record; the start node is opened.
    LevelRules(const LevelRulesSetup& setup, const std::vector<std::pair<Hex, const NodeSO*>>& nodes,
               Hex startCell);

    /// A tap on the node at `cell`; false when no node stands there.
    bool Tap(Hex cell);
    /// The W key: one hack step on the core, whatever its state.
    void CoreKey();
    /// An ability button; false when the button would not take the tap (locked, used,
    /// armed, recharging, or a repair with nothing to repair).
    bool Press(RunButton button);
    void Leave();
    void Restart();

    bool Ended() const { return !outcome_.how.empty(); }
    /// The outcome so far ("unfinished" until the level ends).
    RunOutcome Outcome() const;

    const std::vector<RulesNode>& Nodes() const { return nodes_; }
    int Health() const { return health_; }
    int Power() const;

private:
    using Index = size_t;

    Index Add(Hex cell, const NodeSO& record, bool start);
    std::vector<Index> Neighbourhood(Index n) const;  ///< self included, creation order
    void Apply(Index n, NodeHappening what, NodeTapContext context = {});
    void RecalculateDamage(Index n);
    void SpiderConnected(int delta);

    void Connect(Index n);
    void HackStep(Index n);
    void TryNullifier(Index n);
    void Nullify(Index n);
    void OpenAround(Index n, bool isSecurity);  ///< DetectionController.TryToEnableConnectedNodes
    void Open(const std::vector<Index>& list, Index self);
    bool Blocked(Index n) const;

    void NodeConnected();
    void Rise(int points);
    void DisconnectionPoint();
    void StartAlert();
    void End(const RunEnd& end);

    LevelRulesSetup setup_;
    std::vector<RulesNode> nodes_;
    std::unordered_map<Hex, Index> byCell_;
    Index core_ = SIZE_MAX;
    Index lastConnected_ = SIZE_MAX;
    int nodesCount_ = 0;

    int health_ = 0;
    int powerModifier_ = 0;
    int damageModifier_ = 0;
    int shield_ = 0;
    int instaHack_ = 0;
    bool shieldAvailable_ = true;
    bool instaHackAvailable_ = true;
    bool repairAvailable_ = true;
    bool nullifierAvailable_ = true;
    bool nullifierArmed_ = false;
    bool nullifierCharging_ = false;
    int nullifierSteps_ = 0;

    int alertPoints_ = 0;
    int alertBudget_ = 0;
    bool alertEngaged_ = false;
    int disconnection_ = 0;
    int disconnectionBudget_ = 0;

    int taps_ = 0;
    int currency_ = 0;
    int evidence_ = 0;
    RunOutcome outcome_;
};

}  // namespace hb
