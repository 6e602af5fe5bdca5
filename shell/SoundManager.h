#pragma once
// SoundManager: the game's music and sound effects, one instance for the whole run.
// For now it only claims its place; its sources and volumes come with the audio work.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class SoundManager : public Component {
public:
    static Ref<SoundManager> instance;

    /// Singleton rule; the first one survives scene loads.
    void Awake() override;
};

}  // namespace hb
