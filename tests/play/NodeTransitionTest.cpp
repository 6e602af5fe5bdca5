// The node's state machine as a table: where a node stands, what kind it is and what
// happened -> where it goes and what follows, in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/NodeTransition.h"

namespace hb {
namespace {

using E = NodeEffect;
using H = NodeHappening;

// Flags that are not named stay at their defaults. An empty node is therefore the kind with no
// flags, and the rules treat it as such.
constexpr NodeKindFlags kPlain{};
constexpr NodeKindFlags kSecurity{.security = true};
// Spiders and vampires carry the security flag as well, so a rule that tests for security applies
// to them too, besides their own connect and cover events.
constexpr NodeKindFlags kSpider{.security = true, .spider = true};
constexpr NodeKindFlags kVampire{.security = true, .vampire = true};
constexpr NodeKindFlags kVulnerability{.vulnerability = true};
constexpr NodeKindFlags kResource{.resource = true};
constexpr NodeKindFlags kCore{.core = true};

// A node that has never been connected. When such a node is shut and opened again it becomes
// available, not connected.
constexpr NodeStatus Fresh(State s) {
    return {.state = s};
}
// The onceConnected flag outlives the state it came from. It lets a shut node return to connected
// when it opens, and it also stays on a node that the alert throws back to available.
constexpr NodeStatus Once(State s) {
    return {.state = s, .onceConnected = true};
}
// Nullifying counts as having been connected, even for a node that was only available, so both
// flags are set together.
constexpr NodeStatus Nullified(State s) {
    return {.state = s, .onceConnected = true, .nullified = true};
}

// One rule of the table. The status, kind, happening and context are the input to NodeTransition;
// the next status and the effects are what it must return. An empty effects list is a claim too:
// nothing may follow.
struct Row {
    const char* what;
    NodeStatus now;
    NodeKindFlags kind;
    H happening;
    // Tap rows set levelEnded or virusBusy and hack steps set fell. The other rows leave the
    // context empty.
    NodeTapContext context;
    NodeStatus next;
    NodeEffects effects;
};

// Each row calls the transition afresh, so the rows do not depend on each other or on their order.
// No scene is needed: the function gets a status and returns a new one with a list of effects, and
// carrying those out is left to the caller.
TEST(NodeTransitionTest, EveryHappeningMovesTheNodeAsTheRulesSay) {
    // Several rows fix which rule wins. A connected guard tapped after the level has ended gives
    // IgnoreTap and not HackStep, and an available node tapped while the virus is busy is not
    // connected. Nullifying sends an empty node to connected but a guard or resource to hacked.
    // Opening a shut node gives connected if it was connected before, otherwise available. A core
    // taken straight from disconnected ends up hacked without onceConnected.
    const std::vector<Row> rows = {
        // A tap changes nothing by itself; it picks what the tap does.
        {"tap after the level ended",
         Once(State::connected),
         kSecurity,
         H::Tap,
         {.levelEnded = true},
         Once(State::connected),
         {E::IgnoreTap}},
        {"tap on a hacked node",
         Once(State::hacked),
         kSecurity,
         H::Tap,
         {},
         Once(State::hacked),
         {E::SayNothingToDo}},
        {"tap while the virus is busy",
         Fresh(State::available),
         kPlain,
         H::Tap,
         {.virusBusy = true},
         Fresh(State::available),
         {E::SayNothingToDo}},
        {"tap on a connected node",
         Once(State::connected),
         kResource,
         H::Tap,
         {},
         Once(State::connected),
         {E::HackStep}},
        {"tap on an available node",
         Fresh(State::available),
         kPlain,
         H::Tap,
         {},
         Fresh(State::available),
         {E::ConnectToNode}},
        {"tap out of reach",
         Fresh(State::disconnected),
         kPlain,
         H::Tap,
         {},
         Fresh(State::disconnected),
         {E::RefuseTap}},
        {"tap on a shut node",
         Once(State::unavailable),
         kPlain,
         H::Tap,
         {},
         Once(State::unavailable),
         {E::RefuseTap}},

        {"connect", Fresh(State::available), kPlain, H::Connected, {}, Once(State::connected), {}},
        {"connect a spider",
         Fresh(State::available),
         kSpider,
         H::Connected,
         {},
         Once(State::connected),
         {E::RaiseSpiderConnected}},
        {"connect a vampire",
         Fresh(State::available),
         kVampire,
         H::Connected,
         {},
         Once(State::connected),
         {E::RaiseVampireConnected}},

        {"a step that leaves health",
         Once(State::connected),
         kSecurity,
         H::HackStep,
         {},
         Once(State::connected),
         {}},
        {"a step that takes the node",
         Once(State::connected),
         kSecurity,
         H::HackStep,
         {.fell = true},
         Once(State::hacked),
         {}},
        {"the W key on a disconnected core",
         Fresh(State::disconnected),
         kCore,
         H::HackStep,
         {.fell = true},
         Fresh(State::hacked),
         {}},

        {"cover a hacked spider",
         Once(State::hacked),
         kSpider,
         H::Covered,
         {},
         Once(State::hacked),
         {E::ShowShutLook, E::RaiseSpiderDisconnected}},
        {"cover a hacked vampire",
         Once(State::hacked),
         kVampire,
         H::Covered,
         {},
         Once(State::hacked),
         {E::ShowShutLook, E::RaiseVampireDisconnected}},

        {"nullify an available guard",
         Fresh(State::available),
         kSecurity,
         H::Nullified,
         {},
         Nullified(State::hacked),
         {E::RaiseDangerHacked, E::ShowNullifiedLook}},
        {"nullify a connected resource",
         Once(State::connected),
         kResource,
         H::Nullified,
         {},
         Nullified(State::hacked),
         {E::ShowNullifiedLook}},
        {"nullify an available empty node",
         Fresh(State::available),
         kPlain,
         H::Nullified,
         {},
         Nullified(State::connected),
         {E::ShowNullifiedLook}},

        {"open a disconnected node",
         Fresh(State::disconnected),
         kPlain,
         H::Opened,
         {},
         Fresh(State::available),
         {E::ShowOpenLook}},
        {"open a shut node never connected",
         Fresh(State::unavailable),
         kPlain,
         H::Opened,
         {},
         Fresh(State::available),
         {E::ShowOpenLook}},
        {"open a shut node once connected",
         Once(State::unavailable),
         kResource,
         H::Opened,
         {},
         Once(State::connected),
         {E::ShowConnectedLook, E::ShowOpenLook}},
        {"open a connected node", Once(State::connected), kPlain, H::Opened, {}, Once(State::connected), {}},
        {"open a hacked node", Once(State::hacked), kResource, H::Opened, {}, Once(State::hacked), {}},

        {"shut an available node",
         Fresh(State::available),
         kPlain,
         H::Shut,
         {},
         Fresh(State::unavailable),
         {E::ShowShutLook}},
        {"shut a connected node",
         Once(State::connected),
         kResource,
         H::Shut,
         {},
         Once(State::unavailable),
         {E::ShowShutLook}},
        {"shut a disconnected node: the look only",
         Fresh(State::disconnected),
         kPlain,
         H::Shut,
         {},
         Fresh(State::disconnected),
         {E::ShowShutLook}},
        {"shut a hacked node: the look only",
         Once(State::hacked),
         kResource,
         H::Shut,
         {},
         Once(State::hacked),
         {E::ShowShutLook}},
        {"a security node is never shut",
         Fresh(State::available),
         kSecurity,
         H::Shut,
         {},
         Fresh(State::available),
         {}},

        {"the alert creates a connected guard",
         Fresh(State::disconnected),
         kSecurity,
         H::TakenByAlert,
         {},
         Once(State::connected),
         {E::ShowConnectedLook}},
        {"the alert throws the virus back",
         Once(State::connected),
         kPlain,
         H::Reverted,
         {},
         Once(State::available),
         {}},
        {"the alert reopens a shut node",
         Once(State::unavailable),
         kPlain,
         H::Reverted,
         {},
         Once(State::available),
         {}},
        {"reverting a hacked node keeps it hacked",
         Once(State::hacked),
         kVulnerability,
         H::Reverted,
         {},
         Once(State::hacked),
         {}},
    };
    for (const Row& row : rows) {
        // Names the row in any failure below, since all rows share the same expectations.
        SCOPED_TRACE(row.what);
        const NodeStep step = NodeTransition(row.now, row.kind, row.happening, row.context);
        // Compared by name first, so that a wrong state can be read in the failure message. The
        // next line compares the whole status, including the onceConnected and nullified flags.
        EXPECT_EQ(StateName(step.next.state), StateName(row.next.state));
        EXPECT_EQ(step.next, row.next);
        // Compares the lists as a whole, so a missing or extra effect fails the row. The message
        // gives only how many effects came back.
        EXPECT_TRUE(step.effects == row.effects) << step.effects.size() << " effects";
    }
}

// Runs 6 happenings over 6 kinds and 2 contexts, 72 combinations, each starting from a hacked
// node. Only the resulting state is checked, because effects may still follow: the table has Shut
// and Covered show the shut look on a hacked node.
TEST(NodeTransitionTest, HackedIsFinalForEverythingButTheNullifier) {
    // The empty kind is left out, so this test makes no claim about it. In the table, nullifying
    // an empty node leaves it connected and not hacked.
    const std::vector<NodeKindFlags> kinds = {kSecurity, kSpider, kVampire, kVulnerability, kResource, kCore};
    // (Connected follows a tap on an available node, TakenByAlert a node the alert creates.)
    for (H happening : {H::Tap, H::HackStep, H::Covered, H::Opened, H::Shut, H::Reverted})
        for (const NodeKindFlags& kind : kinds)
            for (const NodeTapContext context : {NodeTapContext{}, NodeTapContext{.fell = true}}) {
                SCOPED_TRACE(static_cast<int>(happening));
                // A context with fell set is tried for every happening, not just for hack steps,
                // to show that it cannot move a node that is already taken.
                EXPECT_EQ(NodeTransition(Once(State::hacked), kind, happening, context).next.state,
                          State::hacked);
            }
    // The nullifier only reaches available or connected nodes, and leaves what it takes hacked.
    for (const NodeKindFlags& kind : {kSecurity, kVulnerability, kResource})
        EXPECT_EQ(NodeTransition(Once(State::hacked), kind, H::Nullified).next.state, State::hacked);
}

}  // namespace
}  // namespace hb
