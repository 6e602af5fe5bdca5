/*
 * Tweens are built here as closures that map elapsed seconds to the state of an object, and an
 * Animator plays at most one of them at a time. SetTrigger looks the tween up by name and applies
 * its first step, Update adds the frame's time and applies the next ones, and Finish applies the
 * last at exactly the full duration. The steps receive absolute time, not a delta, so a skipped
 * frame loses nothing.
 */
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace hb {

namespace Tweens {

// Times outside 0 to 1 are clamped first. At t = 0.5 OutCubic gives 1 - 0.125 = 0.875, so most of
// the way is covered early.
float Apply(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
    }
    return t;
}

namespace {
// A duration of zero counts as complete, which avoids the division and puts the object at its end
// value.
float Progress(float elapsed, float duration, Ease ease) {
    return duration > 0.0f ? Apply(ease, elapsed / duration) : 1.0f;
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
}  // namespace

Tween Scale(Vec3 from, Vec3 to, float duration, Ease ease) {
    return {duration, [=](Object& o, float elapsed) {
                const float t = Progress(elapsed, duration, ease);
                o.SetLocalScale({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)});
            }};
}

Tween MoveUi(Vec2 from, Vec2 to, float duration, Ease ease) {
    return {duration, [=](Object& o, float elapsed) {
                // Looked up on every step; an object without a UiRect is left alone.
                if (auto* rect = o.GetComponent<UiRect>()) {
                    const float t = Progress(elapsed, duration, ease);
                    rect->position = {Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)};
                }
            }};
}

Tween Fade(float fromAlpha, float toAlpha, float duration, Ease ease) {
    return {duration, [=](Object& o, float elapsed) {
                const float a = Lerp(fromAlpha, toAlpha, Progress(elapsed, duration, ease));
                for (auto* image : o.GetComponents<Image>()) image->color.a = a;
                for (auto* text : o.GetComponents<Text>()) text->color.a = a;
            }};
}

Tween Together(std::vector<Tween> tweens) {
    float duration = 0.0f;
    for (const auto& t : tweens) duration = std::max(duration, t.duration);
    // Shared, so that copying the tween, as Update does on each step, doesn't copy the list of
    // parts.
    auto parts = std::make_shared<std::vector<Tween>>(std::move(tweens));
    return {duration, [parts](Object& o, float elapsed) {
                // A shorter part is held at its own end: with parts of 0.2 s and 0.5 s, time 0.4
                // gives them 0.2 and 0.4.
                for (const auto& t : *parts)
                    if (t.apply) t.apply(o, std::min(elapsed, t.duration));
            }};
}

Tween Sequence(std::vector<Tween> tweens) {
    float duration = 0.0f;
    for (const auto& t : tweens) duration += t.duration;
    auto parts = std::make_shared<std::vector<Tween>>(std::move(tweens));
    // Every part gets its last step exactly once, in order, even when a long frame
    // jumps over several parts; a step at time 0 starts the sequence afresh.
    auto finished = std::make_shared<size_t>(0);
    // `finished` is shared because Update runs a fresh copy of the tween each step; a count stored
    // by value would be lost with the copy. With parts of 0.2 s and 0.3 s, a frame going from 0.1
    // to 0.35 ends the first at 0.2 and gives the second 0.15.
    return {duration, [parts, finished](Object& o, float elapsed) {
                if (elapsed <= 0.0f) *finished = 0;
                float start = 0.0f;
                for (size_t i = 0; i < parts->size(); ++i) {
                    const Tween& t = (*parts)[i];
                    const float end = start + t.duration;
                    if (i < *finished) {
                        // A finished part isn't run again, but its length still moves the start of
                        // the next.
                        start = end;
                        continue;
                    }
                    if (elapsed >= end) {
                        if (t.apply) t.apply(o, t.duration);
                        *finished = i + 1;
                        start = end;
                        continue;
                    }
                    if (t.apply) t.apply(o, std::max(0.0f, elapsed - start));
                    return;
                }
            }};
}

Tween Wait(float seconds) {
    return {seconds, [](Object&, float) {}};
}

Tween Call(std::function<void(Object&)> fn) {
    return {0.0f, [fn = std::move(fn)](Object& o, float) {
                if (fn) fn(o);
            }};
}

}  // namespace Tweens

void Animator::AddTween(std::string trigger, Tween tween) {
    for (auto& e : tweens_)
        if (e.trigger == trigger) {
            // Replacing in place keeps the indexes, so `playing_` stays valid, and names stay
            // unique.
            e.tween = std::move(tween);
            return;
        }
    tweens_.push_back({std::move(trigger), std::move(tween)});
}

void Animator::SetTrigger(std::string_view name) {
    // Recorded before the search, so a trigger without a tween counts too; it leaves a playing
    // tween running.
    fired_.emplace_back(name);
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].trigger != name) continue;
        playing_ = static_cast<int>(i);
        elapsed_ = 0.0f;
        const Tween& t = tweens_[i].tween;
        if (t.duration <= 0.0f) {
            // Runs the single step now instead of at the next Update.
            Finish();
        } else if (t.apply) {
            t.apply(GetObject(), 0.0f);
        }
        return;
    }
}

const std::string& Animator::LastTrigger() const {
    static const std::string none;
    return fired_.empty() ? none : fired_.back();
}

void Animator::Finish() {
    if (playing_ < 0) return;
    const size_t index = static_cast<size_t>(playing_);
    // Cleared before the last step runs, so a trigger fired by that step keeps the `playing_` it
    // sets.
    playing_ = -1;
    // A copy: the last step may fire another trigger or register tweens.
    const Tween t = tweens_[index].tween;
    if (t.apply) t.apply(GetObject(), t.duration);
}

void Animator::Update() {
    if (playing_ < 0) return;
    elapsed_ += GetWorld().GetTime().deltaTime;
    // Copied because the step may call AddTween, which can move or replace the stored tween while
    // it runs.
    const Tween t = tweens_[static_cast<size_t>(playing_)].tween;
    if (elapsed_ >= t.duration) {
        Finish();
        return;
    }
    if (t.apply) t.apply(GetObject(), elapsed_);
}

}  // namespace hb
