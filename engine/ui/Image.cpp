/*
 * Holds the fill within range; the negated test catches NaN too.
 */
#include "engine/ui/Image.h"

namespace hb {

void Image::SetFillAmount(float amount) {
    if (!(amount > 0.0f))
        fillAmount_ = 0.0f;
    else if (amount > 1.0f)
        fillAmount_ = 1.0f;
    else
        fillAmount_ = amount;
}

}  // namespace hb
