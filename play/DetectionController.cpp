/*
 * Finds the nodes and links around a node and opens or shuts them for connection. Overlap queries
 * supply the lists, and the enable and disable passes walk them. The opening pass queries again
 * from each neighbour's own position, so a node beside two blocking nodes stays shut while either
 * of them blocks. Where both passes run, shutting comes first, because the opening pass never
 * shuts anything.
 */
#include "play/DetectionController.h"

#include <algorithm>
#include <utility>

#include "core/GameManager.h"
#include "engine/CircleCollider.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "play/ConnectionController.h"
#include "play/ConnectorController.h"
#include "play/Node.h"

namespace hb {

namespace {

bool IsPartOfTheLevel(const Object& o) {
    return !o.IsDestroyRequested();
}

}  // namespace

// Looked up on first need and kept. The storage is mutable so that the const queries can fill it,
// and an empty Ref leads to another lookup.
ConnectionController* DetectionController::Self() const {
    if (ConnectionController* c = self_.Get()) return c;
    self_ = GetObject().GetComponent<ConnectionController>();
    return self_.Get();
}

namespace {

float Zoom() {
    const GameManager* game = GameManager::instance.Get();
    return game ? game->GetScaleCoeff() : 1.0f;
}

}  // namespace

// The radius follows the zoom so that it keeps its reach in cells: 4.0 at a zoom of 0.3 gives 1.2.
float DetectionController::GetCurrentScaleCoeff() const {
    return checkSphereRadius * Zoom();
}

std::vector<ConnectionController*> DetectionController::FindAllConnectedNodes() const {
    std::vector<ConnectionController*> nodes;
    const std::vector<CircleCollider*> hits =
        GetWorld().GetPhysics().OverlapSphere(GetObject().GetWorldPosition(), GetCurrentScaleCoeff());
    nodes.reserve(hits.size());
    // The duplicate check below looks at the last entry only, so it relies on the query reporting
    // the colliders of one object in a row.
    for (CircleCollider* hit : hits) {
        Object& o = hit->GetObject();
        const Node* marker = o.GetComponent<Node>();
        if (marker == nullptr || !IsPartOfTheLevel(o)) continue;
        ConnectionController* node = marker->Connection();
        // One entry per node object, even if a template gave it several colliders.
        if (node != nullptr && (nodes.empty() || nodes.back() != node)) nodes.push_back(node);
    }
    return nodes;
}

std::vector<ConnectorController*> DetectionController::FindAllConnectors() const {
    std::vector<ConnectorController*> links;
    const std::vector<CircleCollider*> hits = GetWorld().GetPhysics().OverlapSphere(
        GetObject().GetWorldPosition(), kConnectorSphereRadius * Zoom());
    for (CircleCollider* hit : hits) {
        // A link's colliders sit on child objects at its two ends.
        Object* o = &hit->GetObject();
        ConnectorController* link = o->GetComponent<ConnectorController>();
        // Only one level up is tried. The object moves up together with the link, so the
        // destruction check below applies to the object that holds the link.
        if (link == nullptr && o->GetParent() != nullptr) {
            o = o->GetParent();
            link = o->GetComponent<ConnectorController>();
        }
        if (link == nullptr || !IsPartOfTheLevel(*o)) continue;
        // Both ends of one link can lie in the sphere with other hits between them, so the whole
        // list is searched.
        if (std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
    }
    return links;
}

// One query serves both passes. After a security node has shut its neighbours, the second pass
// reopens those that have no blocking node in their own range; this node counts there too if it
// blocks.
void DetectionController::TryToEnableConnectedNodes(bool isThisSecurityNode) {
    const std::vector<ConnectionController*> neighbourhood = FindAllConnectedNodes();
    if (isThisSecurityNode) {
        DisableConnectedNodes(neighbourhood);
        DisableConnectors();
    } else {
        EnableConnectors();
    }
    EnableConnectedNodes(neighbourhood);
}

void DetectionController::EnableConnectedNodes(const std::vector<ConnectionController*>& list) {
    const ConnectionController* self = Self();
    for (ConnectionController* node : list) {
        if (node == self) continue;
        // The list tested is the neighbour's own, and only the neighbour itself is left out of it.
        const DetectionController* around = node->Neighbourhood();
        if (around == nullptr) continue;
        if (!around->IsThereAnyDefenceNodesConnected(around->FindAllConnectedNodes()))
            node->EnableForConnect();
    }
}

void DetectionController::DisableConnectedNodes(const std::vector<ConnectionController*>& list) {
    const ConnectionController* self = Self();
    for (ConnectionController* node : list)
        if (node != self) node->DisableForConnect();
}

void DetectionController::EnableConnectors() {
    // Links are given the local position, whereas the overlap queries centre on the world
    // position.
    const Vec3 position = std::as_const(GetObject()).GetTransform().localPosition;
    for (ConnectorController* link : FindAllConnectors()) link->EnableConnector(position);
}

void DetectionController::DisableConnectors() {
    const Vec3 position = std::as_const(GetObject()).GetTransform().localPosition;
    for (ConnectorController* link : FindAllConnectors())
        if (&link->GetObject() != &GetObject()) link->DisableConnector(position);
}

// Self is skipped so that a blocking node does not hold itself shut. An empty list, or one with
// self alone, gives false.
bool DetectionController::IsThereAnyDefenceNodesConnected(
    const std::vector<ConnectionController*>& list) const {
    const ConnectionController* self = Self();
    return std::any_of(list.begin(), list.end(),
                       [self](const ConnectionController* n) { return n != self && n->IsBlockingOthers(); });
}

bool DetectionController::AreNeighborNodesBlocking() const {
    return IsThereAnyDefenceNodesConnected(FindAllConnectedNodes());
}

// Tests the type and the hacked state directly instead of IsBlockingOthers, so the count and the
// blocking test need not agree.
int DetectionController::CountNeighborsDefences() const {
    const ConnectionController* self = Self();
    int count = 0;
    for (const ConnectionController* n : FindAllConnectedNodes())
        if (n != self && n->IsSecurityNode() && !n->isHacked()) ++count;
    return count;
}

bool DetectionController::NullifyNeighborsAndLetUsKnowIfAny() {
    const ConnectionController* self = Self();
    // Reopening waits until the whole neighbourhood has been nullified, so its blocking test sees
    // the final state. Surroundings overlap, so a node can be listed more than once and is then
    // simply tested again.
    std::vector<ConnectionController*> reopen;
    bool any = false;
    for (ConnectionController* node : FindAllConnectedNodes()) {
        if (node == self || !node->isAvailable()) continue;
        node->NullifyCurrentNode();
        if (const DetectionController* around = node->Neighbourhood()) {
            const std::vector<ConnectionController*> theirs = around->FindAllConnectedNodes();
            reopen.insert(reopen.end(), theirs.begin(), theirs.end());
        }
        any = true;
    }
    EnableConnectedNodes(reopen);
    return any;
}

}  // namespace hb
