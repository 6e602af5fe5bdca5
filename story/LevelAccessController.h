#pragma once
// LevelAccessController: one story level's node on the map. The node's button can be
// tapped exactly while the level is available and not blocked for this run; the
// connectors that lead to an available node are lit at once. A level unlocked while the
// map is open (by a dialog or an e-mail) lights up in the next frame. The highlight (the
// image of the node's first child) marks the selected level. A tap on a node that cannot
// be played answers all the same: the mistake sound, and the node (lit for the moment,
// not dimmed as a locked button) shakes sideways and flashes red for kRefusalSeconds.

#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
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

    static constexpr float kRefusalSeconds = 0.4f;

    void Start() override;
    void Update() override;

    bool ShouldBeAvailable() const;
    void FetchAvailability();
    void ShowHightlight();
    void HideHightlight();
    /// On "LevelOnMapSelected": highlight this node when its level is the selected one.
    void onLevelSelected();
    /// The answer to a tap on a node that cannot be played; a new one restarts it.
    void ShowRefusedTap();
    bool IsShowingRefusal() const { return refusal_ != 0; }
    int RefusedTaps() const { return refusedTaps_; }

private:
    void UpdateMarks();
    Task RefusalAnimation();
    void RestoreRefusedLook();

    CoroutineId refusal_ = 0;
    Vec2 restPosition_{};
    struct PartLook {
        Ref<Object> part;
        Color color;
    };
    std::vector<PartLook> refusedLook_;  ///< the node's pictures the flash recolours
    int refusedTaps_ = 0;
};

}  // namespace hb
