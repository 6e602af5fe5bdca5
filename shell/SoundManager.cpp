#include "shell/SoundManager.h"

#include "core/SingletonRule.h"

namespace hb {

Ref<SoundManager> SoundManager::instance;

void SoundManager::Awake() {
    ClaimInstance(instance, *this, SceneLifetime::SurvivesSceneLoads);
}

}  // namespace hb
