#pragma once
// Node: marks an object as a node of the level (the neighbourhood queries look for it)
// and turns its position into a cell.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "grid/Hex.h"

namespace hb {

class ConnectionController;

class Node : public Component {
public:
    /// Runs Init() at scene start.
    void Start() override { Init(); }
    /// An overridable step run at scene start; does nothing here.
    virtual void Init() {}

    /// The cell of the object's world position.
    Hex ToHex() const;
    /// The cell of its local position (within the level container).
    Hex ToLocalHex() const;
    /// Moves the object to the centre of the cell of its local position.
    void SnapToGrid();

    /// The node's state machine (looked up once: the neighbourhood queries ask it often).
    ConnectionController* Connection() const;

private:
    mutable Ref<ConnectionController> connection_;
};

}  // namespace hb
