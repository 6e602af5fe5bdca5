#pragma once
// Animator: named triggers that start small tweens on the object.
//
//   auto& anim = panel.AddComponent<Animator>();
//   anim.AddTween("Open", Tweens::Scale({0, 0, 1}, {1, 1, 1}, 0.25f));
//   anim.SetTrigger("Open");   // the panel is at scale 0 now, at 1 after 0.25 s of frames
//
// A trigger with no tween is only recorded. A trigger fired while a tween plays
// replaces it (the new one starts from where the object is put by its first step).
// Tweens advance in Update with the frame's duration, so they stop with the object.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace hb {

class Object;

enum class Ease { Linear, OutCubic, InOutSine };

/// A value animation: `apply(object, elapsedSeconds)` puts the object where it is at
/// that time; it is called with 0 when the tween starts and with `duration` at its end.
struct Tween {
    float duration = 0.0f;
    std::function<void(Object&, float elapsed)> apply;
};

namespace Tweens {
/// The object's local scale from `from` to `to`.
Tween Scale(Vec3 from, Vec3 to, float duration, Ease ease = Ease::OutCubic);
/// The UiRect's position from `from` to `to` (slides).
Tween MoveUi(Vec2 from, Vec2 to, float duration, Ease ease = Ease::OutCubic);
/// The alpha of the object's Image and Text colours.
Tween Fade(float fromAlpha, float toAlpha, float duration, Ease ease = Ease::Linear);
/// All at once; lasts as long as the longest.
Tween Together(std::vector<Tween> tweens);
/// One after the other.
Tween Sequence(std::vector<Tween> tweens);
/// Nothing for `seconds` (a pause inside a Sequence).
Tween Wait(float seconds);
/// Runs `fn` when reached: once per pass inside a Sequence or as a trigger's whole tween
/// (inside Together it would run on every step).
Tween Call(std::function<void(Object&)> fn);
float Apply(Ease ease, float t);
}  // namespace Tweens

class Animator : public Component {
public:
    /// Registers (or replaces) the tween that `trigger` starts.
    void AddTween(std::string trigger, Tween tween);

    /// Records the trigger and starts its tween, applying its first step at once.
    void SetTrigger(std::string_view name);

    /// The last trigger fired, "" before any.
    const std::string& LastTrigger() const;
    /// Every trigger fired, oldest first.
    const std::vector<std::string>& Triggers() const { return fired_; }
    bool IsPlaying() const { return playing_ >= 0; }
    /// Jumps the playing tween to its end.
    void Finish();

    void Update() override;

private:
    struct Entry {
        std::string trigger;
        Tween tween;
    };
    std::vector<Entry> tweens_;
    std::vector<std::string> fired_;
    int playing_ = -1;  // index into tweens_
    float elapsed_ = 0.0f;
};

}  // namespace hb
