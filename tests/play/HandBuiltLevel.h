#pragma once
// A level container laid out by hand, as the generator lays one out: connector objects
// first, then node objects, all children of the container in cells relative to the
// start (at the origin); nodes at scale 1.6, links at 0.02, turned and offset like the
// generator's. The container carries the three alert controllers with the alert's
// security templates. Used by the play suite and the tap benchmark.

#include <map>
#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/World.h"
#include "grid/Connector.h"
#include "grid/Hex.h"
#include "grid/LevelAssembler.h"
#include "play/AlertEventController.h"
#include "play/AlertProximityController.h"
#include "play/ConnectionController.h"
#include "play/ConnectorController.h"
#include "play/DisconnectionController.h"
#include "play/NodeTemplates.h"

namespace hb::test {

struct HexLess {
    bool operator()(Hex a, Hex b) const { return a.q != b.q ? a.q < b.q : a.r < b.r; }
};

class HandBuiltLevel {
public:
    HandBuiltLevel(World& world, Template securityL1, Template securityL2, Template securityL3)
        : world_(world), container_(world.CreateObject("LevelContainer")) {
        container_.AddComponent<AlertProximityController>();
        auto& events = container_.AddComponent<AlertEventController>();
        events.securityNodePrefab = std::move(securityL1);
        events.securityNodePrefabL2 = std::move(securityL2);
        events.securityNodePrefabL3 = std::move(securityL3);
        container_.AddComponent<DisconnectionController>();
    }

    Object& Container() const { return container_; }
    AlertProximityController& Alert() const { return *container_.GetComponent<AlertProximityController>(); }
    DisconnectionController& Disconnection() const {
        return *container_.GetComponent<DisconnectionController>();
    }

    /// A link between two cells, as the generator creates it (call before the nodes).
    ConnectorController& Link(Hex first, Hex second) {
        const Connector con(first, second);
        Object& o = world_.Instantiate(NodeTemplates::Connector(), &container_);
        const float s = LevelAssembler::kConnectorScale;
        o.SetLocalScale({s, s, s});
        o.SetLocalPosition(first.ToWorld() + LevelAssembler::FindPositionOffset(con) * s);
        o.SetLocalRotationZ(LevelAssembler::FindAngle(con).z);
        auto* link = o.GetComponent<ConnectorController>();
        link->SetConnector(con);
        links_[{first, second}] = link;
        return *link;
    }
    ConnectorController* LinkBetween(Hex a, Hex b) const {
        if (auto it = links_.find({a, b}); it != links_.end()) return it->second;
        if (auto it = links_.find({b, a}); it != links_.end()) return it->second;
        return nullptr;
    }

    /// A node from `tmpl` on `cell`, named after the template and its id.
    ConnectionController& Place(const Template& tmpl, Hex cell) {
        Object& o = world_.Instantiate(tmpl);
        auto* node = o.GetComponent<ConnectionController>();
        o.SetName(o.GetName() + node->GetNodeUniqId().ToString());
        o.SetParent(&container_);
        const float s = LevelAssembler::kNodeScale;
        o.SetLocalScale({s, s, s});
        o.SetLocalPosition(cell.ToWorld());
        nodes_[cell] = &o;
        return *node;
    }
    /// The node now on `cell` (the alert may have replaced the first one), or nullptr.
    ConnectionController* At(Hex cell) const {
        ConnectionController* found = nullptr;
        for (Object* child : container_.GetChildren()) {
            if (child->IsDestroyRequested()) continue;
            auto* node = child->GetComponent<ConnectionController>();
            if (node && Hex::FromWorld(std::as_const(*child).GetTransform().localPosition) == cell)
                found = node;
        }
        return found;
    }

    /// The generator's last step: the alert counts the level.
    void Initialize() { Alert().Initialize(); }

private:
    World& world_;
    Object& container_;
    std::map<Hex, Object*, HexLess> nodes_;
    std::map<std::pair<Hex, Hex>, ConnectorController*,
             bool (*)(const std::pair<Hex, Hex>&, const std::pair<Hex, Hex>&)>
        links_{[](const std::pair<Hex, Hex>& a, const std::pair<Hex, Hex>& b) {
            HexLess less;
            if (a.first != b.first) return less(a.first, b.first);
            return less(a.second, b.second);
        }};
};

}  // namespace hb::test
