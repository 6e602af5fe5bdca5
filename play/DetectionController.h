#pragma once
// DetectionController: one per node object; the neighbourhood rules every node uses.
//
// The neighbourhood of a node is every node object (an object carrying Node) whose
// collider overlaps a sphere on the node's world position of radius checkSphereRadius x
// GameManager.scaleCoeff: geometric, whether or not a link joins them, the node itself
// included (every user below skips it). At scale 1 the radius reaches exactly the
// adjacent cells. The connector neighbourhood is every connector object whose collider
// overlaps a sphere of kConnectorSphereRadius x GameManager.scaleCoeff: a node's own links
// and no other at any zoom (at a whole-network zoom of 0.3 an unscaled sphere would
// reach the links around its neighbours). Neither is cached: every query asks
// the physics index again, which costs the same on any size of level. Objects whose
// destruction has been requested are no longer part of the level and are left out.

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class ConnectionController;
class ConnectorController;

class DetectionController : public Component {
public:
    /// Radius of the neighbourhood at scale 1, in world units: with the node colliders of
    /// the templates it reaches the adjacent cells (4.33 away) and not the next ring (7.5).
    float checkSphereRadius = 4.0f;
    /// Radius of the connector neighbourhood at scale 1, in world units.
    static constexpr float kConnectorSphereRadius = 1.0f;

    /// The node neighbourhood of self, in the order the overlap query reports it.
    std::vector<ConnectionController*> FindAllConnectedNodes() const;
    /// The connector neighbourhood of self.
    std::vector<ConnectorController*> FindAllConnectors() const;

    /// A connected security node shuts its neighbours and links; any other node opens its
    /// links. Then every neighbour not held by a connected security node is opened.
    void TryToEnableConnectedNodes(bool isThisSecurityNode);
    void EnableConnectedNodes(const std::vector<ConnectionController*>& list);
    void DisableConnectedNodes(const std::vector<ConnectionController*>& list);
    void EnableConnectors();
    void DisableConnectors();
    /// True as soon as one node of `list`, other than self, is a connected security node.
    bool IsThereAnyDefenceNodesConnected(const std::vector<ConnectionController*>& list) const;
    bool AreNeighborNodesBlocking() const;
    /// Security nodes around self, other than self, not yet hacked.
    int CountNeighborsDefences() const;
    /// Nullifies every available neighbour, re-opens around them; true if any was found.
    bool NullifyNeighborsAndLetUsKnowIfAny();
    /// checkSphereRadius x GameManager.scaleCoeff (just the radius without a game state).
    float GetCurrentScaleCoeff() const;

    ConnectionController* Self() const;

private:
    mutable Ref<ConnectionController> self_;
};

}  // namespace hb
