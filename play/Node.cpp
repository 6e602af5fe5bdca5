#include "play/Node.h"

#include <utility>

#include "engine/Object.h"

namespace hb {

Hex Node::ToHex() const { return Hex::FromWorld(GetObject().GetWorldPosition()); }

Hex Node::ToLocalHex() const { return Hex::FromWorld(std::as_const(GetObject()).GetTransform().localPosition); }

void Node::SnapToGrid() { GetObject().SetLocalPosition(ToLocalHex().ToWorld()); }

}  // namespace hb
