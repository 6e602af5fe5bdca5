#pragma once
// The survival map's Connect: the chosen raid started, with its loading bar.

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
    std::shared_ptr<AsyncOperation> loading_;
};

}  // namespace hb
