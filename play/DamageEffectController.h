#pragma once
// DamageEffectController: the distortion on the image it sits on. The short jolt plays
// whenever the virus is hit; the long one during the blackout. Each run sets "_Params"
// to (x, 0, 0, 0) every frame, x drawn anew, and at its end puts "_Params" back to zero
// and hides its object. A run started while another plays runs beside it.

#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace hb {

class Image;
class Material;

class DamageEffectController : public Component {
public:
    static constexpr float kShortSeconds = 0.3f;
    static constexpr float kShortMin = -0.03f;
    static constexpr float kShortMax = 0.1f;
    static constexpr float kLongSeconds = 4.0f;
    static constexpr float kLongMin = -0.1f;
    static constexpr float kLongMax = 0.1f;

    /// Takes the image and gives it the "Custom/Distort" material.
    void Awake() override;

    void DealDamage();
    void DealLongDamage();
    /// The material the distortion drives (null before Awake).
    Material* GetMaterial() const;

    Task showDamageEffect();
    Task showLongDamageEffect();

private:
    Task Distort(float seconds, float minOffset, float maxOffset);
    Image* image_ = nullptr;
};

}  // namespace hb
