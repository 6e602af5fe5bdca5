#pragma once
// The survival map's Connect: a raid ticket asked of the game server, then the chosen raid
// started, with its loading bar.

#include <memory>
#include <string>

#include "engine/Component.h"

namespace hb {

class Object;
class Slider;
struct AsyncOperation;

class SurvivalStartLevelButton : public Component {
public:
    Object* loadingScreen = nullptr;
    Slider* slider = nullptr;

    void Start() override;
    void TaskOnClick();
    void LoadAsynchronosly(const std::string& SceneTitle);

private:
    void StartRaid();

    std::shared_ptr<AsyncOperation> loading_;
    bool askingTicket_ = false;
};

}  // namespace hb
