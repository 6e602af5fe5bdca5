/*
 * Keeps a number within its range and lets the pointer set it. Pointer events turn a screen
 * position into a value, and every value change goes through Set, which constrains it first and
 * then decides whether listeners run.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Object.h"
#include "engine/ui/UiRect.h"

namespace hb {

float Slider::Constrain(float v) const {
    // NaN would pass through the clamp and never equal the stored value, so it becomes the
    // minimum.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    if (wholeNumbers_)
        v = std::clamp(std::round(v), std::ceil(min_), std::max(std::ceil(min_), std::floor(max_)));
    return v;
}

void Slider::Set(float value, bool notify) {
    const float v = Constrain(value);
    if (v == value_) return;
    value_ = v;
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = std::max(min, max);
    // Runs after the new limits are stored, so the old value is constrained by them.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::TrackInset(float boxHeight) {
    return 2.0f * std::clamp(boxHeight * 0.08f, 1.0f, 3.0f);
}

// With whole numbers and a range of 0 to 5, a press halfway along gives ceil(2.5 - 0.001) = 3.
// Capping the inset at a quarter of the width leaves at least half the box as the divisor.
float Slider::ValueAtScreenX(float screenX) const {
    const UiRect* rect = GetObject().GetComponent<UiRect>();
    if (!rect) return value_;
    const UiBox box = rect->ScreenBox();
    if (box.size.x <= 0.0f) return value_;
    const float inset = std::min(TrackInset(box.size.y), box.size.x * 0.25f);
    const float t = std::clamp((screenX - box.Min().x - inset) / (box.size.x - 2.0f * inset), 0.0f, 1.0f);
    // A cell is taken from just past its left edge; the small allowance keeps a press on an
    // edge from rounding into the next cell.
    if (wholeNumbers_) return Constrain(min_ + std::ceil((max_ - min_) * t - 1e-3f));
    return Constrain(min_ + (max_ - min_) * t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (interactable && IsActiveAndEnabled()) SetValue(ValueAtScreenX(e.position.x));
}

void Slider::OnDrag(const PointerEventData& e) {
    if (interactable && IsActiveAndEnabled()) SetValue(ValueAtScreenX(e.position.x));
}

}  // namespace hb
