#pragma once
// The rule every manager applies in its creation step: the first one stays, later
// ones remove their own object and do nothing more.

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/World.h"

namespace hb {

enum class SceneLifetime { OneScene, SurvivesSceneLoads };

/// If `instance` is empty or names a manager that no longer exists, `self` becomes it
/// (and its object is kept across scene loads when asked) and true is returned. Otherwise
/// `self`'s object is destroyed (at the end of the frame) and false is returned: the
/// caller's creation step must then stop.
template <class T>
bool ClaimInstance(Ref<T>& instance, T& self, SceneLifetime lifetime) {
    if (instance.IsAlive() && instance.Get() != &self) {
        Destroy(self.GetObject());
        return false;
    }
    instance = &self;
    if (lifetime == SceneLifetime::SurvivesSceneLoads) self.GetObject().DontDestroyOnLoad();
    return true;
}

}  // namespace hb
