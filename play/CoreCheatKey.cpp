/*
 * Turns a press of W into one hack step on the node sharing this object, provided that all the
 * guards pass.
 */
#include "play/CoreCheatKey.h"

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/base/Log.h"
#include "play/ConnectionController.h"
#include "play/DeveloperKeys.h"
#include "play/RunRecorder.h"

namespace hb {

void CoreCheatKey::Update() {
    if (!GetWorld().GetInput().GetKeyDown(Key::W) || !DeveloperKeys::Active()) return;
    ConnectionController* node = GetObject().GetComponent<ConnectionController>();
    if (node == nullptr || !node->IsCoreNode() || node->LevelHasEnded()) return;
    // Noted before the hack step, so the note precedes whatever that step sets off.
    RunRecorder::NoteCoreKey();
    node->HackCurrentNode();
    Log::Info("cheat used");
}

}  // namespace hb
