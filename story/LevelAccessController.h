#pragma once
// LevelAccessController: one story level's node on the map. The node's button can be
// tapped exactly while the level is available and not blocked for this run; the
// connectors that lead to an available node are lit at once. A level unlocked while the
// map is open (by a dialog or an e-mail) lights up in the next frame. The highlight (the
// image of the node's first child) marks the selected level.

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

struct LevelSO;
class Object;

class LevelAccessController : public Component {
public:
    LevelSO* levelSO = nullptr;
    std::vector<Ref<Object>> connectorObjects;  ///< map connectors leading to this node
    bool isAvailableCached = false;
    // Optional marks of the node's look, kept in step with the level's flags.
    Ref<Object> lockMark;      ///< shown while the level is not available
    Ref<Object> completeMark;  ///< shown once the level is won
    Ref<Object> blockedMark;   ///< shown while the level is closed for this run

    void Start() override;
    void Update() override;

    bool ShouldBeAvailable() const;
    void FetchAvailability();
    void ShowHightlight();
    void HideHightlight();
    /// On "LevelOnMapSelected": highlight this node when its level is the selected one.
    void onLevelSelected();

private:
    void UpdateMarks();
};

}  // namespace hb
