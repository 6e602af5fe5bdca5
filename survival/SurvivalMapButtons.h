#pragma once
// The survival map's plain buttons: the click sound, entering survival from the main menu,
// the map entered from any screen, and the way to the survival upgrades.

#include "engine/Component.h"

namespace hb {

/// Plays the click sound when the pointer goes down on its button (the map's buttons).
class ClickSoundOnPress : public Component {
public:
    void Start() override;
};

/// Main menu: survival mode, the player's data asked again, the map opened.
class OpenSurvivalMapButton : public Component {
public:
    void Start() override;
    void TaskOnClick();
};

class SetGameModeToSurvival : public Component {
public:
    void Start() override;
};

/// The survival map was entered (from any screen): survival mode, and the player's data,
/// the abilities and the top ten asked again.
class SurvivalMapEntered : public Component {
public:
    void Start() override;
};

class ToSurvivalUpgradesButton : public Component {
public:
    void Start() override;
    void TaskOnClick();
};

}  // namespace hb
