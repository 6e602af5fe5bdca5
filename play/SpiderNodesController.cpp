/*
 * Keeps the running mode's bonus damage in step with the spider nodes. Start subscribes one
 * handler to connections and one to disconnections, and each handler passes its event on as a
 * single call to a manager. The mode is asked at every event, not remembered, and the bonus itself
 * lives in the manager, so this component holds no count of its own.
 */
#include "play/SpiderNodesController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "engine/Object.h"
#include "engine/base/Log.h"
#include "play/PlayerVirus.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

void SpiderNodesController::Start() {
    EventManager::StartListening(events::kSpiderConnected, this,
                                 &SpiderNodesController::IncreaseBonusDamageValue);
    EventManager::StartListening(events::kSpiderDisconnected, this,
                                 &SpiderNodesController::DecreaseBonusDamageValue);
}

void SpiderNodesController::IncreaseBonusDamageValue() {
    // The damage the nodes read is the running mode's (PlayerVirus::DamageModifier).
    if (PlayerVirus::IsSurvivalMode()) {
        // Without a survival manager the event is dropped; the story's manager is not tried
        // instead.
        if (SurvivalVirusManager* virus = SurvivalVirusManager::instance.Get())
            virus->IncreaseBonusDamageValue();
    } else if (GameManager* game = GameManager::instance.Get()) {
        game->IncreaseBonusDamageValue();
    }
}

void SpiderNodesController::DecreaseBonusDamageValue() {
    Log::Info("SpiderNodesController spider was disconnected" + GetObject().GetName());
    if (PlayerVirus::IsSurvivalMode()) {
        if (SurvivalVirusManager* virus = SurvivalVirusManager::instance.Get())
            virus->DecreaseBonusDamageValue();
    } else if (GameManager* game = GameManager::instance.Get()) {
        game->DecreaseBonusDamageValue();
    }
}

}  // namespace hb
