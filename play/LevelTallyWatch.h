#pragma once
// LevelTallyWatch: on the level container (after the generator), it tells the story's level
// end what the stars ask about (core/LevelTally.h): the stashes the network placed, counted
// once the generator has built it, the stashes hacked among the container's nodes, and
// whether the alert fired (it stays fired even if the level later shows it no more).

#include "core/LevelTally.h"
#include "engine/Component.h"

namespace hb {

class LevelTallyWatch : public Component, public LevelTally {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool AlertFired() const override;
    int StashesPlaced() const override { return stashesPlaced_; }
    int StashesHacked() const override;

private:
    int stashesPlaced_ = 0;
    mutable bool alertFired_ = false;
};

}  // namespace hb
