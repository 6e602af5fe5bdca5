#pragma once
// MapMessageController: a mission e-mail on the story map. It opens when the map starts
// if its dialog is a `single` one not yet accepted and its level condition holds (with
// isOnInitial: while the level is not complete; otherwise once it is). A story dialog open
// on the map (the one after the level just won) comes first: the e-mail opens once it is
// closed, so one thing at a time asks for the player. The map is blocked while it is open;
// UnlockLevelButton inside it accepts the mission.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace hb {

class Animator;
struct DialogSO;
struct LevelSO;
class Object;

class MapMessageController : public Component {
public:
    static constexpr const char* kOpenTrigger = "Open";
    static constexpr const char* kCloseTrigger = "Close";

    Ref<Object> emailPanel;  ///< animated ("Open", "Close")
    DialogSO* dialog = nullptr;
    LevelSO* levelCondition = nullptr;
    bool isOnInitial = false;
    Ref<Object> blockerPanel;

    void Start() override;
    /// Opens a pending e-mail once no story dialog is open on the map.
    void Update() override;
    /// Whether the e-mail opens now.
    bool ShouldOpen() const;
    void ShowOpenAnimation();
    void CloseOpenAnimation();
    void AcceptMission();

private:
    Animator* PanelAnimator() const;
    Ref<Animator> animator_;
    bool pending_ = false;
};

}  // namespace hb
