#pragma once
// AlertEventController: what the alert does around the core. Unless the level is a
// tutorial, the core is shut while anything next to it stands unhacked, and every
// neighbour of the core that is not a connected security node, a core or hacked is
// replaced by a fresh, connected security node of the current act's strength.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Template.h"

namespace hb {

class Object;
class ConnectionController;

class AlertEventController : public Component {
public:
    Template securityNodePrefab;    ///< act 1 strength
    Template securityNodePrefabL2;  ///< act 2
    Template securityNodePrefabL3;  ///< act 3
    Ref<Object> coreNodeObject;     ///< handed over when the alert starts

    static constexpr const char* kSecurityNodeOnAlertName = "SecurityNodeOnAlert";

    /// The alert's effect on the network around `coreObject`. Without a core it logs the
    /// error "No Core in level exception" and returns false: the caller's alert start stops.
    /// The nodes it replaces are destroyed: call it within a frame (as taps are), so that
    /// they go at the frame's end and not under the feet of the node whose tap started it.
    bool StartAlert(Object* coreObject);

    bool IsCoreNodeVisible() const;
    bool ShouldDisableCore() const;
    void DisableCore();
    void ChangeNearestNodes();
    /// The core's neighbourhood without the core, in query order.
    std::vector<ConnectionController*> FindAllNearestNodes() const;
    const Template& choosePrefab() const;
    /// Creates a connected security node at `nodePosition` (world space).
    void AddSecurityNode(Vec3 nodePosition);
    void RemovePreviousNode(Object& node);

    /// Story levels 0, 1 and 2; never in survival mode.
    static bool IsTutorialLevel();

private:
    ConnectionController* Core() const;
};

}  // namespace hb
