#pragma once
// NodeTransition: the node's state machine in one pure function. Given where a node
// stands, what kind of node it is and what just happened to it, it says where the node
// goes and what follows from the move, in order. ConnectionController (and the run
// verifier's LevelRules) apply the step;
// nothing else changes a node's state.

#include <array>
#include <cstddef>
#include <initializer_list>

#include "replay/State.h"

namespace hb {

/// Where a node stands: its state and the two marks that outlive states.
struct NodeStatus {
    State state = State::disconnected;
    bool onceConnected = false;  ///< connected at least once (an unavailable node reopens connected)
    bool nullified = false;      ///< the blind nullifier has hit it
    bool operator==(const NodeStatus&) const = default;
};

/// What kind of node it is, as the rules of its state need to know.
struct NodeKindFlags {
    bool security = false;  ///< spider and vampire nodes included
    bool vulnerability = false;
    bool resource = false;
    bool core = false;
    bool spider = false;
    bool vampire = false;
    /// Holds nothing to hack: empty and start nodes.
    bool HoldsNothing() const { return !security && !vulnerability && !resource && !core; }
};

/// What happened to the node.
enum class NodeHappening {
    Tap,           ///< the player tapped it (see NodeTapContext)
    Connected,     ///< the virus went into it
    HackStep,      ///< a hack step landed (NodeTapContext::fell: its health is gone, or insta-hack)
    Covered,       ///< a hacked security or vulnerability node is covered over
    Nullified,     ///< the blind nullifier hit it
    Opened,        ///< a neighbour opened the way to it, or it is the start node
    Shut,          ///< a neighbouring security node or the alert shut it
    TakenByAlert,  ///< the alert created it as a connected security node
    Reverted,      ///< the alert threw the virus back out of it
};

/// The facts around a happening that the node cannot know by itself.
struct NodeTapContext {
    bool levelEnded = false;  ///< Tap: the level has its result
    bool virusBusy = false;   ///< Tap: the virus is in the middle of something
    bool fell = false;        ///< HackStep: the step took the node
};

/// What follows from a move, in the order it must happen.
enum class NodeEffect {
    IgnoreTap,          ///< the level is over: log it and do nothing
    SayNothingToDo,     ///< hacked, or the virus is busy: log it and do nothing
    ConnectToNode,      ///< the tap connects the node
    HackStep,           ///< the tap is a hack step
    RefuseTap,          ///< out of reach: the node says no
    ShowConnectedLook,  ///< redraw it as connected, with its figures
    ShowOpenLook,       ///< the open (connectable) look
    ShowShutLook,       ///< the shut (covered) look
    ShowNullifiedLook,  ///< the nullified look
    RaiseSpiderConnected,
    RaiseVampireConnected,
    RaiseSpiderDisconnected,
    RaiseVampireDisconnected,
    RaiseDangerHacked,  ///< "HiddenDangerNodeHacked"
};

/// A short ordered list of effects (a move never has more than four).
class NodeEffects {
public:
    NodeEffects() = default;
    NodeEffects(std::initializer_list<NodeEffect> list) {
        for (NodeEffect e : list) Add(e);
    }
    void Add(NodeEffect e) { items_[count_++] = e; }
    const NodeEffect* begin() const { return items_.data(); }
    const NodeEffect* end() const { return items_.data() + count_; }
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool operator==(const NodeEffects& other) const {
        if (count_ != other.count_) return false;
        for (size_t i = 0; i < count_; ++i)
            if (items_[i] != other.items_[i]) return false;
        return true;
    }

private:
    std::array<NodeEffect, 4> items_{};
    size_t count_ = 0;
};

struct NodeStep {
    NodeStatus next;
    NodeEffects effects;
};

/// The one transition function: now x kind x what happened -> next status and effects.
/// A tap changes nothing by itself: its effect names what the tap does.
NodeStep NodeTransition(NodeStatus now, NodeKindFlags kind, NodeHappening what, NodeTapContext context = {});

}  // namespace hb
