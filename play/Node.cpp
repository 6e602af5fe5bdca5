/*
 * Maps the object's position to hex cells and finds the ConnectionController beside it on the same
 * object.
 */
#include "play/Node.h"

#include <utility>

#include "engine/Object.h"
#include "play/ConnectionController.h"

namespace hb {

Hex Node::ToHex() const {
    return Hex::FromWorld(GetObject().GetWorldPosition());
}

Hex Node::ToLocalHex() const {
    return Hex::FromWorld(std::as_const(GetObject()).GetTransform().localPosition);
}

void Node::SnapToGrid() {
    GetObject().SetLocalPosition(ToLocalHex().ToWorld());
}

// A failed lookup is not remembered, so a controller added later is still found.
ConnectionController* Node::Connection() const {
    if (ConnectionController* c = connection_.Get()) return c;
    connection_ = GetObject().GetComponent<ConnectionController>();
    return connection_.Get();
}

}  // namespace hb
