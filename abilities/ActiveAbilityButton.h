#pragma once
// ActiveAbilityButton: what the four ability buttons of a level share. Each sits on an
// object with a Button; it shows a lock until its story upgrade (`ability`) is bought,
// then its icon; `disableOverlay`'s fill shows the used (or recharging) part. A tap the
// button does not take (locked, used, already armed) is answered with the error sound and
// a short red flash of the button, so it answers where no sound is heard too.

#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace hb {

class Button;
class Image;
class Object;
struct AbilitySO;

class ActiveAbilityButton : public Component {
public:
    Ref<Image> abilityIcon;
    Ref<Image> disableOverlay;      ///< fill 1: used; 0: ready
    Ref<Object> isUnlockedOverlay;  ///< the lock, shown while the upgrade is not bought
    AbilitySO* ability = nullptr;   ///< the story upgrade this button stands for
    bool isAvailable = true;

    /// The tap on the button.
    virtual void TaskOnClick() = 0;
    /// The red flash of a refused tap is running.
    bool IsShowingRefusal() const { return refusal_ != 0; }

protected:
    /// Button interactable, icon shown, lock hidden.
    void ShowUnlocked();
    /// `ability` is set and bought.
    bool IsPurchased() const;
    /// Registers TaskOnClick as the button's click, and the refused-tap sound.
    void AttachToButton();
    void SetDisabledFill(float fill);
    /// "activeAbilityUsed" with the ability's id.
    void ReportUse() const;
    /// Whether a tap now would do something (for the refused-tap sound).
    virtual bool TakesTap() const { return isAvailable; }

private:
    void AnswerRefusedTap();
    Task RefusalFlash();

    CoroutineId refusal_ = 0;
    float refusalElapsed_ = 0.0f;
    Color restColor_;
};

}  // namespace hb
