#pragma once
// SpiderNodesController: the level-wide effect of spider nodes. Each connected spider
// adds one to the damage every damaging node deals (the bonus damage value of the running
// mode: GameManager's in the story, SurvivalVirusManager's in a raid);
// hacking or shutting it takes the one away. It must be in the level scene before the
// nodes, so that its listeners run before theirs and the nodes recompute with the new bonus.

#include "engine/Component.h"

namespace hb {

class SpiderNodesController : public Component {
public:
    void Start() override;
    void IncreaseBonusDamageValue();
    /// Logs "SpiderNodesController spider was disconnected" and the object's name first.
    void DecreaseBonusDamageValue();
};

}  // namespace hb
