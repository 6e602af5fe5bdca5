/*
 * Works out a node's next status and the effects that follow from one happening, without changing
 * any node. A tap keeps the status and answers with a single effect, while the other happenings
 * edit a copy of it. The caller stores the new status and then carries out the effects in order.
 * In LevelRules a tap's effect leads to a second call, with Connected or HackStep, and that one
 * moves the state.
 */
#include "replay/NodeTransition.h"

namespace hb {

namespace {

// The order of the tests is the rule: a finished level outranks a hacked node or a busy virus.
// Disconnected and unavailable nodes fall through to the refusal.
NodeStep Tap(NodeStatus now, NodeTapContext context) {
    if (context.levelEnded) return {now, {NodeEffect::IgnoreTap}};
    if (now.state == State::hacked || context.virusBusy) return {now, {NodeEffect::SayNothingToDo}};
    if (now.state == State::connected) return {now, {NodeEffect::HackStep}};
    if (now.state == State::available) return {now, {NodeEffect::ConnectToNode}};
    return {now, {NodeEffect::RefuseTap}};
}

NodeStatus Connect(NodeStatus now) {
    now.state = State::connected;
    // Nothing here clears this mark again; Opened relies on it.
    now.onceConnected = true;
    return now;
}

}  // namespace

NodeStep NodeTransition(NodeStatus now, NodeKindFlags kind, NodeHappening what, NodeTapContext context) {
    NodeStep step{now, {}};
    NodeEffects& effects = step.effects;
    switch (what) {
        case NodeHappening::Tap:
            return Tap(now, context);

        case NodeHappening::Connected:
            step.next = Connect(now);
            if (kind.spider) effects.Add(NodeEffect::RaiseSpiderConnected);
            if (kind.vampire) effects.Add(NodeEffect::RaiseVampireConnected);
            return step;

        case NodeHappening::HackStep:
            // The W key steps a core in any state, so this is not tied to `connected`.
            if (context.fell) step.next.state = State::hacked;
            return step;

        case NodeHappening::Covered:
            step.next.state = State::hacked;
            effects.Add(NodeEffect::ShowShutLook);
            if (kind.spider) effects.Add(NodeEffect::RaiseSpiderDisconnected);
            if (kind.vampire) effects.Add(NodeEffect::RaiseVampireDisconnected);
            return step;

        case NodeHappening::Nullified:
            // The nullifier takes whatever the node holds; an empty node just stays connected.
            step.next = Connect(now);
            step.next.nullified = true;
            // Has to follow Connect, which set the state to connected; a core or an empty node
            // keeps that state.
            if (kind.security || kind.vulnerability || kind.resource) step.next.state = State::hacked;
            if (kind.security) effects.Add(NodeEffect::RaiseDangerHacked);
            effects.Add(NodeEffect::ShowNullifiedLook);
            return step;

        case NodeHappening::Opened:
            if (now.state == State::connected || now.state == State::hacked) return step;
            // A node that was connected and then shut comes back connected, so it need not be
            // entered a second time. One that was never entered becomes available.
            if (now.state == State::unavailable && now.onceConnected) {
                step.next.state = State::connected;
                effects.Add(NodeEffect::ShowConnectedLook);
            } else {
                step.next.state = State::available;
            }
            effects.Add(NodeEffect::ShowOpenLook);
            return step;

        case NodeHappening::Shut:
            // A security node is never shut by its neighbours.
            if (kind.security) return step;
            // A node no way has led to yet stays disconnected, and a hacked one stays hacked; both
            // still get the shut look.
            if (now.state != State::disconnected && now.state != State::hacked)
                step.next.state = State::unavailable;
            effects.Add(NodeEffect::ShowShutLook);
            if (kind.spider) effects.Add(NodeEffect::RaiseSpiderDisconnected);
            return step;

        case NodeHappening::TakenByAlert:
            step.next = Connect(now);
            effects.Add(NodeEffect::ShowConnectedLook);
            return step;

        case NodeHappening::Reverted:
            // A hacked node is never given back.
            if (now.state != State::hacked) step.next.state = State::available;
            return step;
    }
    return step;
}

}  // namespace hb
