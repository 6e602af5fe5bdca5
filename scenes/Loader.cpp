#include "scenes/Loader.h"

#include "abilities/UpgradesManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/World.h"
#include "shell/AnalyticsManager.h"
#include "shell/SoundManager.h"
#include "survival/SurvivalGameManager.h"
#include "survival/SurvivalHideoutManager.h"
#include "survival/SurvivalVirusManager.h"

namespace hb {

namespace {

// A manager object is created only when its class has no live instance; the new
// manager's own creation step runs inside Instantiate.
template <class Manager>
void CreateIfMissing(const Template& tmpl) {
    if (Manager::instance.IsAlive() || !tmpl.build) return;
    Instantiate(tmpl);
}

}  // namespace

void Loader::Awake() {
    CreateIfMissing<GameManager>(gameManager);
    CreateIfMissing<EventManager>(eventManager);
    CreateIfMissing<UpgradesManager>(upgradesManager);
    CreateIfMissing<SoundManager>(soundManager);
    CreateIfMissing<AnalyticsManager>(analyticsManager);
    CreateIfMissing<SurvivalGameManager>(survivalGameManager);
    CreateIfMissing<SurvivalVirusManager>(survivalVirusManager);
    CreateIfMissing<SurvivalHideoutManager>(survivalHideoutManager);
}

}  // namespace hb
