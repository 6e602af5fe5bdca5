#pragma once
// UpgradesButton: opens the "Upgrades" scene (on the story map). The pointer going down
// on it plays the click sound. It remembers the scene it was tapped in, so that the
// upgrade screen's way back (UpgradesBackButton) returns there.

#include <string>

#include "engine/Component.h"

namespace hb {

class UpgradesButton : public Component {
public:
    /// Attaches the tap and the pointer-down sound to the Button on this object.
    void Start() override;
    void TaskOnClick();

    /// The scene the upgrade screen was last opened from ("StoryModeMap" until one was).
    static const std::string& ReturnScene();
    static void SetReturnScene(std::string scene);
};

/// The upgrade screen's way back: a tap on its Button, or the Escape key, loads
/// UpgradesButton::ReturnScene(). The pointer going down plays the click sound.
class UpgradesBackButton : public Component {
public:
    void Start() override;
    void Update() override;
    void TaskOnClick();
};

}  // namespace hb
