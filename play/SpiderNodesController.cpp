#include "play/SpiderNodesController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/base/Log.h"

namespace hb {

void SpiderNodesController::Start() {
    EventManager::StartListening(events::kSpiderConnected, this,
                                 &SpiderNodesController::IncreaseBonusDamageValue);
    EventManager::StartListening(events::kSpiderDisconnected, this,
                                 &SpiderNodesController::DecreaseBonusDamageValue);
}

void SpiderNodesController::IncreaseBonusDamageValue() {
    if (GameManager* game = GameManager::instance.Get()) game->IncreaseBonusDamageValue();
}

void SpiderNodesController::DecreaseBonusDamageValue() {
    Log::Info("SpiderNodesController spider was disconnected" + GetObject().GetName());
    if (GameManager* game = GameManager::instance.Get()) game->DecreaseBonusDamageValue();
}

}  // namespace hb
