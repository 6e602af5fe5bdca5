#pragma once
// The hacker search of the survival map. FindHackerController asks the server for a
// random other hacker to raid and shows that hacker's hideout; the hideout blueprint,
// rebuilt from their abilities, then becomes the level to play. CouldFindHackerController
// keeps the search button off while the player holds 2 evidence or less.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Guid.h"
#include "net/SurvivalAbilityDTO.h"

namespace hb {

class Button;
class Object;
class Text;

class FindHackerController : public Component {
public:
    Object* enemyHideoutInformationPanel = nullptr;
    Object* findHackerSpinner = nullptr;
    Object* findAnotherHackerSpinner = nullptr;
    Text* enemyNicknameText = nullptr;
    Text* enemyCurrencyText = nullptr;
    Text* enemyFameText = nullptr;
    Text* enemyHideoutLevelText = nullptr;
    Button* findHackerButton = nullptr;
    Button* findAnotherHackerButton = nullptr;
    Button* attackButton = nullptr;
    /// The map entry the raid is chosen from: the hideout becomes the selected level under it.
    Guid entryGuid;
    /// What Attack does after the click sound (the scene wires the connect button).
    std::function<void()> onAttack;

    void Start() override;
    void ClickOnFindButton();
    void FindAnotherHacker();
    void CloseHideoutInfoPanel();
    void AttackHacker();
    void OnRandomEnemyInfoReceived();
    static int HideoutLevel(const std::vector<SurvivalAbilityDTO>& abilities);
    void BlockButtonAndShowSpinner();
    void UnblockButtonAndHideSpinner();

private:
    bool searching_ = false;
};

class CouldFindHackerController : public Component {
public:
    void Start() override;
    void UpdateAmount();
};

}  // namespace hb
