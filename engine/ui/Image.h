#pragma once
// Image: a sprite (or a plain box when it has none) tinted by a colour and cut by a
// fill amount. The fill always applies: 1 draws the whole picture, 0 nothing.
//
//   Horizontal: origin Left (0) or Right (1) is where the filled part starts.
//   Vertical:   origin Bottom (0) or Top (1).
//   Radial360:  origin Bottom (0), Right (1), Top (2) or Left (3) is where the
//               sweep starts; `fillClockwise` is its direction.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Sprite.h"

namespace hb {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    Sprite sprite;
    Color color;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Draw the sprite at its own aspect ratio, centred in the rect.
    bool preserveAspect = false;

    float FillAmount() const { return fillAmount_; }
    /// Clamped to [0, 1]; NaN counts as 0.
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace hb
