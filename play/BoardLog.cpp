/*
 * Describes the board as text each frame and logs it when it differs from the text written last.
 * The whole description serves as the change test, so a node that moves on the screen counts as a
 * change just like a new state.
 */
#include "play/BoardLog.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "play/ConnectionController.h"
#include "play/Node.h"

namespace hb {

namespace {

std::string_view KindName(const ConnectionController& node) {
    // The first match wins, so a node that carries several flags is named by the earliest of them
    // here.
    if (node.IsStartNode()) return "start";
    const NodeKindFlags& kind = node.Kind();
    if (kind.core) return "core";
    if (kind.security) return "security";
    if (kind.vulnerability) return "vulnerability";
    if (kind.resource) return "resource";
    return "empty";
}

std::string Pixel(float v) {
    return std::to_string(static_cast<long>(std::lround(v)));
}

}  // namespace

void BoardLog::LateUpdate() {
    // Leaves before any string is built, which keeps the work per frame small while tracing is
    // off.
    if (!Log::ConsoleShowsTrace()) return;
    Object* panel = nodesPanel.Get();
    const Camera* camera = Camera::Main(GetWorld());
    if (panel == nullptr || camera == nullptr) return;

    std::string lines;
    int count = 0;
    for (Object* child : panel->GetChildren()) {
        // A destroyed node can stay among the children until the frame ends; without this check it
        // would be listed beside its replacement.
        if (child->IsDestroyRequested()) continue;
        const Node* node = child->GetComponent<Node>();
        const auto* connection = child->GetComponent<ConnectionController>();
        if (node == nullptr || connection == nullptr) continue;
        const Hex hex = node->ToLocalHex();
        const Vec2 at = camera->WorldToScreen(child->GetWorldPosition());
        lines += "\nboard node " + std::to_string(hex.q) + "," + std::to_string(hex.r) + " " +
                 std::string(KindName(*connection)) + " " + std::string(StateName(connection->getState())) +
                 " at " + Pixel(at.x) + "," + Pixel(at.y);
        ++count;
    }
    // An empty board is not written and leaves the stored text alone, so the same board coming
    // back is not logged again.
    if (count == 0 || lines == lastWritten_) return;
    lastWritten_ = lines;
    Log::Trace("board: " + std::to_string(count) + " nodes, screen " + Pixel(camera->screenSize.x) + "x" +
               Pixel(camera->screenSize.y) + lines);
}

}  // namespace hb
