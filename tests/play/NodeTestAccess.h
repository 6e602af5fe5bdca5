#pragma once
// Test-only: puts a node in a status that taps cannot reach in the scene at hand, without
// any of the looks or events a real move would bring.

#include "play/ConnectionController.h"

namespace hb::test {

struct NodeTestAccess {
    static void Put(ConnectionController& node, NodeStatus status) { node.status_ = status; }
};

}  // namespace hb::test
