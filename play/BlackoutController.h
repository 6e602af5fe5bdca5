#pragma once
// BlackoutController: the end of the story. On "Blackout" it shows the blackout, starts
// the final music, runs the long distortion, fades the overlay to black over 4 seconds,
// fires the blackout animation ("go") and reports the finished game. The U key raises
// "Blackout" while the developer keys are active (DeveloperKeys: turned on for the run,
// never in survival).

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Ref.h"

namespace hb {

class Animator;
class Object;
class Text;

class BlackoutController : public Component {
public:
    Ref<Object> blackoutPanel;         ///< carries a DamageEffectController
    Ref<Object> blackoutOverlayPanel;  ///< its Image fades to opaque
    Ref<Animator> blackoutAnimator;
    Ref<Object> blackoutWrapper;  ///< hidden until the blackout starts
    /// The farewell line: the story's last level may bring words of its own (its ending).
    Ref<Text> farewellText;

    static constexpr float kFadeSeconds = 4.0f;
    static constexpr const char* kTrigger = "go";

    /// Listens to "Blackout".
    void Start() override;
    /// Raises "Blackout" in a frame where U went down, while the developer keys are active.
    void Update() override;

    void onBlackoutInitiated();
    void Cast();
    /// The fade of the overlay to opaque.
    Task showLongDamageEffect();
};

}  // namespace hb
