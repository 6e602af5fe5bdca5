/*
 * Reshapes the network around the core when the security alert begins. StartAlert stores the core
 * it is given, and the later steps find it again through Core(), so that call has to come first.
 * The neighbours come from the core's DetectionController; whether the core is shut is judged on
 * them before they are replaced one by one. The new nodes are children of the same container,
 * which ties this code to the node loops in AlertProximityController.
 */
#include "play/AlertEventController.h"

#include <cmath>

#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "persistence/LevelSO.h"
#include "play/ConnectionController.h"
#include "play/DetectionController.h"
#include "play/PlayerVirus.h"
#include "play/SpriteController.h"

namespace hb {

namespace {

// BoardView::kNodeReach is reckoned from the same 1.6, so changing one calls for a look at the
// other.
constexpr float kNodeScale = 1.6f;

/// The local position under `parent` of a point given in world space.
Vec3 WorldToLocal(const Object& parent, Vec3 world) {
    const Vec3 origin = parent.GetWorldPosition();
    const Vec3 scale = parent.GetWorldScale();
    // Undoes the parent's transform in reverse order: shift, then turn back, then divide by the
    // scale. With a parent at (10, 0), turned 90 degrees and scaled by 2, the world point (10, 4)
    // gives dx 0, dy 4, turns back to (4, 0) and ends as (2, 0).
    const float radians = -parent.GetWorldRotationZ() * 3.14159265358979f / 180.0f;
    const float dx = world.x - origin.x;
    const float dy = world.y - origin.y;
    const float rx = dx * std::cos(radians) - dy * std::sin(radians);
    const float ry = dx * std::sin(radians) + dy * std::cos(radians);
    // An axis the parent scales to zero has no inverse; it yields 0 instead of a division by zero.
    return {scale.x != 0.0f ? rx / scale.x : 0.0f, scale.y != 0.0f ? ry / scale.y : 0.0f,
            scale.z != 0.0f ? (world.z - origin.z) / scale.z : 0.0f};
}

}  // namespace

ConnectionController* AlertEventController::Core() const {
    Object* core = coreNodeObject.Get();
    return core ? core->GetComponent<ConnectionController>() : nullptr;
}

bool AlertEventController::StartAlert(Object* coreObject) {
    if (coreObject == nullptr) {
        Log::Error("No Core in level exception");
        return false;
    }
    coreNodeObject = coreObject;
    Log::Info("SECURITY ALERT MODE TURNED ON. ENGAGE DEFENCE PROTOCOLS");
    // A core that is not yet connected leaves its surroundings as they are, but the result is
    // still true, so the caller goes on with the rest of the alert.
    if (!IsCoreNodeVisible()) return true;
    DisableCore();
    ChangeNearestNodes();
    return true;
}

bool AlertEventController::IsCoreNodeVisible() const {
    const ConnectionController* core = Core();
    return core != nullptr && core->isConnected();
}

// Without neighbours the answer is false, and DisableCore then leaves the core open.
bool AlertEventController::ShouldDisableCore() const {
    for (const ConnectionController* node : FindAllNearestNodes())
        if (!node->isHacked()) return true;
    return false;
}

void AlertEventController::DisableCore() {
    if (ShouldDisableCore() && !IsTutorialLevel())
        if (ConnectionController* core = Core()) core->DisableForConnect();
}

void AlertEventController::ChangeNearestNodes() {
    if (IsTutorialLevel()) return;
    // The neighbours are collected into a vector of their own before the loop, so destroying and
    // creating nodes inside it does not disturb the iteration.
    for (ConnectionController* node : FindAllNearestNodes()) {
        if ((node->IsSecurityNode() && node->isConnected()) || node->IsCoreNode() || node->isHacked())
            continue;
        // The replaced node leaves the level before its successor looks around it, so
        // that the newcomer neither counts nor opens the node it stands in for.
        Object& previous = node->GetObject();
        // Copied by value while the old node still stands, since its successor has to take the
        // same place.
        const Vec3 position = previous.GetWorldPosition();
        RemovePreviousNode(previous);
        AddSecurityNode(position);
    }
}

// A missing core or detection component gives an empty list, which its callers read as nothing to
// shut and nothing to replace.
std::vector<ConnectionController*> AlertEventController::FindAllNearestNodes() const {
    std::vector<ConnectionController*> nearest;
    const ConnectionController* core = Core();
    if (core == nullptr) return nearest;
    const DetectionController* detection = core->GetObject().GetComponent<DetectionController>();
    if (detection == nullptr) return nearest;
    for (ConnectionController* node : detection->FindAllConnectedNodes())
        if (node != core) nearest.push_back(node);
    return nearest;
}

const Template& AlertEventController::choosePrefab() const {
    const GameManager* game = GameManager::instance.Get();
    // Without a game or a level the act counts as 1, and an act other than 2 or 3 also gets the
    // first prefab.
    const int act = game && game->getCurrentLevel() ? game->getCurrentLevel()->actId : 1;
    if (act == 3) return securityNodePrefabL3;
    if (act == 2) return securityNodePrefabL2;
    return securityNodePrefab;
}

void AlertEventController::AddSecurityNode(Vec3 nodePosition) {
    Object& container = GetObject();
    Object& created = GetWorld().Instantiate(choosePrefab());
    created.SetName(kSecurityNodeOnAlertName);
    created.SetLocalRotationZ(0.0f);
    created.SetParent(&container);
    // The position is worked out in the container's space, so it is set after the container has
    // become the parent.
    created.SetLocalPosition(WorldToLocal(container, nodePosition));
    created.SetLocalScale({kNodeScale, kNodeScale, kNodeScale});
    if (auto* sprite = created.GetComponent<SpriteController>()) sprite->EnableForConnectVisualization();
    if (auto* node = created.GetComponent<ConnectionController>()) node->EnableForHackOnAlert();
    if (auto* detection = created.GetComponent<DetectionController>())
        detection->TryToEnableConnectedNodes(true);
}

void AlertEventController::RemovePreviousNode(Object& node) {
    GetWorld().Destroy(node);
}

bool AlertEventController::IsTutorialLevel() {
    // Survival mode is settled before the level's id is looked at, so an id that matches a
    // tutorial does not count there.
    if (PlayerVirus::IsSurvivalMode()) return false;
    const GameManager* game = GameManager::instance.Get();
    if (game == nullptr || game->getCurrentLevel() == nullptr) return false;
    return game->GetStoryIds().IsTutorialLevel(game->getCurrentLevel()->id);
}

}  // namespace hb
