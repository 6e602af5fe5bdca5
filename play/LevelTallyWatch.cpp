/*
 * Keeps the level's tally of stashes and its alert, and offers it to others through
 * InterfaceSlot<LevelTally> from Start until OnDestroy. The placed count is fixed once in Start,
 * while the hacked count is taken from the children on each call.
 */
#include "play/LevelTallyWatch.h"

#include "core/InterfaceSlot.h"
#include "engine/Object.h"
#include "play/AlertProximityController.h"
#include "play/ConnectionController.h"

namespace hb {

void LevelTallyWatch::Start() {
    // The generator on the same object started first and built every node.
    stashesPlaced_ = 0;
    for (Object* child : GetObject().GetChildren())
        if (const auto* node = child->GetComponent<ConnectionController>(); node && node->IsResource())
            ++stashesPlaced_;
    InterfaceSlot<LevelTally>::Register(*this, *this);
}

void LevelTallyWatch::Update() {
    // Called for its side effect: polling each frame latches an alert even if nobody asks while it
    // is engaged.
    AlertFired();
}

void LevelTallyWatch::OnDestroy() {
    InterfaceSlot<LevelTally>::Unregister(*this);
}

bool LevelTallyWatch::AlertFired() const {
    // Once latched, the controller is not looked up again; without one the answer stays false.
    if (!alertFired_)
        if (const auto* alert = GetObject().GetComponent<AlertProximityController>())
            alertFired_ = alert->isDefenceEngaged;
    return alertFired_;
}

int LevelTallyWatch::StashesHacked() const {
    int hacked = 0;
    for (Object* child : GetObject().GetChildren())
        if (const auto* node = child->GetComponent<ConnectionController>();
            node && node->IsResource() && node->isHacked())
            ++hacked;
    return hacked;
}

}  // namespace hb
