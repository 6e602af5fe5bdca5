#pragma once
// StartLevelButton: the map's connect button. Makes the selected level current, sets the
// virus up for it and loads the level in the background behind the loading screen, whose
// slider shows progress / 0.9 (full once the level is loaded and only waits to be shown).

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"

namespace hb {

struct AsyncOperation;
class Object;
class Slider;

class StartLevelButton : public Component {
public:
    Ref<Object> loadingScreen;
    Ref<Slider> slider;

    /// Attaches TaskOnClick to the button's click and the click sound to its press.
    void Start() override;
    void TaskOnClick();
    void LoadAsynchronosly(const std::string& SceneTitle);
    /// The background load in progress (empty before the tap).
    const std::shared_ptr<AsyncOperation>& Operation() const { return operation_; }

private:
    Task FollowLoad();
    std::shared_ptr<AsyncOperation> operation_;
};

}  // namespace hb
