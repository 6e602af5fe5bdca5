#pragma once
// BoardLog: the level's network written to the log at trace level (`--log-level trace`)
// whenever it changes: each node's cell, what it is (also where the fog still hides that from
// the player), its state and where it is on the screen. For whoever drives the game from
// outside it (the browser checks tap the nodes it names) or reads a bug report.
//
//   board: 7 nodes, screen 1600x900
//   board node 0,0 start connected at 412,388
//   board node 1,0 core available at 530,318
//
// Kinds: start, core, security, vulnerability, resource, empty. Screen positions are the
// renderer's pixels (y down), the camera's screen. Nothing is built or written while trace
// lines do not reach the console.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Object;

class BoardLog : public Component {
public:
    Ref<Object> nodesPanel;

    void LateUpdate() override;

private:
    std::string lastWritten_;
};

}  // namespace hb
