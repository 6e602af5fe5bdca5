#pragma once
// Slider: a value between min and max set by dragging along the slider's width
// (left is min, right is max).
//
// The value is always clamped to [min, max] (and rounded with wholeNumbers). A change
// of value runs the onValueChanged listeners with the new value; setting the value it
// already has does not.

#include "engine/Component.h"
#include "engine/ui/UiEvent.h"

namespace hb {

class Slider : public Component {
public:
    bool interactable = true;
    UiEvent<float> onValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool WholeNumbers() const { return wholeNumbers_; }
    float Value() const { return value_; }
    /// The value as a fraction of the range, 0 when the range is empty.
    float NormalizedValue() const;

    /// A max below min is taken as min. The value is clamped again (listeners run if it moved).
    void SetRange(float min, float max);
    void SetWholeNumbers(bool whole);
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// A value the slider is about to reach (what the next action would add), drawn past
    /// the value in a brighter ghost of the fill; at or below the value nothing is shown.
    /// Clamped to the range when drawn.
    float PreviewValue() const { return preview_; }
    void SetPreviewValue(float preview) { preview_ = preview; }

    /// The value a pointer at screen x gives (through the slider's UiRect), read along the
    /// track. With whole numbers the track is split into one cell per point of the range (the
    /// block meter the game draws, which lights value - min cells): a pointer over cell k
    /// (counted from 1) gives min + k, one left of the first cell gives min.
    float ValueAtScreenX(float screenX) const;

    /// The pixels at each end of a slider box `boxHeight` pixels high that the track leaves
    /// out: the value is drawn (cells or a bar) and read between them.
    static float TrackInset(float boxHeight);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float Constrain(float v) const;
    void Set(float value, bool notify);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    float preview_ = 0.0f;
};

}  // namespace hb
