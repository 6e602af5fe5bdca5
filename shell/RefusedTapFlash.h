#pragma once
// RefusedTapFlash: the answer of a button whose tap the rules refuse (a zoom already at
// its bound): the mistake sound, and the button's own picture flashes red and fades back
// (RefusalLook), as a refused ability button does.

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"

namespace hb {

class RefusedTapFlash : public Component {
public:
    static constexpr float kSeconds = 0.35f;

    /// Sounds and flashes; a second refusal during the flash starts it again.
    void Play();
    bool IsFlashing() const { return flash_ != 0; }

private:
    Task Flash();

    CoroutineId flash_ = 0;
    float elapsed_ = 0.0f;
    Color restColor_;
};

}  // namespace hb
